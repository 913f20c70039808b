#pragma once
// Looking at another program's windows on the test's X server (Xlib only):
// the viewable children of a window, the kalvern shell, pixels of a
// TrueColor visual in 8-bit channels, and clicks through XTest.
#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/rgb8.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace kt {

// Polls every 20 ms until the condition holds; false after the bound, which
// is generous because a sanitized program is slow on a loaded machine.
bool wait_until(const std::function<bool()>& cond, int limit_s = 60);

struct Box {
  Window win = 0;
  int x = 0, y = 0, w = 0, h = 0;  // in the parent
};

// The viewable children of a window, in stacking order.
std::vector<Box> viewable_children(Display* d, Window w);
// The same sorted by y, or by x.
std::vector<Box> by_y(std::vector<Box> v);
std::vector<Box> by_x(std::vector<Box> v);
// The viewable top-level window of the class (as "Kalvern" or "Qem"), or 0;
// windows among others are passed over (those of a program in the test's
// own process).
Window app_shell(Display* d, const char* res_class, const std::vector<Window>& others = {});
// The viewable top-level window of class "Kalvern", or 0.
Window kalvern_shell(Display* d);
// A box as X geometry: WxH+X+Y.
std::string describe(const Box& b);
// Whether two boxes of one parent share a pixel.
bool overlap(const Box& a, const Box& b);
// The viewable children of parent stacked above its child w that cover
// part of it (none when w is on top of everything it shares pixels with).
std::vector<Box> covering(Display* d, Window parent, Window w);
// The viewable children of a window, their ids only.
std::vector<Window> child_windows(Display* d, Window w);
// Waits for a viewable child of parent that is not among before.
bool new_child(Display* d, Window parent, const std::vector<Window>& before, Box* found);
// Waits until the window is no viewable child of parent.
bool child_gone(Display* d, Window parent, Window w);
// kalvern's window manager (the shell's one child) and the buttons of its
// root menu (at (10, 10) of it) by y, title first; false until all ten
// are viewable.
bool kalvern_root_menu(Display* d, Box* mgr, std::vector<Box>* buttons);
// The same for the program of the class whose first menu page has the
// number of buttons (title included).
bool app_root_menu(Display* d, const char* res_class, size_t count, Box* mgr,
                   std::vector<Box>* buttons, const std::vector<Window>& others = {});

Rgb8 pixel(Display* d, Window w, int x, int y);
// Equal within one step in every channel.
bool near(Rgb8 a, Rgb8 b);
// Pixels of a region of the window with the colour; -1 when it cannot be read.
int count_colour(Display* d, Window w, int x, int y, int width, int height, Rgb8 colour);
// The pixels of a region, row by row; empty when it cannot be read.
std::vector<Rgb8> region_pixels(Display* d, Window w, int x, int y, int width, int height);
// The pixels of a region as a string, one character per pixel: '#' where the
// colour is, '.' elsewhere.
std::string colour_mask(Display* d, Window w, int x, int y, int width, int height, Rgb8 colour);

// Pointer to (x, y) of the window, then a press and release of the button.
void click(Display* d, Window w, int x, int y, int button = 1);
// A click in the middle of a window.
void press(Display* d, const Box& b);
// A right-button drag with Shift held (which turns kalvern's view), from
// (x, y) of the window by (dx, dy).
void shift_drag3(Display* d, Window w, int x, int y, int dx, int dy);
// A press and release of the key with the symbol, then a short pause.
void key(Display* d, unsigned long keysym);
// The viewable windows without viewable children under w, their positions
// relative to w (ox, oy added).
void leaves(Display* d, Window w, int ox, int oy, std::vector<Box>* out);

// A dialog's buttons: the leaves of its lowest row, left to right.
std::vector<Box> dialog_buttons(Display* d, const Box& dialog);

// Every leaf window on the screen (leaves of the root window).
std::vector<Box> screen_leaves(Display* d);
// The leaves shown since before, once there are some and two reads 300 ms
// apart agree.
bool new_leaves(Display* d, const std::vector<Box>& before, std::vector<Box>* found);

