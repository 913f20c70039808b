// The view control panel: eight rows of minus and plus icon buttons with
// their labels, and the speed, orient and reset buttons.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Vsp/vsp.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacViewP.h"

// Builds a panel of sixteen icon buttons in eight labelled pairs plus four text buttons, and turns
// presses into calls of the "viewFunc" callbacks. Initialize copies the label and data lists,
// draws the icons into bitmaps, creates the buttons and lays them out once; Redisplay then paints
// the labels at the stored positions. A pair button ends up in Pressed, which calls the callbacks
// and repeats them from its own event loop until button 1 is released. The text buttons act on the
// Vsp speed factors and the Dial functions instead. The icon pixmaps are shared by the panels of
// the process, and Destroy clears dial_widget when it names the dying panel.
Widget dial_widget = nullptr;

namespace {

// The layout code splits the rows as 2 lines of 4, so this number cannot change without the loops
// in Initialize and Redisplay and the title_x and title_y arrays.
constexpr int kRows = 8;
constexpr int kIcon = 25;  // icon side in pixels
// Bitmap rows are padded to whole bytes: (25 + 7) / 8 = 4 bytes a row, 100 bytes in total.
constexpr int kIconBytes = (kIcon + 7) / 8 * kIcon;

// The order is that of row_icons and of the "viewData" entries: one row index selects from the
// three lists.
const char* const builtin_labels[kRows + 1] = {"H Rotate", "V Rotate", "A Rotate", " Front",
                                               "H Trans",  "V Trans",  " Zoom",    " Back",
                                               nullptr};

FacViewPart& V(Widget w) { return ((FacViewWidget)w)->view; }
FacetPart& F(Widget w) { return ((FacViewWidget)w)->facet; }

// ------------------------------------------------------------------ icons

// A 25 x 25 bitmap in the X bitmap layout (rows of 4 bytes, low bit left).
struct Icon {
  unsigned char bits[kIconBytes] = {};
  // Dots outside the bitmap are dropped, so the drawing methods need no clipping. For example (10,
  // 2) sets bit 2 of byte 2 * 4 + 1 = 9.
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= kIcon || y >= kIcon) return;
    bits[y * ((kIcon + 7) / 8) + x / 8] |= (unsigned char)(1u << (x % 8));
  }
  // Bresenham's line for any direction, with both end dots set; dy is kept negative so that err
  // balances the two axes. From (0, 0) to (2, 1) it sets (0, 0), (1, 1) and (2, 1).
  void line(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
      set(x0, y0);
      // Tested after the dot is set and before the step, so the end dot is drawn and a line of one
      // dot also ends.
      if (x0 == x1 && y0 == y1) return;
      // Taken once for both tests below: both can hold in one pass, which gives a diagonal step,
      // and the second must not see the err changed by the first.
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // A line two pixels wide (the second one below or right of the first).
  void bold(int x0, int y0, int x1, int y1) {
    line(x0, y0, x1, y1);
    // The second line is shifted across the main direction; shifted along it, it would mostly
    // cover the first. An exact diagonal takes the shift to the right.
    if (std::abs(x1 - x0) > std::abs(y1 - y0)) line(x0, y0 + 1, x1, y1 + 1);
    else line(x0 + 1, y0, x1 + 1, y1);
  }
  // An elliptic arc about (cx, cy) from angle a0 to a1 (degrees, counted
  // counter-clockwise on the screen from the right).
  void arc(double cx, double cy, double rx, double ry, double a0, double a1) {
    // Steps of 2 degrees leave no gaps at these sizes: at the largest radius used, 9, a step moves
    // about 0.3 pixel.
    for (double a = a0; a <= a1; a += 2) {
      double t = a * M_PI / 180;
      set((int)std::lround(cx + rx * std::cos(t)), (int)std::lround(cy - ry * std::sin(t)));
    }
  }
  // An arrow head with its tip at (x, y) pointing along (dx, dy).
  void head(int x, int y, double dx, double dy) {
    // The direction need not have unit length but must not be zero, since it is divided by its
    // length.
    double n = std::hypot(dx, dy);
    dx /= n;
    dy /= n;
    const double c = std::cos(M_PI / 4) * 5, s = std::sin(M_PI / 4) * 5;
    for (int side : {-1, 1}) {
      // The strokes run back from the tip at 45 degrees to either side, 5 pixels long. For the tip
      // (17, 8) and direction (0, -1) they end at (21, 12) and (13, 12), so the head points up the
      // screen.
      double bx = -dx * c - side * -dy * s, by = -dy * c - side * dx * s;
      line(x, y, x + (int)std::lround(bx), y + (int)std::lround(by));
      line(x, y + 1, x + (int)std::lround(bx), y + 1 + (int)std::lround(by));
    }
  }
};

