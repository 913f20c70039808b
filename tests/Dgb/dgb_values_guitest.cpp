// The one-value dialog and the scroll list answered with real key presses
// on the private X server while they block.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Ugn/ugn_results.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

std::vector<unsigned long> keys;

void type_keys(XtPointer, XtIntervalId*) {
  kt::pointer_to(toplevel, 2, 2);
  for (unsigned long k : keys) kt::key_tap(k);
}

void type_later(std::vector<unsigned long> k) {
  keys = std::move(k);
  XtAppAddTimeOut(kt::xt_app().app, 400, type_keys, nullptr);
}

TEST(DgbFloatValueGui, TypedValueIsAcceptedEscapeCancels) {
  kt::RemScope rem;
  DgbFloatValue v{1.0f, "DEFORMATION MAGNIFICATION FACTOR"};
  // The preset text is replaced: eight BackSpaces clear "1.000000".
  std::vector<unsigned long> k(8, XK_BackSpace);
  for (unsigned long c : {XK_2, XK_period, XK_5, XK_Return}) k.push_back(c);
  type_later(k);
  ASSERT_EQ(DgbBlockingFloatValue(&v), 1);
  EXPECT_FLOAT_EQ(v.value, 2.5f);
  type_later({XK_7, XK_Escape});
  EXPECT_EQ(DgbBlockingFloatValue(&v), 0);
  EXPECT_FLOAT_EQ(v.value, 2.5f);
}

TEST(UgnScrollListGui, LongListsAreShownPageByPage) {
  kt::RemScope rem;
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("R" + std::to_string(i));
  std::vector<const char*> ptrs;
  for (const std::string& n : names) ptrs.push_back(n.c_str());
  type_later({XK_3});
  EXPECT_EQ(BlockingScrollList(ptrs.data(), int(ptrs.size())), 2);
  // "9" shows the next eight; "2" then picks the tenth name (keys typed
  // ahead go to the next page once it is up).
  type_later({XK_9, XK_2});
  EXPECT_EQ(BlockingScrollList(ptrs.data(), int(ptrs.size())), 9);
  type_later({XK_Escape});
  EXPECT_EQ(BlockingScrollList(ptrs.data(), int(ptrs.size())), -1);
}

}  // namespace
