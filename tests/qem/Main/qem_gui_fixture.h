#pragma once
// The modeller program in the test process on the private X server: its
// start-up (once per process), the event pump, pages chosen as the menus
// report them, and the fixture the program tests share.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacMenu.h"
#include "Xtk/RealEstMngr.h"
#include "Xtk/FacButton.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcut.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"
#include "support/tmpdir.h"
#include "support/xinput.h"

inline XtAppContext qem_app() {
  static XtAppContext app = [] {
    static kt::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    static char name[] = "qem";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    return QemStartup(&argc, argv);
  }();
  return app;
}

inline void pump() {
  XSync(XtDisplay(toplevel), False);
  while (XtAppPending(qem_app()) & XtIMXEvent) XtAppProcessEvent(qem_app(), XtIMXEvent);
}

inline Widget window_widget(int slot) {
  return OdcPtrResult<_WidgetRec>(OdcSendMsg(mod_tbl[slot].window, "getWidget"));
}

// Raises a model's window (without taking the view focus) with the part
// wholly on the screen: windows opened after many others may be placed
// partly off it, where the pointer cannot go. False if it cannot be.
inline bool on_screen(int slot, Widget part) {
  Widget win = window_widget(slot);
  Display* dpy = XtDisplay(part);
  auto fits = [&] {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, XtWindow(part), DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    Screen* s = XtScreen(part);
    return x >= 0 && y >= 0 && x + int(part->core.width) <= WidthOfScreen(s) &&
           y + int(part->core.height) <= HeightOfScreen(s);
  };
  pump();
  if (!fits()) XtMoveWidget(win, 0, 0);
  XRaiseWindow(dpy, XtWindow(win));
  pump();
  return kt::wait_viewable(part) && fits();
}

// The drawing area of a model's window, on the screen (null if it cannot
// be brought there).
inline Widget area_on_screen(int slot) {
  Widget area = XtNameToWidget(window_widget(slot), "*tdg");
  return area && on_screen(slot, area) ? area : nullptr;
}

// Presses the close grip of a model's window and answers the question.
inline void close_window(int slot, int answer = 0) {
  Widget grip = XtNameToWidget(window_widget(slot), "closeGrip");
  ASSERT_NE(grip, nullptr);
  ASSERT_TRUE(on_screen(slot, grip));
  DgbSetMessageAnswer(answer);
  kt::click_at(grip, 3, 3);
  pump();
}

// The menu widget of a page, by its title (the first string).
inline Widget menu_of(const char* title) {
  CompositeWidget rem = (CompositeWidget)toplevel;
  for (Cardinal i = 0; i < rem->composite.num_children; ++i) {
    Widget w = rem->composite.children[i];
    if (XtClass(w) != facMenuWidgetClass || w->core.being_destroyed) continue;
    char** strings = nullptr;
    XtVaGetValues(w, "facMenuStrings", &strings, nullptr);
    if (strings && std::strcmp(strings[0], title) == 0) return w;
  }
  return nullptr;
}

// Chooses an option (and pop-up entry) of a page as the menu reports it.
inline void choose(const char* page, int option, int popup = 0) {
  XtFacMenuData data = {short(option), short(popup)};
  XtCallCallbacks(menu_of(page), XtNcallback, &data);
  pump();
}

inline int item_count(int slot) {
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  int n = 0;
  while (items && items[n]) ++n;
  utl_free(items);
  return n;
}

// Every test starts with the program started once, no open model, empty
// buffers, a fresh window manager and the selector panel's first state.
class QemGui : public ::testing::Test {
protected:
  void SetUp() override {
    qem_app();
    pump();
    // Every test starts with no open model, empty buffers and the panel's
    // first state.
    for (int i = 0; i < num_mods; ++i)
      if (!mod_tbl[i].removed) close_window(i);
    QemSelectClear(select_info);
    QemCutClear(cut_info);
    // A fresh window manager: its table then lists the windows in the order
    // they are opened.
    OdcSendMsg(gbl_win_mgr, "free");
    gbl_win_mgr = OdcObject(OdcSendFactoryMsg(WinMgrClass, "new"));
    DgbAnswerClear();
    UgnClearFileBoxNames();
    FacTogBoxSet(SelectDgbItem(1), 15);
    FacTogBoxSet(SelectDgbItem(3), 31);
    FacTogBoxSet(SelectDgbItem(4), 0);
    FacTogBoxSet(SelectDgbItem(5), 0);
  }
  int open(const std::string& path) { return QemReadModelHelp(path.c_str(), 0) ? num_mods - 1 : -1; }
  kt::TempDir dir;
};

