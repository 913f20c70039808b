// The layer buttons of the geometric property dialog and the sub-dialog of
// the STAGS run dialog, driven by real input on the private X server.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_loads.h"
#include "Dgb/dgb_runstags.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

Widget child(Widget w, int i) { return ((CompositeWidget)w)->composite.children[i]; }

// Runs the steps 400 ms apart (two quick clicks would make a double click).
std::vector<std::function<void()>> steps;
void next_step(XtPointer client, XtIntervalId*) {
  const long k = (long)client;
  steps[size_t(k)]();
  if (size_t(k) + 1 < steps.size())
    XtAppAddTimeOut(kt::xt_app().app, 400, next_step, (XtPointer)(k + 1));
}
void run_steps(std::vector<std::function<void()>> s) {
  steps = std::move(s);
  XtAppAddTimeOut(kt::xt_app().app, 400, next_step, (XtPointer)0);
}

char set_name[] = "skin";
int pages = 0;
void pager(dgbGP* rec, int new_layer) {
  ++pages;
  rec->layer_num = new_layer + 1;
}

TEST(DgbGPGui, TwoNextLayerPressesOnThreeLayersLeaveOnlyPrev) {
  kt::RemScope rem;
  pages = 0;
  static Widget dialog;
  static std::vector<std::pair<bool, bool>> seen;  // (prev, next) sensitive
  seen.clear();
  dgbGP rec{};
  rec.name = set_name;
  rec.num_layers = 3;
  rec.layer_num = 1;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    dialog = XtParent(accept);
    auto state = [] {
      seen.push_back({XtIsSensitive(XtNameToWidget(dialog, "Prev Layer")) == True,
                      XtIsSensitive(XtNameToWidget(dialog, "Next Layer")) == True});
    };
    auto next = [] { kt::fake_click(XtNameToWidget(dialog, "Next Layer"), 5, 5); };
    run_steps({state, next, state, next, state,
               [] { kt::fake_click(XtNameToWidget(dialog, "Accept"), 5, 5); }});
  });
  ASSERT_EQ(DgbBlockingGP(&rec, 0, 3, pager), 1);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
  EXPECT_EQ(rec.layer_num, 3);
}

TEST(DgbRunSTAGSGui, GeomLinearOpensTheSolutionOptionsNonCorotational) {
  kt::RemScope rem;
  static Widget main_dialog;
  static int corotation_shown;
  corotation_shown = -1;
  char name[80] = "plate";
  DgbRunSTAGS run{};
  run.file_name = name;
  run.max_load_factor = 1.0f;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    main_dialog = XtParent(accept);
    run_steps({
        // "geom-linear", the second toggle of the solution box.
        [] { kt::fake_click(child(FacDialogGetItemWidget(main_dialog, DGB_STAGS_SOLUTION), 1), 4, 4); },
        [] {
          // The options come up in a frame of their own, the newest on top.
          Widget top = XtParent(XtParent(main_dialog));
          const Cardinal n = ((CompositeWidget)top)->composite.num_children;
          Widget sub = XtNameToWidget(child(top, int(n) - 1), "DB");
          if (!sub || sub == main_dialog) return;
          corotation_shown = FacTogBoxSelected(FacDialogGetItemWidget(sub, 1));
          kt::fake_click(XtNameToWidget(sub, "Accept"), 5, 5);
        },
        [] { kt::fake_click(XtNameToWidget(main_dialog, "Accept"), 5, 5); },
    });
  });
  ASSERT_EQ(DgbBlockingRunSTAGS(&run, 80), 1);
  EXPECT_EQ(corotation_shown, 1);
  EXPECT_EQ(run.solution, 1);
  EXPECT_EQ(run.corotation, 1);
  EXPECT_STREQ(name, "plate");
}

TEST(DgbCoordSysGui, UseRotationsClickedStoresVecRotAndKeepsBoth) {
  kt::RemScope rem;
  static Widget dialog;
  char name[] = "frame";
  DgbCoordSys cs{name, 0, {0, 0, 0}, {1, 0, 0, 0, 1, 0}, {30, 0, 0}, 0};
  kt::when_shown("*DB.Accept", [](Widget accept) {
    dialog = XtParent(accept);
    run_steps({
        [] { kt::fake_click(child(FacDialogGetItemWidget(dialog, 11), 1), 4, 4); },
        [] { kt::fake_click(XtNameToWidget(dialog, "Accept"), 5, 5); },
    });
  });
  ASSERT_EQ(DgbBlockingCoordSys(&cs), 1);
  EXPECT_EQ(cs.vec_rot, 1);
  EXPECT_FLOAT_EQ(cs.local[0], 1.0f);
  EXPECT_FLOAT_EQ(cs.local[4], 1.0f);
  EXPECT_FLOAT_EQ(cs.rot[0], 30.0f);
  EXPECT_STREQ(cs.name, "frame");
  // Built anew on every call: the frame is gone once the dialog returns.
  EXPECT_EQ(XtNameToWidget(toplevel, "*DB"), nullptr);
}

}  // namespace
