#pragma once
// One X Toolkit application for a whole GUI test program (on the private
// Xvfb of support/gui_main.cpp), with a real-estate manager per test as
// `toplevel`, created realized and destroyed again.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>

#include <initializer_list>
#include <X11/StringDefs.h>

#include "Xtk/RealEstMngr.h"

namespace kt {

// The lines of the program's fallback resources that the widgets read.
inline String* xt_fallback_resources() {
  static const char* lines[] = {
      "*modelingWindow.vertDist:  280",
      "*modelingWindow.horizDist: 10",
      "*facRemBackground: \tDarkSlateGray",
      "*facFont:\t\t\t*times-medium-r-*-120*",
      "*facInsensitiveColor:\tFireBrick",
      "*facWritingColor:\t\tMidnightBlue",
      "*facBackgroundColor:\tTan",
      "*viewSpec.x:\t\t650",
      "*viewSpec.vertRef: \tRemTop",
      "*viewSpec.vertSide:\tRemTop",
      "*viewSpec.vertDist:\t250",
      "*FacTitle.facTitle:        KVX",
      "*FacTitle.facTitleFont:    *new century schoolbook-bold-r-*-240*",
      "*FacTitle.horizRef:        RemRight",
      "*FacTitle.horizSide:       RemRight",
      "*FacTitle.horizDist:       10",
      "*FacTitle.vertRef:         RemTop",
      "*FacTitle.vertSide:        RemTop",
      "*FacTitle.vertDist:        10",
      nullptr};
  return (String*)lines;
}

struct XtApp {
  XtAppContext app = nullptr;
  Widget shell = nullptr;
};

inline XtApp& xt_app() {
  static XtApp a;
  if (!a.shell) {
    static char name[] = "kalvern";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    a.shell = XtOpenApplication(&a.app, "Kalvern", nullptr, 0, &argc, argv,
                                xt_fallback_resources(), applicationShellWidgetClass, nullptr, 0);
  }
  return a;
}

// Handles every event the server has sent so far.
inline void xt_drain() {
  XtApp& a = xt_app();
  XSync(XtDisplay(a.shell), False);
  while (XtAppPending(a.app) & XtIMXEvent) XtAppProcessEvent(a.app, XtIMXEvent);
}

// A fresh realized real-estate manager as toplevel for one test.
class RemScope {
public:
  RemScope() {
    XtApp& a = xt_app();
    toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, a.shell, nullptr, 0);
    if (!XtIsRealized(a.shell)) XtRealizeWidget(a.shell);
    xt_drain();
  }
  ~RemScope() {
    XtDestroyWidget(toplevel);
    toplevel = nullptr;
    xt_drain();
  }
  RemScope(const RemScope&) = delete;
  RemScope& operator=(const RemScope&) = delete;
};

// Presses and releases the first mouse button on a realized widget through
// the server, then handles the events.
inline void xt_click(Widget w, int button = Button1) {
  Display* dpy = XtDisplay(w);
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent ev = {};
    ev.xbutton.type = type;
    ev.xbutton.display = dpy;
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.root = DefaultRootWindow(dpy);
    ev.xbutton.x = ev.xbutton.y = 2;
    ev.xbutton.button = (unsigned)button;
    ev.xbutton.same_screen = True;
    if (type == ButtonRelease) ev.xbutton.state = Button1Mask << (button - 1);
    XSendEvent(dpy, XtWindow(w), True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &ev);
  }
  xt_drain();
}

// Calls a widget's actions as if the events had come (press then release).
inline void xt_press_release(Widget w) {
  XEvent ev = {};
  ev.xbutton.type = ButtonPress;
  ev.xbutton.display = XtDisplay(w);
  ev.xbutton.window = XtIsRealized(w) ? XtWindow(w) : 0;
  ev.xbutton.button = Button1;
  XtCallActionProc(w, "set", &ev, nullptr, 0);
  ev.xbutton.type = ButtonRelease;
  XtCallActionProc(w, "notify", &ev, nullptr, 0);
}

}  // namespace kt
