// Start-up services that need no display.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <string>

#include "Main/main_startup.h"

namespace {

float convert(const char* text, bool* delivered) {
  XrmValue from, to;
  from.addr = const_cast<XPointer>(text);
  from.size = text ? static_cast<unsigned>(std::string(text).size() + 1) : 0;
  to.addr = nullptr;
  to.size = 0;
  CvtStringToFloat(nullptr, nullptr, &from, &to);
  *delivered = to.addr != nullptr;
  return to.addr ? *reinterpret_cast<float*>(to.addr) : 0.0f;
}

TEST(CvtStringToFloat, ParsesNumbersAndWarnsOnText) {
  bool delivered = false;
  EXPECT_FLOAT_EQ(convert("0.5", &delivered), 0.5f);
  EXPECT_TRUE(delivered);
  EXPECT_FLOAT_EQ(convert("  -2.25e1", &delivered), -22.5f);
  EXPECT_TRUE(delivered);

  testing::internal::CaptureStderr();
  convert("abc", &delivered);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(delivered);
  EXPECT_NE(err.find("abc"), std::string::npos);

  convert(nullptr, &delivered);
  EXPECT_FALSE(delivered);
}

TEST(ResetModView, DoesNothingBeforeTheModellingWindowExists) {
  ASSERT_EQ(mod_wind, nullptr);
  ResetModView(nullptr);
  ResetModName("name");
}

TEST(InitMenu, HoldsTheRootOptionsInOrder) {
  const char* const want[] = {"KALVERN MAIN MENU",        "Read Geometry File",
                              "Read KALVERN File",        "Read KALVERN Ascii File",
                              "Write KALVERN File",       "Write KALVERN ASCII File",
                              "Develop Model",            "Read/Write Analysis Files",
                              "Visualize/Analyze Results", "end"};
  ASSERT_EQ(InitMenu.num_opts, 10u);
  EXPECT_STREQ(InitMenu.print_name, "Initial Menu");
  for (unsigned i = 0; i < 10; ++i) {
    EXPECT_STREQ(InitMenu.options[i]->print_name, want[i]);
    EXPECT_EQ(InitMenu.options[i]->avail, nullptr);
  }
}

}  // namespace
