/*
 * Checks that utl_echo writes only when print_echo is on, and then to echo_file if one is set,
 * else to standard output. One table of four cases sets both globals, captures the output and
 * compares both places.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Utl/utl_echo.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

using kt::EchoState;

TEST(Echo, FollowsTheConsoleEchoRule) {
  EchoState keep;
  kt::TempDir dir;
  std::string path = dir.file("echo.txt");

  struct Case {
    int echo;
    bool to_file;
    std::string want_stdout;
    std::string want_file;
  } cases[] = {
      {1, false, "hello 7\n", ""},
      {1, true, "", "hello 7\n"},
      {0, false, "", ""},
      {0, true, "", ""},
  };
  for (const auto& c : cases) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    print_echo = c.echo;
    echo_file = c.to_file ? f : nullptr;
    testing::internal::CaptureStdout();
    utl_echo("hello %d\n", 7);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.want_stdout);
    // The echo file is flushed by every write, so it can be read while open.
    EXPECT_EQ(kt::read_file(path), c.want_file);
    std::fclose(f);
    // Clears the global so that nothing writes to the closed stream.
    echo_file = nullptr;
  }
}

}  // namespace
