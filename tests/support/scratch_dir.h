#pragma once
// A test fixture with a folder of its own, new for each test and removed after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fnav::testing {

class ScratchDirTest : public ::testing::Test {
 protected:
  // The folder is named after the prefix, the process and the test, so that runs of two
  // builds at once keep apart.
  explicit ScratchDirTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace fnav::testing
