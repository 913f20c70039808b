// The value dialogs, the message box and the scroll list answered with real
// input on the private X server while they block.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Dgb/dgb_points.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacDialog.h"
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

// Clicks at the right end of a field (the cursor goes behind the text),
// deletes back characters and types the keys.
void retype(Widget field, int back, std::vector<unsigned long> typed) {
  kt::fake_click(field, field->core.width - 2, field->core.height / 2);
  for (int i = 0; i < back; ++i) kt::key_tap(XK_BackSpace);
  for (unsigned long k : typed) kt::key_tap(k);
}

Widget child(Widget w, int i) { return ((CompositeWidget)w)->composite.children[i]; }

TEST(DgbFloatValueGui, TypedValueIsAcceptedCancelKeepsTheRecord) {
  kt::RemScope rem;
  DgbJournalClear();
  DgbFloatValue v{1.0f, "DEFORMATION MAGNIFICATION FACTOR"};
  kt::when_shown("*DB.Accept", [](Widget accept) {
    retype(FacDialogGetItemWidget(XtParent(accept), 1), 1, {XK_2, XK_period, XK_5});
    kt::fake_click(accept, 5, 5);
  });
  ASSERT_EQ(DgbBlockingFloatValue(&v), 1);
  EXPECT_FLOAT_EQ(v.float_value, 2.5f);
  // The frame stands where the dialog is placed.
  Widget dialog = XtNameToWidget(toplevel, "*DB");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(XtParent(dialog)->core.x, 50);
  EXPECT_EQ(XtParent(dialog)->core.y, 50);
  kt::when_shown("*DB.Cancel", [](Widget cancel) {
    retype(FacDialogGetItemWidget(XtParent(cancel), 1), 0, {XK_7});
    kt::fake_click(cancel, 5, 5);
  });
  const DgbFloatValue before = v;
  EXPECT_EQ(DgbBlockingFloatValue(&v), 0);
  EXPECT_EQ(std::memcmp(&before, &v, sizeof v), 0);
  // The next call shows the record again, not the typed text; the journal
  // of the screen dialog reads like a headless one.
  DgbJournalClear();
  kt::when_shown("*DB.Accept", [](Widget accept) { kt::fake_click(accept, 5, 5); });
  v.float_name = nullptr;
  ASSERT_EQ(DgbBlockingFloatValue(&v), 1);
  EXPECT_FLOAT_EQ(v.float_value, 2.5f);
  EXPECT_EQ(DgbJournal(),
            "dialog Float Value\n  [0] DEFORMATION MAGNIFICATION FACTOR\n  [1] 2.5\n"
            "  button Accept\n");
}

TEST(DgbMessageGui, ButtonIndexAndAcknowledge) {
  kt::RemScope rem;
  const char* lines[] = {"Delete the crack?", nullptr};
  const char* yes_no[] = {"Yes", "No", nullptr};
  kt::when_shown("*message", [](Widget box) { kt::fake_click(child(box, 1), 5, 5); });
  EXPECT_EQ(DgbBlockingMessage(lines, yes_no), 1);
  kt::when_shown("*acknowledge", [](Widget box) { kt::fake_click(child(box, 0), 5, 5); });
  EXPECT_EQ(DgbBlockingMessage(lines, nullptr), 0);
}

TEST(DgbEndKalveGui, TogglesStoreTheChoices) {
  kt::RemScope rem;
  DgbEndKalve end{0, 0};
  kt::when_shown("*EndKalve.Accept", [](Widget accept) {
    Widget dialog = XtParent(accept);
    kt::fake_click(child(FacDialogGetItemWidget(dialog, 3), 1), 4, 4);
    kt::fake_click(child(FacDialogGetItemWidget(dialog, 4), 1), 4, 4);
    kt::fake_click(accept, 5, 5);
  });
  ASSERT_EQ(DgbBlockingEndKalve(&end), 1);
  EXPECT_EQ(end.save_file, 1);
  EXPECT_EQ(end.ascii, 1);
}

Widget points_accept = nullptr;
void entry_later(XtPointer client, XtIntervalId*);
// Step k types into the field clicked at step k - 1 (by then the click has
// given it the focus: keys go where the focus is when they arrive) and
// clicks the next one, 400 ms later (two quick clicks make a double click).
void entry_step(Widget accept, long k) {
  Widget dialog = XtParent(accept);
  const unsigned long keys[] = {XK_7, XK_8, XK_9};
  if (k > 0) kt::key_tap(keys[k - 1]);
  if (k < 3) {
    Widget field = FacDialogGetItemWidget(dialog, int(5 + k));
    kt::fake_click(field, field->core.width - 2, field->core.height / 2);
    points_accept = accept;
    XtAppAddTimeOut(kt::xt_app().app, 400, entry_later, (XtPointer)(k + 1));
    return;
  }
  kt::fake_click(XtNameToWidget(dialog, "Add"), 5, 5);
  kt::fake_click(accept, 5, 5);
}
void entry_later(XtPointer client, XtIntervalId*) { entry_step(points_accept, (long)client); }

TEST(DgbAddPointsGui, SheetFilledFromTheCallerAndEntryFieldsAdded) {
  kt::RemScope rem;
  int count = 2;
  auto* pts = (DgbCoordinates*)utl_calloc(2, sizeof(DgbCoordinates));
  pts[0] = {1, 2, 3};
  pts[1] = {-4, 0.5f, 6};
  kt::when_shown("*DB.Accept", [](Widget accept) {
    points_accept = accept;
    XtAppAddTimeOut(kt::xt_app().app, 400, entry_later, (XtPointer)0);
  });
  ASSERT_EQ(DgbBlockingAddPoints(&count, &pts), 1);
  ASSERT_EQ(count, 3) << DgbJournal();
  EXPECT_FLOAT_EQ(pts[1].x, -4.0f);
  EXPECT_FLOAT_EQ(pts[1].y, 0.5f);
  EXPECT_FLOAT_EQ(pts[2].x, 7.0f);
  EXPECT_FLOAT_EQ(pts[2].y, 8.0f);
  EXPECT_FLOAT_EQ(pts[2].z, 9.0f);
  utl_free(pts);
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