// MakeIcon draws by these values and icons is indexed by them, so kNumIcons must stay last.
// Fourteen icons serve sixteen buttons because rows 3 and 7 share the kDiagIn and kDiagOut pair.
enum {
  kHRotUp, kHRotDown, kVRotRight, kVRotLeft, kARotCcw, kARotCw, kDiagIn, kDiagOut,
  kLeft, kRight, kDown, kUp, kZoomMinus, kZoomPlus, kNumIcons
};

// The minus and plus icon of each row.
const int row_icons[kRows][2] = {{kHRotUp, kHRotDown},     {kVRotRight, kVRotLeft},
                                 {kARotCcw, kARotCw},      {kDiagIn, kDiagOut},
                                 {kLeft, kRight},          {kDown, kUp},
                                 {kZoomMinus, kZoomPlus},  {kDiagIn, kDiagOut}};

Icon MakeIcon(int which) {
  Icon i;
  switch (which) {
    case kHRotUp:
    case kHRotDown:  // a turn about the horizontal axis
      i.line(2, 12, 22, 12);
      i.arc(12, 12, 5, 9, 0, 360);
      if (which == kHRotUp) i.head(17, 8, 0, -1);
      else i.head(17, 16, 0, 1);
      break;
    case kVRotRight:
    case kVRotLeft:  // a turn about the vertical axis
      i.line(12, 2, 12, 22);
      i.arc(12, 12, 9, 5, 0, 360);
      if (which == kVRotRight) i.head(16, 17, 1, 0);
      else i.head(8, 17, -1, 0);
      break;
    case kARotCcw:
      // The circle stays open from 0 to 60 degrees, at the upper right, to show a turn; the two
      // directions differ just in the place of the head.
      i.arc(12, 12, 8, 8, 60, 360);
      i.head(8, 5, -1, 0.6);
      break;
    case kARotCw:
      i.arc(12, 12, 8, 8, 60, 360);
      i.head(20, 13, 0, 1);
      break;
    case kDiagIn:
      i.bold(4, 20, 18, 6);
      i.head(18, 6, 1, -1);
      break;
    case kDiagOut:
      i.bold(6, 18, 20, 4);
      i.head(6, 18, -1, 1);
      break;
    case kLeft: i.bold(4, 12, 21, 12); i.head(3, 12, -1, 0); break;
    case kRight: i.bold(3, 12, 20, 12); i.head(21, 12, 1, 0); break;
    case kDown: i.bold(12, 3, 12, 20); i.head(12, 21, 0, 1); break;
    case kUp: i.bold(12, 4, 12, 21); i.head(12, 3, 0, -1); break;
    case kZoomMinus:
    case kZoomPlus:  // a magnifier
      i.arc(10, 10, 7, 7, 0, 360);
      i.bold(15, 15, 22, 22);
      i.line(7, 10, 13, 10);
      if (which == kZoomPlus) i.line(10, 7, 10, 13);
      break;
  }
  return i;
}

// The icon pixmaps, made once for the process.
Pixmap icons[kNumIcons];
bool have_icons = false;

