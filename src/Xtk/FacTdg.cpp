// The graphics window.
#include "Xtk/FacTdgP.h"

#include <X11/StringDefs.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacAxis.h"
#include "Xtk/FacLevels.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/FacXY.h"
#include "Xtk/RealEstMngr.h"
#include "Xtk/TdGraphics.h"

namespace {

// The pulldown array is allocated once at this size and never moved, so references to its entries
// stay valid while more pulldowns are added.
const int kMaxPulldowns = 10;
// CreatePulldownMenu stops counting strings here, and options for an entry at or past the count
// are dropped.
const int kMaxStrings = 59;

// Xt adds these offsets to the start of the whole widget record, so they are measured from
// FacTdgRec and not from the tdg part.
#define OFF(field) XtOffsetOf(FacTdgRec, tdg.field)
#define CB_RES(name, cls, field)                                                            \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(field), \
   (String)XtRCallback, nullptr}
// With XtRImmediate the default is the value itself, cast to a pointer, and not the address of
// one.
#define BOOL_RES(name, cls, field, def)                                                \
  {(String)name, (String)cls, (String)XtRBoolean, sizeof(Boolean), OFF(field), \
   (String)XtRImmediate, (XtPointer)def}
#define INT_RES(name, cls, field, def) \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(field), (String)XtRImmediate, (XtPointer)def}
#define PTR_RES(name, cls, field)                                                           \
  {(String)name, (String)cls, (String)XtRPointer, sizeof(XtPointer), OFF(field), \
   (String)XtRImmediate, nullptr}
// Xt stores just the pointer for a string resource. The label is the one string this widget
// copies; the title and axis labels are handed on as they came.
#define STR_RES(name, cls, field) \
  {(String)name, (String)cls, (String)XtRString, sizeof(String), OFF(field), (String)XtRImmediate, nullptr}

// Xt fills the fields from this table before Initialize runs. The colours and the font have string
// defaults, which pass through Xt's converters; the immediate ones are stored unchanged.
XtResource resources[] = {
    {(String)XtNwidth, (String)XtCWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.width), (String)XtRImmediate, (XtPointer)600},
    {(String)XtNheight, (String)XtCHeight, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.height), (String)XtRImmediate, (XtPointer)600},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacTdgRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    INT_RES("facFacetWidth", "FacFacetWidth", facet_width, 5),
    INT_RES("facShadePrcnt", "FacShadePrcnt", shade_prcnt, 15),
    STR_RES("facLabel", "FacLabel", label),
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    INT_RES("facSpace", "FacSpace", space, 2),
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    PTR_RES("facTdgView", "FacTdgView", view),
    CB_RES("selectCallback", "SelectCallback", select_callback),
    BOOL_RES("facPickBox", "FacPickBox", pick_box, False),
    CB_RES("pickCallback", "PickCallback", pick_callback),
    CB_RES("pickBoxCallback", "PickBoxCallback", pick_box_callback),
    CB_RES("btn3DragCallback", "Btn3DragCallback", btn3_drag_callback),
    CB_RES("btn2DragCallback", "Btn2DragCallback", btn2_drag_callback),
    BOOL_RES("facHasClose", "FacHasClose", has_close, True),
    BOOL_RES("facHasResize", "FacHasResize", has_resize, True),
    BOOL_RES("facHasAxis", "FacHasAxis", has_axis, True),
    BOOL_RES("facAxisUp", "FacAxisUp", axis_up, False),
    BOOL_RES("facHasContour", "FacHasContour", has_contour, False),
    BOOL_RES("facHasViewMenu", "FacHasViewMenu", has_view_menu, True),
    BOOL_RES("facHasXYPlot", "FacHasXYPlot", has_xy_plot, False),
    BOOL_RES("facHasGraphics", "FacHasGraphics", has_graphics, True),
    INT_RES("facTdgNumCon", "FacTdgNumCon", num_con, 0),
    INT_RES("facTdgNumVals", "FacTdgNumVals", num_vals, 0),
    PTR_RES("facTdgConVals", "FacTdgConVals", con_vals),
    PTR_RES("facTdgConColors", "FacTdgConColors", con_colors),
    BOOL_RES("facNewContourData", "FacNewContourData", new_contour_data, 0),
    PTR_RES("facTranslations", "FacTranslations", aux_trans),
    BOOL_RES("facNewPlotData", "FacNewPlotData", new_plot_data, 0),
    INT_RES("facXYNumPoints", "FacXYNumPoints", num_points, 0),
    PTR_RES("facXValues", "FacXValues", x_values),
    PTR_RES("facYValues", "FacYValues", y_values),
    STR_RES("facTitle", "FacTitle", title),
    STR_RES("facXLabel", "FacXLabel", xlabel),
    STR_RES("facYLabel", "FacYLabel", ylabel),
};

FacTdgRec* Tdg(Widget w) { return (FacTdgRec*)w; }
// The cast is unchecked, so the argument must be a graphics window and not one of its children.
// Handlers that receive a child go through XtParent first.
FacTdgPart& P(Widget w) { return Tdg(w)->tdg; }

// ---------------------------------------------------------------- grips

const unsigned char close_bits[] = {0x00, 0x00, 0x80, 0x00, 0x84, 0x10, 0x88, 0x08, 0x90, 0x04,
                                    0xa0, 0x02, 0x00, 0x00, 0x3e, 0x3e, 0x00, 0x00, 0xa0, 0x02,
                                    0x90, 0x04, 0x88, 0x08, 0x84, 0x10, 0x80, 0x00, 0x00, 0x00};
const unsigned char resize_bits[] = {0x00, 0x00, 0x80, 0x00, 0xc0, 0x01, 0xe0, 0x03, 0x80, 0x00,
                                     0x88, 0x08, 0x8c, 0x18, 0xfe, 0x3f, 0x8c, 0x18, 0x88, 0x08,
                                     0x80, 0x00, 0xe0, 0x03, 0xc0, 0x01, 0x80, 0x00, 0x00, 0x00};
