#pragma once
// The modeller program in this process on the private X server, shared by
// the program's GUI tests: one start-up for the whole test program, event
// pumping, the menu pages and their buttons, model windows on the screen,
// and a fixture that starts every test with no open model and empty
// buffers.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Men/uik.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/point.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcut.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"
#include "support/tmpdir.h"
#include "support/xinput.h"

namespace qem_gui {

inline const std::string kSamples = QEM_SAMPLE_DIR;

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

// Whether the button of an option is sensitive (the buttons are named by
// their texts).
inline bool selectable(const char* page, int option) {
  Widget menu = menu_of(page);
  char** strings = nullptr;
  XtVaGetValues(menu, "facMenuStrings", &strings, nullptr);
  CompositeWidget m = (CompositeWidget)menu;
  for (Cardinal i = 0; i < m->composite.num_children; ++i) {
    Widget b = m->composite.children[i];
    if (std::strcmp(XtName(b), strings[option]) == 0) return XtIsSensitive(b);
  }
  ADD_FAILURE() << "no button " << strings[option];
  return false;
}

// Handles the program's events until the condition holds (false after a
// generous limit, for loaded machines).
inline bool wait_until(const std::function<bool()>& cond) {
  for (int i = 0; i < 5000; ++i) {
    pump();
    if (cond()) return true;
    usleep(2000);
  }
  return false;
}

inline bool viewable(Widget w) {
  if (!w || !XtIsRealized(w)) return false;
  XWindowAttributes at;
  XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
  return at.map_state == IsViewable;
}

// Clicks an option's button of a page on the screen (the page put on top
// first); with a pop-up list, then clicks its entry.
inline void click_option(const char* page, int option, int popup = -1) {
  Widget menu = menu_of(page);
  ASSERT_NE(menu, nullptr) << page;
  XRaiseWindow(XtDisplay(menu), XtWindow(menu));
  Widget button = XtFacMenuGetButton(menu, option);
  ASSERT_NE(button, nullptr) << option;
  ASSERT_TRUE(wait_until([&] { return viewable(button); }));
  kt::click_at(button, int(button->core.width) / 2, int(button->core.height) / 2);
  pump();
  if (popup < 0) return;
  Widget list = XtFacCommandGetPopup(button);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(wait_until([&] { return viewable(list); }));
  FacListPart& l = ((FacListWidget)list)->list;
  kt::click_at(list, l.list_string_x + 2, l.list_string_y[popup] - 3);
  ASSERT_TRUE(wait_until([&] { return !viewable(list); }));
}

// Holds or lets go of a key through the server.
inline void key(Widget w, unsigned long keysym, bool down) {
  Display* dpy = XtDisplay(w);
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), down, CurrentTime);
  XSync(dpy, False);
}

// A button-1 drag in a widget from one point to another through the server.
inline void drag(Widget w, int x0, int y0, int x1, int y1) {
  kt::pointer_to(w, x0, y0);
  pump();
  kt::button_press(1);
  pump();
  kt::pointer_to(w, (x0 + x1) / 2, (y0 + y1) / 2);
  pump();
  kt::pointer_to(w, x1, y1);
  pump();
  kt::button_release(1);
  pump();
}

// Chooses an option (and pop-up entry) of a page as the menu reports it.
inline void choose(const char* page, int option, int popup = 0) {
  XtFacMenuData data = {short(option), short(popup)};
  XtCallCallbacks(menu_of(page), XtNcallback, &data);
  pump();
}

inline std::string label_of(int slot) {
  String label = nullptr;
  XtVaGetValues(window_widget(slot), "facLabel", &label, nullptr);
  return label ? label : "";
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline OdcObject add_point(int slot, float x) {
  GeoPoint p = {x, 0, 0};
  const char* name = OdcPtrResult<const char>(OdcSendMsg(mod_tbl[slot].geom, "uniquePointName"));
  auto pt = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg(name)));
  OdcSendMsg(mod_tbl[slot].geom, "add", pt);
  return pt;
}

inline int item_count(int slot) {
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  int n = 0;
  while (items && items[n]) ++n;
  utl_free(items);
  return n;
}

// 8-bit channel of a TrueColor pixel.
inline int channel(unsigned long p, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return mask ? int(((p >> shift) & mask) * 255 / mask) : 0;
}

// How many pixels of the model window's drawing area have the colour
// (channels 0 to 1, as the renderer gets them; the visual rounds them).
inline int pixels_of(int slot, float r, float g, float b) {
  Widget area = XtNameToWidget(window_widget(slot), "*tdg");
  if (!area) return -1;
  pump();
  Display* dpy = XtDisplay(area);
  XImage* im = XGetImage(dpy, XtWindow(area), 0, 0, area->core.width, area->core.height,
                         AllPlanes, ZPixmap);
  Visual* v = DefaultVisualOfScreen(XtScreen(area));
  auto near = [](int c, float want) { return std::abs(c - int(want * 255 + 0.5f)) <= 2; };
  int n = 0;
  for (int y = 0; y < int(area->core.height); ++y)
    for (int x = 0; x < int(area->core.width); ++x) {
      unsigned long p = XGetPixel(im, x, y);
      n += near(channel(p, v->red_mask), r) && near(channel(p, v->green_mask), g) &&
           near(channel(p, v->blue_mask), b);
    }
  XDestroyImage(im);
  return n;
}

class QemProgram : public ::testing::Test {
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

}  // namespace qem_gui