// The first panel's writing colour, background and depth go into the pixmaps, and later panels
// reuse them as they are.
void MakeIcons(Widget w) {
  if (have_icons) return;
  Display* dpy = XtDisplay(w);
  Drawable root = RootWindowOfScreen(XtScreen(w));
  for (int k = 0; k < kNumIcons; ++k) {
    Icon i = MakeIcon(k);
    icons[k] = XCreatePixmapFromBitmapData(dpy, root, (char*)i.bits, kIcon, kIcon,
                                           F(w).writing_color, w->core.background_pixel,
                                           w->core.depth);
  }
  have_icons = true;
}

// ------------------------------------------------------------ the lists

String* CopyLabels(const String* in) {
  // Reads exactly eight entries and does not stop at a null, which becomes an empty label; a
  // caller's list must therefore have eight entries.
  auto* out = (String*)utl_calloc(kRows + 1, sizeof(String));
  for (int i = 0; i < kRows; ++i) out[i] = FacStrDup(in[i] ? in[i] : "");
  return out;
}

void FreeLabels(String* l) {
  if (!l) return;
  for (int i = 0; i < kRows; ++i) utl_free(l[i]);
  utl_free(l);
}

// Copies the pointers, not the records behind them: those stay the caller's and must remain valid
// while the panel can pass them on.
XtPointer* CopyData(const XtPointer* in) {
  if (!in) return nullptr;
  auto* out = (XtPointer*)utl_calloc(kRows + 1, sizeof(XtPointer));
  for (int i = 0; i < kRows; ++i) out[i] = in[i];
  return out;
}

int WidestLabel(Widget w) {
  int m = 0;
  for (int i = 0; i < kRows; ++i) {
    int tw = FacTextWidth(F(w).fac_font, V(w).labels[i]);
    if (tw > m) m = tw;
  }
  return m;
}

// --------------------------------------------------------------- buttons

// Thousands of processor clock ticks.
unsigned long Now() { return (unsigned long)((double)std::clock() * 0.001); }

void Pressed(Widget button, Widget panel, int row, int plus) {
  // Without callbacks the press ends here, before the grab and the loop.
  if (XtHasCallbacks(panel, (String) "viewFunc") != XtCallbackHasSome) return;
  FacViewPart& v = V(panel);
  // The same record serves the first call and the repeats, and lives just as long as this press.
  DialPass pass = {plus, v.data ? (DialData*)v.data[row] : nullptr};
  XtCallCallbacks(panel, (String) "viewFunc", &pass);
  if (!v.repeat) return;
  // The exclusive grab keeps user input from other widgets while the button is held down.
  XtAddGrab(button, True, False);
  XtAppContext app = XtWidgetToApplicationContext(panel);
  Display* dpy = XtDisplay(panel);
  unsigned long t0 = Now();
  // The loop polls and never sleeps. Now() counts processor time, which would hardly advance in a
  // blocking wait, so the repeats depend on this spinning.
  for (;;) {
    XtInputMask pending = XtAppPending(app);
    if (pending & XtIMXEvent) {
      XEvent ev;
      XtAppNextEvent(app, &ev);
      if (ev.type == ButtonRelease && ev.xbutton.button == Button1) {
        // The grab goes first, then the release is still dispatched: the button's own translation
        // needs it to run unset().
        XtRemoveGrab(button);
        XtDispatchEvent(&ev);
        return;
      }
      XtDispatchEvent(&ev);
    } else if (pending) {
      XtAppProcessEvent(app, pending);  // timers and other inputs, without waiting
    } else if (Now() > t0 + (unsigned long)v.delay) {
      XtCallCallbacks(panel, (String) "viewFunc", &pass);
      // Waits until the server has handled the drawing requests, so that repeats do not pile up
      // behind a slow display. The delay is counted from here, not from the start of the callback.
      XSync(dpy, False);
      t0 = Now();
    }
  }
}

