// Item dialogs on a real server: default and table buttons ending the
// blocking loop through real clicks, the button row, values moved between a
// record and the items by class, presets, and an accepted text that later
// typing and Cancel leave alone.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacScrollbox.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

struct Record {
  int choice;
  char* text;
  int count;
  float size;
  int line;
  void* nested;
};

struct Inner {
  int depth;
};

const char* toggles[] = {"one", "two", "three", nullptr};
const char* lines[] = {"alpha", "beta", "gamma", "delta", nullptr};
Arg toggle_args[] = {{(String) "facList", (XtArgVal)toggles}};
Arg list_args[] = {{(String) "facList", (XtArgVal)lines}};
Arg edit_args[] = {{(String) "facEditable", 1}};

FacDialogItem inner_items[] = {
    {1, 1, 2, 1, "depth", &facIntFieldWidgetClass, offsetof(Inner, depth), nullptr, edit_args, 1},
};
Arg nested_args[] = {{(String) "facDialogItems", (XtArgVal)inner_items},
                     {(String) "facDialogNumItems", 1},
                     {(String) "facButtonNumItems", 0}};

FacDialogItem record_items[] = {
    {1, 1, 3, 1, "choice", &facTogBoxWidgetClass, offsetof(Record, choice), nullptr, toggle_args,
     1},
    {1, 2, 3, 1, "text", &facFieldWidgetClass, offsetof(Record, text), nullptr, edit_args, 1},
    {1, 3, 1, 1, "count", &facIntFieldWidgetClass, offsetof(Record, count), nullptr, edit_args, 1},
    {2, 3, 2, 1, "size", &facFloatFieldWidgetClass, offsetof(Record, size), nullptr, edit_args,
     1},
    {1, 4, 3, 3, "lines", &facScrollboxWidgetClass, offsetof(Record, line), nullptr, list_args, 1},
    {1, 7, 3, 2, "inner", &facDialogWidgetClass, offsetof(Record, nested), nullptr, nested_args,
     3},
    {1, 9, 3, 1, "label", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
};

struct Shown {
  Widget frame, dialog;
};

Shown MakeDialog(FacDialogItem* items, int n, FacButtonItem* buttons = nullptr, int nb = 0) {
  Shown s;
  s.frame = XtVaCreateWidget("frame", facFrameWidgetClass, toplevel, "appHorizDist", 30,
                             "appVertDist", 30, nullptr);
  s.dialog = XtVaCreateManagedWidget("dialog", facDialogWidgetClass, s.frame, "facDialogItems",
                                     items, "facDialogNumItems", n, "facButtonItems", buttons,
                                     "facButtonNumItems", nb, nullptr);
  XtManageChild(s.frame);
  EXPECT_TRUE(kt::wait_viewable(s.dialog));
  return s;
}

std::vector<long> dialog_calls;
void RecordDialog(Widget, XtPointer, XtPointer call) { dialog_calls.push_back((long)call); }

TEST(FacDialog, DefaultButtonsEndTheLoopAfterTheCallbacks) {
  kt::RemScope rem;
  Shown s = MakeDialog(record_items, 3);
  XtAddCallback(s.dialog, XtNcallback, RecordDialog, nullptr);
  Widget accept = XtNameToWidget(s.dialog, "Accept");
  Widget cancel = XtNameToWidget(s.dialog, "Cancel");
  ASSERT_NE(accept, nullptr);
  ASSERT_NE(cancel, nullptr);
  dialog_calls.clear();
  kt::when_shown("*dialog.Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(FacDialogBlocking(s.dialog), 1);
  EXPECT_EQ(dialog_calls, (std::vector<long>{1}));
  kt::when_shown("*dialog.Cancel", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(FacDialogBlocking(s.dialog), 0);
  EXPECT_EQ(dialog_calls, (std::vector<long>{1, 0}));
  // The buttons sit in one row below the form.
  EXPECT_EQ(accept->core.y, cancel->core.y);
  EXPECT_GE(accept->core.y, XtNameToWidget(s.dialog, "form")->core.height);
}

std::vector<int> pressed;
// A table button ends the loop of the dialog it sits in.
void ReturnMinusOne(Widget b, XtPointer, int index) {
  pressed.push_back(index);
  FacDialogBlockingReturn(XtParent(b), -1);
}

TEST(FacDialog, TableButtonsAndTheirRow) {
  kt::RemScope rem;
  FacButtonItem buttons[] = {{"a", nullptr, nullptr}, {"b", nullptr, nullptr},
                             {"c", ReturnMinusOne, nullptr}};
  Shown s = MakeDialog(record_items, 3, buttons, 3);
  pressed.clear();
  // A button without a callback does nothing; "c" ends the loop with 1.
  kt::when_shown("*dialog.a", [](Widget a) {
    kt::fake_click(a, 3, 3);
    kt::fake_click(XtNameToWidget(XtParent(a), "c"), 3, 3);
  });
  EXPECT_EQ(FacDialogBlocking(s.dialog), 1);
  EXPECT_EQ(pressed, (std::vector<int>{2}));

  // Three buttons narrower than a seventh of 300 pixels: equal slots.
  XtResizeWidget(s.dialog, 300, s.dialog->core.height, 0);
  int x = 42;
  for (const char* name : {"a", "b", "c"}) {
    Widget b = XtNameToWidget(s.dialog, name);
    EXPECT_EQ(b->core.x, x) << name;
    EXPECT_EQ(b->core.width, 42) << name;
    x += 84;
  }
  // A second layout keeps them: the buttons' own widths decide.
  XtResizeWidget(s.dialog, 300, s.dialog->core.height + 1, 0);
  EXPECT_EQ(XtNameToWidget(s.dialog, "c")->core.x, 210);
  // Too narrow a dialog: the buttons share the width between the margins.
  XtResizeWidget(s.dialog, 60, s.dialog->core.height, 0);
  Widget c = XtNameToWidget(s.dialog, "c");
  EXPECT_EQ(c->core.width, (60 - 2 * 5 - 2 * 5) / 3);
  EXPECT_EQ(c->core.x, 5 + 2 * (13 + 5));

  FacDialogButtonSensitivity(s.dialog, 1, 0);
  EXPECT_FALSE(XtIsSensitive(XtNameToWidget(s.dialog, "b")));
  FacDialogButtonSensitivity(s.dialog, 3, 0);  // no such button: ignored
  FacDialogItemSensitivity(s.dialog, 2, 0);
  EXPECT_FALSE(XtIsSensitive(FacDialogGetItemWidget(s.dialog, 2)));
  FacDialogItemSensitivity(s.dialog, 30, 0);
}

TEST(FacDialog, RecordRoundTripByItemClass) {
  kt::RemScope rem;
  Shown s = MakeDialog(record_items, 7);
  Inner inner = {0};
  char text[] = "crack";
  Record in = {2, text, 42, 1.25f, 3, &inner};
  FacDialogSetValues(s.dialog, &in);
  Widget nested = FacDialogGetItemWidget(s.dialog, 5);
  // A nested dialog is read back, never loaded.
  EXPECT_EQ(FacFieldGetText(FacDialogGetItemWidget(nested, 0)), nullptr);
  FacIntFieldSetValue(FacDialogGetItemWidget(nested, 0), 7);

  Record out = {0, nullptr, 0, 0.0f, -1, &inner};
  FacDialogGetValues(s.dialog, &out);
  EXPECT_EQ(out.choice, 2);
  ASSERT_NE(out.text, nullptr);
  EXPECT_STREQ(out.text, "crack");
  EXPECT_NE(out.text, text);  // the field's own copy
  EXPECT_EQ(out.count, 42);
  EXPECT_FLOAT_EQ(out.size, 1.25f);
  EXPECT_EQ(out.line, 3);
  EXPECT_EQ(inner.depth, 7);
  // The items are shown in the form's cells, in table order.
  EXPECT_STREQ(XtName(FacDialogGetItemWidget(s.dialog, 6)), "label");
  EXPECT_GT(FacDialogGetItemWidget(s.dialog, 4)->core.y, FacDialogGetItemWidget(s.dialog, 2)->core.y);
}

TEST(FacDialog, PresetsAtCreationAndAfterNewItemsOnly) {
  kt::RemScope rem;
  int seven = 7, three = 3;
  float half = 0.5f;
  const char* hello = "hello";
  FacDialogItem items[] = {
      {1, 1, 1, 1, "n", &facIntFieldWidgetClass, 0, &seven, nullptr, 0},
      {2, 1, 1, 1, "f", &facFloatFieldWidgetClass, 4, &half, nullptr, 0},
      {3, 1, 1, 1, "t", &facFieldWidgetClass, 8, &hello, nullptr, 0},
  };
  Shown s = MakeDialog(items, 3);
  EXPECT_EQ(FacIntFieldGetValue(FacDialogGetItemWidget(s.dialog, 0)), 7);
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(s.dialog, 1)), "0.5");
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(s.dialog, 2)), "hello");
  struct {
    int n;
    float f;
    const char* t;
  } rec = {11, 2.0f, "x"};
  FacDialogSetValues(s.dialog, &rec);
  EXPECT_EQ(FacIntFieldGetValue(FacDialogGetItemWidget(s.dialog, 0)), 11);
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(s.dialog, 2)), "x");
  // A new item table: new widgets, presets again; the buttons stay.
  FacDialogItem fewer[] = {
      {1, 1, 1, 1, "m", &facIntFieldWidgetClass, 0, &three, nullptr, 0},
  };
  Widget accept = XtNameToWidget(s.dialog, "Accept");
  XtVaSetValues(s.dialog, "facDialogItems", fewer, "facDialogNumItems", 1, nullptr);
  Widget m = FacDialogGetItemWidget(s.dialog, 0);
  EXPECT_STREQ(XtName(m), "m");
  EXPECT_EQ(FacIntFieldGetValue(m), 3);
  EXPECT_EQ(FacDialogGetItemWidget(s.dialog, 1), nullptr);
  EXPECT_EQ(XtNameToWidget(s.dialog, "Accept"), accept);
}

