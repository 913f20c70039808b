// The keypad collector without a display: its template, and a collector that
// prompts and waits for a value handed over, which stays the giver's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Uik/uikglobal.h"

namespace {

std::vector<std::string> said;
void Say(int level, const char* text) { said.push_back(std::to_string(level) + " " + text); }

struct Delivery {
  int calls = 0;
  void* value = nullptr;
};
void Record(void* value, void* data, ColObj) {
  auto* d = static_cast<Delivery*>(data);
  d->calls++;
  d->value = value;
}

struct KeypadHeadless : ::testing::Test {
  UikGlobalStuff saved = uikglobal;
  void SetUp() override {
    said.clear();
    uikglobal.gbl_message = Say;
  }
  void TearDown() override { uikglobal = saved; }
};

TEST_F(KeypadHeadless, Template) {
  EXPECT_EQ(Keypad.type, Collectable);
  EXPECT_STREQ(Keypad.prompt_string, "Enter a value on keypad");
  EXPECT_STREQ(Keypad.print_name, "Keypad Collector");
  EXPECT_STREQ(Keypad.help_text,
               "The Keypad collector allows you to enter a numeric value on the simulated\n"
               "keypad.  Press the '!' key to enter the value.\n");
  EXPECT_EQ(Keypad.echo, nullptr);
  EXPECT_EQ(Keypad.off_echo, nullptr);
}

TEST_F(KeypadHeadless, WaitsForAValueHandedOver) {
  Delivery d;
  ColObj col = ColInterp(&Keypad, nullptr, Record, &d, "Enter initial magnification factor. ");
  EXPECT_EQ(collector_status, 1);
  EXPECT_EQ(said, (std::vector<std::string>{"3 ", "0 Enter initial magnification factor. ",
                                            "0 Enter a value on keypad"}));
  ColFinish(col);  // no keypad to read: nothing to finish with
  EXPECT_EQ(d.calls, 0);
  EXPECT_EQ(ColActive(col), 1);
  float given = 2.5f;
  ColDeliver(col, &given);
  ASSERT_EQ(d.calls, 1);
  EXPECT_EQ(d.value, &given);
  ColInterpDestroy(col, nullptr);  // leaves the given value alone
  EXPECT_EQ(given, 2.5f);

  ColObj other = ColInterp(&Keypad, nullptr, Record, &d, nullptr);
  EXPECT_EQ(ColInterpDisarm(other), 0);
  EXPECT_EQ(d.calls, 1);
}

}  // namespace
