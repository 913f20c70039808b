// The 3-D drawing area.
#include "Xtk/TdGraphics.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstdio>

#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacTdg.h"

namespace {

typedef struct {
  FacTdgView* view;  // own copy
  XtCallbackList callbacks;
  XtCallbackList btn2drag_callback, btn3drag_callback;
  int armed;
  int data[3];  // last armed pick {x, y, size}
  void* pick_data;
  TdgContext* tdg_ctx;
  DialStruct* dial_stuff;
  int down_x, down_y;  // press of the drag in progress
} TdGraphicsPart;

typedef struct _TdGraphicsRec {
  CorePart core;
  TdGraphicsPart tdg;
} TdGraphicsRec;

typedef struct {
  CoreClassPart core_class;
  struct {
    int empty;
  } tdg_class;
} TdGraphicsClassRec;

TdGraphicsPart& T(Widget w) { return ((TdGraphicsRec*)w)->tdg; }

#define OFF(f) XtOffsetOf(TdGraphicsRec, tdg.f)
#define CB_RES(name, cls, f) \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(f), (String)XtRCallback, nullptr}

XtResource resources[] = {
    CB_RES("callback", "Callback", callbacks),
    CB_RES("btn3DragCallback", "Btn3DragCallback", btn3drag_callback),
    CB_RES("btn2DragCallback", "Btn2DragCallback", btn2drag_callback),
    {(String) "tdgView", (String) "TdgView", (String)XtRPointer, sizeof(FacTdgView*), OFF(view),
     (String)XtRImmediate, nullptr},
    {(String)XtNbackground, (String)XtCBackground, (String)XtRPixel, sizeof(Pixel),
     XtOffsetOf(TdGraphicsRec, core.background_pixel), (String)XtRString, (XtPointer) "#000000"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(TdGraphicsRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facPickBoxSize", (String) "FacPickBoxSize", (String)XtRInt, sizeof(int),
     OFF(data[2]), (String)XtRImmediate, (XtPointer)7},
};

const FacTdgView kDefaultView = {{0.0f, 0.0f, 0.0f}, 1.0f, 35.0f};

VspSetupData* setup_of(FacTdgView* v) { return reinterpret_cast<VspSetupData*>(v); }

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  TdGraphicsPart& t = T(nw);
  t.armed = 0;
  auto* own = (FacTdgView*)utl_malloc(sizeof(FacTdgView));
  *own = t.view ? *t.view : kDefaultView;
  t.view = own;
  t.tdg_ctx = nullptr;
  t.dial_stuff = nullptr;
  t.pick_data = nullptr;
  if (nw->core.width == 0) nw->core.width = 100;
  if (nw->core.height == 0) nw->core.height = 100;
}

void Realize(Widget w, XtValueMask* mask, XSetWindowAttributes* attr) {
  *mask |= CWColormap;
  attr->colormap = XtParent(w)->core.colormap;
  if (DoesBackingStore(XtScreen(w)) != NotUseful) {
    *mask |= CWBackingStore;
    attr->backing_store = WhenMapped;
  }
  XtCreateWindow(w, InputOutput, CopyFromParent, *mask, attr);
  TdGraphicsPart& t = T(w);
  t.tdg_ctx = TdgMakeTDGWindow(XtDisplay(w), XtWindow(w), w, w->core.x, w->core.y,
                               w->core.width, w->core.height, w->core.background_pixel);
  t.dial_stuff = DialSetup(t.tdg_ctx, setup_of(t.view));
}

void Redraw(Widget w, XEvent*, Region) {
  if (T(w).tdg_ctx) TdgRedraw(T(w).tdg_ctx);
}

void Resize(Widget w) {
  TdgContext* ctx = T(w).tdg_ctx;
  if (!ctx) return;
  TdgSetWindowSize(ctx, w->core.x, w->core.y, w->core.width, w->core.height);
  TdgResize(ctx);
  TdgRedraw(ctx);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  if (T(nw).view != T(old).view) {
    if (T(nw).view) *T(old).view = *T(nw).view;
    T(nw).view = T(old).view;
    if (T(nw).dial_stuff) DialReset(T(nw).dial_stuff, setup_of(T(nw).view));
  }
  return False;
}

void Destroy(Widget w) {
  TdGraphicsPart& t = T(w);
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (String) "btn2DragCallback");
  XtRemoveAllCallbacks(w, (String) "btn3DragCallback");
  if (t.tdg_ctx) TdgDestroyCtx(t.tdg_ctx);
  if (t.dial_stuff) DialFree(t.dial_stuff);
  utl_free(t.view);
}