void TogMinusCallback(Widget w, XtPointer row, XtPointer) {
  Pressed(w, XtParent(w), (int)(long)row, 0);
}

void TogPlusCallback(Widget w, XtPointer row, XtPointer) {
  Pressed(w, XtParent(w), (int)(long)row, 1);
}

// With the default factors 2 and 0.707, two presses of "slower" about undo one of "faster", as
// 0.707 * 0.707 is nearly 0.5.
void SpeedCallback(Widget w, XtPointer faster, XtPointer) {
  FacViewPart& v = V(XtParent(w));
  float f;
  VspGetRotMagFac(&f);
  f *= faster ? v.rot_mag_upincr : v.rot_mag_downincr;
  VspSetRotMagFac(&f);
  VspGetTranMagFac(&f);
  f *= faster ? v.tran_mag_upincr : v.tran_mag_downincr;
  VspSetTranMagFac(&f);
}

void OptionCallback(Widget, XtPointer, XtPointer) { DialDisplayOption(); }
void FitViewCallback(Widget, XtPointer, XtPointer) { DialFitView(); }

// notify() is bound to the press, not the release, because Pressed itself waits for the release.
// set() comes before it so that the button changes state before that loop starts.
const char row_translations[] =
    "<Btn1Down>:\tset() notify() \n     <Btn1Up>:\t\tunset() \n     "
    "<EnterWindow>:\thighlight() \n     <LeaveWindow>:\tunhighlight()";

Widget TextButton(Widget panel, const char* name, XtCallbackProc cb, XtPointer client) {
  Widget b = XtVaCreateWidget(name, facCommandWidgetClass, panel, "facLabel", name, nullptr);
  XtAddCallback(b, XtNcallback, cb, client);
  return b;
}

// The narrower of two buttons takes the wider's width.
void SameWidth(Widget a, Widget b) {
  // For equal widths this picks b and gives it the width it already has.
  Widget narrow = a->core.width < b->core.width ? a : b;
  Dimension wide = a->core.width < b->core.width ? b->core.width : a->core.width;
  XtResizeWidget(narrow, wide, narrow->core.height, narrow->core.border_width);
}

// ----------------------------------------------------------------- class

#define OFF(f) XtOffsetOf(FacViewRec, view.f)
// Xt reads a default of type XtRFloat through its address, so these values need static storage.
float def_up = 2.0f, def_down = 0.707f, def_rot_top = 0.1f, def_rot_bot = 0.01f,
      def_tran_top = 0.02f, def_tran_bot = 0.001f;
#define FLOAT_RES(name, cls, field, def) \
  {(String)name, (String)cls, (String)XtRFloat, sizeof(float), OFF(field), (String)XtRFloat, &def}

XtResource resources[] = {
    {(String) "viewLabels", (String) "ViewLabels", (String)XtRPointer, sizeof(String*),
     OFF(labels), (String)XtRImmediate, (XtPointer)builtin_labels},
    {(String) "viewData", (String) "ViewData", (String)XtRPointer, sizeof(XtPointer*), OFF(data),
     (String)XtRImmediate, nullptr},
    {(String) "viewFunc", (String) "ViewFunc", (String)XtRCallback, sizeof(XtCallbackList),
     OFF(func), (String)XtRCallback, nullptr},
    {(String) "viewRepeat", (String) "ViewRepeat", (String)XtRBoolean, sizeof(Boolean),
     OFF(repeat), (String)XtRImmediate, (XtPointer)True},
    {(String) "viewDelay", (String) "ViewDelay", (String)XtRInt, sizeof(int), OFF(delay),
     (String)XtRImmediate, (XtPointer)100},
    FLOAT_RES("rotMagUpIncr", "RotMagUpIncr", rot_mag_upincr, def_up),
    FLOAT_RES("rotMagDownIncr", "RotMagDownIncr", rot_mag_downincr, def_down),
    FLOAT_RES("rotMagTopFactor", "RotMagTopFactor", rot_mag_topfac, def_rot_top),
    FLOAT_RES("rotMagBottomFactor", "RotMagBottomFactor", rot_mag_botfac, def_rot_bot),
    FLOAT_RES("tranMagUpIncr", "TranMagUpIncr", tran_mag_upincr, def_up),
    FLOAT_RES("tranMagDownIncr", "TranMagDownIncr", tran_mag_downincr, def_down),
    FLOAT_RES("tranMagTopFactor", "TranMagTopFactor", tran_mag_topfac, def_tran_top),
    FLOAT_RES("tranMagBottomFactor", "TranMagBottomFactor", tran_mag_botfac, def_tran_bot),
};

