// qem's "Type In Points" dialog, which holds the input grab while it is
// up, lies above every window, also when it is opened again after another
// graphics window was made over the place where it shows. The dialog's
// "Cancel" is clicked through the server.
#include "qem_gui_fixture.h"

#include <vector>

#include "support/peer_windows.h"

namespace {

using namespace qem_gui;

enum { TYPE_IN = 1 };

// The child of the manager that holds w.
Widget top_of(Widget w) {
  while (w && XtParent(w) != toplevel) w = XtParent(w);
  return w;
}

// The shown "Points" dialog's "Cancel": a viewable button of that name with
// an "Import" beside it.
Widget points_cancel() {
  CompositeWidget rem = (CompositeWidget)toplevel;
  for (Cardinal i = 0; i < rem->composite.num_children; ++i) {
    Widget frame = rem->composite.children[i];
    if (!XtIsManaged(frame)) continue;
    Widget cancel = XtNameToWidget(frame, "*Cancel");
    if (cancel && XtNameToWidget(frame, "*Import") && viewable(cancel)) return cancel;
  }
  return nullptr;
}

// Opens "Type In Points" and, once its dialog is shown, notes the windows
// over it, then cancels it.
std::vector<kt::Box> covering_points_dialog() {
  static std::vector<kt::Box> over;
  static bool seen;
  over.clear();
  seen = false;
  struct Poll {
    static void tick(XtPointer, XtIntervalId*) {
      Widget cancel = points_cancel();
      if (!cancel) {
        XtAppAddTimeOut(qem_app(), 20, tick, nullptr);
        return;
      }
      Widget frame = top_of(cancel);
      over = kt::covering(XtDisplay(frame), XtWindow(toplevel), XtWindow(frame));
      seen = true;
      kt::fake_click(cancel, 5, 5);
    }
  };
  XtAppAddTimeOut(qem_app(), 20, Poll::tick, nullptr);
  choose("Create Menu", TYPE_IN);
  EXPECT_TRUE(seen);
  return over;
}

class QemWindowPlace : public QemProgram {};

TEST_F(QemWindowPlace, ThePointsDialogStaysAboveTheGraphicsWindows) {
  QemNewModel();
  ASSERT_TRUE(wait_until([&] { return viewable(window_widget(num_mods - 1)); }));
  EXPECT_TRUE(covering_points_dialog().empty()) << "first opening";
  QemNewModel();
  ASSERT_TRUE(wait_until([&] { return viewable(window_widget(num_mods - 1)); }));
  const std::vector<kt::Box> over = covering_points_dialog();
  EXPECT_TRUE(over.empty()) << over.size() << " windows over the reopened dialog";
}

}  // namespace
