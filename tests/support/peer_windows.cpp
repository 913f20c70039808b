/*
 * Drives another X program from a test: it recognises the program's windows by position, size and
 * number of children, sends pointer and key events through XTest, and reads pixels back.
 * ProgramScreen opens the display, notes the windows already there and starts the program; the
 * other functions then poll the window tree, because the program reacts in its own time. Steps
 * that open something compare the tree with a snapshot taken before the click. Box positions are
 * relative to the parent window, except from leaves, which adds them up from its starting window.
 */
#include "support/peer_windows.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace kt {

// The condition is tested before the clock, so it runs at least once even with a limit of 0, and a
// slow condition can overrun the limit by its own running time.
bool wait_until(const std::function<bool()>& cond, int limit_s) {
  auto start = std::chrono::steady_clock::now();
  while (!cond()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(limit_s)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<Box> viewable_children(Display* d, Window w) {
  std::vector<Box> out;
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return out;
  // XQueryTree lists children from the bottom of the stack to the top, and covering() depends on
  // that order being kept. A child may be destroyed between the two calls; its attributes then
  // cannot be had and it is left out, given an error handler that returns, such as IgnoreError.
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes at;
    if (XGetWindowAttributes(d, kids[i], &at) && at.map_state == IsViewable)
      out.push_back({kids[i], at.x, at.y, at.width, at.height});
  }
  if (kids) XFree(kids);
  return out;
}

std::string describe(const Box& b) {
  return std::to_string(b.w) + "x" + std::to_string(b.h) + "+" + std::to_string(b.x) + "+" +
         std::to_string(b.y);
}

bool overlap(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes that merely touch do not overlap: one at x = 0 of width
  // 10 and one at x = 10 share no pixel.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<Box> covering(Display* d, Window parent, Window w) {
  const std::vector<Box> all = viewable_children(d, parent);
  std::vector<Box> out;
  bool above = false;
  Box self;
  for (const Box& b : all) {
    // Siblings listed after w are stacked above it. If w is not viewable it is not met, and the
    // result is empty.
    if (b.win == w) {
      above = true;
      self = b;
    } else if (above && overlap(self, b)) {
      out.push_back(b);
    }
  }
  return out;
}

std::vector<Window> child_windows(Display* d, Window w) {
  std::vector<Window> v;
  for (const Box& b : viewable_children(d, w)) v.push_back(b.win);
  return v;
}

bool new_child(Display* d, Window parent, const std::vector<Window>& before, Box* found) {
  // The first new child in stacking order is taken; found is written only on success.
  return wait_until([&] {
    for (const Box& b : viewable_children(d, parent))
      if (std::find(before.begin(), before.end(), b.win) == before.end()) {
        *found = b;
        return true;
      }
    return false;
  });
}

bool child_gone(Display* d, Window parent, Window w) {
  return wait_until([&] {
    std::vector<Window> now = child_windows(d, parent);
    return std::find(now.begin(), now.end(), w) == now.end();
  });
}

std::vector<Box> by_y(std::vector<Box> v) {
  std::sort(v.begin(), v.end(), [](const Box& a, const Box& b) { return a.y < b.y; });
  return v;
}

std::vector<Box> by_x(std::vector<Box> v) {
  std::sort(v.begin(), v.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
  return v;
}

Window app_shell(Display* d, const char* res_class, const std::vector<Window>& others) {
  Window found = 0;
  // Only direct children of the root are examined, so a shell that a window manager has put inside
  // a frame is not reached. When several match, the last one, which is the topmost, is returned.
  for (const Box& b : viewable_children(d, DefaultRootWindow(d))) {
    if (std::find(others.begin(), others.end(), b.win) != others.end()) continue;
    XClassHint hint;
    if (XGetClassHint(d, b.win, &hint)) {
      // Xlib allocated both strings, so both are freed whether or not the class matches.
      if (std::string(hint.res_class) == res_class) found = b.win;
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  return found;
}

Window kalvern_shell(Display* d) { return app_shell(d, "Kalvern"); }

bool app_root_menu(Display* d, const char* res_class, size_t count, Box* mgr,
                   std::vector<Box>* buttons, const std::vector<Window>& others) {
  // Returns false at each stage that is not up yet, which lets callers poll it. The outputs may
  // already be partly written by then, so they count only when it returns true.
  Window shell = app_shell(d, res_class, others);
  if (!shell) return false;
  std::vector<Box> top = viewable_children(d, shell);
  if (top.size() != 1) return false;
  *mgr = top[0];
  buttons->clear();
  // The button column is recognised by its place at (10, 10) in the manager window.
  for (const Box& b : viewable_children(d, mgr->win))
    if (b.x == 10 && b.y == 10) *buttons = by_y(viewable_children(d, b.win));
  return buttons->size() == count;
}

bool kalvern_root_menu(Display* d, Box* mgr, std::vector<Box>* buttons) {
  return app_root_menu(d, "Kalvern", 10, mgr, buttons);
}

namespace {

int channel(unsigned long p, unsigned long mask) {
  int shift = 0;
  // Moves the mask down to bit 0 to learn the shift, after which the mask is also the channel's
  // largest value. For mask 0xF800 the shift is 11 and the mask becomes 31, so a channel value of
  // 16 scales to 16 * 255 / 31 = 131.
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  unsigned long v = (p >> shift) & mask;
  return (int)(v * 255 / mask);
}

Rgb8 rgb(XImage* im, int x, int y) {
  unsigned long p = XGetPixel(im, x, y);
  return {channel(p, im->red_mask), channel(p, im->green_mask), channel(p, im->blue_mask)};
}

}  // namespace

Rgb8 pixel(Display* d, Window w, int x, int y) {
  // XGetImage needs the window viewable and the requested rectangle on the screen; otherwise it
  // yields null, reported here as -1 in each channel.
  XImage* im = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!im) return {-1, -1, -1};
  Rgb8 c = rgb(im, 0, 0);
  XDestroyImage(im);
  return c;
}

bool near(Rgb8 a, Rgb8 b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

std::vector<Rgb8> region_pixels(Display* d, Window w, int x, int y, int width, int height) {
  XImage* im = XGetImage(d, w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (!im) return {};
  std::vector<Rgb8> px;
  px.reserve((size_t)width * (size_t)height);
  // Row by row, so pixel (i, j) is element j * width + i; colour_mask and outline_corners use the
  // same layout.
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) px.push_back(rgb(im, i, j));
  XDestroyImage(im);
  return px;
}

std::string colour_mask(Display* d, Window w, int x, int y, int width, int height, Rgb8 colour) {
  std::string s;
  for (const Rgb8& p : region_pixels(d, w, x, y, width, height)) s += near(p, colour) ? '#' : '.';
  return s;
}

int count_colour(Display* d, Window w, int x, int y, int width, int height, Rgb8 colour) {
  std::string s = colour_mask(d, w, x, y, width, height, colour);
  // An empty mask means that no pixels were read, which -1 keeps apart from a true count of 0.
  if (s.empty()) return -1;
  return (int)std::count(s.begin(), s.end(), '#');
}

void click(Display* d, Window w, int x, int y, int button) {
  int rx, ry;
  Window child;
  // XTest motion takes root coordinates, hence the translation. The events go to whatever window
  // lies under the pointer, so w must not be covered at this point.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(d, (unsigned)button, True, CurrentTime);
  XTestFakeButtonEvent(d, (unsigned)button, False, CurrentTime);
  // Waits until the server has handled the events, not until the program has reacted; callers poll
  // for the effect.
  XSync(d, False);
}

void press(Display* d, const Box& b) { click(d, b.win, b.w / 2, b.h / 2); }

void key(Display* d, unsigned long keysym) {
  // No window is named, so the key goes where the keyboard focus is. Modifiers are not pressed, so
  // the keysym should be one its key gives without Shift.
  const KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void leaves(Display* d, Window w, int ox, int oy, std::vector<Box>* out) {
  for (const Box& b : viewable_children(d, w)) {
    const size_t before = out->size();
    leaves(d, b.win, ox + b.x, oy + b.y, out);
    // If the recursion added nothing, the window has no viewable children and is itself a leaf. A
    // leaf at (5, 5) in a child at (10, 280) is reported at (15, 285).
    if (out->size() == before) out->push_back({b.win, ox + b.x, oy + b.y, b.w, b.h});
  }
}

bool read_geometry_file(Display* d, const Box& mgr, const Box& read_geometry) {
  // The snapshot must precede the press, or the file box could be counted among the old children.
  std::vector<Window> before = child_windows(d, mgr.win);
  press(d, read_geometry);
  Box files;
  if (!new_child(d, mgr.win, before, &files)) return false;
  // The box's one scrolled child holds the list, its largest window.
  Box list;
  if (!wait_until([&] {
        std::vector<Box> scroll = viewable_children(d, files.win);
        if (scroll.size() != 1) return false;
        for (const Box& b : viewable_children(d, scroll[0].win))
          if (b.w * b.h > list.w * list.h) list = b;
        return list.win != 0;
      }))
    return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // not a double click yet
  // Two clicks with no pause between them make a double click on the entry near the top of the
  // list; the box going away shows that it was accepted.
  click(d, list.win, 20, 12);
  click(d, list.win, 20, 12);
  return child_gone(d, mgr.win, files.win);
}

bool kalvern_drawing_area(Display* d, const Box& mgr, Box* area) {
  *area = Box{};
  return wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (b.x == 10 && b.y == 280)
        for (const Box& c : viewable_children(d, b.win))
          if (c.w * c.h > area->w * area->h) *area = c;
    // Keeps polling until the largest window found is wider than 200, so a window not yet at its
    // full size is not accepted.
    return area->win != 0 && area->w > 200;
  });
}

bool kalvern_view_rows(Display* d, const Box& mgr, std::vector<Box>* rows) {
  Box panel;
  if (!wait_until([&] {
        // The panel is known by having exactly 20 viewable children, of which the 16 square ones
        // are wanted.
        for (const Box& b : viewable_children(d, mgr.win))
          if (viewable_children(d, b.win).size() == 20) panel = b;
        return panel.win != 0;
      }))
    return false;
  rows->clear();
  for (const Box& b : viewable_children(d, panel.win))
    if (b.w == b.h) rows->push_back(b);
  // Sorts by row and then by column, so index 0 is the top left square and callers can rely on
  // reading order.
  std::sort(rows->begin(), rows->end(),
            [](const Box& p, const Box& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; });
  return rows->size() == 16;
}

bool kalvern_read_file(Display* d, int button, Box* mgr, std::vector<Box>* buttons, Box* area) {
  // The order matters: the menu wait fills mgr and buttons, which the next two steps use. It also
  // ensures ten buttons, so button must be 0 to 9.
  return wait_until([&] { return kalvern_root_menu(d, mgr, buttons); }) &&
         read_geometry_file(d, *mgr, (*buttons)[size_t(button)]) &&
         kalvern_drawing_area(d, *mgr, area);
}

bool open_kalvern_page(Display* d, const Box& mgr, const Box& option, size_t n, Box* page,
                       std::vector<Box>* rows) {
  std::vector<Window> before = child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // no double click
  press(d, option);
  return wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win)) {
      if (std::find(before.begin(), before.end(), b.win) != before.end()) continue;
      std::vector<Box> r = by_y(viewable_children(d, b.win));
      // A new child counts only once it shows n children, so a page still being built keeps the
      // wait going instead of returning too few rows.
      if (r.size() == n) {
        *page = b;
        *rows = r;
        return true;
      }
    }
    return false;
  });
}