// The order matters: labels are copied before they are measured, icons exist before the buttons
// that show them, and the panel size is known before the positions are worked out.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacViewPart& v = V(nw);
  FacetPart& f = F(nw);
  v.labels = CopyLabels(v.labels ? v.labels : (String*)builtin_labels);
  v.data = CopyData(v.data);
  int max_w = WidestLabel(nw);
  MakeIcons(nw);

  static XtTranslations trans = nullptr;
  if (!trans) trans = XtParseTranslationTable(row_translations);
  Widget rows[2 * kRows];
  for (int i = 0; i < 2 * kRows; ++i) {
    // Even indices are minus buttons and odd ones plus: i = 5 gives row 2, plus, and so the icon
    // kARotCw.
    rows[i] = XtVaCreateWidget("toggle", facCommandWidgetClass, nw, XtNwidth, 31, XtNheight, 31,
                               XtNtranslations, trans, "facFacetWidth", 2, "facPixmap",
                               icons[row_icons[i / 2][i % 2]], nullptr);
    XtAddCallback(rows[i], XtNcallback, i % 2 ? TogPlusCallback : TogMinusCallback,
                  (XtPointer)(long)(i / 2));
  }
  int w_w = rows[0]->core.width, w_h = rows[0]->core.height;
  // max_w becomes the column width. With buttons 31 wide, labels up to 61 wide give columns of 62;
  // a label of 80 widens the buttons to 38, and the pair with its gap of 1 takes 77.
  if (max_w < 2 * w_w) {
    max_w = 2 * w_w;
  } else {
    w_w = max_w / 2 - 2;
    for (Widget b : rows) XtResizeWidget(b, (Dimension)w_w, (Dimension)w_h, b->core.border_width);
  }

  v.faster = TextButton(nw, "faster", SpeedCallback, (XtPointer)1);
  v.slower = TextButton(nw, "slower", SpeedCallback, (XtPointer)0);
  v.option = TextButton(nw, "orient", OptionCallback, nullptr);
  v.fitview = TextButton(nw, "reset", FitViewCallback, nullptr);

  int width = 4 * max_w + 2 * f.facet_width + 52;
  SameWidth(v.faster, v.slower);
  SameWidth(v.option, v.fitview);
  width += (v.option->core.width > v.faster->core.width ? v.option : v.faster)->core.width + 10;
  XFontStruct* font = f.fac_font;
  int ascent = font ? font->max_bounds.ascent : 0, descent = font ? font->max_bounds.descent : 0;
  int text_h = ascent + descent;
  int height = 2 * (text_h + w_h + f.facet_width) + 42;
  nw->core.width = (Dimension)width;
  nw->core.height = (Dimension)height;
  // Needs the panel size set above, and must run before f.i_x and f.i_y are used for the positions
  // below.
  if (FacetProc compute = facViewClassRec.facet_class.compute_internals) compute(nw, &f);

  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 4; ++k) {
      // Baseline of the label above a pair. With ascent 11, descent 2 and buttons 31 high, the two
      // lines lie at i_y + 22 and i_y + 81, and their buttons start at i_y + 29 and i_y + 88.
      int ty = f.i_y - descent + (j + 1) * (text_h + 10) + j * (w_h + 5) + 1;
      int tx = f.i_x + k * (max_w + 10) + 11;
      v.title_y[j][k] = (unsigned short)ty;
      v.title_x[j][k] = (unsigned short)tx;
      int r = 4 * j + k;
      XtMoveWidget(rows[2 * r], (Position)tx, (Position)(ty + descent + 5));
      XtMoveWidget(rows[2 * r + 1], (Position)(tx + w_w + 1), (Position)(ty + descent + 5));
    }
  // The text buttons stand 10 to the right of the fourth column, which ends at i_x + 4 * max_w +
  // 41. At a height of 25 they start at yc - 50, yc - 25, yc + 10 and yc + 35.
  int tx = 4 * max_w + f.i_x + 51, yc = height / 2;
  int h_f = v.faster->core.height, h_s = v.slower->core.height;
  XtMoveWidget(v.faster, (Position)tx, (Position)(yc - 2 * h_f));
  XtMoveWidget(v.slower, (Position)tx, (Position)(yc - h_f));
  XtMoveWidget(v.option, (Position)tx, (Position)(yc + h_s - 15));
  XtMoveWidget(v.fitview, (Position)tx, (Position)(yc + 2 * h_s - 15));

  // The class has no change_managed procedure, so managing the buttons does not move them from the
  // places set above.
  XtManageChildren(rows, 2 * kRows);
  Widget text[] = {v.faster, v.slower, v.option, v.fitview};
  XtManageChildren(text, 4);
}