const unsigned char axis_bits[] = {0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00,
                                   0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0xc0, 0x1f, 0x20, 0x00,
                                   0x10, 0x00, 0x08, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};

// The icons are made once and shared by every window.
Pixmap Icon(Widget w, int which) {
  // A slot is filled on the first request, with the colours of the window that asks, and later
  // windows get that same pixmap. Destroy must not free them, since other windows still show them.
  static Pixmap icons[3];
  // The order fixes the numbers passed to Grip: 0 close, 1 resize, 2 axis.
  static const unsigned char* bits[3] = {close_bits, resize_bits, axis_bits};
  if (!icons[which]) {
    Display* dpy = XtDisplay(w);
    // The root window stands in as the drawable because grips are made in Initialize, before the
    // widget has a window of its own.
    icons[which] = XCreatePixmapFromBitmapData(
        dpy, RootWindowOfScreen(XtScreen(w)), (char*)bits[which], 15, 15, P(w).writing_color,
        w->core.background_pixel, (unsigned)DefaultDepthOfScreen(XtScreen(w)));
  }
  return icons[which];
}

// A grip is 2 * 2 + 17 = 21 pixels square: a facet of 2 on each side leaves 17, which holds the 15
// pixel icon with one pixel to spare all round.
Widget Grip(Widget w, const char* name, int icon) {
  return XtVaCreateManagedWidget(name, facCommandWidgetClass, w, XtNwidth, 2 * 2 + 17, XtNheight,
                                 2 * 2 + 17, "facFacetWidth", 2, "facPixmap", Icon(w, icon),
                                 nullptr);
}

// Runs as an action on the axis grip, so the window is its parent. The axis widget is managed but
// not mapped by Xt, which leaves showing and hiding it to these direct X calls, with axis_up
// recording the state.
void AxisUp(Widget grip, XEvent*, String*, Cardinal*) {
  Widget w = XtParent(grip);
  FacTdgPart& t = P(w);
  if (!t.axis || !XtIsRealized(t.axis)) return;
  Display* dpy = XtDisplay(w);
  if (!t.axis_up) {
    XRaiseWindow(dpy, XtWindow(t.axis));
    XMapWindow(dpy, XtWindow(t.axis));
    t.axis_up = 1;
  } else {
    XUnmapWindow(dpy, XtWindow(t.axis));
    t.axis_up = 0;
  }
}

// Unmapping and mapping again makes the server send the axis window an Expose event, and raising
// it in between keeps it above the graphics area. A hidden axis stays hidden.
void AxisRedraw(Widget w) {
  FacTdgPart& t = P(w);
  if (!t.axis_up || !t.axis || !XtIsRealized(t.axis)) return;
  Display* dpy = XtDisplay(w);
  XUnmapWindow(dpy, XtWindow(t.axis));
  XRaiseWindow(dpy, XtWindow(t.axis));
  XMapWindow(dpy, XtWindow(t.axis));
}

// ---------------------------------------------------------------- layout

void Move(Widget child, int x, int y) {
  if (child) XtMoveWidget(child, (Position)x, (Position)y);
}

// X refuses windows of zero size, and a negative int cast to the unsigned 16 bit Dimension would
// turn huge: -5 would become 65531. In a window too small for its parts they shrink to 1 instead.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }

// Places the children from the top down and leaves the label and menu bar rectangles in the record
// for Redisplay to draw. For a width of 600 with facet 5, space 2 and three grips of 21, the close
// grip is at 7, the axis grip at 28, the label starts at 49 and the resize grip is at 572, so the
// label is 523 wide.
void DoLayout(Widget w) {
  FacTdgPart& t = P(w);
  int F = t.facet_width, S = t.space, I = t.int_facet_width;
  int W = w->core.width, H = w->core.height;
  // Zero means that no grip has set the height yet; the test further down relies on this reset at
  // every layout.
  t.label_height = 0;
  int x = F + S, y = F + S;
  if (t.close_grip) {
    Move(t.close_grip, x, y);
    x += t.close_grip->core.width;
    t.label_height = t.close_grip->core.height;
  }
  if (t.axis_grip) {
    Move(t.axis_grip, x, y);
    x += t.axis_grip->core.width;
    t.label_height = t.axis_grip->core.height;
  }
  t.label_x = x;
  t.label_y = F + S;
  // Without a close or axis grip the font sets the height: ascent 10 and descent 3 with an inner
  // facet of 2 give 17. The resize grip has no say in it.
  if (t.label_height == 0)
    t.label_height = 2 * I + (t.font ? t.font->max_bounds.ascent + t.font->max_bounds.descent : 0);
  if (t.resize_grip) {
    int rx = W - F - S - t.resize_grip->core.width;
    t.label_width = rx - t.label_x;
    Move(t.resize_grip, rx, F + S);
  } else {
    t.label_width = W - F - t.label_x;
  }
  x = F + S;
  y = F + S + t.label_height;
  if (t.num_pulldowns > 0) {
    t.menu_y = y;
    // The first pulldown button sets the height of the whole bar, with an inner facet above and
    // below it.
    t.menu_height = t.pulldown[0].label->core.height + 2 * I;
    y += t.menu_height;
  }
  y += S;
  int aw = W - 2 * F - 2 * S, ah = H - F - S - y;
  // The legend keeps its own width and is only stretched in height; it and a gap of 2 are taken
  // off the left of the drawing area.
  if (t.contour) {
    int kw = t.contour->core.width;
    XtConfigureWidget(t.contour, (Position)x, (Position)y, Dim(kw), Dim(ah), 0);
    x += kw + 2;
    aw -= kw + 2;
  }
  // Whichever of plot and graphics is there alone takes all that is left; when both exist they
  // stand side by side, graphics on the left.
  if (t.xy_plot && !t.tdg_widget) {
    XtConfigureWidget(t.xy_plot, (Position)x, (Position)y, Dim(aw), Dim(ah), 0);
  } else if (t.xy_plot) {
    int p = aw / 2 - 1, g = aw - p + 1;
    XtConfigureWidget(t.tdg_widget, (Position)x, (Position)y, Dim(g), Dim(ah), 0);
    XtConfigureWidget(t.xy_plot, (Position)(x + g + 2), (Position)y, Dim(p), Dim(ah), 0);
  } else if (t.tdg_widget) {
    XtConfigureWidget(t.tdg_widget, (Position)x, (Position)y, Dim(aw), Dim(ah), 0);
  }
  // The axis sits on the top left corner of the drawing area, to the right of the legend if there
  // is one.
  if (t.axis) Move(t.axis, x, y);
  int px = F + S + I + 1, py = t.menu_y + I;
  for (int i = 0; i < t.num_pulldowns; ++i) {
    Move(t.pulldown[i].label, px, py);
    // Each menu hangs below the bar, in line with its button. It is positioned even while hidden,
    // so Pulldown has only to map it.
    Move(t.pulldown[i].menu, px, py + t.menu_height);
    px += t.pulldown[i].label->core.width + S;
  }
}

