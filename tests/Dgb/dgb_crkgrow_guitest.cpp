// The front-fit dialog on the private X server: while it is up the
// modelling window takes clicks and the rest of the program waits.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Dgb/dgb_crkgrow.h"
#include "Dgb/dgb_hook.h"
#include "Xtk/FacButton.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

int model_clicks = 0;
int menu_clicks = 0;
void count(Widget, XtPointer client, XtPointer) { ++*(int*)client; }

Widget button(const char* name, int x, int y, int* counter) {
  Widget b = XtVaCreateManagedWidget(name, facButtonWidgetClass, toplevel, "horizDist", x,
                                     "vertDist", y, nullptr);
  XtAddCallback(b, XtNcallback, count, counter);
  return b;
}

Widget model_window = nullptr;
Widget menu = nullptr;

TEST(DgbPolyGui, ModellingWindowTakesClicksWhileTheFitIsUp) {
  kt::RemScope rem;
  model_clicks = menu_clicks = 0;
  model_window = button("modelingWindow", 10, 600, &model_clicks);
  menu = button("menu", 10, 10, &menu_clicks);
  ASSERT_TRUE(kt::wait_viewable(model_window));
  ASSERT_TRUE(kt::wait_viewable(menu));
  DgbPoly poly{};
  poly.poly_type = 1;
  poly.fixed_order = 2;
  poly.use_fit = 1;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    kt::fake_click(model_window, 5, 5);
    kt::fake_click(menu, 5, 5);
    kt::fake_click(accept, 5, 5);
  });
  ASSERT_EQ(DgbBlockingPoly(&poly), 1) << DgbJournal();
  EXPECT_EQ(model_clicks, 1);
  EXPECT_EQ(menu_clicks, 0);
  EXPECT_EQ(poly.poly_type, 1);
  EXPECT_EQ(poly.fixed_order, 2);
  // With the dialog gone the menu works again.
  kt::click_at(menu, 5, 5);
  EXPECT_TRUE(kt::xt_wait_for([] { return menu_clicks == 1; }));
}

}  // namespace
