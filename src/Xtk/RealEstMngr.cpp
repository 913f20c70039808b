// The real-estate manager widget.
#include "Xtk/RealEstMngrP.h"

#include <X11/StringDefs.h>
#include <X11/cursorfont.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Implements an Xt constraint widget that decides where its children go, which one is selected,
// and how the mouse moves and resizes them. InsertChild places a child by its edge constraints
// when it has a distance, otherwise by type: menus are packed into a list of rows and columns,
// large windows follow a diagonal cascade. DeleteChild gives a menu's column back and hands the
// selection on. Button presses reach the action procedures through translations added to each
// child; they draw an exclusive-or outline in the manager window and touch the child's geometry
// only at the release. The instance record holds the packing lists, cascade position, selection
// and outline.
Widget toplevel = nullptr;

namespace {

#define CONSTR_OFFSET(field) XtOffsetOf(RealEstConstraintRec, rem.field)
#define REM_OFFSET(field) XtOffsetOf(RealEstMngrRec, rem.field)

// The first entry stores into the Core part's own background field, which Initialize reads again
// for the exclusive-or colour. The other two give the point where the cascade of large windows
// starts and to which it returns.
XtResource resources[] = {
    {(String) "facRemBackground", (String) "FacRemBackground", (String)XtRPixel, sizeof(Pixel),
     XtOffsetOf(RealEstMngrRec, core.background_pixel), (String)XtRString, (XtPointer) "#0A2700"},
    {(String) "facRemLargeStartX", (String) "FacRemLargeStartX", (String)XtRDimension,
     sizeof(Dimension), REM_OFFSET(large_start_x), (String)XtRImmediate, (XtPointer)10},
    {(String) "facRemLargeStartY", (String) "FacRemLargeStartY", (String)XtRDimension,
     sizeof(Dimension), REM_OFFSET(large_start_y), (String)XtRImmediate, (XtPointer)250},
};

// Edge values in resource files are strings, so they reach these fields through the converter that
// ClassInitialize registers for XtRRemEdge.
#define EDGE_RES(name, cls, field)                                                        \
  {(String)name, (String)cls, (String)XtRRemEdge, sizeof(RemEdge), CONSTR_OFFSET(field), \
   (String)XtRImmediate, (XtPointer)RemNone}
// The default distance 0 doubles as "not given": PlaceByConstraints ignores an axis whose distance
// is still 0 after the fallback.
#define DIST_RES(name, cls, field)                                                    \
  {(String)name, (String)cls, (String)XtRShort, sizeof(short), CONSTR_OFFSET(field), \
   (String)XtRImmediate, (XtPointer)0}

// The classes of the three vertical resources are spelled "Hert...": resource
// files that name these classes must write them so.
XtResource constraint_resources[] = {
    {(String) "type", (String) "Type", (String)XtRInt, sizeof(int), CONSTR_OFFSET(type_flg),
     (String)XtRImmediate, (XtPointer)0},
    EDGE_RES("horizRef", "HorizRef", h_ref),
    EDGE_RES("horizSide", "HorizSide", h_side),
    DIST_RES("horizDist", "HorizDist", h_dist),
    EDGE_RES("vertRef", "HertRef", v_ref),
    EDGE_RES("vertSide", "HertSide", v_side),
    DIST_RES("vertDist", "HertDist", v_dist),
    EDGE_RES("appHorizRef", "AppHorizRef", ah_ref),
    EDGE_RES("appHorizSide", "AppHorizSide", ah_side),
    DIST_RES("appHorizDist", "AppHorizDist", ah_dist),
    EDGE_RES("appVertRef", "AppVertRef", av_ref),
    EDGE_RES("appVertSide", "AppVertSide", av_side),
    DIST_RES("appVertDist", "AppVertDist", av_dist),
};

// Filled once by ClassInitialize and compared as plain integers in CvtStringToRemEdge, so they
// must be set before the first edge string is converted.
XrmQuark q_left, q_right, q_top, q_bottom;

void PopButtonDown(Widget, XEvent*, String*, Cardinal*);
void MvButtonDown(Widget, XEvent*, String*, Cardinal*);
void MvButtonMot(Widget, XEvent*, String*, Cardinal*);
void MvButtonUp(Widget, XEvent*, String*, Cardinal*);
void ResizeWidgetHandler(Widget, XEvent*, String*, Cardinal*);
void GripResize(Widget, XEvent*, String*, Cardinal*);

XtActionsRec manager_actions[] = {
    {(String) "resize_widget_handler", ResizeWidgetHandler},
};
// Registered with the application context by Initialize rather than through the class record,
// because the translations that name these actions sit on the children and their inner widgets,
// which belong to other classes.
XtActionsRec child_actions[] = {
    {(String) "popButtonDown", PopButtonDown},
    {(String) "mvButtonDown", MvButtonDown},
    {(String) "mvButtonMot", MvButtonMot},
    {(String) "mvButtonUp", MvButtonUp},
    {(String) "resize_widget_handler", ResizeWidgetHandler},
    {(String) "gripResize", GripResize},
};

// Meaningful only for a child of a constraint widget. Callers that cannot be sure of that test
// core.constraints for null first.
RealEstConstraints Constraints(Widget child) { return (RealEstConstraints)child->core.constraints; }

// Converts an edge name, in upper or lower case, to a RemEdge. An unknown word converts
// successfully to RemNone; only a null string, an overlong one or a destination that is too small
// makes the conversion fail.
Boolean CvtStringToRemEdge(Display*, XrmValuePtr, Cardinal*, XrmValuePtr from, XrmValuePtr to,
                           XtPointer*) {
  // Static because a caller that passes no destination gets a pointer to it. The next conversion
  // overwrites it, so such a caller must copy the value at once.
  static RemEdge result;
  const char* s = (const char*)from->addr;
  if (!s) return False;
  size_t n = std::strlen(s);
  // The buffer takes 29 characters and the terminator, which the loop below copies too by running
  // to i == n.
  if (n >= 30) return False;
  char lower[30];
  for (size_t i = 0; i <= n; ++i) lower[i] = (char)std::tolower((unsigned char)s[i]);
  XrmQuark q = XrmStringToQuark(lower);
  if (q == q_left) result = RemLeft;
  else if (q == q_right) result = RemRight;
  else if (q == q_top) result = RemTop;
  else if (q == q_bottom) result = RemBottom;
  else result = RemNone;
  if (to->addr) {
    // The needed size is reported back so that the caller can retry with enough room.
    if (to->size < sizeof(RemEdge)) {
      to->size = sizeof(RemEdge);
      return False;
    }
    *(RemEdge*)to->addr = result;
  } else {
    to->addr = (XPointer)&result;
  }
  to->size = sizeof(RemEdge);
  return True;
}

// Xt runs this once, before the first manager is created, so the quarks and the converter are
// ready when the first child's constraint resources are fetched.
void ClassInitialize() {
  q_left = XrmPermStringToQuark("remleft");
  q_right = XrmPermStringToQuark("remright");
  q_top = XrmPermStringToQuark("remtop");
  q_bottom = XrmPermStringToQuark("rembottom");
  XtSetTypeConverter(XtRString, XtRRemEdge, CvtStringToRemEdge, nullptr, 0, XtCacheNone,
                     nullptr);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  RealEstMngrWidget m = (RealEstMngrWidget)nw;
  Display* dpy = XtDisplay(nw);
  Screen* scr = DefaultScreenOfDisplay(dpy);
  // A zero size means that none was requested. On a screen 1280 wide the manager becomes 1270 wide
  // at x = 5, leaving 5 pixels on either side.
  if (m->core.width == 0) {
    m->core.width = (Dimension)(WidthOfScreen(scr) - 10);
    m->core.x = 5;
  }
  if (m->core.height == 0) {
    m->core.height = (Dimension)(HeightOfScreen(scr) - 40);
    m->core.y = 10;
  }
  // The fill is the gap kept before and between menus. The trash is the least width worth
  // splitting off as a free column of its own.
  m->rem.fill = 10;
  m->rem.trash = 50;
  m->rem.re_ptr = m->rem.re_last = nullptr;
  m->rem.large_x = m->rem.large_start_x;
  m->rem.large_y = m->rem.large_start_y;
  m->rem.selected_widget = nullptr;
  m->rem.outline_on = 0;

  XColor white = {};
  white.red = white.green = white.blue = 0xff00;
  white.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(dpy, DefaultColormap(dpy, 0), &white);
  XGCValues v;
  v.function = GXxor;
  // Exclusive-or with this value swaps background and white. With background pixel 5 and white
  // pixel 7 the foreground is 2: 5 ^ 2 = 7 draws the line and 7 ^ 2 = 5 restores it.
  v.foreground = white.pixel ^ m->core.background_pixel;
  // Without this the outline would be clipped by the child windows and vanish wherever it crosses
  // one.
  v.subwindow_mode = IncludeInferiors;
  // XtGetGC hands out a shared, read-only context: it must not be altered, and Destroy returns it
  // with XtReleaseGC.
  m->rem.drag_GC = XtGetGC(nw, GCFunction | GCForeground | GCSubwindowMode, &v);

  XtAppAddActions(XtWidgetToApplicationContext(nw), child_actions, XtNumber(child_actions));
  // One parsed table serves every manager of the program.
  static XtTranslations mv_trans = XtParseTranslationTable(
      "<Btn2Down>:          popButtonDown()\n"
      "     <Btn3Down>:          mvButtonDown() \n"
      "     <Btn3Motion>:        mvButtonMot() \n"
      "     <Btn3Up>:            mvButtonUp()");
  m->rem.mv_trans = mv_trans;
  m->rem.mv_cursor = XCreateFontCursor(dpy, XC_fleur);
}

void Destroy(Widget w) {
  RealEstMngrWidget m = (RealEstMngrWidget)w;
  // The lists own their row and column records but not the widgets the columns point to. Each next
  // pointer is read before its record is freed.
  for (RemRow* r = m->rem.re_ptr; r;) {
    for (RemCol* c = r->column; c;) {
      RemCol* next = c->next;
      utl_free(c);
      c = next;
    }
    RemRow* next = r->next;
    utl_free(r);
    r = next;
  }
  m->rem.re_ptr = m->rem.re_last = nullptr;
  XtReleaseGC(w, m->rem.drag_GC);
  XFreeCursor(XtDisplay(w), m->rem.mv_cursor);
}

// Position of a child edge at distance dist from a manager edge.
int EdgePosition(int mgr_size, int child_size, bool ref_far, bool side_far, int dist) {
  // For a manager 800 wide, a child 200 wide and distance 10 from the far edge, the far side lands
  // at 790, so the child starts at 590. With side_far false the child itself starts at 790.
  int p = ref_far ? mgr_size - dist : dist;
  if (side_far) p -= child_size;
  // A child that does not fit is held at the near edge rather than given a negative position.
  return p < 0 ? 0 : p;
}

// Places a child by its constraints; false when neither distance is given.
bool PlaceByConstraints(Widget mgr, Widget child, Position* x, Position* y) {
  // The app* values fill in whatever is zero in the specific ones. The result is written back into
  // the constraint record, so Resize later works with the merged values. An explicit distance of 0
  // cannot be told from a missing one.
  RealEstConstraintPart* c = &Constraints(child)->rem;
  if (!c->h_ref) c->h_ref = c->ah_ref;
  if (!c->h_side) c->h_side = c->ah_side;
  if (!c->h_dist) c->h_dist = c->ah_dist;
  if (!c->v_ref) c->v_ref = c->av_ref;
  if (!c->v_side) c->v_side = c->av_side;
  if (!c->v_dist) c->v_dist = c->av_dist;
  *x = child->core.x;
  *y = child->core.y;
  // Each axis is placed on its own. An axis without a distance keeps the child's present
  // coordinate, and an edge that is not the far one is normalised to left or top.
  if (c->h_dist) {
    if (c->h_ref != RemRight) c->h_ref = RemLeft;
    if (c->h_side != RemRight) c->h_side = RemLeft;
    *x = (Position)EdgePosition(mgr->core.width, child->core.width, c->h_ref == RemRight,
                                c->h_side == RemRight, c->h_dist);
  }
  if (c->v_dist) {
    if (c->v_ref != RemBottom) c->v_ref = RemTop;
    if (c->v_side != RemBottom) c->v_side = RemTop;
    *y = (Position)EdgePosition(mgr->core.height, child->core.height, c->v_ref == RemBottom,
                                c->v_side == RemBottom, c->v_dist);
  }
  return c->h_dist || c->v_dist;
}

// Appends a free column covering [x_min, x_max) to the end of the row's list. It relies on zeroed
// memory for the used flag, the widget and the next pointer.
RemCol* NewColumn(RemRow* row, unsigned x_min, unsigned x_max) {
  RemCol* c = (RemCol*)utl_calloc(1, sizeof(RemCol));
  c->x_min = x_min;
  c->x_max = x_max;
  c->prev = row->last;
  if (row->last) row->last->next = c;
  else row->column = c;
  row->last = c;
  return c;
}

// Appends a row of zero height with one free column across the manager's current width; PackMenu
// raises y_max once a menu is in it. Existing rows are not adjusted when the manager is resized
// later.
RemRow* NewRow(RealEstMngrWidget m, unsigned y) {
  RemRow* r = (RemRow*)utl_calloc(1, sizeof(RemRow));
  r->y_min = r->y_max = y;
  r->prev = m->rem.re_last;
  if (m->rem.re_last) m->rem.re_last->next = r;
  else m->rem.re_ptr = r;
  m->rem.re_last = r;
  NewColumn(r, 0, m->core.width);
  return r;
}

// The places taken by windows in use that a new child must leave visible:
// every managed child other than `child` that is not a menu (graphics and
// result windows, the panels placed by constraints), and with menus too
// when `menus` is set.
struct Taken {
  // Outer rectangle in the manager's coordinates, with the border counted on both sides.
  int x, y, w, h;
};
std::vector<Taken> TakenPlaces(RealEstMngrWidget m, Widget child, bool menus) {
  std::vector<Taken> out;
  for (Cardinal i = 0; i < m->composite.num_children; ++i) {
    Widget c = m->composite.children[i];
    // The child being placed must not block itself, and unmanaged or dying children hold no place.
    if (c == child || !XtIsManaged(c) || c->core.being_destroyed || !c->core.constraints) continue;
    const RealEstConstraintPart& k = Constraints(c)->rem;
    const bool menu = (k.type_flg & RemTypeMenu) != 0;
    const bool fixed = k.h_dist || k.v_dist || (k.type_flg & RemTypeLarge);
    // The menu flag decides first: a menu counts only when asked for, even if constraints placed
    // it. Other children count when they have a distance or are large; the rest may be covered.
    if (menu ? !menus : !fixed) continue;
    out.push_back({c->core.x, c->core.y, int(c->core.width) + 2 * int(c->core.border_width),
                   int(c->core.height) + 2 * int(c->core.border_width)});
  }
  return out;
}

// Rectangles are half-open, so windows that merely touch do not collide: one covering x 0 to 100
// leaves x = 100 free.
bool Free(const std::vector<Taken>& taken, int x, int y, int w, int h) {
  for (const Taken& t : taken)
    if (x < t.x + t.w && t.x < x + w && y < t.y + t.h && t.y < y + h) return false;
  return true;
}

// The leftmost start in a free column [x_min, x_max) of a row at y_min
// where the menu (cw x ch, with the fill f) covers no taken place: the
// column's start or the right edge of a taken place; -1 when none is.
long FreeStart(const std::vector<Taken>& taken, const RemCol* c, unsigned y_min, unsigned cw,
               unsigned ch, unsigned f) {
  // Only these starts need testing, since a menu pushed as far left as possible stops at the
  // column's edge or at a taken place. With column 0 to 500, a window in the way over x 0 to 200,
  // a menu 100 wide and fill 10, start 0 collides; start 200 needs 310 <= 500 and is returned,
  // putting the menu at x = 210.
  std::vector<long> starts = {long(c->x_min)};
  for (const Taken& t : taken)
    if (long(t.x + t.w) > long(c->x_min)) starts.push_back(t.x + t.w);
  std::sort(starts.begin(), starts.end());
  for (long s : starts)
    if (s + long(cw + f) <= long(c->x_max) &&
        Free(taken, int(s + f), int(y_min + f), int(cw), int(ch)))
      return s;
  return -1;
}

// First fit of a menu into the rows and columns of the menu area, leaving
// the windows in use visible.
void PackMenu(RealEstMngrWidget m, Widget child, Position* x, Position* y) {
  unsigned f = m->rem.fill, t = m->rem.trash;
  unsigned cw = child->core.width, ch = child->core.height;
  // The first menu creates the list. Its row counts as one fill high, so that a row below it
  // starts further down even when this one stays empty.
  if (!m->rem.re_ptr) NewRow(m, 0)->y_max = f;
  const std::vector<Taken> taken = TakenPlaces(m, child, false);
  RemRow* row = nullptr;
  RemCol* col = nullptr;
  long start = -1;
  // Existing rows are tried first, from the top. The width test is cheap and comes before the
  // search for a start among the windows in use.
  for (RemRow* r = m->rem.re_ptr; r && !col; r = r->next)
    for (RemCol* c = r->column; c; c = c->next)
      if (!c->used && c->x_max - c->x_min >= cw + f &&
          (start = FreeStart(taken, c, r->y_min, cw, ch, f)) >= 0) {
        row = r;
        col = c;
        break;
      }
  // y_max leaves out the fill above the menus, so adding f here keeps the gap between rows. A menu
  // 200 high in the row at 0 covers y 10 to 210 and sets y_max to 200; the next row starts at 210
  // and its menus at 220.
  if (!col) {
    // A new row below the last, or lower still below a window in use.
    std::vector<unsigned> tops = {m->rem.re_last->y_max + f};
    for (const Taken& p : taken)
      if (p.y + p.h > 0 && unsigned(p.y + p.h) > tops[0]) tops.push_back(unsigned(p.y + p.h));
    std::sort(tops.begin(), tops.end());
    for (unsigned top : tops) {
      // The tops are sorted, so once one reaches below the manager all later ones do as well.
      if (top + f + ch > m->core.height) break;
      // A column on the stack stands in for the row, so that a top that fails leaves no empty row
      // in the list.
      RemCol probe{};
      probe.x_min = 0;
      probe.x_max = m->core.width;
      if ((start = FreeStart(taken, &probe, top, cw, ch, f)) >= 0) {
        row = NewRow(m, top);
        col = row->column;
        break;
      }
    }
  }
  // No place keeps every window visible, so the menu gets a row below the last one regardless and
  // may cover something.
  if (!col) {
    row = NewRow(m, m->rem.re_last->y_max + f);
    col = row->column;
    start = col->x_min;
  }
  if (start > long(col->x_min)) {
    // The part of the column before the menu stays free.
    RemCol* before = (RemCol*)utl_calloc(1, sizeof(RemCol));
    // The new record takes the left part and col keeps the right, so col still names the menu's
    // column in the steps below.
    before->x_min = col->x_min;
    before->x_max = unsigned(start);
    before->prev = col->prev;
    before->next = col;
    if (col->prev) col->prev->next = before;
    else row->column = before;
    col->prev = before;
    col->x_min = unsigned(start);
  }
  // Splits only when at least t pixels would remain. In a free column 500 wide a menu of 100 takes
  // 110 and leaves 390; a menu of 445 would leave 45, less than 50, so it keeps the whole column.
  if (col->x_max - col->x_min >= cw + f + t) {
    unsigned split = col->x_min + cw + f;
    NewColumn(row, split, col->x_max);
    col->x_max = split;
  }
  col->used = 1;
  col->w = child;
  if (row->y_min + ch > row->y_max) row->y_max = row->y_min + ch;
  // A row that would run past the manager's bottom restarts at the top, so the menu appears at y =
  // f.
  if (row->y_max > m->core.height) {
    row->y_min = 0;
    row->y_max = ch + f;
  }
  *x = (Position)(f + col->x_min);
  *y = (Position)(f + row->y_min);
}

// Takes the column out of the row's list, updating the row's first and last pointers where needed,
// and frees it. The caller must have read its neighbours before.
void UnlinkColumn(RemRow* row, RemCol* c) {
  if (c->prev) c->prev->next = c->next;
  else row->column = c->next;
  if (c->next) c->next->prev = c->prev;
  else row->last = c->prev;
  utl_free(c);
}

// Marks the menu's column free and merges it with free neighbours in the list, so that a wider
// menu can use the space again. A menu that was placed by constraints has no column, and then
// nothing changes.
void FreeMenuColumn(RealEstMngrWidget m, Widget child) {
  for (RemRow* r = m->rem.re_ptr; r; r = r->next)
    for (RemCol* c = r->column; c; c = c->next)
      if (c->used && c->w == child) {
        c->used = 0;
        c->w = nullptr;
        RemCol* before = c->prev;
        RemCol* after = c->next;
        bool unlinked = false;
        if (before && !before->used) {
          before->x_max = c->x_max;
          UnlinkColumn(r, c);
          unlinked = true;
        }
        // Without a free column before it, the freed one is absorbed by its successor. If columns
        // 110 to 220 and 220 to 1000 meet here, the second becomes 110 to 1000.
        if (after && !after->used) {
          if (unlinked) {
            // The freed column is already part of the one before: merge all three.
            before->x_max = after->x_max;
            UnlinkColumn(r, after);
          } else {
            after->x_min = c->x_min;
            UnlinkColumn(r, c);
          }
        }
        // Leaving at once is required: c may have been freed, and the loop would read its next
        // pointer.
        return;
      }
}

void CascadeLarge(RealEstMngrWidget m, Widget child, Position* x, Position* y) {
  // The cascade restarts when fewer than 250 pixels remain in either direction. With a start of y
  // = 250 in a wide manager 800 high, y = 550 is still used and 570 goes back to the start.
  if (m->rem.large_y + 250 > m->core.height || m->rem.large_x + 250 > m->core.width) {
    m->rem.large_x = m->rem.large_start_x;
    m->rem.large_y = m->rem.large_start_y;
  }
  *x = (Position)m->rem.large_x;
  *y = (Position)m->rem.large_y;
  // The cascade advances even when the window ends up elsewhere, so the next large window starts
  // from a new point in any case.
  m->rem.large_x += 20;
  m->rem.large_y += 20;
  // A large window leaves the windows and menus in use visible: the first
  // free place right of or below them (top to bottom, then left to right),
  // when the cascade's place covers one and there is such a place.
  const std::vector<Taken> taken = TakenPlaces(m, child, true);
  const int w = int(child->core.width) + 2 * int(child->core.border_width);
  const int h = int(child->core.height) + 2 * int(child->core.border_width);
  if (Free(taken, *x, *y, w, h)) return;
  const int f = int(m->rem.fill);
  // Candidates are the cascade's start and the edges just past each taken place, each with the
  // fill added. If no combination fits inside the manager, the cascade's place set above stands.
  std::vector<int> xs = {int(m->rem.large_start_x)}, ys = {int(m->rem.large_start_y)};
  for (const Taken& t : taken) {
    xs.push_back(t.x + t.w + f);
    ys.push_back(t.y + t.h + f);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  for (int py : ys)
    for (int px : xs)
      if (px >= 0 && py >= 0 && px + w <= int(m->core.width) && py + h <= int(m->core.height) &&
          Free(taken, px, py, w, h)) {
        *x = (Position)px;
        *y = (Position)py;
        return;
      }
}

// Before realization there is no window to move; the Core fields written here are used when the
// window is created.
void MoveChild(Widget child, Position x, Position y) {
  if (XtIsRealized(child)) XtMoveWidget(child, x, y);
  else {
    child->core.x = x;
    child->core.y = y;
  }
}

// The selection is told to the child's window in a client message: first
// byte 2 for selected, 1 for deselected.
void SendSelection(Widget child, int byte, Bool propagate) {
  // Without a window there is nowhere to send the message, and a dying child gets none.
  if (!XtIsRealized(child) || child->core.being_destroyed) return;
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = XtDisplay(child);
  ev.xclient.window = XtWindow(child);
  ev.xclient.format = 8;
  ev.xclient.data.b[0] = (char)byte;
  // With an empty event mask the server delivers the message to the client that created the
  // window, that is, to this program, whatever events the window selects.
  XSendEvent(XtDisplay(child), XtWindow(child), propagate, NoEventMask, &ev);
}

// Delivers the selection message that Select could not send to an unrealized child. The removal
// must repeat the mask, procedure and client data of the registration, or the handler would stay.
void SelectAtFirstExpose(Widget child, XtPointer client, XEvent* ev, Boolean*) {
  if (ev->type != Expose) return;
  RealEstMngrWidget m = (RealEstMngrWidget)client;
  XtRemoveEventHandler(child, ExposureMask, False, SelectAtFirstExpose, client);
  // Another child may have been selected while this one waited for its window.
  if (m->rem.selected_widget == child) SendSelection(child, 2, True);
}

// At most one child is selected: the old one is told first, then the new one. Selecting the
// current child again sends nothing.
void Select(RealEstMngrWidget m, Widget child) {
  if (m->rem.selected_widget == child) return;
  if (m->rem.selected_widget) SendSelection(m->rem.selected_widget, 1, True);
  m->rem.selected_widget = child;
  if (XtIsRealized(child)) SendSelection(child, 2, True);
  else XtAddEventHandler(child, ExposureMask, False, SelectAtFirstExpose, (XtPointer)m);
}

void Unselect(RealEstMngrWidget m, Widget child) {
  if (m->rem.selected_widget != child) return;
  SendSelection(child, 1, False);
  m->rem.selected_widget = nullptr;
  // The selection passes to the most recently inserted selectable child that is visible on screen.
  // When there is none, selected_widget stays null.
  for (Cardinal i = m->composite.num_children; i-- > 0;) {
    Widget c = m->composite.children[i];
    if (c == child || c->core.being_destroyed || !c->core.constraints) continue;
    if (!(Constraints(c)->rem.type_flg & RemTypeSelectable) || !XtIsRealized(c)) continue;
    XWindowAttributes at;
    if (!XGetWindowAttributes(XtDisplay(c), XtWindow(c), &at) || at.map_state != IsViewable)
      continue;
    m->rem.selected_widget = c;
    SendSelection(c, 2, True);
    return;
  }
}

// The parent class links the child in first; placement comes next, because it needs the
// constraints Xt has already filled in. A child with neither distance nor type keeps the position
// it was created with, and one with both type flags is packed as a menu.
void InsertChild(Widget child) {
  ((CompositeWidgetClass)compositeWidgetClass)->composite_class.insert_child(child);
  RealEstMngrWidget m = (RealEstMngrWidget)XtParent(child);
  Position x, y;
  if (!PlaceByConstraints((Widget)m, child, &x, &y)) {
    int type = Constraints(child)->rem.type_flg;
    if (type & RemTypeMenu) PackMenu(m, child, &x, &y);
    else if (type & RemTypeLarge) CascadeLarge(m, child, &x, &y);
  }
  MoveChild(child, x, y);
  if (Constraints(child)->rem.type_flg & RemTypeSelectable) Select(m, child);
  // The raise and move bindings work over the whole child: widgets with the
  // "facTranslations" resource hand them on to their inner widgets.
  XtAugmentTranslations(child, m->rem.mv_trans);
  XtVaSetValues(child, "facTranslations", m->rem.mv_trans, nullptr);
}

// The child leaves the children list before Unselect searches it for a successor.
void DeleteChild(Widget child) {
  ((CompositeWidgetClass)compositeWidgetClass)->composite_class.delete_child(child);
  RealEstMngrWidget m = (RealEstMngrWidget)XtParent(child);
  if (!child->core.constraints) return;
  if (Constraints(child)->rem.type_flg & RemTypeMenu) FreeMenuColumn(m, child);
  if (Constraints(child)->rem.type_flg & RemTypeSelectable) Unselect(m, child);
}

// Changes only the new record. Xt compares it with the old one afterwards and makes the geometry
// request itself; False means that no redraw is needed on this account.
Boolean ConstraintSetValues(Widget, Widget, Widget nw, ArgList, Cardinal*) {
  Position x, y;
  if (PlaceByConstraints(XtParent(nw), nw, &x, &y)) {
    nw->core.x = x;
    nw->core.y = y;
  }
  return False;
}

// Children anchored to the right or bottom edge keep their distance to it.
void Resize(Widget w) {
  CompositeWidget m = (CompositeWidget)w;
  for (Cardinal i = 0; i < m->composite.num_children; ++i) {
    Widget child = m->composite.children[i];
    RealEstConstraintPart* c = &Constraints(child)->rem;
    Position x = child->core.x, y = child->core.y;
    bool moved = false;
    // Children tied to the left or top edge need no move, since the manager's origin stays put for
    // them.
    if (c->h_ref == RemRight) {
      x = (Position)EdgePosition(w->core.width, child->core.width, true, c->h_side == RemRight,
                                 c->h_dist);
      moved = true;
    }
    if (c->v_ref == RemBottom) {
      y = (Position)EdgePosition(w->core.height, child->core.height, true,
                                 c->v_side == RemBottom, c->v_dist);
      moved = true;
    }
    if (moved) XtMoveWidget(child, x, y);
  }
}

// Every request is granted as asked.
XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry* req, XtWidgetGeometry*) {
  // A query must leave the child untouched.
  if (req->request_mode & XtCWQueryOnly) return XtGeometryYes;
  // Only a request for stacking alone selects the child; one that also moves or resizes it does
  // not.
  if (req->request_mode == CWStackMode &&
      (Constraints(child)->rem.type_flg & RemTypeSelectable))
    Select((RealEstMngrWidget)XtParent(child), child);
  // Recording the values is enough: after a yes answer Xt reconfigures the window itself.
  if (req->request_mode & CWX) child->core.x = req->x;
  if (req->request_mode & CWY) child->core.y = req->y;
  if (req->request_mode & CWWidth) child->core.width = req->width;
  if (req->request_mode & CWHeight) child->core.height = req->height;
  if (req->request_mode & CWBorderWidth) child->core.border_width = req->border_width;
  return XtGeometryYes;
}

// The search starts at the parent, so a manager passed in finds the one around it, not itself. The
// class is compared by identity, so a subclass would not match.
Widget NearestManager(Widget w) {
  for (Widget p = w ? XtParent(w) : nullptr; p; p = XtParent(p))
    if (XtClass(p) == realEstMngrWidgetClass) return p;
  return nullptr;
}

void NoManager() { std::printf("Cannot find a Real Estate Manager\n "); }


// ---- Raising, moving and resizing children with the mouse ----

// The manager's direct child that holds w (w itself when it is one); null
// when w is not inside a manager or is the manager.
Widget ManagerChild(Widget w, RealEstMngrWidget* mgr) {
  // *mgr is written only on success; callers must check the returned child before using it.
  for (; w && XtParent(w); w = XtParent(w))
    if (XtClass(XtParent(w)) == realEstMngrWidgetClass) {
      *mgr = (RealEstMngrWidget)XtParent(w);
      return w;
    }
  return nullptr;
}

// Draws the outline with the exclusive-or context (drawing it again erases it).
void ToggleOutline(RealEstMngrWidget m) {
  const XRectangle& r = m->rem.outline;
  XDrawRectangle(XtDisplay((Widget)m), XtWindow((Widget)m), m->rem.drag_GC, r.x, r.y, r.width,
                 r.height);
}

// Overwrites the stored rectangle, so a visible outline has to be erased first: afterwards its old
// position is lost and it would stay on the screen.
void ShowOutline(RealEstMngrWidget m, int x, int y, int w, int h) {
  m->rem.outline.x = (short)x;
  m->rem.outline.y = (short)y;
  m->rem.outline.width = (unsigned short)w;
  m->rem.outline.height = (unsigned short)h;
  m->rem.outline_on = 1;
  ToggleOutline(m);
}

void EraseOutline(RealEstMngrWidget m) {
  if (!m->rem.outline_on) return;
  ToggleOutline(m);
  m->rem.outline_on = 0;
}

void PopButtonDown(Widget w, XEvent*, String*, Cardinal*) {
  RealEstMngrWidget m;
  Widget child = ManagerChild(w, &m);
  if (!child || !XtIsRealized(child)) return;
  XWindowChanges ch;
  ch.stack_mode = Above;
  // Goes straight to the server rather than through GeometryManager, so raising a child this way
  // does not change the selection.
  XConfigureWindow(XtDisplay(child), XtWindow(child), CWStackMode, &ch);
}

// The move in progress: one pointer, so one move at a time.
struct MoveState {
  Widget child;
  int root_x, root_y;  // pointer at the press
};
// A null child means that no move is in progress, which makes stray motion and release events fail
// the comparison in their handlers.
MoveState the_move;

// The child's position moved by the pointer's displacement, kept inside the manager.
void MovedPosition(RealEstMngrWidget m, const XEvent* ev, int* x, int* y) {
  // Root coordinates are compared with those of the press, while core.x stays unchanged during the
  // drag because only the outline moves. A child at x = 100, pressed at 400 with the pointer now
  // at 430, gives 130.
  Widget c = the_move.child;
  int rx = ev->xbutton.x_root, ry = ev->xbutton.y_root;
  if (ev->type == MotionNotify) {
    rx = ev->xmotion.x_root;
    ry = ev->xmotion.y_root;
  }
  *x = c->core.x + rx - the_move.root_x;
  *y = c->core.y + ry - the_move.root_y;
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
  if (*x + c->core.width >= m->core.width) *x = m->core.width - c->core.width;
  if (*y + c->core.height >= m->core.height) *y = m->core.height - c->core.height;
}

void MvButtonDown(Widget w, XEvent* ev, String*, Cardinal*) {
  RealEstMngrWidget m;
  Widget child = ManagerChild(w, &m);
  if (!child || ev->type != ButtonPress || !XtIsRealized((Widget)m)) return;
  XDefineCursor(XtDisplay(w), XtWindow((Widget)m), m->rem.mv_cursor);
  the_move.child = child;
  the_move.root_x = ev->xbutton.x_root;
  the_move.root_y = ev->xbutton.y_root;
  // Clears an outline still showing from an earlier drag before the stored rectangle is replaced.
  EraseOutline(m);
  ShowOutline(m, child->core.x - 1, child->core.y - 1, child->core.width, child->core.height);
}

void MvButtonMot(Widget w, XEvent* ev, String*, Cardinal*) {
  RealEstMngrWidget m;
  Widget child = ManagerChild(w, &m);
  if (!child || child != the_move.child || ev->type != MotionNotify) return;
  int x, y;
  MovedPosition(m, ev, &x, &y);
  EraseOutline(m);
  ShowOutline(m, x - 1, y - 1, child->core.width, child->core.height);
}

void MvButtonUp(Widget w, XEvent* ev, String*, Cardinal*) {
  RealEstMngrWidget m;
  Widget child = ManagerChild(w, &m);
  if (!child || child != the_move.child || ev->type != ButtonRelease) return;
  XUndefineCursor(XtDisplay(w), XtWindow((Widget)m));
  // The outline must go before the window moves: erasing by exclusive-or works only over the
  // pixels it was drawn on.
  EraseOutline(m);
  int x, y;
  MovedPosition(m, ev, &x, &y);
  // Cleared only now, because MovedPosition reads the child from the_move.
  the_move.child = nullptr;
  XtMoveWidget(child, (Position)x, (Position)y);
}

// Rubber-band resize of a child: its right edge follows the pointer's
// horizontal movement, its top edge the vertical one (the bottom edge stays).
// Other events are handled meanwhile; the release of an ending button
// applies the rectangle.
void ResizeChild(RealEstMngrWidget m, Widget child, unsigned end1, unsigned end2) {
  Display* dpy = XtDisplay((Widget)m);
  Window mwin = XtWindow((Widget)m);
  XtAppContext app = XtWidgetToApplicationContext((Widget)m);
  int x = child->core.x, y = child->core.y;
  int w = child->core.width, h = child->core.height;
  // The bottom edge is the fixed point: y is always derived from it and the height. With y = 100
  // and h = 200 it is 300; moving the pointer up 30 gives h = 230 and y = 70.
  const int bottom = y + h;
  Window root, sub;
  int rx, ry, px, py;
  unsigned mask;
  XQueryPointer(dpy, mwin, &root, &sub, &rx, &ry, &px, &py, &mask);
  EraseOutline(m);
  ShowOutline(m, x, y, w, h);
  for (;;) {
    if (XtAppPending(app)) {
      XEvent ev;
      // Timers and other inputs are served here, since XtAppNextEvent would block until an X event
      // arrives.
      if (!(XtAppPending(app) & XtIMXEvent)) {
        XtAppProcessEvent(app, XtIMAll & ~XtIMXEvent);
        continue;
      }
      XtAppNextEvent(app, &ev);
      // The ending release is consumed and not dispatched. Every other event is, so the rest of
      // the program keeps working during the resize.
      if (ev.type == ButtonRelease && (ev.xbutton.button == end1 || ev.xbutton.button == end2))
        break;
      XtDispatchEvent(&ev);
      continue;
    }
    int nx, ny;
    XQueryPointer(dpy, mwin, &root, &sub, &rx, &ry, &nx, &ny, &mask);
    if (nx == px && ny == py) {
      // Nothing to do until the pointer moves or an event comes.
      pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
      // Waits at most 10 milliseconds, so the loop neither spins nor misses timers or pointer
      // movement that produces no event.
      poll(&fd, 1, 10);
      continue;
    }
    w += nx - px;
    h -= ny - py;
    // The size never goes below 10 by 10. The pointer reference advances all the same, so moving
    // back enlarges the outline at once.
    if (w < 10) w = 10;
    if (h < 10) h = 10;
    y = bottom - h;
    px = nx;
    py = ny;
    EraseOutline(m);
    ShowOutline(m, x, y, w, h);
  }
  EraseOutline(m);
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  XtConfigureWidget(child, (Position)x, (Position)y, (Dimension)w, (Dimension)h,
                    child->core.border_width);
}

// Bound on the manager (button 5): resizes the child under the pointer, ended
// by the release of button 1 or 4.
void ResizeWidgetHandler(Widget w, XEvent* ev, String*, Cardinal*) {
  RealEstMngrWidget m = nullptr;
  Widget child = nullptr;
  if (XtClass(w) == realEstMngrWidgetClass) {
    m = (RealEstMngrWidget)w;
    // For a press reported on the manager's window, subwindow names the direct child window under
    // the pointer, or None over bare background.
    if (ev && ev->type == ButtonPress && ev->xbutton.subwindow != None) {
      Widget under = XtWindowToWidget(XtDisplay(w), ev->xbutton.subwindow);
      if (under && XtParent(under) == w) child = under;
    }
  } else {
    child = ManagerChild(w, &m);
  }
  if (!child || !XtIsRealized((Widget)m)) return;
  ResizeChild(m, child, Button1, Button4);
}

// Bound by a resize grip: resizes the grip's parent, ended by the release of button 1.
void GripResize(Widget w, XEvent*, String*, Cardinal*) {
  Widget child = XtParent(w);
  // Works only when the grip's parent sits directly in a manager; at any other depth the press is
  // ignored.
  if (!child || !XtParent(child) || XtClass(XtParent(child)) != realEstMngrWidgetClass) return;
  RealEstMngrWidget m = (RealEstMngrWidget)XtParent(child);
  if (!XtIsRealized((Widget)m)) return;
  ResizeChild(m, child, Button1, Button1);
}

}  // namespace