TEST(FacDialog, CancelAfterTypingLeavesTheAcceptedText) {
  kt::RemScope rem;
  Shown s = MakeDialog(record_items + 1, 1);
  char first[] = "abc";
  Record rec = {0, first, 0, 0.0f, 0, nullptr};
  // Each use: load, block, read back only on Accept (as the dialogs do).
  auto use = [&](void (*act)(Widget)) {
    FacDialogSetValues(s.dialog, &rec);
    Widget field = FacDialogGetItemWidget(s.dialog, 0);
    XtCallAcceptFocus(field, nullptr);  // typing goes to the field
    kt::when_shown("*dialog.Accept", act);
    if (FacDialogBlocking(s.dialog) == 1) FacDialogGetValues(s.dialog, &rec);
  };
  use([](Widget accept) { kt::fake_click(accept, 5, 5); });
  std::string accepted = rec.text;
  EXPECT_EQ(accepted, "abc");
  EXPECT_NE(rec.text, first);
  use([](Widget accept) {
    for (unsigned long k : {XK_x, XK_y, XK_z, XK_q, XK_w, XK_e, XK_r, XK_t, XK_u, XK_i, XK_o,
                            XK_p})
      kt::key_tap(k);
    kt::fake_click(XtNameToWidget(XtParent(accept), "Cancel"), 5, 5);
  });
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(s.dialog, 0)), "xyzqwertuiop");
  EXPECT_EQ(rec.text, accepted);  // the record still holds the accepted text
}

}  // namespace
