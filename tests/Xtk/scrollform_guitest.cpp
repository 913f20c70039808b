// The scrolled form on a real server: sliders that follow the first shown
// row, the button row, the flaw chooser's grid of sketches chosen by click
// and Accept, and the refusal of a scroll form without its form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Xtk/FacDiagram.h"
#include "Xtk/FacFBox.h"
#include "Xtk/FacField.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollForm.h"
#include "Xtk/FacScrollbarP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

FacScrollbarPart& SB(Widget w) { return ((FacScrollbarWidget)w)->scrollbar; }
Widget Child(Widget w, Cardinal i) { return ((CompositeWidget)w)->composite.children[i]; }

std::vector<std::string> calls;
void Note(Widget, XtPointer client, XtPointer call) {
  calls.push_back(std::string((const char*)client) + " " + std::to_string((long)call));
}

// A scroll form over fields or diagrams, rows x cols of them.
Widget MakeScrollForm(int rows, int cols, int rows_shown, int cols_shown, bool buttons,
                      bool diagrams) {
  Widget sf = XtVaCreateWidget("scroll", facScrollFormWidgetClass, toplevel, "facRowsShown",
                               rows_shown, "facColsShown", cols_shown, "facHasButtons", buttons,
                               "appHorizDist", 20, "appVertDist", 20, nullptr);
  XtAddCallback(sf, XtNcallback, Note, (XtPointer) "form");
  Widget form = XtVaCreateManagedWidget("shapes", facFormWidgetClass, FacScrollFormParent(sf),
                                        nullptr);
  static FacScaleRec scale = {0, 1, 0, 1};
  static FacVector sketch[] = {{0, 0, 1, 1}};
  static const char* names[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"};
  int k = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols && k < 10; ++c, ++k) {
      if (diagrams && k == 7) break;  // seven sketches in a grid of two columns
      Widget w =
          diagrams
              ? XtVaCreateManagedWidget(names[k], facDiagramWidgetClass, form, XtNwidth, 150,
                                        XtNheight, 150, "facScale", &scale, "facVectorList",
                                        sketch, "facNumVectors", 1, "facFormX", c, "facFormY", r,
                                        nullptr)
              : XtVaCreateManagedWidget(names[k], facFieldWidgetClass, form, "facFormX", c,
                                        "facFormY", r, nullptr);
      XtAddCallback(w, XtNcallback, Note, (XtPointer)names[k]);
    }
  XtVaSetValues(sf, "facFormWidget", form, nullptr);
  XtManageChild(sf);
  EXPECT_TRUE(kt::wait_viewable(FacScrollFormParent(sf)));
  return sf;
}

TEST(FacScrollForm, SliderFollowsTheFirstShownRow) {
  kt::RemScope rem;
  Widget sf = MakeScrollForm(4, 1, 2, 1, false, false);
  Widget vert = Child(sf, 0), horiz = Child(sf, 1);
  ASSERT_TRUE(XtIsManaged(vert));
  EXPECT_FALSE(XtIsManaged(horiz));
  EXPECT_EQ(SB(vert).size_prcnt, 50);
  EXPECT_EQ(SB(vert).position_prcnt, 0);
  FacScrollbarCallbackRec down = {5, 0};
  XtCallCallbacks(vert, XtNcallback, &down);
  EXPECT_EQ(SB(vert).position_prcnt, 50);
  XtCallCallbacks(vert, XtNcallback, &down);
  EXPECT_EQ(SB(vert).position_prcnt, 100);
  int r, c;
  FacFBoxPosition(FacScrollFormParent(sf), &r, &c);
  EXPECT_EQ(r, 3);
  // A drag shows the row the position stands for; the bar stays as dragged.
  FacScrollbarCallbackRec drag = {3, 50};
  XtCallCallbacks(vert, XtNcallback, &drag);
  FacFBoxPosition(FacScrollFormParent(sf), &r, &c);
  EXPECT_EQ(r, 2);
  // The bar stands beside the data box, as high as it.
  Widget box = FacScrollFormParent(sf);
  EXPECT_EQ(vert->core.x, 5 + box->core.width + 5);
  EXPECT_EQ(vert->core.height, box->core.height);
}