// ---------------------------------------------------------------- selection

void CallSelect(Widget w) {
  if (XtHasCallbacks(w, (String) "selectCallback") == XtCallbackHasSome)
    XtCallCallbacks(w, (String) "selectCallback", nullptr);
}

// Both a press on the frame, through Focus, and a press in the graphics child, through ChildPress,
// end here. The select callbacks run only if FacRemGrabSelect answers 1.
void Select(Widget w) {
  if (FacRemGrabSelect(w) == 1) CallSelect(w);
}

void Focus(Widget w, XEvent*, String*, Cardinal*) { Select(w); }

// Sends the event through Xt again as if the parent had received it. Just the window field
// changes: x and y in the event remain relative to this widget. A parent that is not realized has
// no window to name, so the event is dropped.
void Propagate(Widget w, XEvent* ev, String*, Cardinal*) {
  Widget parent = XtParent(w);
  if (!parent || !XtIsRealized(parent)) return;
  ev->xany.window = XtWindow(parent);
  XtDispatchEvent(ev);
}

void Redisplay(Widget w, XEvent*, Region);

// Client messages switch the selection: a first data byte of 1 clears it, 2 sets it, raises the
// window and grabs the dials for the graphics. Other values only cause a redraw.
void Message(Widget w, XEvent* ev, String*, Cardinal*) {
  if (ev->type != ClientMessage) return;
  FacTdgPart& t = P(w);
  int m = ev->xclient.data.b[0];
  if (m == 1) {
    t.selected = 0;
  } else if (m == 2) {
    if (XtIsRealized(w)) XRaiseWindow(XtDisplay(w), XtWindow(w));
    t.selected = 1;
    if (t.tdg_widget) XtGrabDials(t.tdg_widget);
    CallSelect(w);
  }
  // Redisplay reads neither the event nor the region, so null will do for both.
  Redisplay(w, nullptr, nullptr);
}

// The graphics child's input, passed on in the window's own terms.
void ChildPress(Widget area, XtPointer, XtPointer) { Select(XtParent(area)); }

void ChildPick(Widget area, XtPointer, XtPointer call) {
  // One record serves all windows and the next pick overwrites it, so a callback that wants to
  // keep the values must copy them.
  static FacPickCallbackDataRec pick;
  Widget w = XtParent(area);
  if (XtHasCallbacks(w, (String) "pickCallback") != XtCallbackHasSome) return;
  const FacPickDataRec* p = (const FacPickDataRec*)call;
  pick = {p->x, p->y, p->tol, p->shift_down, p->ctrl_down};
  XtCallCallbacks(w, (String) "pickCallback", &pick);
}

// The client data is the name of the callback list. The child and this window use the same names
// for the box and drag lists, so one function can pass on all three.
void ChildBox(Widget area, XtPointer list, XtPointer call) {
  static FacDragCallbackDataRec box;
  Widget w = XtParent(area);
  if (XtHasCallbacks(w, (String)list) != XtCallbackHasSome) return;
  const FacDragBoxDataRec* b = (const FacDragBoxDataRec*)call;
  box = {b->drag_ll_x, b->drag_ll_y, b->drag_ur_x, b->drag_ur_y, b->shift_down, b->ctrl_down};
  XtCallCallbacks(w, (String)list, &box);
}

// ---------------------------------------------------------------- pulldowns

void Pullup(Widget w) {
  // Nothing happens when no menu is open, which is why callers need not check first.
  FacTdgPart& t = P(w);
  if (t.cur_pulldown >= 0) {
    Widget m = t.pulldown[t.cur_pulldown].menu;
    if (XtIsRealized(m)) XUnmapWindow(XtDisplay(m), XtWindow(m));
  }
  t.cur_pulldown = -1;
}

// At most one menu is open at a time. Pressing the button of the open one closes it; pressing
// another closes the open one before the new one is shown.
void Pulldown(Widget button, XtPointer index, XtPointer) {
  Widget w = XtParent(button);
  FacTdgPart& t = P(w);
  int i = (int)(long)index;
  if (i == t.cur_pulldown) {
    Pullup(w);
    return;
  }
  Pullup(w);
  t.cur_pulldown = i;
  FacTdgPulldown& p = t.pulldown[i];
  // A dialog is loaded from the program's data each time it opens, before it is mapped, so edits
  // that were dismissed last time do not reappear.
  if (p.type == 1) FacDialogSetValues(p.menu, p.db_data);
  if (XtIsRealized(p.menu)) {
    XRaiseWindow(XtDisplay(p.menu), XtWindow(p.menu));
    XMapWindow(XtDisplay(p.menu), XtWindow(p.menu));
  }
}

// Hands the menu's call data to the handler given to FacTdgAddMenu, together with that caller's
// own data, and closes the menu afterwards.
void PulldownHandler(Widget menu, XtPointer index, XtPointer call) {
  Widget w = XtParent(menu);
  FacTdgPulldown& p = P(w).pulldown[(int)(long)index];
  if (p.handler) p.handler(menu, p.data, call);
  // The handler may have destroyed the window. During event dispatch Xt only marks a widget and
  // frees it later, so the flag can still be read here, and a window on its way out is left alone.
  if (XtIsObject(w) && !w->core.being_destroyed) Pullup(w);
}

