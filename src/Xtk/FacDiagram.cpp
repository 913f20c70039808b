// Vector diagrams: mapping, drawing, focus and the key and click reports.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include "Utl/utl_echo.h"
#include "Xtk/FacDiagram.h"
#include "Xtk/FacForm.h"
#include "Xtk/Facet.h"

namespace {

// The lists and the scale stay the client's pointers and are read again at each redraw or mapping.
// The border record and the two graphics contexts belong to the widget until Destroy.
typedef struct {
  FacVectorList vector_list;
  int num_vectors;
  FacStringList string_list;
  int num_strings;
  FacScale scale;
  int facet_width;
  int shade_prcnt;
  int relief;
  Pixel writing_color;
  XFontStruct* font;
  XtCallbackList callbacks, up_callback, down_callback, left_callback, right_callback,
      tab_callback, rtn_callback;
  Fac3DBorder border;
  GC writing_GC;
  GC highlight_GC;
  // Cached mapping from diagram coordinates to pixels, set by ComputeConstants and read by
  // Redisplay.
  float ax, bx, ay, by;
  // 1 while the widget shows the focus frame; the focus and button actions set it, and Redisplay
  // turns it into the frame.
  int selected;
} FacDiagramPart;

typedef struct _FacDiagramRec {
  CorePart core;
  FacDiagramPart diagram;
} FacDiagramRec;
typedef FacDiagramRec* FacDiagramWidget;

typedef struct _FacDiagramClassRec {
  CoreClassPart core_class;
  struct {
    int empty;
  } diagram_class;
} FacDiagramClassRec;

FacDiagramPart& D(Widget w) { return ((FacDiagramWidget)w)->diagram; }

#define OFF(f_) XtOffsetOf(FacDiagramRec, diagram.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}
#define PTR_RES(name, cls, fld)                                                                \
  {(String)name, (String)cls, (String)XtRPointer, sizeof(XtPointer), OFF(fld),                 \
   (String)XtRImmediate, nullptr}
#define CB_RES(name, cls, fld)                                                                 \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(fld),           \
   (String)XtRCallback, nullptr}