bool kalvern_open_threed_cracks(Display* d, const Box& mgr, const std::vector<Box>& buttons,
                                Box* page, std::vector<Box>* rows) {
  Box develop, geometry, ncl;
  std::vector<Box> develop_rows, geometry_rows, ncl_rows;
  // Goes down four pages, each call filling the rows from which the next option is picked. The
  // expected counts of 10, 10 and 6 make the indices 1, 7 and 2 valid, and a failure at one page
  // stops the chain.
  return buttons.size() > 6 && open_kalvern_page(d, mgr, buttons[6], 10, &develop, &develop_rows) &&
         open_kalvern_page(d, mgr, develop_rows[1], 10, &geometry, &geometry_rows) &&
         open_kalvern_page(d, mgr, geometry_rows[7], 6, &ncl, &ncl_rows) &&
         open_kalvern_page(d, mgr, ncl_rows[2], 9, page, rows);
}

bool choose_popup_entry(Display* d, const Box& option, size_t n, size_t entry) {
  // The snapshot covers the whole screen because a popup need not be a child of the manager
  // window.
  const std::vector<Box> before = screen_leaves(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // not a double click
  press(d, option);
  std::vector<Box> shown;
  if (!new_leaves(d, before, &shown)) return false;
  Box list;
  for (const Box& b : shown)
    if (b.w * b.h > list.w * list.h) list = b;
  std::vector<std::pair<int, int>> rows;
  if (!wait_until([&] {
        rows = text_bands(d, list);
        return rows.size() >= n;
      }))
    return false;
  // Counts from the bottom, so extra bands above the entries do no harm: with 6 bands and n = 5,
  // entry 0 is band 1. The entry must be less than n.
  const auto& row = rows[rows.size() - n + entry];
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  click(d, list.win, 20, (row.first + row.second) / 2);
  return true;
}

bool accept_file_box(Display* d, const Box& mgr, const std::vector<Window>& before) {
  Box files;
  // The caller takes the before list ahead of the click that opens the box; taken later, it could
  // contain the box itself and nothing new would be found.
  if (!new_child(d, mgr.win, before, &files)) return false;
  Box accept;
  if (!wait_until([&] {
        std::vector<Box> scroll = viewable_children(d, files.win);
        if (scroll.size() != 1) return false;
        // Cleared on each poll so that a window from an unfinished layout is not kept. The loop
        // then picks the lowest child and, among those level with it, the leftmost.
        accept = Box{};
        for (const Box& b : viewable_children(d, scroll[0].win))
          if (!accept.win || b.y > accept.y || (b.y == accept.y && b.x < accept.x)) accept = b;
        return accept.win != 0;
      }))
    return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, accept);
  return child_gone(d, mgr.win, files.win);
}