// Null call data means the dialog was dismissed: the program's data then stays as it was and the
// handler is not called. An accepted dialog without a handler copies nothing either.
void DialogHandler(Widget dialog, XtPointer index, XtPointer accepted) {
  Widget w = XtParent(dialog);
  FacTdgPulldown& p = P(w).pulldown[(int)(long)index];
  if (accepted && p.handler) {
    FacDialogGetValues(dialog, p.db_data);
    p.handler(dialog, p.data, p.db_data);
  }
  Pullup(w);
}

// Prepares the next free entry and its button and returns the index, or -1 when all ten are taken.
// It does not raise num_pulldowns; the callers do so once the entry has its menu too.
int AddPulldown(Widget w, const char* label, XtCallbackProc handler, XtPointer data) {
  FacTdgPart& t = P(w);
  if (!t.pulldown)
    t.pulldown = (FacTdgPulldown*)utl_calloc(kMaxPulldowns, sizeof(FacTdgPulldown));
  if (t.num_pulldowns >= kMaxPulldowns) {
    utl_echo("FacTdg: no room for the pulldown %s\n", label);
    return -1;
  }
  int i = t.num_pulldowns;
  FacTdgPulldown& p = t.pulldown[i];
  p.handler = handler;
  p.data = data;
  p.label = XtVaCreateManagedWidget(label, facCommandWidgetClass, w, "facFacetWidth", 0,
                                    "facLabel", label, nullptr);
  // The index travels as the pointer value itself and is cast back through long in Pulldown, so
  // there is nothing to free.
  XtAddCallback(p.label, XtNcallback, Pulldown, (XtPointer)(long)i);
  return i;
}

// Options are a list ended by a negative option number, each naming the menu entry it belongs to.
// The popups must be known when the menu is created, whereas the check marks are set in a second
// pass on the finished menu.
Widget CreatePulldownMenu(const char* name, Widget parent, XtCallbackProc callback,
                          XtPointer client, const char** strings,
                          const FacPulldownOptionRec* options) {
  int n = 0;
  while (strings && strings[n] && n < kMaxStrings) ++n;
  // The menu hands the tables to its buttons, which copy them.
  String** popups = (String**)utl_calloc((unsigned)(n + 1), sizeof(String*));
  // One element more than there are strings keeps a null at the end and gives a valid size even
  // when the count is zero.
  unsigned char* chks = (unsigned char*)utl_calloc((unsigned)(n + 1), 1);
  for (const FacPulldownOptionRec* o = options; o && o->option >= 0; ++o)
    if (o->option < n) {
      popups[o->option] = (String*)o->strings;
      chks[o->option] = o->chks ? 1 : 0;
    }
  // Mapping is switched off so that managing the menu below does not show it; Pulldown maps it on
  // demand.
  Widget menu = XtVaCreateWidget(name, facMenuWidgetClass, parent, XtNmappedWhenManaged, False,
                                 "facMenuFaceted", False, "facMenuStrings", strings,
                                 "facMenuButPopChks", chks, "facMenuButPopups", popups, nullptr);
  utl_free(popups);
  utl_free(chks);
  XtAddCallback(menu, XtNcallback, callback, client);
  XtManageChild(menu);
  // Each option's chks needs a value for every popup string up to the terminating null. For the
  // View menu this ticks popup items 0 and 1 of entry 7 and leaves item 2 clear.
  for (const FacPulldownOptionRec* o = options; o && o->option >= 0; ++o)
    if (o->chks && o->option < n)
      for (int k = 0; o->strings && o->strings[k]; ++k)
        XtFacMenuSetPopupChk(menu, o->option, k, o->chks[k]);
  return menu;
}

// ---------------------------------------------------------------- View menu

const char* view_strings[] = {"Hardcopy (B/W)", "Hardcopy (color)", "Hardcopy (polygon outline)",
                              "Save",           "Save as ...",      "Reset",
                              "Reset from ...", "Display control",  nullptr};
// ViewMenuHandler goes by the position in this list: 0 and 1 are switches, and 2 does nothing
// beyond closing the menu.
const char* display_strings[] = {"display VECTORS", "display POLYGONS", "dismiss", nullptr};
// Runs parallel to display_strings, without the closing null.
Boolean display_chks[] = {True, True, False};
const FacPulldownOptionRec view_options[] = {{7, display_strings, display_chks},
                                             {-1, nullptr, nullptr}};
// The position doubles as the postscript argument of FacTdgWritePlot: 0 for ASCII, 1 for
// PostScript.
const char* file_strings[] = {"ASCII", "PostScript", nullptr};

// Stores the window in any case, but answers 0 if it has no graphics child to act on.
int ViewOfMenu(Widget menu, Widget* window) {
  *window = XtParent(menu);
  return P(*window).tdg_widget != nullptr;
}

// Where a file box for the window goes: a quarter into the window.
void BoxPlace(Widget w, int* x, int* y) {
  *x = w->core.x + w->core.width / 4;
  *y = w->core.y + w->core.height / 4;
}

