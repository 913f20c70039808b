// The graphics window.
#include "Xtk/FacTdg.h"

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacetP.h"
#include "Xtk/TdGraphics.h"

namespace {

typedef struct {
  FacTdgView* view;   // the window's own copy of the view
  XtCallbackList select_callback, pick_callback, pick_box_callback;
  XtCallbackList btn3_drag_callback, btn2_drag_callback;
  Boolean pick_box;
  Boolean has_close;
  String label;       // owned copy or null
  int space;
  Widget area;        // the drawing area "tdg"
} FacTdgPart;

typedef struct _FacTdgRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  FacTdgPart tdg;
} FacTdgRec;

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } tdg_class;
} FacTdgClassRec;

#define OFF(field) XtOffsetOf(FacTdgRec, tdg.field)
#define CALLBACK_RES(name, cls, field)                                                      \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(field), \
   (String)XtRCallback, nullptr}
#define BOOL_RES(name, cls, field, def)                                                \
  {(String)name, (String)cls, (String)XtRBoolean, sizeof(Boolean), OFF(field), \
   (String)XtRImmediate, (XtPointer)def}

XtResource resources[] = {
    {(String) "facFacetWidth", (String) "FacFacetWidth", (String)XtRInt, sizeof(int),
     XtOffsetOf(FacTdgRec, facet.facet_width), (String)XtRImmediate, (XtPointer)5},
    {(String)XtNwidth, (String)XtCWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.width), (String)XtRImmediate, (XtPointer)600},
    {(String)XtNheight, (String)XtCHeight, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.height), (String)XtRImmediate, (XtPointer)600},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacTdgRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facLabel", (String) "FacLabel", (String)XtRString, sizeof(String), OFF(label),
     (String)XtRString, nullptr},
    {(String) "facSpace", (String) "FacSpace", (String)XtRInt, sizeof(int), OFF(space),
     (String)XtRImmediate, (XtPointer)2},
    {(String) "facTdgView", (String) "FacTdgView", (String)XtRPointer, sizeof(FacTdgView*),
     OFF(view), (String)XtRImmediate, nullptr},
    CALLBACK_RES("selectCallback", "SelectCallback", select_callback),
    BOOL_RES("facPickBox", "FacPickBox", pick_box, False),
    CALLBACK_RES("pickCallback", "PickCallback", pick_callback),
    CALLBACK_RES("pickBoxCallback", "PickBoxCallback", pick_box_callback),
    CALLBACK_RES("btn3DragCallback", "Btn3DragCallback", btn3_drag_callback),
    CALLBACK_RES("btn2DragCallback", "Btn2DragCallback", btn2_drag_callback),
    BOOL_RES("facHasClose", "FacHasClose", has_close, True),
};

FacTdgRec* Tdg(Widget w) { return (FacTdgRec*)w; }

// The view block always belongs to the window: a given view is copied in.
void TakeView(FacTdgRec* t, const FacTdgView* given) {
  FacTdgView* own = (FacTdgView*)utl_malloc(sizeof(FacTdgView));
  if (given) *own = *given;
  else *own = FacTdgView{{0.0f, 0.0f, 0.0f}, 1.0f, 35.0f};
  t->tdg.view = own;
}

int TitleHeight(FacTdgRec* t) {
  XFontStruct* f = t->facet.fac_font;
  return (f ? f->max_bounds.ascent + f->max_bounds.descent : 0) + 2 * t->tdg.space;
}

// The drawing area fills the window below the title strip.
void Layout(FacTdgRec* t) {
  if (!t->tdg.area) return;
  int fw = t->facet.facet_width;
  int top = fw + TitleHeight(t);
  int aw = (int)t->core.width - 2 * fw, ah = (int)t->core.height - top - fw;
  XtConfigureWidget(t->tdg.area, (Position)fw, (Position)top, (Dimension)(aw < 1 ? 1 : aw),
                    (Dimension)(ah < 1 ? 1 : ah), 0);
}

// The area's drags and picks go on to the window's list of the same name.
void Forward(Widget area, XtPointer list, XtPointer call) {
  Widget window = XtParent(area);
  XtCallCallbacks(window, (String)list, call);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgRec* t = Tdg(nw);
  TakeView(t, t->tdg.view);
  t->tdg.label = FacStrDup(t->tdg.label);
  t->tdg.area = nullptr;
  t->tdg.area = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, nw, "tdgView", t->tdg.view,
                                        "facPickBox", t->tdg.pick_box, nullptr);
  for (const char* list : {"btn2DragCallback", "btn3DragCallback", "pickCallback",
                           "pickBoxCallback"})
    XtAddCallback(t->tdg.area, (String)list, Forward, (XtPointer)list);
  Layout(t);
}

void Destroy(Widget w) {
  FacTdgRec* t = Tdg(w);
  utl_free(t->tdg.view);
  if (t->tdg.label) utl_free(t->tdg.label);
}

void Resize(Widget w) { Layout(Tdg(w)); }

void ChangeManaged(Widget w) { Layout(Tdg(w)); }

// The window lays out its area itself.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTdgRec* t = Tdg(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int fw = t->facet.facet_width;
  if (t->tdg.label && t->facet.fac_font)
    XDrawString(dpy, win, t->facet.writing_GC, fw + t->tdg.space,
                fw + t->tdg.space + t->facet.fac_font->max_bounds.ascent, t->tdg.label,
                (int)std::strlen(t->tdg.label));
  FacDraw3DRectangle(dpy, win, t->facet.border, 0, 0, w->core.width, w->core.height, fw,
                     FacRaised);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgRec *o = Tdg(old), *t = Tdg(nw);
  Boolean redraw = False;
  if (t->tdg.view != o->tdg.view) {
    if (t->tdg.view) *o->tdg.view = *t->tdg.view;
    t->tdg.view = o->tdg.view;
    // The area takes the view and resets its dial (and the camera) to it.
    XtVaSetValues(t->tdg.area, "tdgView", t->tdg.view, nullptr);
  }
  if (t->tdg.label != o->tdg.label) {
    char* copy = FacStrDup(t->tdg.label);
    if (o->tdg.label) utl_free(o->tdg.label);
    t->tdg.label = copy;
    redraw = True;
    Layout(t);
  }
  return redraw;
}

}  // namespace

static FacTdgClassRec facTdgClassRec = {
    {
        /* superclass */ (WidgetClass)&facCompClassRec,
        /* class_name */ (String) "FacTdg",
        /* widget_size */ sizeof(FacTdgRec),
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
        /* resize */ Resize,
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
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {0},
};

WidgetClass facTdgWidgetClass = (WidgetClass)&facTdgClassRec;

TdgContext* XtGetTdgCtx(Widget w) { return w ? XtGetTdGraphicsCtx(Tdg(w)->tdg.area) : nullptr; }

Widget FacTdgArea(Widget w) { return Tdg(w)->tdg.area; }

// The axis triad comes with the full graphics window; nothing to redraw yet.
void FacTdgRedrawAxis(Widget) {}