int crack_face_pixels(Display* d, const Box& area) {
  int n = 0;
  // Counts bluish greys: red above 40, green above red, blue above green, and blue 8 to 60 above
  // red. (100, 110, 120) counts, while (100, 100, 120) does not because green equals red. If no
  // pixels could be read the result is 0.
  for (const Rgb8& p : region_pixels(d, area.win, 0, 0, area.w, area.h))
    if (p.r > 40 && p.g > p.r && p.b > p.g && p.b - p.r >= 8 && p.b - p.r <= 60) ++n;
  return n;
}

// The bands of rows of a list window that hold writing: rows with a pixel
// other than the window's face colour (its commonest one) away from its
// bevelled border, as (first, last) pairs from the top.
std::vector<std::pair<int, int>> text_bands(Display* d, const Box& list) {
  std::vector<std::pair<int, int>> bands;
  const int margin = 3;
  // A window with nothing left inside the margin has no bands, and XGetImage must not be asked for
  // an empty size.
  if (list.w <= 2 * margin || list.h <= 2 * margin) return bands;
  const int width = list.w - 2 * margin, height = list.h - 2 * margin;
  XImage* im = XGetImage(d, list.win, margin, margin, unsigned(width), unsigned(height), AllPlanes,
                         ZPixmap);
  if (!im) return bands;
  std::map<unsigned long, int> seen;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ++seen[XGetPixel(im, x, y)];
  unsigned long face = 0;
  int most = 0;
  // On equal counts the lowest pixel value wins, since the map is in ascending order and the
  // comparison is strict.
  for (const auto& [p, n] : seen)
    if (n > most) most = n, face = p;
  int start = -1;
  // Runs one row past the image; that row has no ink and so closes a band that reaches the bottom.
  // Ink in rows 4 to 9 gives (7, 12) in window coordinates once the margin of 3 is added.
  for (int y = 0; y <= height; ++y) {
    bool ink = false;
    for (int x = 0; y < height && x < width && !ink; ++x) ink = XGetPixel(im, x, y) != face;
    if (ink && start < 0) start = y;
    if (!ink && start >= 0) {
      bands.emplace_back(start + margin, y - 1 + margin);
      start = -1;
    }
  }
  XDestroyImage(im);
  return bands;
}

