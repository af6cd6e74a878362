// The one scratch-folder helper of the tests: a fresh folder below the
// system's temporary folder, and a fixture that runs each test inside one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace talvik::test {

// Makes a fresh folder named talvik-<what>-XXXXXX below the temporary
// folder; empty when none could be made.
inline std::string makescratchfolder(const std::string& what = "run") {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / ("talvik-" + what + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return std::string();
  return std::string(name.data());
}

// Every test runs in a fresh temporary folder and returns to the folder it
// came from afterwards, so no file of one test is seen by another.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    const std::string folder = makescratchfolder("scratch");
    ASSERT_FALSE(folder.empty());
    folder_ = folder;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

}  // namespace talvik::test