void Button1Down(Widget w, XEvent* ev, String*, Cardinal*) {
  XtGrabDials(w);
  TdGraphicsPart& t = T(w);
  if (t.armed) {
    t.armed = 0;
    t.data[0] = ev->xbutton.x;
    t.data[1] = ev->xbutton.y;
    XtCallCallbackList(w, t.callbacks, t.data);
    return;
  }
  // Not armed: the press belongs to the graphics window around the area.
  Widget parent = XtParent(w);
  if (!parent || !XtIsRealized(parent)) return;
  ev->xbutton.window = XtWindow(parent);
  ev->xbutton.x += w->core.x;
  ev->xbutton.y += w->core.y;
  XtDispatchEvent(ev);
}

void DragDown(Widget w, XEvent* ev, String*, Cardinal*) {
  XtGrabDials(w);
  T(w).down_x = ev->xbutton.x;
  T(w).down_y = ev->xbutton.y;
}

void DragMotion(Widget w, XEvent* ev, String* params, Cardinal* num_params) {
  static FacDragCallbackDataRec b;
  if (ev->type != MotionNotify || *num_params != 1) return;
  TdGraphicsPart& t = T(w);
  b.ll_x = t.down_x;
  b.ll_y = t.down_y;
  b.ur_x = ev->xmotion.x;
  b.ur_y = ev->xmotion.y;
  b.shift = (ev->xmotion.state & ShiftMask) != 0;
  b.ctrl = (ev->xmotion.state & ControlMask) != 0;
  XtCallCallbackList(w, params[0][0] == '2' ? t.btn2drag_callback : t.btn3drag_callback, &b);
}

XtActionsRec actions[] = {
    {(String) "button1down", Button1Down},
    {(String) "dragdown", DragDown},
    {(String) "dragmotion", DragMotion},
};

char translations[] =
    "<Btn1Down>: button1down()\n"
    "<Btn3Down>: dragdown()\n<Btn3Motion>: dragmotion(3)\n"
    "<Btn2Down>: dragdown()\n<Btn2Motion>: dragmotion(2)";

}  // namespace

static TdGraphicsClassRec tdGraphicsClassRec = {
    {
        /* superclass */ (WidgetClass)&widgetClassRec,
        /* class_name */ (String) "TdGraphics",
        /* widget_size */ sizeof(TdGraphicsRec),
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
        /* expose */ Redraw,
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
    {0},
};

WidgetClass tdGraphicsWidgetClass = (WidgetClass)&tdGraphicsClassRec;

int XtTdGraphicsArm(Widget w, void* client) {
  TdGraphicsPart& t = T(w);
  if (t.armed) {
    std::printf("XtTdGraphicsArm : widget already armed\n");
    std::fflush(stdout);
    return 0;
  }
  t.armed = 1;
  t.pick_data = client;
  return 1;
}

void* XtTdGraphicsDisarm(Widget w) {
  TdGraphicsPart& t = T(w);
  if (!t.armed) return nullptr;
  t.armed = 0;
  XtRemoveAllCallbacks(w, XtNcallback);
  return t.pick_data;
}

TdgContext* XtGetTdGraphicsCtx(Widget w) {
  TdGraphicsPart& t = T(w);
  if (!t.tdg_ctx) {
    std::printf("The TDG context is not set up until the widget is realized\n");
    std::fflush(stdout);
    return nullptr;
  }
  TdgSetWidget(t.tdg_ctx, w);
  return t.tdg_ctx;
}

void XtGrabDials(Widget w) {
  if (T(w).dial_stuff) DialGrabFocus(T(w).tdg_ctx, T(w).dial_stuff);
}
