// The online help texts on every menu item.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace info {

using platform::Text255;

// The help entries. A menu item names its entry in the menu table (app/menu_table.cpp);
// kNone (the separators) has no lines.
enum class Help : std::uint8_t {
  kNone,
  // The program's commands.
  kAbout,
  kCredits,
  kLoadTable,
  kLoadTableE1,
  kLoadTableE2,
  kLoadTableE3,
  kTableInfo,
  kAppendEntry,
  kDeleteLastEntry,
  kUnloadTable,
  kDosShell,
  kViewer,
  kQuit,
  // The editor's commands.
  kEnterProduct,
  kComposeMenu,
  kShowReport,
  kPrintReport,
  kSaveReport,
  kClearEditor,
  // The nutrients, in the order of their information texts: vitamins, then the nutrients
  // from kProtein, then the minerals from kSodium. They share one frame.
  kVitaminA,
  kVitaminB1,
  kVitaminB2,
  kVitaminB6,
  kVitaminB12,
  kVitaminC,
  kVitaminD,
  kVitaminE,
  kVitaminK,
  kNiacin,
  kFolicAcid,
  kPantothenicAcid,
  kBiotin,
  kProtein,
  kFats,
  kCarbohydrates,
  kFibre,
  kSodium,
  kPotassium,
  kCalcium,
  kPhosphorus,
  kMagnesium,
  kIron,
  kIodine,
  kFluorine,
  kManganese,
  kCopper,
  kZinc,
};
inline constexpr int kNutrientHelpEntries = 28;

// The lines shown for an entry before the blank line and the closing line: the fixed text
// of a command, or for a nutrient the common frame with the nutrient's name.
std::vector<Text255> HelpLines(Help help);

}  // namespace info
