/*
 * Drives widgets with faked or sent pointer and key events, and reads their windows back as
 * colours. Input meant to take effect at once is followed by XSync, which brings the resulting
 * events into the client's queue, and then by a pump that dispatches them. The button and key
 * calls take no widget: they use the display remembered by an earlier call such as pointer_to or
 * wait_viewable, so one of those has to come first. For code that blocks in its own event loop, a
 * repeating timer waits for a widget and then runs an action from inside that loop.
 */
#include "support/xinput.h"

#include "support/xt_app.h"

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace kt {

namespace {

// Takes timers and other input sources as well as X events, so an action set by when_shown can run
// from in here.
void Pump(XtAppContext app) {
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
}

}  // namespace

bool xt_wait_for(const std::function<bool()>& cond, int limit_ms) {
  XtApp& a = xt_app();
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    // The round trip makes the server finish earlier requests, so the events they caused are
    // queued before Pump looks.
    XSync(XtDisplay(a.shell), False);
    Pump(a.app);
    if (cond()) return true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    // Tested after the condition, which is therefore tried at least once even with a limit of 0.
    if (ms > limit_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

static XtAppContext AppOf(Widget w) { return XtWidgetToApplicationContext(w); }

static void SyncAndPump(Widget w) {
  XSync(XtDisplay(w), False);
  Pump(AppOf(w));
}

// Set by the calls that get a widget, read by button_press, button_release and key_tap; null until
// the first of them has run.
static Display* the_display;

void pointer_to(Widget w, int x, int y) {
  Display* dpy = XtDisplay(w);
  the_display = dpy;
  Window child;
  int rx = 0, ry = 0;
  // XTest motion takes root window coordinates, so the widget's (x, y) is translated first; rx and
  // ry also serve as the target of the wait below.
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
  // The press is handled before the release is made, so whatever the widget does on a press is in
  // place when the release arrives.
  SyncAndPump(w);
  button_release(button);
  SyncAndPump(w);
}

// The key goes wherever the server's keyboard focus is. The events are not handled here; the
// caller has to pump, for example with xt_wait_for.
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

// Row-major: pixel (i, j) is at out[j * width + i]. The result is empty when the image cannot be
// read.
std::vector<Rgb> window_pixels(Widget w) {
  Display* dpy = XtDisplay(w);
  XSync(dpy, False);
  const int width = w->core.width, height = w->core.height;
  std::vector<Rgb> out;
  XImage* im = XGetImage(dpy, XtWindow(w), 0, 0, (unsigned)width, (unsigned)height, AllPlanes,
                         ZPixmap);
  if (!im) return out;
  Colormap cmap = w->core.colormap ? w->core.colormap : DefaultColormapOfScreen(XtScreen(w));
  // XQueryColor is a round trip to the server, so each distinct pixel value is asked for just
  // once.
  std::map<unsigned long, Rgb> seen;
  out.reserve((size_t)width * height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      unsigned long p = XGetPixel(im, i, j);
      auto it = seen.find(p);
      if (it == seen.end()) {
        XColor q;
        q.pixel = p;
        XQueryColor(dpy, cmap, &q);
        it = seen.emplace(p, Rgb{q.red, q.green, q.blue}).first;
      }
      out.push_back(it->second);
    }
  XDestroyImage(im);
  return out;
}

// Counts exact matches of all three 16-bit channels, so c should come from named_color or a pixel
// read, which give the colours the server stores. A width of 0 or less also discards the given x,
// y and height.
int count_color(Widget w, Rgb c, int x, int y, int width, int height) {
  Display* dpy = XtDisplay(w);
  XSync(dpy, False);
  if (width <= 0) {
    x = y = 0;
    width = w->core.width;
    height = w->core.height;
  }
  XImage* im = XGetImage(dpy, XtWindow(w), x, y, (unsigned)width, (unsigned)height, AllPlanes,
                         ZPixmap);
  if (!im) return 0;
  Colormap cmap = w->core.colormap ? w->core.colormap : DefaultColormapOfScreen(XtScreen(w));
  int n = 0;
  unsigned long last = 0;
  bool have = false, last_match = false;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      unsigned long p = XGetPixel(im, i, j);
      // Neighbouring pixels are often equal, so the server is asked just when the value changes: a
      // run A A A B costs two queries, A B A B four.
      if (!have || p != last) {
        XColor q;
        q.pixel = p;
        XQueryColor(dpy, cmap, &q);
        last = p;
        have = true;
        last_match = q.red == c.r && q.green == c.g && q.blue == c.b;
      }
      n += last_match;
    }
  XDestroyImage(im);
  return n;
}

Rgb named_color(Widget w, const char* name) {
  Display* dpy = XtDisplay(w);
  Colormap cmap = w->core.colormap ? w->core.colormap : DefaultColormapOfScreen(XtScreen(w));
  XColor c, exact;
  XAllocNamedColor(dpy, cmap, name, &c, &exact);
  // c holds the colour the screen really provides, exact the one in the colour database; only the
  // former is sure to equal what a pixel read returns.
  return {c.red, c.green, c.blue};
}

bool wait_viewable(Widget w) {
  the_display = XtDisplay(w);
  return xt_wait_for([&] {
    SyncAndPump(w);
    // An unrealized widget has no window yet, and asking for its attributes would be an X error.
    if (!XtIsRealized(w)) return false;
    XWindowAttributes at;
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
    return at.map_state == IsViewable;
  });
}

namespace {

// Owned by the timer chain: when_shown allocates it, each PollShown passes it to the next timer,
// and the last one deletes it.
struct Pending {
  std::string path;
  std::function<void(Widget)> action;
};

bool Viewable(Widget w) {
  // Xt destroys widgets in two phases, so a name lookup can still find one that is already marked
  // for destruction.
  if (!w || w->core.being_destroyed || !XtIsRealized(w)) return false;
  XWindowAttributes at;
  XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
  return at.map_state == IsViewable;
}

void PollShown(XtPointer client, XtIntervalId*) {
  Pending* p = (Pending*)client;
  Widget w = toplevel ? XtNameToWidget(toplevel, p->path.c_str()) : nullptr;
  if (!Viewable(w)) {
    // An Xt timeout fires once, so it is set again for as long as the widget is absent or not
    // viewable.
    XtAppAddTimeOut(xt_app().app, 20, PollShown, p);
    return;
  }
  // The action is moved out and its record freed before the call, as the action may itself run for
  // long or set another when_shown.
  auto action = std::move(p->action);
  delete p;
  action(w);
}

}  // namespace

void when_shown(const char* path, std::function<void(Widget)> action) {
  XtAppAddTimeOut(xt_app().app, 20, PollShown, new Pending{path, std::move(action)});
}

void fake_click(Widget w, int x, int y, int button) {
  Display* dpy = XtDisplay(w);
  the_display = dpy;
  Window child;
  int rx, ry;
  XTranslateCoordinates(dpy, XtWindow(w), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(dpy, (unsigned)button, True, CurrentTime);
  XTestFakeButtonEvent(dpy, (unsigned)button, False, CurrentTime);
  // Only flushes: the three events reach the widget through the loop that is already running, once
  // the calling action has returned to it.
  XFlush(dpy);
}

void send_button(Widget w, int x, int y, unsigned long time, bool press) {
  Display* dpy = XtDisplay(w);
  XEvent ev = {};
  ev.xbutton.type = press ? ButtonPress : ButtonRelease;
  ev.xbutton.display = dpy;
  ev.xbutton.window = XtWindow(w);
  ev.xbutton.root = DefaultRootWindow(dpy);
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.time = time;
  ev.xbutton.button = Button1;
  // The state field describes the buttons just before the event, so button 1 counts as down in a
  // release but not in a press.
  ev.xbutton.state = press ? 0 : Button1Mask;
  ev.xbutton.same_screen = True;
  XSendEvent(dpy, XtWindow(w), True, press ? ButtonPressMask : ButtonReleaseMask, &ev);
  XSync(dpy, False);
  while (XtAppPending(xt_app().app) & XtIMXEvent) XtAppProcessEvent(xt_app().app, XtIMXEvent);
}

}  // namespace kt
