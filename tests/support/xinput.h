#pragma once
// Real input for GUI tests through the XTest extension of the private Xvfb
// (the server makes the crossing and focus events), waits on conditions
// while handling the toolkit's events, and pixel reads with XGetImage.
#include <X11/Intrinsic.h>

#include <functional>
#include <vector>

namespace kt {

// Handles toolkit events until the condition holds; false after the time
// limit (a generous one, for loaded machines).
bool xt_wait_for(const std::function<bool()>& cond, int limit_ms = 20000);

// Moves the pointer to (x, y) in the widget's window.
void pointer_to(Widget w, int x, int y);
// Presses or releases a mouse button where the pointer is.
void button_press(int button);
void button_release(int button);
// Pointer to (x, y) in the widget, then a press and release of the button.
void click_at(Widget w, int x, int y, int button = 1);
// Presses and releases the key of a keysym.
void key_tap(unsigned long keysym);

// The colour of a pixel of the widget's window, channels 0 to 65535.
struct Rgb {
  unsigned short r, g, b;
};
Rgb pixel_at(Widget w, int x, int y);
// The same for a colour name in the widget's colormap (as the server
// stores it).
Rgb named_color(Widget w, const char* name);

// How many pixels of the widget's window (or of a part of it: x, y, width,
// height; a width of 0 takes the whole window) have the colour; one image
// read.
int count_color(Widget w, Rgb c, int x = 0, int y = 0, int width = 0, int height = 0);

// All pixels of the widget's window, row by row (one image read; colours
// looked up once per distinct pixel value).
std::vector<Rgb> window_pixels(Widget w);

// Waits until the widget's window is viewable (mapped with its parents).
bool wait_viewable(Widget w);

// For blocking loops: a timer that waits (polling every 20 ms, inside
// whatever loop runs) until the widget named by the path under toplevel
// (XtNameToWidget, e.g. "*frame*Accept") is viewable, then runs the action
// with it once. The action may not pump events itself: use fake_click.
void when_shown(const char* path, std::function<void(Widget)> action);
// Moves the pointer to (x, y) in the widget and clicks the button through
// the server without handling any event.
void fake_click(Widget w, int x, int y, int button = 1);
// A button press (or release) with a chosen server time, sent to the
// widget's window: for double-click rules that read event times.
void send_button(Widget w, int x, int y, unsigned long time, bool press = true);

}  // namespace kt
