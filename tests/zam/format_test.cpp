/*
 * Compares the text made by the number and string formatters, and by the error reports, with
 * literal strings, so widths, padding and blanks must match to the character. The formatter cases
 * need no state. The report cases capture stdout and share the global error count, which the
 * fixture zeroes before each test because the checks add to it on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "errors.h"
#include "f_format.h"

namespace {

struct Fmt {
  std::string got;
  std::string want;
};

TEST(ZamFormat, FieldsFollowTheEditDescriptors) {
  const Fmt cases[] = {
      {fmt_e(12.5, 14, 7), " 0.1250000E+02"},
      {fmt_e(-12.5, 14, 7), "-0.1250000E+02"},
      {fmt_e(0.0, 14, 7), " 0.0000000E+00"},
      {fmt_e(1.0, 14, 7), " 0.1000000E+01"},
      {fmt_e(0.099999999, 14, 7), " 0.1000000E+00"},  // rounding carries into the exponent
      {fmt_e(1e-15, 14, 6), "  0.100000E-14"},
      {fmt_e(1.5e100, 14, 7), "0.1500000E+101"},  // three-digit exponent keeps its E
      {fmt_e(-1.5e100, 14, 7), "-.1500000E+101"},
      {fmt_es(3e-7, 10, 3), " 3.000E-07"},
      {fmt_es(1.0, 10, 3), " 1.000E+00"},
      {fmt_es(0.0, 10, 3), " 0.000E+00"},
      {fmt_es(-2.5e12, 10, 3), "-2.500E+12"},
      {fmt_f(3.0, 7, 4), " 3.0000"},
      {fmt_f(-0.5, 7, 4), "-0.5000"},
      {fmt_f(12345.678, 7, 4), "12345.6780"},  // too wide: printed whole
      {fmt_i(9, 5), "    9"},
      {fmt_i(-12, 4), " -12"},
      {fmt_i(123456, 4), "123456"},
      {fmt_a("number of nodes", 20), "number of nodes     "},
      {fmt_a("a rather long item name here", 20), "a rather long item n"},
      {fmt_a_right("FALSE", 5), "FALSE"},
      {fmt_a_right("TRUE", 5), " TRUE"},
      {fmt_a_right("a longer name", 4), "a lo"},
      {fmt_real(400.0), "400"},
      {fmt_real(0.25), "0.25"},
      {fmt_real(-0.05305164769729845), "-0.05305164769729845"},
      {fmt_real(6.631455962162307e-05), "6.631455962162307E-05"},
      {fmt_real(0.0), "0"},
  };
  for (const Fmt& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ZamFormat, ListLinesSeparateItemsByOneBlank) {
  ListLine line;
  // The label ends in a blank of its own and the separator adds another, hence two blanks before
  // the 1 but one before 2.5.
  line << "  Material data for region " << 1 << 2.5;
  EXPECT_EQ(line.line(), "  Material data for region  1 2.5");
}

class ZamErrors : public ::testing::Test {
protected:
  void SetUp() override { error_counts.error_count = 0; }
};

TEST_F(ZamErrors, IntRangeReportIsExact) {
  struct Case {
    int value;
    bool ok;
  } cases[] = {{1, true}, {8, true}, {0, false}, {9, false}};
  for (const Case& c : cases) {
    // Reset for each case, so that the expected count is exactly 0 or 1 and not a running total.
    error_counts.error_count = 0;
    testing::internal::CaptureStdout();
    bool ok = int_range_ok(c.value, 1, 8, "number of nodes", "cd_define_element");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.ok) << c.value;
    EXPECT_EQ(error_counts.error_count, c.ok ? 0 : 1);
    if (c.ok) {
      EXPECT_EQ(out, "");
    }
  }
  testing::internal::CaptureStdout();
  int_range_ok(9, 1, 8, "number of nodes", "cd_define_element");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " ***** ERROR: number of nodes      =     9 in cd_define_element   \n"
            "              Valid number of nodes range is     1 to     8\n");
}

// The first line holds the item in a 20-character field, which "an item name of many" fills
// exactly; the range line prints it whole and unpadded.
TEST_F(ZamErrors, LongItemIsCutInTheFirstLineOnly) {
  testing::internal::CaptureStdout();
  int_range_ok(-1, 0, 3, "an item name of many words", "r");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " ***** ERROR: an item name of many =    -1 in r                   \n"
            "              Valid an item name of many words range is     0 to     3\n");
}

// Three failing checks give the count of 3; the two passing ones must print nothing. Unlike the
// plain range check, the child form pads the item in its range line too.
TEST_F(ZamErrors, OtherChecksReportAndCount) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(child_int_range_ok(99, 1, 8, "node", "cd_finish_domain", "element", 3));
  EXPECT_FALSE(int_positive(0, "region flag", "cd_choose_region"));
  EXPECT_FALSE(int_match(2, 3, "count", "r"));
  EXPECT_TRUE(int_positive(1, "region flag", "cd_choose_region"));
  EXPECT_TRUE(int_match(3, 3, "count", "r"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " ***** ERROR: node                 =    99 in cd_finish_domain        3 called by "
            "element\n"
            "              Valid node                 range is     1 to     8\n"
            " ***** ERROR: region flag          =     0 in cd_choose_region    . Positive "
            "value expected.\n"
            " ***** ERROR: count                =     2 in r                    expected "
            "value =     3\n");
  EXPECT_EQ(error_counts.error_count, 3);
}

TEST_F(ZamErrors, PrintLogicalAndHaltWithoutErrors) {
  testing::internal::CaptureStdout();
  print_logical("label", 1);
  print_logical("label", 0);
  // Returns only because the count is zero; with errors marked it would end the test process.
  EXPECT_EQ(halt_if_errors(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " label =  TRUE\n label = FALSE\n");
}

// The statement runs in a child process, so its two marks never reach this process's count. The
// message is matched against the child's stderr.
TEST_F(ZamErrors, HaltWithErrorsPrintsBannerAndFails) {
  EXPECT_EXIT(
      {
        mark_error();
        mark_error();
        halt_if_errors();
      },
      ::testing::ExitedWithCode(1), "STOP  >>>> ZAM HALTING DUE TO ERRORS <<<<  statement executed");
}

TEST_F(ZamErrors, EchoV3OneVectorOnOneLine) {
  double v[3] = {1.0, -2.0, 0.5};
  testing::internal::CaptureStdout();
  echo_v3_array("Max u adjustment ", v, 1);
  // Each component takes 16 characters with nine decimals, directly after the label.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Max u adjustment      1.000000000    -2.000000000     0.500000000\n");
}

}  // namespace