// facBackgroundColor is stored in the core part, so the window background, the bevel shades and
// the highlight context all start from the same pixel.
XtResource resources[] = {
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacDiagramRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacDiagramRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    PTR_RES("facVectorList", "FacVectorList", vector_list),
    INT_RES("facNumVectors", "FacNumVectors", num_vectors, 0),
    PTR_RES("facStringList", "FacStringList", string_list),
    INT_RES("facNumStrings", "FacNumStrings", num_strings, 0),
    PTR_RES("facScale", "FacScale", scale),
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    INT_RES("facFacetWidth", "FacFacetWidth", facet_width, 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", shade_prcnt, 15),
    INT_RES("facRelief", "FacRelief", relief, 1),
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    CB_RES(XtNcallback, XtCCallback, callbacks),
    CB_RES("facUpCallback", "FacUpCallback", up_callback),
    CB_RES("facDownCallback", "FacDownCallback", down_callback),
    CB_RES("facLeftCallback", "FacLeftCallback", left_callback),
    CB_RES("facRightCallback", "FacRightCallback", right_callback),
    CB_RES("facTabCallback", "FacTabCallback", tab_callback),
    CB_RES("facRtnCallback", "FacRtnCallback", rtn_callback),
};

// Without a usable scale the unit square is shown.
FacScaleRec ScaleOf(Widget w) {
  // Equal bounds would make FacDiagramMapping divide by zero, so they fall back to the unit square
  // too. Reversed bounds pass and mirror their axis. The result is a copy, so the client's record
  // is not touched.
  FacScale s = D(w).scale;
  if (!s || s->max_x == s->min_x || s->max_y == s->min_y) return {0, 1, 0, 1};
  return *s;
}

// Runs from Initialize and Resize, since the coefficients depend on the widget's size as well as
// on the scale and the facet width.
void ComputeConstants(Widget w) {
  FacDiagramPart& d = D(w);
  FacDiagramMapping(w->core.width, w->core.height, d.facet_width, ScaleOf(w), &d.ax, &d.bx, &d.ay,
                    &d.by);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacDiagramPart& d = D(nw);
  d.border = FacGet3DBorder(nw, nw->core.background_pixel, d.shade_prcnt);
  XGCValues v;
  v.foreground = d.writing_color;
  XtGCMask mask = GCForeground;
  // Without a font the mask leaves GCFont out, so the context keeps the server's default font
  // instead of an unset id.
  if (d.font) {
    v.font = d.font->fid;
    mask |= GCFont;
  }
  d.writing_GC = XtGetGC(nw, mask, &v);
  v.foreground = nw->core.background_pixel;
  v.background = d.writing_color;
  d.highlight_GC = XtGetGC(nw, GCForeground | GCBackground, &v);
  // X refuses windows of zero size, and the mapping below needs the final size, so the default of
  // 20 is filled in first.
  if (nw->core.width == 0) nw->core.width = 20;
  if (nw->core.height == 0) nw->core.height = 20;
  ComputeConstants(nw);
  d.selected = 0;
}

// The shading record and the shared contexts go with the widget.
void Destroy(Widget w) {
  FacDiagramPart& d = D(w);
  FacFree3DBorder(w, d.border);
  XtReleaseGC(w, d.writing_GC);
  XtReleaseGC(w, d.highlight_GC);
}

// Redraws the whole widget and reads neither event nor region, which is why Resize and the actions
// can call it with nulls. The background goes down first, then lines, labels and the focus frame
// on top.
void Redisplay(Widget w, XEvent*, Region) {
  if (batch_run || !XtIsRealized(w)) return;
  FacDiagramPart& d = D(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int W = w->core.width, H = w->core.height;
  FacFill3DRectangle(dpy, win, d.border, 0, 0, W, H, d.facet_width, d.relief);
  auto px = [&](float x) { return (int)(d.ax * x + d.bx); };
  auto py = [&](float y) { return (int)(d.ay * y + d.by); };
  if (d.vector_list)
    for (int i = 0; i < d.num_vectors; ++i) {
      const FacVector& v = d.vector_list[i];
      XDrawLine(dpy, win, d.writing_GC, px(v.x0), py(v.y0), px(v.x1), py(v.y1));
    }
  if (d.string_list)
    for (int i = 0; i < d.num_strings; ++i) {
      const FacString& s = d.string_list[i];
      // An entry without text is skipped, so a client can leave gaps in its list.
      if (!s.string) continue;
      int n = 0;
      while (s.string[n]) ++n;
      int tw = d.font ? XTextWidth(d.font, s.string, n) : 0;
      int a = d.font ? d.font->max_bounds.ascent - 1 : 0;
      int x, y;
      FacDiagramLabelOrigin(s.location, px(s.x), py(s.y), tw, a, &x, &y);
      XDrawString(dpy, win, d.writing_GC, x, y, s.string, n);
    }
  if (d.selected) {
    // XDrawRectangle covers one pixel more than the width it is given, so W - 1 keeps the frame
    // inside: a width of 20 covers columns 0 to 19.
    XDrawRectangle(dpy, win, d.writing_GC, 0, 0, (unsigned)(W - 1), (unsigned)(H - 1));
    // The inner frame needs a positive size; at W = 2 the unsigned cast of W - 3 would give a huge
    // width.
    if (W > 3 && H > 3)
      XDrawRectangle(dpy, win, d.writing_GC, 1, 1, (unsigned)(W - 3), (unsigned)(H - 3));
  }
}

void Resize(Widget w) {
  // The coefficients must be renewed before the redraw that uses them.
  ComputeConstants(w);
  Redisplay(w, nullptr, nullptr);
}

// Prefers the current size, with 20 for a dimension still at 0. A 100 by 80 widget answers yes to
// exactly 100 by 80 and no to 120 by 80; "almost" comes up only while a dimension is 0.
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int pw = w->core.width ? w->core.width : 20, ph = w->core.height ? w->core.height : 20;
  pref->request_mode = CWWidth | CWHeight;
  pref->width = (Dimension)pw;
  pref->height = (Dimension)ph;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) && req->width == pw &&
      req->height == ph)
    return XtGeometryYes;
  if (pw == w->core.width && ph == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

// Sets the flag but does not draw; the FocusIn event that follows runs FocIn, which shows the
// frame.
Boolean AcceptFocus(Widget w, Time*) {
  if (!XtIsRealized(w)) return False;
  XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToNone, CurrentTime);
  D(w).selected = 1;
  return True;
}

// A click takes the focus and redraws at once, without waiting for the FocusIn event. A parent
// that is a form, or a subclass of one, is also told which child now has the focus.
void BtnDown(Widget w, XEvent*, String*, Cardinal*) {
  if (XtIsRealized(w)) XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToNone, CurrentTime);
  D(w).selected = 1;
  Widget parent = XtParent(w);
  if (parent && XtIsSubclass(parent, facFormWidgetClass)) FacFormSetFocusWidget(parent, w);
  Redisplay(w, nullptr, nullptr);
}

void DblClick(Widget w, XEvent*, String*, Cardinal*) {
  if (D(w).callbacks) XtCallCallbackList(w, D(w).callbacks, (XtPointer)1);
}

void FocIn(Widget w, XEvent*, String*, Cardinal*) {
  D(w).selected = 1;
  Redisplay(w, nullptr, nullptr);
}

void FocOut(Widget w, XEvent*, String*, Cardinal*) {
  D(w).selected = 0;
  Redisplay(w, nullptr, nullptr);
}

