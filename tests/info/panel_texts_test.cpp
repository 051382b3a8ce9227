// The panel texts keep the widths of the menu table and name the food data's source.
#include "info/panel_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::text_literals;

TEST(PanelTexts, AboutPanel) {
  const auto& t = info::AboutPanelTexts();
  EXPECT_EQ(t[0], "PRG-Info"_cp);
  EXPECT_EQ(t[3], "  Version 2.2  "_cp);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(t[i].size(), 15u) << i;
}

TEST(PanelTexts, CreditsPanelHasTenRowsAndNamesTheDataSource) {
  const auto& t = info::CreditsPanelTexts();
  EXPECT_EQ(t[0], "Dank an"_cp);
  std::string all;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(t[i].empty()) << i;
    EXPECT_LE(t[i].size(), 16u) << i;
    all += std::string(t[i].view()) + " ";
  }
  EXPECT_TRUE(t[11].empty());
  EXPECT_TRUE(t[12].empty());
  for (const char* needle : {"BLS 4.0", "Max Rubner-", "CC BY 4.0"})
    EXPECT_NE(all.find(needle), std::string::npos) << needle;
}

}  // namespace