// The case numbers are positions in view_strings, so inserting or moving an entry there means
// renumbering here, as well as the 7 in view_options and in the popup calls below.
void ViewMenuHandler(Widget menu, XtPointer, XtPointer call) {
  Widget w;
  if (!ViewOfMenu(menu, &w)) return;
  TdgContext* ctx = XtGetTdgCtx(w);
  if (!ctx) return;
  const XtFacMenuData* d = (const XtFacMenuData*)call;
  FacTdgPart& t = P(w);
  int x, y;
  BoxPlace(w, &x, &y);
  switch (d->men_but) {
    case 0: TdgHardCopy(ctx); break;
    case 1: TdgHardCopyInColor(ctx); break;
    case 2: TdgHardCopyPolyOutline(ctx); break;
    // Keeps the camera in memory only, as what a plain Reset returns to.
    case 3: t.camera = ctx->camera; break;
    case 4: {
      if (const char* name = FacFileBoxOutput(XtParent(w), "cam", nullptr, x, y))
        FacTdgSaveCamera(w, name);
      break;
    }
    // A null name asks for the camera kept in the window instead of one from a file.
    case 5: FacTdgResetCamera(w, nullptr); break;
    case 6: {
      if (const char* name = FacFileBoxInput(XtParent(w), "cam", x, y))
        FacTdgResetCamera(w, name);
      break;
    }
    case 7:
      if (d->pop_but == 0 || d->pop_but == 1) {
        // The new state is the opposite of the tick shown now. It goes both to the graphics and
        // back into the menu, and the two must agree because the tick is the only record this
        // handler consults.
        int on = !XtFacMenuGetPopupChk(menu, 7, d->pop_but, 0);
        if (d->pop_but == 0) TdgVectOnOff(ctx, on);
        else TdgPolyOnOff(ctx, on);
        XtFacMenuSetPopupChk(menu, 7, d->pop_but, on);
      }
      break;
  }
}

// Asks for an output name whose extension follows the chosen format, and writes the plot if a name
// comes back.
void FileMenuHandler(Widget menu, XtPointer, XtPointer call) {
  Widget w = XtParent(menu);
  FacTdgPart& t = P(w);
  if (!t.xy_plot) return;
  const XtFacMenuData* d = (const XtFacMenuData*)call;
  if (d->men_but != 0 && d->men_but != 1) return;
  const char* ext = d->men_but == 0 ? "xy" : "ps";
  int x, y;
  BoxPlace(w, &x, &y);
  const char* name = FacFileBoxOutput(XtParent(w), ext, nullptr, x, y);
  if (name) FacTdgWritePlot(w, name, d->men_but);
}

// ---------------------------------------------------------------- class

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgPart& t = P(nw);
  t.int_facet_width = 2;
  t.selected = 0;
  // The pulldown state has to be cleared before the menus are added at the end of this method,
  // because AddPulldown and DoLayout read it.
  t.num_pulldowns = 0;
  t.cur_pulldown = -1;
  t.pulldown = nullptr;
  t.menu_y = t.menu_height = 0;
  // A field of view of 0 marks that no camera has been kept yet; SetValues and FacTdgResetCamera
  // test for it.
  std::memset(&t.camera, 0, sizeof t.camera);
  t.close_grip = t.resize_grip = t.axis_grip = nullptr;
  t.axis = t.contour = t.xy_plot = t.tdg_widget = nullptr;
  t.border = FacGet3DBorder(nw, nw->core.background_pixel, t.shade_prcnt);
  // From here on the window owns its label, which lets SetValues and Destroy free it whatever the
  // caller does with the original string.
  t.label = FacStrDup(t.label);
  if (t.has_close) t.close_grip = Grip(nw, "closeGrip", 0);
  if (t.has_axis && t.has_graphics) {
    t.axis_grip = Grip(nw, "axisGrip", 2);
    static XtActionsRec axis_action[] = {{(String) "axisUp", AxisUp}};
    // Every window with an axis registers the action again; the same name bound to the same
    // procedure changes nothing.
    XtAppAddActions(XtWidgetToApplicationContext(nw), axis_action, 1);
    // Replaces what a press of button 1 did on this grip, while its other bindings remain.
    XtOverrideTranslations(t.axis_grip, XtParseTranslationTable("<Btn1Down>:\taxisUp() "));
    t.axis = XtVaCreateManagedWidget("axis", facAxisWidgetClass, nw, XtNmappedWhenManaged, False,
                                     nullptr);
    t.axis_up = 0;
  } else {
    t.axis_up = 0;
  }
  if (t.has_resize) {
    t.resize_grip = Grip(nw, "resizeGrip", 1);
    XtOverrideTranslations(t.resize_grip, XtParseTranslationTable("<Btn1Down>:\tgripResize()"));
  }
  if (t.has_contour) {
    t.contour = XtVaCreateManagedWidget("contour", facLevelsWidgetClass, nw, "facFacetWidth", 2,
                                        "facLevelColors", t.con_colors, "facLevelValues",
                                        t.con_vals, "facNumLevels", t.num_con, "facNumValues",
                                        t.num_vals, nullptr);
    // The legend has just been given the current arrays, so a request to refresh it is already
    // met. The plot flag below is cleared for the same reason.
    t.new_contour_data = 0;
  }
  if (t.has_xy_plot) {
    t.xy_plot = XtVaCreateManagedWidget("xy_plot", facXYWidgetClass, nw, "facXYNumPoints",
                                        t.num_points, "facXValues", t.x_values, "facYValues",
                                        t.y_values, "facTitle", t.title, "facXLabel", t.xlabel,
                                        "facYLabel", t.ylabel, nullptr);
    t.new_plot_data = 0;
  }
  // The window keeps its own copy of the view and SetValues later writes into this same block, so
  // the address handed to the graphics child stays good until Destroy. Without a view from the
  // caller the built-in values apply.
  FacTdgView* own = (FacTdgView*)utl_malloc(sizeof(FacTdgView));
  *own = t.view ? *t.view : FacTdgView{{0.0f, 0.0f, 0.0f}, 1.0f, 35.0f};
  t.view = own;
  if (t.has_graphics) {
    t.tdg_widget = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, nw, "facPickBox",
                                           t.pick_box, "tdgView", t.view, nullptr);
    // A press of any of the three kinds in the graphics counts as a press on the window and may
    // select it.
    for (const char* list : {"btnDownCallback", "btn3Callback", "btn2Callback"})
      XtAddCallback(t.tdg_widget, (String)list, ChildPress, nullptr);
    XtAddCallback(t.tdg_widget, (String) "pickCallback", ChildPick, nullptr);
    // The list name is both where the child reports and what ChildBox receives. Passing the
    // pointer on is fine, as string literals live as long as the program.
    for (const char* list : {"pickBoxCallback", "btn3DragCallback", "btn2DragCallback"})
      XtAddCallback(t.tdg_widget, (String)list, ChildBox, (XtPointer)list);
  }
  XGCValues v;
  v.foreground = t.writing_color;
  v.background = nw->core.background_pixel;
  XtGCMask mask = GCForeground | GCBackground;
  // Without a font the GC keeps the server's default, but Redisplay then draws no label at all.
  if (t.font) v.font = t.font->fid, mask |= GCFont;
  // XtGetGC may share this GC with other widgets, so it must never be changed, and it is given
  // back with XtReleaseGC.
  t.writing_GC = XtGetGC(nw, mask, &v);
  // Menus come after the grips and the drawing children because adding one runs DoLayout over all
  // of them. The order of the calls is the order from left to right in the bar.
  if (t.has_view_menu && t.has_graphics)
    FacTdgAddMenu(nw, "View", ViewMenuHandler, nullptr, view_strings, view_options);
  if (t.has_xy_plot) FacTdgAddMenu(nw, "File", FileMenuHandler, nullptr, file_strings, nullptr);
  if (t.aux_trans) {
    // Augmenting leaves existing bindings in place where they conflict, so the caller's
    // translations can add events but not take them over.
    XtAugmentTranslations(nw, t.aux_trans);
    CompositePart& c = Tdg(nw)->composite;
    // Only the children that exist now are reached; buttons and menus added later do not receive
    // these translations.
    for (Cardinal i = 0; i < c.num_children; ++i) XtAugmentTranslations(c.children[i], t.aux_trans);
  }
}

