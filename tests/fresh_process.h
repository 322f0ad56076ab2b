// A test case run again in a fresh process of the test binary, that case
// alone: for a case under an address-space limit, which the heaps that other
// cases' threads left behind in this process would get round (their room is
// reserved already, so the limit never counts it).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_program {

// In the fresh process: true, and the case goes on. Otherwise the case is
// run there, its result expected to be a pass, and false is returned.
inline bool InFreshProcess() {
  constexpr const char* kMark = "LOMVIK_TEST_FRESH_PROCESS";
  if (std::getenv(kMark) != nullptr) return true;
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  const pid_t fresh = ::fork();
  if (fresh == 0) {
    ::setenv(kMark, "1", 1);
    ::execl("/proc/self/exe", "lomvik_tests", filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(fresh, &status, 0), fresh);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case in a fresh process: " << status;
  return false;
}

}  // namespace testing_program
