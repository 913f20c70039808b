// The small modal dialogs: a transient shell over the program's top-level
// widget holding one plain widget, drawn with the default font; the keys
// are handled in a nested event loop.
#include "Ugn/ugn_dialog.h"

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include "Xtk/RealEstMngr.h"

namespace {

// Shows a prompt with either a line of text to edit or numbered choices, and waits for the answer.
// The two public functions fill this record on their own stack and pass it to run, which pops up a
// shell and dispatches events until done is no longer 0. on_event turns each key into an edit, a
// pick or a cancel and has redraw paint the whole content again. The drawing context is made at
// the first paint and released by run before the widgets go.
struct Dialog {
  std::vector<std::string> lines;  // shown; the last one is the edited text when editing
  bool editing = false;
  std::string text;
  int choices = 0;
  int done = 0;     // 1 accepted, -1 cancelled
  int picked = -1;
  GC gc = nullptr;
};

void redraw(Widget w, Dialog* d) {
  if (!XtIsRealized(w)) return;
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  // Made once and kept for later paints. A context from XtGetGC may be shared with other widgets,
  // so it must not be modified and is given back with XtReleaseGC.
  if (d->gc == nullptr) {
    XGCValues v;
    v.foreground = BlackPixelOfScreen(XtScreen(w));
    v.background = WhitePixelOfScreen(XtScreen(w));
    d->gc = XtGetGC(w, GCForeground | GCBackground, &v);
  }
  // Everything is painted afresh, since the edited text may have become shorter.
  XClearWindow(dpy, win);
  int y = 16;
  for (const std::string& l : d->lines) {
    XDrawString(dpy, win, d->gc, 8, y, l.c_str(), int(l.size()));
    y += 16;
  }
  // The edited text comes from text, not from lines, and the underscore marks where typing
  // continues.
  if (d->editing) {
    std::string shown = d->text + "_";
    XDrawString(dpy, win, d->gc, 8, y, shown.c_str(), int(shown.size()));
  }
}

void on_event(Widget w, XtPointer client, XEvent* ev, Boolean*) {
  auto* d = static_cast<Dialog*>(client);
  if (ev->type == Expose) {
    redraw(w, d);
    return;
  }
  if (ev->type != KeyPress) return;
  char buf[16];
  KeySym sym = NoSymbol;
  // The buffer is not null-terminated; just the first n bytes count.
  int n = XLookupString(&ev->xkey, buf, sizeof buf, &sym, nullptr);
  if (sym == XK_Escape) {
    d->done = -1;
  } else if (d->editing && (sym == XK_Return || sym == XK_KP_Enter)) {
    d->done = 1;
  } else if (d->editing && (sym == XK_BackSpace || sym == XK_Delete)) {
    if (!d->text.empty()) d->text.pop_back();
  } else if (d->editing) {
    for (int i = 0; i < n; ++i)
      if (buf[i] >= 32 && buf[i] < 127) d->text.push_back(buf[i]);
  } else if (n == 1 && buf[0] >= '1' && buf[0] < '1' + d->choices) {
    // Turns the digit into a zero-based index: key 3 gives 2.
    d->picked = buf[0] - '1';
    d->done = 1;
  }
  redraw(w, d);
}

// Runs the dialog; false when there is no display.
bool run(Dialog* d) {
  if (toplevel == nullptr || !XtIsRealized(toplevel)) return false;
  // Two lines plus the edited one give 16 * 3 + 12 = 60 pixels: baselines at 16, 32 and 48, with
  // 12 left below the last.
  const int height = 16 * int(d->lines.size() + (d->editing ? 1 : 0)) + 12;
  Widget shell = XtVaCreatePopupShell("ugnDialog", transientShellWidgetClass, toplevel,
                                      XtNwidth, 560, XtNheight, height, nullptr);
  Widget area = XtVaCreateManagedWidget("ugnDialogArea", widgetClass, shell, XtNwidth, 560,
                                        XtNheight, height, XtNbackground,
                                        WhitePixelOfScreen(XtScreen(toplevel)), nullptr);
  XtAddEventHandler(area, KeyPressMask | ExposureMask, False, on_event, d);
  XtPopup(shell, XtGrabExclusive);
  XtAppContext app = XtWidgetToApplicationContext(shell);
  Display* dpy = XtDisplay(shell);
  bool focused = false;
  // The loop dispatches events for the whole program, so other windows still repaint while the
  // dialog waits.
  while (d->done == 0) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    // The focus is set only once the shell is mapped, because X rejects a focus request for a
    // window that is not viewable.
    if (!focused && ev.type == MapNotify && ev.xmap.window == XtWindow(shell)) {
      XSetInputFocus(dpy, XtWindow(area), RevertToParent, CurrentTime);
      focused = true;
    }
    // Keys typed anywhere in the program go to the dialog.
    if (ev.type == KeyPress && ev.xkey.window != XtWindow(area)) ev.xkey.window = XtWindow(area);
    XtDispatchEvent(&ev);
  }
  if (d->gc != nullptr) XtReleaseGC(area, d->gc);
  XtPopdown(shell);
  XtDestroyWidget(shell);
  // Sends the removal to the server now, as the caller may go on working without reading events.
  XFlush(dpy);
  return d->done == 1;
}

}  // namespace

bool UgnBlockingTextDialog(const char* prompt, const char* initial, std::string* answer) {
  Dialog d;
  d.lines = {prompt ? prompt : "", "Return accepts, Escape cancels."};
  d.editing = true;
  d.text = initial ? initial : "";
  // When cancelled or without a display, *answer keeps its old value.
  if (!run(&d)) return false;
  *answer = d.text;
  return true;
}

int UgnBlockingChoiceDialog(const std::vector<std::string>& lines,
                            const std::vector<std::string>& choices) {
  Dialog d;
  d.lines = lines;
  for (size_t i = 0; i < choices.size() && i < 9; ++i)
    d.lines.push_back(std::to_string(i + 1) + ": " + choices[i]);
  d.lines.push_back("Escape cancels.");
  // A choice is picked by a single digit, so choices past the ninth are neither listed nor
  // selectable.
  d.choices = int(choices.size() < 9 ? choices.size() : 9);
  if (!run(&d)) return -1;
  return d.picked;
}