// A point of a window, in pixels.
struct ScreenPt {
  double x, y;
};
// The corners of a drawing's outline: the hull of the drawn pixels ('.' in
// a colour_mask of w x h pixels whose '#' is the background) with the
// pixel steps of its sides smoothed away.
std::vector<ScreenPt> outline_corners(const std::string& background_mask, int w, int h);

// Reads the one geometry file of kalvern's folder as a person does: a click
// on the root menu's "Read Geometry File" button, then a double click on the
// first line of the file box; true once the box is gone.
bool read_geometry_file(Display* d, const Box& mgr, const Box& read_geometry);

// The drawing area of kalvern's modelling window (the manager's child at
// (10, 280)): its largest child once it is wider than 200 pixels.
bool kalvern_drawing_area(Display* d, const Box& mgr, Box* area);

// The view panel of kalvern's manager (the child holding 16 square icon
// buttons, the minus and plus of eight rows, and four text buttons) once
// shown, and its 16 square buttons by row, minus before plus; false when it
// does not come or holds another number of them.
bool kalvern_view_rows(Display* d, const Box& mgr, std::vector<Box>* rows);

// kalvern's root menu, then the one file of its folder read through root
// button `button` (1 "Read Geometry File", 2 "Read KALVERN File"), then the
// modelling window's drawing area; false at the first step that fails.
bool kalvern_read_file(Display* d, int button, Box* mgr, std::vector<Box>* buttons, Box* area);

// A click on a page option of kalvern's manager (no double click with an
// earlier one), then the new page and its n buttons by y (the title first)
// once all are there.
bool open_kalvern_page(Display* d, const Box& mgr, const Box& option, size_t n, Box* page,
                       std::vector<Box>* rows);

// kalvern's "Three-D Cracks" page, opened from the top page's buttons
// through "Develop" (buttons[6]), "Geometry" and "Nucleate/Delete Cracks":
// the page and its rows by y.
bool kalvern_open_threed_cracks(Display* d, const Box& mgr, const std::vector<Box>& buttons,
                                Box* page, std::vector<Box>* rows);

// A choice of the popup list a page option opens: the option pressed (no
// double click with an earlier press), then, once the list's n lines of
// writing are there, a click on line `entry` (0 the first).
bool choose_popup_entry(Display* d, const Box& option, size_t n, size_t entry);

// The file box that is a new child of the manager since `before`: its
// "Accept" (the lowest, leftmost button of its inner window) pressed, true
// once the box is gone.
bool accept_file_box(Display* d, const Box& mgr, const std::vector<Window>& before);

// Pixels of the crack faces' colour (a light blue grey, its blue above its
// green above its red, however the face is lit) in a drawing area.
int crack_face_pixels(Display* d, const Box& area);

// The bands of rows of a list window that hold writing: rows with a pixel
// other than the window's face colour (its commonest one) away from its
// bevelled border, as (first, last) pairs from the top.
std::vector<std::pair<int, int>> text_bands(Display* d, const Box& list);

// An X error handler that ignores errors: windows of the program come and
// go while they are looked at.
int IgnoreError(Display*, XErrorEvent*);

// A program (argv[0] the path of its executable) started in a fresh folder
// that is its home and working folder, and a display connection whose X
// errors are ignored; the program is ended before the connection closes.
// Files the test puts in the folder are written before the program starts.
class ProgramScreen {
public:
  explicit ProgramScreen(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& files = {});
  ~ProgramScreen();
  ProgramScreen(const ProgramScreen&) = delete;
  ProgramScreen& operator=(const ProgramScreen&) = delete;
  bool started() const { return d && program->pid() > 0; }
  // The running program, to see whether and how it ended.
  SpawnedProgram& process() { return *program; }

  TempDir dir;
  Display* d = nullptr;
  // The top-level windows shown before the program started.
  std::vector<Window> earlier;

private:
  XErrorHandler old_handler_ = nullptr;
  std::unique_ptr<SpawnedProgram> program;
};

// kalvern (the program at exe, with "-noecho") on the screen.
class KalvernScreen : public ProgramScreen {
public:
  explicit KalvernScreen(const char* exe) : ProgramScreen({exe, "-noecho"}) {}
};

}  // namespace kt