// change_managed is null because layout happens when a child is inserted, not when it is managed.
// Constraint changes are handled by ConstraintSetValues and size changes by Resize.
RealEstMngrClassRec realEstMngrClassRec = {
    {
        /* superclass */ (WidgetClass)&constraintClassRec,
        /* class_name */ (String) "RealEstMngr",
        /* widget_size */ sizeof(RealEstMngrRec),
        /* class_initialize */ ClassInitialize,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ manager_actions,
        /* num_actions */ XtNumber(manager_actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ Resize,
        /* expose */ XtInheritExpose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ (String) "<Btn5Down>:        resize_widget_handler()",
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ GeometryManager,
        /* change_managed */ nullptr,
        /* insert_child */ InsertChild,
        /* delete_child */ DeleteChild,
        /* extension */ nullptr,
    },
    {
        /* resources */ constraint_resources,
        /* num_resources */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(RealEstConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ ConstraintSetValues,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass realEstMngrWidgetClass = (WidgetClass)&realEstMngrClassRec;

// The new widget becomes a child of the nearest manager, not of w, so InsertChild places it. It is
// returned unmanaged; FacRemPopup manages and maps it.
Widget FacRemCreatePopupChild(Widget w, const char* name, WidgetClass wclass, ArgList args,
                              Cardinal num_args) {
  Widget m = NearestManager(w);
  if (!m) {
    NoManager();
    return nullptr;
  }
  return XtCreateWidget(name, wclass, m, args, num_args);
}

void FacRemPopup(Widget w, int grab) {
  if (batch_run) return;
  Widget m = NearestManager(w);
  if (!m) {
    NoManager();
    return;
  }
  if (grab) XtAddGrab(w, True, False);
  if (!XtIsRealized(w)) {
    // Managing now creates the window without showing it, so it first appears in its final place
    // and on top. The manager must already be realized, or the child would have no window for the
    // calls below.
    XtSetMappedWhenManaged(w, False);
    XtManageChild(w);
  }
  Position root_x = 0, root_y = 0;
  XtTranslateCoords(m, 0, 0, &root_x, &root_y);
  int x = w->core.x - root_x + 20;
  int y = w->core.y - root_y + 20;
  // The limits at zero come last, so a widget larger than the manager shows its top left corner:
  // 700 wide in a manager of 600 gives -100, then 0.
  if (x > m->core.width - w->core.width) x = m->core.width - w->core.width;
  if (y > m->core.height - w->core.height) y = m->core.height - w->core.height;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  XtMoveWidget(w, (Position)x, (Position)y);
  XRaiseWindow(XtDisplay(w), XtWindow(w));
  XtMapWidget(w);
}

// The widget stays managed and realized, so the next FacRemPopup skips the creation step and only
// moves, raises and maps it.
void FacRemPopdown(Widget w) {
  if (batch_run) return;
  if (XtIsRealized(w)) XtUnmapWidget(w);
  XtRemoveGrab(w);
}

// Returns 1 when w is a selectable direct child of a manager, also if it was selected already, and
// 0 otherwise. The stacking order is not changed.
int FacRemGrabSelect(Widget w) {
  Widget m = w ? XtParent(w) : nullptr;
  if (!m || XtClass(m) != realEstMngrWidgetClass || !w->core.constraints) return 0;
  if (!(Constraints(w)->rem.type_flg & RemTypeSelectable)) return 0;
  Select((RealEstMngrWidget)m, w);
  return 1;
}
