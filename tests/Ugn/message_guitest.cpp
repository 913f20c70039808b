// The message and error hooks.
#include <gtest/gtest.h>

#include <string>

#include "Ugn/ugn.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

std::string Line(int i) {
  int n = 0;
  const char* const* list = UgnMessageList(&n);
  return i < n ? list[i] : "<none>";
}

int Count() {
  int n = 0;
  UgnMessageList(&n);
  return n;
}

TEST(GblMessage, InstalledIntoTheHookRecord) {
  UgnInstallHooks();
  EXPECT_EQ(uikglobal.gbl_message, GblMessage);
  EXPECT_EQ(uikglobal.gbl_error, GblError);
}

TEST(GblMessage, ListKeepsTextsAndTheLatestLevelsColour) {
  // The list outlives a single test, so it is emptied first. Clearing also puts back the colour
  // used for Info.
  GblMessage(cLear, "");
  EXPECT_EQ(Count(), 0);
  EXPECT_STREQ(UgnMessageColor(), "#007722");
  GblMessage(Info, "Start by reading geometry or kalvern file");
  GblMessage(Error, "bad file");
  EXPECT_STREQ(UgnMessageColor(), "#770000");
  // An empty text still takes an entry and changes the colour, which is why four messages are
  // counted below.
  GblMessage(Caution, "");
  EXPECT_STREQ(UgnMessageColor(), "#FF7200");
  GblMessage(Info, "done");
  EXPECT_STREQ(UgnMessageColor(), "#007722");
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(Line(0), "Start by reading geometry or kalvern file");
  EXPECT_EQ(Line(1), "bad file");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Line(3), "done");
  // A null pointer follows the last text, and the count argument may be null.
  EXPECT_EQ(UgnMessageList(nullptr)[4], nullptr);
}

TEST(GblMessage, ListGrowsWithoutLimit) {
  GblMessage(cLear, "");
  // Stores "0" to "22", so the last text sits at index 22 and the closing null at 23.
  for (int i = 0; i < 23; ++i) GblMessage(Info, std::to_string(i).c_str());
  ASSERT_EQ(Count(), 23);
  EXPECT_EQ(Line(22), "22");
  EXPECT_EQ(UgnMessageList(nullptr)[23], nullptr);
  GblMessage(cLear, "");
  EXPECT_EQ(Count(), 0);
}

TEST(GblMessage, BatchRunStoresNothing) {
  // Cleared before batch_run is set, so the count and colour start out known; a stored Error would
  // leave "#770000" behind.
  GblMessage(cLear, "");
  batch_run = 1;
  GblMessage(Info, "ignored");
  GblMessage(Error, "ignored");
  batch_run = 0;
  EXPECT_EQ(Count(), 0);
  EXPECT_STREQ(UgnMessageColor(), "#007722");
}

}  // namespace