// Passes the key symbol as the call data, so one callback can serve all four directions. Tab
// arrives as XK_Right and Return as XK_Down, because the translations bind them to the same
// actions.
void Move(Widget w, XtCallbackList list, KeySym sym) {
  if (list) XtCallCallbackList(w, list, (XtPointer)(long)sym);
}
void MoveUp(Widget w, XEvent*, String*, Cardinal*) { Move(w, D(w).up_callback, XK_Up); }
void MoveDown(Widget w, XEvent*, String*, Cardinal*) { Move(w, D(w).down_callback, XK_Down); }
void MoveLeft(Widget w, XEvent*, String*, Cardinal*) { Move(w, D(w).left_callback, XK_Left); }
void MoveRight(Widget w, XEvent*, String*, Cardinal*) { Move(w, D(w).right_callback, XK_Right); }

XtActionsRec actions[] = {
    {(String) "btnDown", BtnDown},     {(String) "dblClick", DblClick},
    {(String) "focusIn", FocIn},       {(String) "focusOut", FocOut},
    {(String) "moveRight", MoveRight}, {(String) "moveLeft", MoveLeft},
    {(String) "moveUp", MoveUp},       {(String) "moveDown", MoveDown},
};

// The action names here must match the entries of the actions table, which is how Xt finds the
// procedures.
char translations[] =
    "<Btn1Up>(2):       dblClick() \n     <Btn1Down>:        btnDown() \n     <FocusIn>:   "
    "      focusIn() \n     <FocusOut>:        focusOut() \n     <Key>Up:           moveUp() "
    "\n     <Key>Down:         moveDown() \n     <Key>Right:        moveRight() \n     "
    "<Key>Left:         moveLeft() \n     <Key>Tab:          moveRight() \n     <Key>Return:  "
    "     moveDown()";

// The entries are positional and follow CoreClassPart. Exposure compression is on, which suits
// Redisplay as it repaints everything for one event.
FacDiagramClassRec facDiagramClassRec = {
    {
        (WidgetClass)&widgetClassRec, (String) "FacDiagram", sizeof(FacDiagramRec), nullptr,
        nullptr, False, Initialize, nullptr, XtInheritRealize, actions, XtNumber(actions),
        resources, XtNumber(resources), NULLQUARK, True, True, True, False, Destroy, Resize,
        Redisplay, nullptr, nullptr, XtInheritSetValuesAlmost, nullptr, AcceptFocus, XtVersion,
        nullptr, translations, QueryGeometry, nullptr, nullptr,
    },
    {0},
};

}  // namespace

WidgetClass facDiagramWidgetClass = (WidgetClass)&facDiagramClassRec;

void FacDiagramMapping(int width, int height, int f, const FacScaleRec& s, float* ax, float* bx,
                       float* ay, float* by) {
  // The smaller inner side becomes the side of the square, and half of what the longer side has
  // left over shifts it to the centre. dy is negative, which turns y upwards. For 104 by 64, f = 2
  // and the unit square, c = 100 and b = 60: ax = 60, bx = 22, ay = -60, by = 62, so (0, 0) lands
  // on (22, 62) and (1, 1) on (82, 2). Both ranges must be non-zero.
  int c = width - 2 * f, b = height - 2 * f;
  double dx = (double)s.max_x - s.min_x, dy = (double)s.min_y - s.max_y;
  if (c > b) {
    *ax = (float)(b / dx);
    *bx = (float)((c - b) / 2 - b * s.min_x / dx + f);
    *ay = (float)(b / dy);
    *by = (float)(-b * s.max_y / dy + f);
  } else {
    *ax = (float)(c / dx);
    *bx = (float)(f - c * s.min_x / dx);
    *ay = (float)(c / dy);
    *by = (float)((b - c) / 2 - c * s.max_y / dy + f);
  }
}

// Codes 0 to 2 start the text at X, 3 to 5 centre it on X and 6 to 8 end it there. Within each
// three the baseline lies on Y, half an ascent below or a full ascent below. Code 4 with X = 100,
// Y = 50, w = 30 and a = 9 gives (85, 54). Any other code acts as 0.
void FacDiagramLabelOrigin(int location, int X, int Y, int w, int a, int* x, int* y) {
  switch (location) {
    case 1: *x = X; *y = Y + a / 2; break;
    case 2: *x = X; *y = Y + a; break;
    case 3: *x = X - w / 2; *y = Y; break;
    case 4: *x = X - w / 2; *y = Y + a / 2; break;
    case 5: *x = X - w / 2; *y = Y + a; break;
    case 6: *x = X - w; *y = Y; break;
    case 7: *x = X - w; *y = Y + a / 2; break;
    case 8: *x = X - w; *y = Y + a; break;
    default: *x = X; *y = Y; break;
  }
}