// Paints the whole panel whatever region was exposed, with the labels last so that the background
// does not cover them.
void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacetPart* f = &F(w);
  FacetClassPart* c = &facViewClassRec.facet_class;
  if (c->draw_facets) c->draw_facets(w, f);
  if (c->draw_background) c->draw_background(w, f);
  if (c->draw_border) c->draw_border(w, f);
  FacViewPart& v = V(w);
  for (int r = 0; r < kRows; ++r) {
    int j = r / 4, k = r % 4;
    XDrawString(XtDisplay(w), XtWindow(w), f->writing_GC, v.title_x[j][k], v.title_y[j][k],
                v.labels[r], (int)std::strlen(v.labels[r]));
  }
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  Boolean redisplay = False;
  // Compares the list pointers, not the texts: changing strings inside a list already given has no
  // effect. The new list is copied before the old one is freed, as it may contain strings of the
  // old.
  if (V(nw).labels != V(old).labels) {
    String* copy = CopyLabels(V(nw).labels ? V(nw).labels : (String*)builtin_labels);
    FreeLabels(V(old).labels);
    V(nw).labels = copy;  // drawn where the old ones were: the layout stays
    redisplay = True;
  }
  // The data is not drawn, so a new list needs no redisplay; the next press uses it.
  if (V(nw).data != V(old).data) {
    XtPointer* copy = CopyData(V(nw).data);
    if (V(old).data) utl_free(V(old).data);
    V(nw).data = copy;
  }
  return redisplay;
}

void Destroy(Widget w) {
  FreeLabels(V(w).labels);
  V(w).labels = nullptr;
  if (V(w).data) utl_free(V(w).data);
  V(w).data = nullptr;
  // Keeps the global from pointing at a destroyed widget.
  if (w == dial_widget) dial_widget = nullptr;
}

}  // namespace

// Without a resize procedure the layout made in Initialize stays when the panel changes size.
// Initialize and Redisplay call the facet procedures through this record, where class
// initialization has replaced the inherit markers.
FacViewClassRec facViewClassRec = {
    {
        /* superclass */ (WidgetClass)&facCompClassRec,
        /* class_name */ (String) "FacView",
        /* widget_size */ sizeof(FacViewRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ nullptr,
        /* expose */ Redisplay,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ XtInheritGeometryManager,
        /* change_managed */ nullptr,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, nullptr},
    {0},
};

WidgetClass facViewWidgetClass = (WidgetClass)&facViewClassRec;