// Xlib's default handler ends the process on an error. Returning lets a query about a window that
// has just vanished fail by its result instead.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

ProgramScreen::ProgramScreen(const std::vector<std::string>& argv,
                             const std::vector<std::pair<std::string, std::string>>& files) {
  d = XOpenDisplay(nullptr);
  old_handler_ = XSetErrorHandler(IgnoreError);
  // Taken before the program starts, so that its windows can be told from those already on the
  // screen.
  if (d) earlier = child_windows(d, DefaultRootWindow(d));
  // The files are written before the start because the directory is both the program's HOME and
  // its working directory.
  for (const auto& [name, text] : files) dir.write(name, text);
  RunOptions opt;
  opt.env_set = {"HOME=" + dir.path()};
  opt.cwd = dir.path();
  program = std::make_unique<SpawnedProgram>(argv, opt, dir.file("out.txt"), dir.file("err.txt"));
}

ProgramScreen::~ProgramScreen() {
  // The program object goes first and the handler last, so errors that arrive while the display is
  // being closed still reach IgnoreError.
  program.reset();
  if (d) XCloseDisplay(d);
  XSetErrorHandler(old_handler_);
}

namespace {

// Twice the signed area of the triangle o, a, b: zero when the three are in line, with the sign
// giving the direction of the turn.
double cross(ScreenPt o, ScreenPt a, ScreenPt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, counterclockwise on the screen's axes.
std::vector<ScreenPt> hull(std::vector<ScreenPt> p) {
  // The chains below need the points in order of x and then y.
  std::sort(p.begin(), p.end(), [](ScreenPt a, ScreenPt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<ScreenPt> h(2 * p.size());
  size_t k = 0;
  // Builds one side of the hull from left to right. Popping on zero as well as on negative turns
  // drops repeated points and those in the middle of a straight run: of (0, 0), (1, 0), (2, 0)
  // only the ends stay.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Comes back from right to left for the other side; t keeps this pass from popping the corners
  // of the first one.
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The return pass ends on the starting point again, so the last entry is dropped.
  h.resize(k > 0 ? k - 1 : 0);
  return h;
}

double dist_to_line(ScreenPt p, ScreenPt a, ScreenPt b) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  // When a and b coincide there is no line, and the distance to that point is used.
  return len > 0 ? std::fabs(cross(a, b, p)) / len : std::hypot(p.x - a.x, p.y - a.y);
}

// Douglas-Peucker on the chain from i to j of the closed polygon (indices
// modulo its size): the kept corners after i, up to and with j.
void simplify(const std::vector<ScreenPt>& h, size_t i, size_t j, double eps, std::vector<ScreenPt>* out) {
  const size_t n = h.size();
  double worst = 0;
  size_t at = i;
  for (size_t k = (i + 1) % n; k != j; k = (k + 1) % n) {
    const double d = dist_to_line(h[k], h[i], h[j]);
    if (d > worst) worst = d, at = k;
  }
  // Splits at the farthest corner if it is more than eps off the chord. Each call pushes just its
  // end point, so h[at] comes from the first half and h[j] from the second, neither of them twice.
  if (worst > eps) {
    simplify(h, i, at, eps, out);
    simplify(h, at, j, eps, out);
  } else {
    out->push_back(h[j]);
  }
}

}  // namespace

std::vector<ScreenPt> outline_corners(const std::string& background_mask, int w, int h) {
  std::vector<ScreenPt> pts;
  // Only the topmost and bottommost foreground pixels of each column are collected, which is
  // enough for a convex hull; holes and hollows in the shape therefore do not show in the result.
  // The mask must hold w * h characters, with '#' for background.
  for (int x = 0; x < w; ++x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
      if (background_mask[size_t(y * w + x)] != '#') {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0) continue;
    pts.push_back({double(x), double(top)});
    pts.push_back({double(x), double(bottom)});
  }
  std::vector<ScreenPt> hl = hull(pts);
  // A shape that is a single straight line leaves only two hull corners and has no outline to
  // return.
  if (hl.size() < 3) return {};
  // The hull corner farthest from corner 0 divides the closed outline into two chains. Both
  // dividing corners are kept, and the result ends with corner 0.
  size_t far = 0;
  for (size_t k = 0; k < hl.size(); ++k)
    if (std::hypot(hl[k].x - hl[0].x, hl[k].y - hl[0].y) >
        std::hypot(hl[far].x - hl[0].x, hl[far].y - hl[0].y))
      far = k;
  std::vector<ScreenPt> corners;
  // Hull corners within 3 pixels of the chord are dropped, which removes the small steps of
  // slanted edges drawn in pixels.
  simplify(hl, 0, far, 3.0, &corners);
  simplify(hl, far, 0, 3.0, &corners);
  return corners;
}


// A right-button drag with Shift held, from (x, y) of the window by (dx, dy).
void shift_drag3(Display* d, Window w, int x, int y, int dx, int dy) {
  int rx, ry;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  // Shift goes down before the button and comes up after it, so that the press, the motion and the
  // release all carry the Shift state.
  XTestFakeKeyEvent(d, shift, True, CurrentTime);
  XTestFakeButtonEvent(d, 3, True, CurrentTime);
  // Moves in four steps so that the program sees motion during the drag. With dx = 40 the offsets
  // are 10, 20, 30 and 40; the last step is exact for any dx, as dx * 4 / 4 is dx.
  for (int k = 1; k <= 4; ++k)
    XTestFakeMotionEvent(d, -1, rx + dx * k / 4, ry + dy * k / 4, CurrentTime);
  XTestFakeButtonEvent(d, 3, False, CurrentTime);
  XTestFakeKeyEvent(d, shift, False, CurrentTime);
  XSync(d, False);
}

std::vector<Box> dialog_buttons(Display* d, const Box& dialog) {
  std::vector<Box> all, row;
  leaves(d, dialog.win, 0, 0, &all);
  // The buttons are the leaves whose top edge is the lowest in the dialog. They must share that y
  // exactly, and they are returned from left to right.
  int bottom = -1;
  for (const Box& b : all) bottom = std::max(bottom, b.y);
  for (const Box& b : all)
    if (b.y == bottom) row.push_back(b);
  return by_x(row);
}

std::vector<Box> screen_leaves(Display* d) {
  std::vector<Box> out;
  // Starting at the root with zero offsets makes these positions screen coordinates.
  leaves(d, DefaultRootWindow(d), 0, 0, &out);
  return out;
}

bool new_leaves(Display* d, const std::vector<Box>& before, std::vector<Box>* found) {
  auto fresh = [&] {
    std::vector<Box> out;
    for (const Box& b : screen_leaves(d))
      if (std::none_of(before.begin(), before.end(), [&](const Box& o) { return o.win == b.win; }))
        out.push_back(b);
    return out;
  };
  // Takes two samples 300 ms apart and accepts them when the first is not empty and the counts
  // agree, so a popup still adding windows is not returned half complete. The second sample is the
  // one handed back.
  return wait_until([&] {
    std::vector<Box> a = fresh();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    *found = fresh();
    return !a.empty() && a.size() == found->size();
  });
}

}  // namespace kt
