// A fresh, empty current directory for each test that touches files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// Test fixture: changes into a new temporary directory and removes it afterwards.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

// Writes `bytes` to the file at the UTF-8 path `name` in the current directory.
void WriteFile(const std::filesystem::path& name, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& name);

}  // namespace testsupport