// The superclass creates the window first. The select callbacks then run once for a new window,
// without asking FacRemGrabSelect.
void Realize(Widget w, XtValueMask* mask, XSetWindowAttributes* attr) {
  compositeClassRec.core_class.realize(w, mask, attr);
  CallSelect(w);
}

// Gives back what Initialize and AddPulldown obtained. Xt runs the destroy methods of the children
// first, so the graphics child is finished with the view before the block is freed.
void Destroy(Widget w) {
  FacTdgPart& t = P(w);
  for (const char* list : {"selectCallback", "pickCallback", "pickBoxCallback"})
    XtRemoveAllCallbacks(w, (String)list);
  FacFree3DBorder(w, t.border);
  XtReleaseGC(w, t.writing_GC);
  if (t.pulldown) utl_free(t.pulldown);
  utl_free(t.view);
  if (t.label) utl_free(t.label);
}

void Resize(Widget w) { DoLayout(w); }
// Xt holds this call back until the window is being realized, so that is when the children made in
// Initialize are sure to be laid out. Afterwards it follows each change of the managed set.
void ChangeManaged(Widget w) { DoLayout(w); }

// Children never get a size they ask for: their geometry comes from DoLayout alone.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

// Draws just the frame, the label and the menu bar; the children paint themselves. In a batch run
// nothing is drawn.
void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTdgPart& t = P(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int F = t.facet_width, S = t.space, I = t.int_facet_width;
  FacFill3DRectangle(dpy, win, t.border, 0, 0, w->core.width, w->core.height, F, FacRaised);
  // The label box is drawn sunken while the window is selected and raised otherwise, one pixel
  // inside its rectangle on every side.
  FacFill3DRectangle(dpy, win, t.border, t.label_x + 1, t.label_y + 1, t.label_width - 2,
                     t.label_height - 2, I, t.selected == 1 ? FacSunken : FacRaised);
  if (t.label && t.font) {
    int asc = t.font->max_bounds.ascent, desc = t.font->max_bounds.descent;
    int x = t.label_x + t.label_width / 2 - FacTextWidth(t.font, t.label) / 2;
    // Centres the text by its baseline. With label_y 7, height 21, ascent 10 and descent 3 this is
    // 7 + 10 + 6 - 3 = 20, so the text reaches from 10 to 23 within a box from 7 to 28.
    int y = t.label_y + t.label_height / 2 + (asc + desc) / 2 - desc;
    XDrawString(dpy, win, t.writing_GC, x, y, t.label, (int)std::strlen(t.label));
  }
  if (t.num_pulldowns > 0)
    FacFill3DRectangle(dpy, win, t.border, S + F + 1, t.menu_y,
                       (int)w->core.width - 2 * F - 2 * S - 2, t.menu_height, I, FacRaised);
}

// Compares addresses, not contents. Values altered in place go unnoticed, and the
// facNewContourData and facNewPlotData flags exist to announce them.
bool Changed(const void* a, const void* b) { return a != b; }

