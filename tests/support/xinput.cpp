#include "support/xinput.h"

#include "support/xt_app.h"

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace kt {

namespace {

void Pump(XtAppContext app) {
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
}

}  // namespace

bool xt_wait_for(const std::function<bool()>& cond, int limit_ms) {
  XtApp& a = xt_app();
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    XSync(XtDisplay(a.shell), False);
    Pump(a.app);
    if (cond()) return true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    if (ms > limit_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

static XtAppContext AppOf(Widget w) { return XtWidgetToApplicationContext(w); }

static void SyncAndPump(Widget w) {
  XSync(XtDisplay(w), False);
  Pump(AppOf(w));
}

static Display* the_display;

void pointer_to(Widget w, int x, int y) {
  Display* dpy = XtDisplay(w);
  the_display = dpy;
  Window child;
  int rx = 0, ry = 0;
  XTranslateCoordinates(dpy, XtWindow(w), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
  SyncAndPump(w);
  // The server has moved the pointer once a query reports the new place.
  xt_wait_for([&] {
    Window r, c;
    int qx, qy, wx, wy;
    unsigned m;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &r, &c, &qx, &qy, &wx, &wy, &m);
    Pump(AppOf(w));
    return qx == rx && qy == ry;
  });
  SyncAndPump(w);
}

void button_press(int button) {
  XTestFakeButtonEvent(the_display, (unsigned)button, True, CurrentTime);
  XSync(the_display, False);
}

void button_release(int button) {
  XTestFakeButtonEvent(the_display, (unsigned)button, False, CurrentTime);
  XSync(the_display, False);
}

void click_at(Widget w, int x, int y, int button) {
  the_display = XtDisplay(w);
  pointer_to(w, x, y);
  button_press(button);
  SyncAndPump(w);
  button_release(button);
  SyncAndPump(w);
}

void key_tap(unsigned long keysym) {
  KeyCode code = XKeysymToKeycode(the_display, keysym);
  XTestFakeKeyEvent(the_display, code, True, CurrentTime);
  XTestFakeKeyEvent(the_display, code, False, CurrentTime);
  XSync(the_display, False);
}

Rgb pixel_at(Widget w, int x, int y) {
  Display* dpy = XtDisplay(w);
  the_display = dpy;
  XSync(dpy, False);
  XImage* im = XGetImage(dpy, XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  XColor c;
  c.pixel = XGetPixel(im, 0, 0);
  XDestroyImage(im);
  Colormap cmap = w->core.colormap ? w->core.colormap : DefaultColormapOfScreen(XtScreen(w));
  XQueryColor(dpy, cmap, &c);
  return {c.red, c.green, c.blue};
}

Rgb named_color(Widget w, const char* name) {
  Display* dpy = XtDisplay(w);
  Colormap cmap = w->core.colormap ? w->core.colormap : DefaultColormapOfScreen(XtScreen(w));
  XColor c, exact;
  XAllocNamedColor(dpy, cmap, name, &c, &exact);
  return {c.red, c.green, c.blue};
}

bool wait_viewable(Widget w) {
  the_display = XtDisplay(w);
  return xt_wait_for([&] {
    SyncAndPump(w);
    if (!XtIsRealized(w)) return false;
    XWindowAttributes at;
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
    return at.map_state == IsViewable;
  });
}

}  // namespace kt
