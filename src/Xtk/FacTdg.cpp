// The graphics window.
#include "Xtk/FacTdg.h"

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacetP.h"

// The window's graphics context; the renderer fills it in when it binds
// the drawing area. Until then it only knows its window.
struct _TdgContext {
  Widget window;
};

namespace {

typedef struct {
  FacTdgView* view;   // the window's own copy of the view
  XtCallbackList select_callback, pick_callback, pick_box_callback;
  XtCallbackList btn3_drag_callback, btn2_drag_callback;
  Boolean pick_box;
  Boolean has_close;
  String label;       // owned copy or null
  int space;
  TdgContext* ctx;
  int drag_x, drag_y; // press position of the drag in progress
} FacTdgPart;

typedef struct _FacTdgRec {
  CorePart core;
  FacetPart facet;
  FacTdgPart tdg;
} FacTdgRec;

typedef struct {
  CoreClassPart core_class;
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

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgRec* t = Tdg(nw);
  TakeView(t, t->tdg.view);
  t->tdg.label = FacStrDup(t->tdg.label);
  t->tdg.ctx = (TdgContext*)utl_calloc(1, sizeof(TdgContext));
  t->tdg.ctx->window = nw;
}

void Destroy(Widget w) {
  FacTdgRec* t = Tdg(w);
  utl_free(t->tdg.view);
  if (t->tdg.label) utl_free(t->tdg.label);
  utl_free(t->tdg.ctx);
}

void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTdgRec* t = Tdg(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int fw = t->facet.facet_width;
  int top = fw + TitleHeight(t);
  if (t->tdg.label && t->facet.fac_font)
    XDrawString(dpy, win, t->facet.writing_GC, fw + t->tdg.space,
                fw + t->tdg.space + t->facet.fac_font->max_bounds.ascent, t->tdg.label,
                (int)std::strlen(t->tdg.label));
  GC area = FacetColorGC(w, &t->facet, BlackPixelOfScreen(XtScreen(w)));
  int aw = (int)w->core.width - 2 * fw, ah = (int)w->core.height - top - fw;
  if (aw > 0 && ah > 0) XFillRectangle(dpy, win, area, fw, top, (unsigned)aw, (unsigned)ah);
  XtReleaseGC(w, area);
  FacDraw3DRectangle(dpy, win, t->facet.border, 0, 0, w->core.width, w->core.height, fw,
                     FacRaised);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacTdgRec *o = Tdg(old), *t = Tdg(nw);
  Boolean redraw = False;
  if (t->tdg.view != o->tdg.view) {
    if (t->tdg.view) *o->tdg.view = *t->tdg.view;
    t->tdg.view = o->tdg.view;
  }
  if (t->tdg.label != o->tdg.label) {
    char* copy = FacStrDup(t->tdg.label);
    if (o->tdg.label) utl_free(o->tdg.label);
    t->tdg.label = copy;
    redraw = True;
  }
  return redraw;
}

void DragStart(Widget w, XEvent* ev, String*, Cardinal*) {
  if (ev->type != ButtonPress) return;
  Tdg(w)->tdg.drag_x = ev->xbutton.x;
  Tdg(w)->tdg.drag_y = ev->xbutton.y;
}

// Each motion with the button held reports press and pointer positions.
void Drag(Widget w, XEvent* ev, String* params, Cardinal* num_params) {
  static FacDragCallbackDataRec data;
  if (ev->type != MotionNotify || *num_params != 1) return;
  FacTdgRec* t = Tdg(w);
  XtCallbackList list =
      params[0][0] == '2' ? t->tdg.btn2_drag_callback : t->tdg.btn3_drag_callback;
  if (!list) return;
  data.ll_x = t->tdg.drag_x;
  data.ll_y = t->tdg.drag_y;
  data.ur_x = ev->xmotion.x;
  data.ur_y = ev->xmotion.y;
  data.shift = (ev->xmotion.state & ShiftMask) != 0;
  data.ctrl = (ev->xmotion.state & ControlMask) != 0;
  XtCallCallbackList(w, list, &data);
}

XtActionsRec actions[] = {
    {(String) "dragStart", DragStart},
    {(String) "drag", Drag},
};

char translations[] =
    "<Btn2Down>: dragStart()\n<Btn2Motion>: drag(2)\n"
    "<Btn3Down>: dragStart()\n<Btn3Motion>: drag(3)";

}  // namespace

static FacTdgClassRec facTdgClassRec = {
    {
        /* superclass */ (WidgetClass)&facetClassRec,
        /* class_name */ (String) "FacTdg",
        /* widget_size */ sizeof(FacTdgRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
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
        /* resize */ nullptr,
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
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {0},
};

WidgetClass facTdgWidgetClass = (WidgetClass)&facTdgClassRec;

TdgContext* XtGetTdgCtx(Widget w) { return w ? Tdg(w)->tdg.ctx : nullptr; }