// Xt passes the record as it was and as requested. Owned blocks are still reached through the old
// one, changes are passed down to the children, and True asks Xt to clear and redraw the window.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgPart& o = P(old);
  FacTdgPart& t = P(nw);
  Boolean redraw = False;
  if (t.label != o.label) {
    // The copy is made before the old label is freed, since the new string might point into it.
    char* copy = FacStrDup(t.label);
    if (o.label) utl_free(o.label);
    t.label = copy;
    redraw = True;
  }
  if (t.view != o.view) {
    // The contents move into the window's own block and the pointer is put back, so the caller's
    // view is not kept. A null view leaves the old values in force.
    if (t.view) *o.view = *t.view;
    t.view = o.view;
    if (t.tdg_widget) XtVaSetValues(t.tdg_widget, "tdgView", t.view, nullptr);
  }
  // A saved view stays saved; until there is one the current camera is kept.
  if (XtIsRealized(nw) && t.tdg_widget && t.camera.fov == 0)
    if (TdgContext* ctx = XtGetTdGraphicsCtx(t.tdg_widget)) t.camera = ctx->camera;
  // The legend can be switched on and off during the life of the window, unlike the grips and the
  // graphics, whose flags are put back below.
  if (t.has_contour && !o.has_contour) {
    t.contour = XtVaCreateManagedWidget("contour", facLevelsWidgetClass, nw, "facFacetWidth",
                                        t.facet_width, "facLevelColors", t.con_colors,
                                        "facLevelValues", t.con_vals, "facNumLevels", t.num_con,
                                        "facNumValues", t.num_vals, nullptr);
    t.new_contour_data = 0;
    // Laid out once it is known as the window's legend: until then it sits
    // at the window's origin, over the close grip and the label.
    DoLayout(nw);
    redraw = True;
  } else if (!t.has_contour && o.has_contour) {
    if (t.contour) XtDestroyWidget(t.contour);
    // Cleared before the layout, so that DoLayout gives the legend's space back to the drawing
    // area instead of touching a widget that is being destroyed.
    t.contour = nullptr;
    DoLayout(nw);
    redraw = True;
  } else if (t.contour) {
    if (t.num_con != o.num_con || t.num_vals != o.num_vals || Changed(t.con_colors, o.con_colors) ||
        Changed(t.con_vals, o.con_vals) || t.new_contour_data) {
      XtVaSetValues(t.contour, "facLevelColors", t.con_colors, "facLevelValues", t.con_vals,
                    "facNumLevels", t.num_con, "facNumValues", t.num_vals, nullptr);
      // The flag acts once; left set, it would make every later XtSetValues refresh the legend
      // again.
      t.new_contour_data = 0;
      DoLayout(nw);
    }
    redraw = True;
  }
  if (t.xy_plot &&
      (t.num_points != o.num_points || Changed(t.x_values, o.x_values) ||
       Changed(t.y_values, o.y_values) || Changed(t.title, o.title) ||
       Changed(t.xlabel, o.xlabel) || Changed(t.ylabel, o.ylabel) || t.new_plot_data)) {
    // The plot is told outright that its data is new, because its arrays may be the same addresses
    // with other contents.
    XtVaSetValues(t.xy_plot, "facXYNumPoints", t.num_points, "facXValues", t.x_values,
                  "facYValues", t.y_values, "facTitle", t.title, "facXLabel", t.xlabel,
                  "facYLabel", t.ylabel, "facNewPlotData", True, nullptr);
    t.new_plot_data = 0;
  }
  // These choices were settled when Initialize made, or did not make, the widgets behind them.
  // Restoring the old values keeps the flags true to what exists.
  t.has_close = o.has_close;
  t.has_resize = o.has_resize;
  t.has_axis = o.has_axis;
  t.has_graphics = o.has_graphics;
  t.has_view_menu = o.has_view_menu;
  t.aux_trans = o.aux_trans;
  return redraw;
}

XtActionsRec actions[] = {
    {(String) "focus", Focus},
    {(String) "propagate", Propagate},
    {(String) "message", Message},
};

// Buttons 4 and 5, which X reports for the mouse wheel, go to the parent so that a scrolling
// container can act on them. The names in parentheses must match the actions table.
char translations[] =
    "<Btn1Down>:\tfocus() \n     <Btn4Down>:        propagate() \n     <Btn5Down>:        "
    "propagate() \n     <Message>:\t\tmessage()";

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } tdg_class;
} FacTdgClassRec;

}  // namespace

