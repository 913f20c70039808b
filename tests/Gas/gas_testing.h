#pragma once
// Fixture of the global-table tests: tables reset with recording hooks,
// the section written to a string and read back from a real file, and a
// small crack class that registers under the crack class names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"

namespace gt {

inline std::vector<std::string> calls;  // hooks and dispatcher messages, in order

inline int dispatcher(int message, intptr_t, intptr_t) {
  calls.push_back("msg " + std::to_string(message));
  return 1;
}

inline std::string write_section(int ascii) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  EXPECT_EQ(gas_write(fp, ascii ? gasTrue : gasFalse), gasTrue);
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// Reads the section of a file of version major.minor; the result of
// gas_read, and what was printed in *printed when asked.
inline int read_section(const std::string& bytes, int ascii, int major, int minor,
                        std::string* printed = nullptr) {
  FILE* fp = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::rewind(fp);
  int cur[2] = {2, 3};
  int vers[2] = {major, minor};
  testing::internal::CaptureStdout();
  int ok = gas_read(fp, ascii ? gasTrue : gasFalse, cur, vers, "model.kvn");
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  if (printed) *printed = out;
  std::fclose(fp);
  return ok;
}

template <typename F>
std::string printed(F f) {
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The test crack class.
extern int fill_front_calls;
// A new crack of that type and name, added to the table as the crack
// constructor does.
OdcObject new_crack(gasCrkType type, const char* name);
// Registers the test class under every crack class name.
void register_test_cracks();

}  // namespace gt

class GasTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    red_kalvcurr = gt::dispatcher;
    gas_services = {};
    print_echo = 1;
    echo_file = nullptr;
    gt::register_test_cracks();
    gas_init();
    gt::calls.clear();
    gt::fill_front_calls = 0;
  }
  void TearDown() override {
    gas_init();  // frees the records and cracks the test left
    red_kalvcurr = nullptr;
    err_reset();
  }
};