TEST(FacScrollForm, ButtonRowByTheFifthOfTheWidth) {
  kt::RemScope rem;
  Widget sf = MakeScrollForm(2, 1, 2, 1, true, false);
  Widget accept = XtNameToWidget(sf, "Accept"), cancel = XtNameToWidget(sf, "Cancel");
  ASSERT_NE(accept, nullptr);
  struct Case {
    int width, ax, cx, bw;
  } cases[] = {{300, 60, 180, 59}, {200, 5, 102, 92}};
  for (const Case& k : cases) {
    XtResizeWidget(accept, 50, accept->core.height, 0);
    XtResizeWidget(cancel, 50, cancel->core.height, 0);
    XtResizeWidget(sf, (Dimension)k.width, sf->core.height, 0);
    EXPECT_EQ(accept->core.x, k.ax) << k.width;
    EXPECT_EQ(cancel->core.x, k.cx) << k.width;
    EXPECT_EQ(accept->core.width, k.bw) << k.width;
    EXPECT_EQ(cancel->core.width, k.bw) << k.width;
    EXPECT_EQ(accept->core.y, FacScrollFormParent(sf)->core.height + 2 * 5);
  }
}

TEST(FacScrollForm, ShapeChooserClickAcceptAndCancel) {
  kt::RemScope rem;
  Widget sf = MakeScrollForm(4, 2, 2, 2, true, true);
  Widget box = FacScrollFormParent(sf);
  EXPECT_EQ(box->core.width, 2 * 150 + 5);
  EXPECT_EQ(box->core.height, 2 * 150 + 5);
  EXPECT_TRUE(XtIsManaged(Child(sf, 0)));
  EXPECT_FALSE(XtIsManaged(Child(sf, 1)));
  Widget accept = XtNameToWidget(sf, "Accept"), cancel = XtNameToWidget(sf, "Cancel");
  calls.clear();
  kt::click_at(accept, 5, 5);  // no sketch chosen yet
  EXPECT_EQ(calls, (std::vector<std::string>{"form 0"}));
  // Click the third sketch (first column, second row), then Accept.
  Widget s2 = XtNameToWidget(sf, "*s2");
  ASSERT_NE(s2, nullptr);
  kt::xt_wait_for([] { return false; }, 400);
  kt::click_at(s2, 75, 75);
  calls.clear();
  kt::click_at(accept, 5, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"s2 1", "form 1"}));
  calls.clear();
  kt::click_at(cancel, 5, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"form 0"}));
  // The arrow keys walk the sketches and scroll the box to the one chosen.
  kt::pointer_to(toplevel, 2, 2);
  ASSERT_TRUE(XtCallAcceptFocus(s2, nullptr));
  kt::xt_wait_for([] { return false; }, 50);
  int r = 0, c = 0;
  for (int want : {2, 3}) {  // each Down once the last one moved the focus
    kt::key_tap(0xff54);
    EXPECT_TRUE(kt::xt_wait_for([&] {
      FacFBoxPosition(box, &r, &c);
      return r == want;
    })) << r;
  }
  EXPECT_EQ(((FacScrollbarWidget)Child(sf, 0))->scrollbar.position_prcnt, 100);
}

TEST(FacScrollFormDeathTest, WithoutItsFormItFailsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output
        kt::RemScope rem;
        Widget sf = XtVaCreateWidget("scroll", facScrollFormWidgetClass, toplevel,
                                     "facHasButtons", True, nullptr);
        XtManageChild(sf);
      },
      ::testing::ExitedWithCode(1), "Must set a form widget for scroll!! ");
}

}  // namespace