// Exposures are compressed into one call per series, which suits Redisplay because it paints the
// whole frame each time. The superclass must come first, since Xt chains initialisation and
// resources through it.
static FacTdgClassRec facTdgClassRec = {
    {
        /* superclass */ (WidgetClass)&compositeClassRec,
        /* class_name */ (String) "FacTdg",
        /* widget_size */ sizeof(FacTdgRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ Realize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ Resize,
        /* expose */ Redisplay,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

WidgetClass facTdgWidgetClass = (WidgetClass)&facTdgClassRec;

// Answers null for a null widget and for a window made without graphics, so callers test the
// context rather than the window.
TdgContext* XtGetTdgCtx(Widget w) {
  return w && P(w).tdg_widget ? XtGetTdGraphicsCtx(P(w).tdg_widget) : nullptr;
}

Widget FacTdgArea(Widget w) { return P(w).tdg_widget; }

// Expects a direct child, such as the close grip, and destroys the window around it. Given the
// window itself, it would destroy the window's parent.
void FacTdgDestroy(Widget child) { XtDestroyWidget(XtParent(child)); }

// The procedure is hung on the close grip: it runs when the grip is activated, not when the window
// is destroyed, and receives the grip as its widget, which is what FacTdgDestroy takes. Without a
// close grip nothing is registered.
void FacTdgAddDestroyCallback(Widget w, XtCallbackProc proc, XtPointer client) {
  if (P(w).close_grip) XtAddCallback(P(w).close_grip, XtNcallback, proc, client);
}

void FacTdgGrabFocus(Widget w) {
  if (P(w).tdg_widget) XtGrabDials(P(w).tdg_widget);
}

void FacTdgRaise(Widget w) {
  if (XtIsRealized(w)) XRaiseWindow(XtDisplay(w), XtWindow(w));
}

// Adds a button and its hidden menu to the bar. When the bar is full AddPulldown has already
// reported it and the window stays as it was.
void FacTdgAddMenu(Widget w, const char* label, XtCallbackProc handler, XtPointer data,
                   const char** strings, const FacPulldownOptionRec* options) {
  int i = AddPulldown(w, label, handler, data);
  if (i < 0) return;
  FacTdgPulldown& p = P(w).pulldown[i];
  p.type = 0;
  // The menu calls PulldownHandler with the index, which looks up the caller's handler and data in
  // the entry.
  p.menu = CreatePulldownMenu(label, w, PulldownHandler, (XtPointer)(long)i, strings, options);
  // Raised only now because managing the button or menu of a realized window triggers a layout,
  // and DoLayout moves the menu of every counted entry.
  P(w).num_pulldowns += 1;
  DoLayout(w);
}

// The db_data pointer is kept, read each time the dialog opens and written when it is accepted, so
// the data must live as long as the window.
void FacTdgAddDialog(Widget w, const char* label, XtCallbackProc handler, XtPointer data,
                     FacDialogItem* items, int num_items, void* db_data) {
  int i = AddPulldown(w, label, handler, data);
  if (i < 0) return;
  FacTdgPulldown& p = P(w).pulldown[i];
  p.type = 1;
  p.db_data = db_data;
  p.menu = XtVaCreateWidget("dialog", facDialogWidgetClass, w, XtNmappedWhenManaged, False,
                            "facDialogItems", items, "facDialogNumItems", num_items, nullptr);
  XtAddCallback(p.menu, XtNcallback, DialogHandler, (XtPointer)(long)i);
  XtManageChild(p.menu);
  P(w).num_pulldowns += 1;
  DoLayout(w);
}

// Takes the graphics area and not the window. The class test lets it be called for an area whose
// parent is some other widget, where it does nothing.
void FacTdgRedrawAxis(Widget area) {
  Widget w = XtParent(area);
  if (!w || !XtIsSubclass(w, facTdgWidgetClass)) return;
  if (P(w).axis_grip && P(w).tdg_widget) AxisRedraw(w);
}

// Writes 13 numbers on seven lines, in the order FacTdgReadCameraFile expects. The %g format keeps
// six significant digits, so a camera read back can differ slightly.
int FacTdgWriteCameraFile(FILE* fp, const TdgCameraAtts* c) {
  std::fprintf(fp, "%g %g %g\n", (double)c->cam.x, (double)c->cam.y, (double)c->cam.z);
  std::fprintf(fp, "%g %g %g\n", (double)c->ref.x, (double)c->ref.y, (double)c->ref.z);
  std::fprintf(fp, "%g\n", (double)c->front);
  std::fprintf(fp, "%g\n", (double)c->back);
  std::fprintf(fp, "%g %g %g\n", (double)c->up.x, (double)c->up.y, (double)c->up.z);
  std::fprintf(fp, "%d\n", (int)c->perspective);
  std::fprintf(fp, "%g\n", (double)c->fov);
  return std::ferror(fp) ? -1 : 0;
}

// Reads into a local record and copies it out only when complete, so a failure leaves the caller's
// camera untouched. White space is skipped, so the line breaks in the file do not matter.
int FacTdgReadCameraFile(FILE* fp, TdgCameraAtts* out) {
  TdgCameraAtts c = {};
  int persp = 0;
  int n = std::fscanf(fp, "%g %g %g", &c.cam.x, &c.cam.y, &c.cam.z);
  n += std::fscanf(fp, "%g %g %g", &c.ref.x, &c.ref.y, &c.ref.z);
  n += std::fscanf(fp, "%g", &c.front);
  n += std::fscanf(fp, "%g", &c.back);
  n += std::fscanf(fp, "%g %g %g", &c.up.x, &c.up.y, &c.up.z);
  n += std::fscanf(fp, "%d", &persp);
  n += std::fscanf(fp, "%g", &c.fov);
  // The counts must add up to 3+3+1+1+3+1+1 = 13. At the end of the file fscanf returns -1, which
  // only lowers the sum: a file that stops after two lines gives 6 - 5 = 1.
  if (n != 13) return -1;
  c.perspective = (unsigned)persp;
  *out = c;
  return 0;
}

int FacTdgSaveCamera(Widget w, const char* name) {
  TdgContext* ctx = XtGetTdgCtx(w);
  if (!ctx || !name) return -1;
  std::string path = FacWithExtension(name, "cam");
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) {
    utl_echo("Could not open file %s\n", path.c_str());
    return -1;
  }
  int r = FacTdgWriteCameraFile(fp, &ctx->camera);
  // Buffered output may fail only when it is flushed, so the result of closing counts as much as
  // that of writing.
  if (std::fclose(fp) != 0) r = -1;
  if (r != 0) utl_echo("Could not write file %s\n", path.c_str());
  return r;
}

// Uses the camera kept in the window, or the one in the named file, and returns -1 without moving
// anything if neither is usable.
int FacTdgResetCamera(Widget w, const char* name) {
  TdgContext* ctx = XtGetTdgCtx(w);
  if (!ctx) return -1;
  TdgCameraAtts c = P(w).camera;
  if (name) {
    FILE* fp = std::fopen(name, "r");
    if (!fp) return -1;
    int r = FacTdgReadCameraFile(fp, &c);
    std::fclose(fp);
    if (r != 0) {
      utl_echo("Camera file %s: seven lines of camera values expected\n", name);
      return -1;
    }
  }
  // Catches a window that has kept no camera yet, and also a file whose last value is 0.
  if (c.fov == 0) return -1;
  // The dials and the graphics context receive the same camera. One read from a file is not stored
  // in the window, so a later plain Reset still returns to the kept one.
  DialSetView(&c, 127);
  TdgCamera(ctx, &c, 127);
  return 0;
}

// A postscript value of 0 dumps the plot's data as text; other values write a page of PostScript.
int FacTdgWritePlot(Widget w, const char* name, int postscript) {
  Widget plot = P(w).xy_plot;
  if (!plot || !name) return -1;
  std::string path = FacWithExtension(name, postscript ? "ps" : "xy");
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) {
    utl_echo("Could not open file %s\n", path.c_str());
    return -1;
  }
  if (!postscript) {
    FacXYDumpData(plot, fp);
  } else {
    // Moves the origin near the top left of the page and turns y downwards, as in X window
    // coordinates: the point (100, 50) lands at (172, 670). The doubled percent sign prints as
    // one.
    std::fprintf(fp, "%%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n%d %d translate\n", 0, 0);
    FacXYPostscript(plot, fp, 1.0, 1.0);
    std::fprintf(fp, "stroke\nshowpage\n");
  }
  // The error state has to be read before the file is closed, as the stream no longer exists
  // afterwards.
  bool bad = std::ferror(fp) != 0;
  if (std::fclose(fp) != 0) bad = true;
  if (bad) {
    utl_echo("Could not write file %s\n", path.c_str());
    return -1;
  }
  return 0;
}
