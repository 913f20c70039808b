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

// Implements an Xt widget that gives a TDG graphics context a window and turns pointer input there
// into callbacks. Initialize builds the widget's own view and an optional XOR context; Realize
// then creates the window, the TDG context on it and the dials, so code using those tests for null
// until then. The translations lead button events to the action procedures, which fill drag and
// pick records shared by all instances and hand pointers to them to the callback lists. Button 1
// sweeps boxes or picks when pick_box is set, delivers one pick after XtTdGraphicsArm, or else
// passes the press to the parent; buttons 2 and 3 report drags.
typedef struct {
  FacTdgView* view;  // own copy
  XtCallbackList callbacks;
  Boolean pick_box;
  XtCallbackList btndown_callback, btn3_callback, btn3drag_callback, btn2_callback,
      btn2drag_callback, pick_callback, pick_box_callback;
  TdgVertex fixed_camera, fixed_reference, fixed_up_vector;
  float fixed_back, fixed_front, fixed_fov;
  int armed;
  int data[3];  // last pick {x, y, tolerance}
  void* pick_data;
  TdgContext* tdg_ctx;
  DialStruct* dial_stuff;
  GC rubber_GC;  // XOR box of button-1 drags, with pick_box only
} TdGraphicsPart;

typedef void (*TdGraphicsProc)(Widget);
// A marker for class slots, not a callable procedure: ClassPartInitialize swaps it for the
// superclass's entry.
#define XtInheritTdGraphicsProc ((TdGraphicsProc)_XtInherit)

typedef struct {
  TdGraphicsProc change_cursor;
  TdGraphicsProc scroll_cursor;
  TdGraphicsProc get_pick_vector;
} TdGraphicsClassPart;

// CorePart has to stay first, because Xt handles the same memory as a plain Core widget.
typedef struct _TdGraphicsRec {
  CorePart core;
  TdGraphicsPart tdg;
} TdGraphicsRec;

typedef struct {
  CoreClassPart core_class;
  TdGraphicsClassPart tdg_class;
} TdGraphicsClassRec;

// The cast is unchecked, so w must be a TdGraphics widget; this holds for the public functions at
// the end too.
TdGraphicsPart& T(Widget w) { return ((TdGraphicsRec*)w)->tdg; }

#define OFF(f) XtOffsetOf(TdGraphicsRec, tdg.f)
#define CB_RES(name, cls, f)                                                       \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(f), \
   (String)XtRCallback, nullptr}
#define COORD_RES(name, cls, f, def)                                                        \
  {(String)name, (String)cls, (String) "3DCoord", sizeof(TdgVertex), OFF(f), (String)XtRString, \
   (XtPointer)def}
#define FLOAT_RES(name, cls, f, def)                                                 \
  {(String)name, (String)cls, (String)XtRFloat, sizeof(float), OFF(f), (String)XtRString, \
   (XtPointer)def}

// Defaults given as strings go through a converter when a widget is created, those marked
// XtRImmediate are stored as they are. facPickBoxSize has no field of its own: it lands in
// data[2], the tolerance handed out with an armed pick.
XtResource resources[] = {
    CB_RES("callback", "Callback", callbacks),
    CB_RES("pickCallback", "PickCallback", pick_callback),
    CB_RES("pickBoxCallback", "PickBoxCallback", pick_box_callback),
    CB_RES("btnDownCallback", "BtnDownCallback", btndown_callback),
    CB_RES("btn3Callback", "Btn3Callback", btn3_callback),
    CB_RES("btn3DragCallback", "Btn3DragCallback", btn3drag_callback),
    CB_RES("btn2Callback", "Btn2Callback", btn2_callback),
    CB_RES("btn2DragCallback", "Btn2DragCallback", btn2drag_callback),
    {(String) "tdgView", (String) "TdgView", (String)XtRPointer, sizeof(FacTdgView*), OFF(view),
     (String)XtRImmediate, nullptr},
    {(String)XtNbackground, (String)XtCBackground, (String)XtRPixel, sizeof(Pixel),
     XtOffsetOf(TdGraphicsRec, core.background_pixel), (String)XtRString, (XtPointer) "#000000"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(TdGraphicsRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    COORD_RES("tdgFixedCamera", "TdgFixedCamera", fixed_camera, "0 0 5"),
    COORD_RES("tdgFixedReference", "TdgFixedReference", fixed_reference, "0 0 0"),
    COORD_RES("tdgFixedUpVector", "TdgFixedUpVector", fixed_up_vector, "0 1 0"),
    FLOAT_RES("tdgFixedBack", "TdgFixedBack", fixed_back, "7.0"),
    FLOAT_RES("tdgFixedFront", "TdgFixedFront", fixed_front, "1.0"),
    FLOAT_RES("tdgFixedFov", "TdgFixedFov", fixed_fov, "35.0"),
    {(String) "facPickBox", (String) "FacPickBox", (String)XtRBoolean, sizeof(Boolean),
     OFF(pick_box), (String)XtRImmediate, (XtPointer)False},
    {(String) "facPickBoxSize", (String) "FacPickBoxSize", (String)XtRInt, sizeof(int),
     OFF(data[2]), (String)XtRImmediate, (XtPointer)7},
};

// Shared by every drawing area: one pointer drag happens at a time.
FacDragBoxDataRec b_data, b2_data, b3_data;
FacPickDataRec p_data;
// Cleared by a button-1 press and set once the drag outgrows 2 pixels; Button1Up uses it to tell a
// box from a click.
int have_box;

const FacTdgView kDefaultView = {{0.0f, 0.0f, 0.0f}, 1.0f, 35.0f};

// The cast compiles whatever the two structs contain, so a change to the layout of either must
// keep them matching.
VspSetupData* setup_of(FacTdgView* v) { return reinterpret_cast<VspSetupData*>(v); }

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  TdGraphicsPart& t = T(nw);
  // Xt fills only the fields named in the resource list; the others are cleared here because later
  // code tests them for null or zero.
  t.armed = 0;
  auto* own = (FacTdgView*)utl_malloc(sizeof(FacTdgView));
  *own = t.view ? *t.view : kDefaultView;
  // From here on view points to memory of this widget, no longer to the caller's struct, and
  // Destroy can free it.
  t.view = own;
  t.tdg_ctx = nullptr;
  t.dial_stuff = nullptr;
  t.pick_data = nullptr;
  t.rubber_GC = nullptr;
  if (t.pick_box) {
    Display* dpy = XtDisplay(nw);
    XColor white;
    white.red = white.green = white.blue = 255 << 8;
    white.flags = DoRed | DoGreen | DoBlue;
    // Preset because the result of XAllocColor goes unchecked: if the allocation fails, this pixel
    // is still there to draw with.
    white.pixel = WhitePixel(dpy, 0);
    XAllocColor(dpy, DefaultColormap(dpy, 0), &white);
    XGCValues v;
    v.function = GXxor;
    v.subwindow_mode = IncludeInferiors;
    // XOR with this value turns a background pixel white, and a second drawing turns it back:
    // background 0x000000 and white 0xffffff give 0xffffff. IncludeInferiors lets the box run
    // across child windows.
    v.foreground = white.pixel ^ nw->core.background_pixel;
    // XtGetGC may share this context with other widgets, so it must not be modified, and it goes
    // back through XtReleaseGC.
    t.rubber_GC = XtGetGC(nw, GCFunction | GCSubwindowMode | GCForeground, &v);
  }
  // X does not allow a window of zero width or height, so an area that was given no size gets 100.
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
  // The context is built on the window, hence after XtCreateWindow, and the dials are built on the
  // context.
  t.tdg_ctx = TdgMakeTDGWindow(XtDisplay(w), XtWindow(w), w, w->core.x, w->core.y,
                               w->core.width, w->core.height, w->core.background_pixel);
  t.dial_stuff = DialSetup(t.tdg_ctx, setup_of(t.view));
}

void Redraw(Widget w, XEvent*, Region) {
  if (T(w).tdg_ctx) TdgRedraw(T(w).tdg_ctx);
}

void Resize(Widget w) {
  TdgContext* ctx = T(w).tdg_ctx;
  // Xt may resize a widget before it is realized; nothing is lost then, as Realize passes the
  // current size to the new context.
  if (!ctx) return;
  TdgSetWindowSize(ctx, w->core.x, w->core.y, w->core.width, w->core.height);
  TdgResize(ctx);
  TdgRedraw(ctx);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  // old still holds the widget's own block while nw may hold a caller's pointer. The contents are
  // copied into the block and its pointer is put back, so the caller keeps its struct and Destroy
  // frees the right memory. A null view leaves the contents as they were.
  if (T(nw).view != T(old).view) {
    if (T(nw).view) *T(old).view = *T(nw).view;
    T(nw).view = T(old).view;
    if (T(nw).dial_stuff) DialReset(T(nw).dial_stuff, setup_of(T(nw).view));
  }
  return False;
}

void Destroy(Widget w) {
  TdGraphicsPart& t = T(w);
  for (const char* list : {"callback", "pickCallback", "pickBoxCallback", "btnDownCallback",
                           "btn3Callback", "btn3DragCallback", "btn2Callback", "btn2DragCallback"})
    XtRemoveAllCallbacks(w, (String)list);
  if (t.rubber_GC) XtReleaseGC(w, t.rubber_GC);
  if (t.tdg_ctx) TdgDestroyCtx(t.tdg_ctx);
  if (t.dial_stuff) DialFree(t.dial_stuff);
  // Freed after DialFree, because the dials were set up with this same pointer.
  utl_free(t.view);
}

// Looks the list up by resource name, not by field; a name the class does not know counts as
// having no callbacks.
bool Has(Widget w, const char* list) { return XtHasCallbacks(w, (String)list) == XtCallbackHasSome; }

void Button1Down(Widget w, XEvent* ev, String*, Cardinal*) {
  XtGrabDials(w);
  TdGraphicsPart& t = T(w);
  XtCallCallbackList(w, t.btndown_callback, ev);
  // With pick_box on, a press only marks the first corner; neither arming nor the parent is
  // considered.
  if (t.pick_box) {
    b_data.drag_down_x = ev->xbutton.x;
    b_data.drag_down_y = ev->xbutton.y;
    have_box = 0;
    return;
  }
  if (t.armed) {
    // Cleared before the callbacks run, so that one of them can arm the widget again for the next
    // press.
    t.armed = 0;
    t.data[0] = ev->xbutton.x;
    t.data[1] = ev->xbutton.y;
    XtCallCallbackList(w, t.callbacks, t.data);
    return;
  }
  // Neither boxing nor armed: the press belongs to the graphics window
  // around the area.
  Widget parent = XtParent(w);
  if (!parent || !XtIsRealized(parent)) return;
  // Rewrites the event in place to look like a press in the parent. For an area at (10, 20), a
  // press at (5, 6) becomes (15, 26).
  ev->xbutton.window = XtWindow(parent);
  ev->xbutton.x += w->core.x;
  ev->xbutton.y += w->core.y;
  XtDispatchEvent(ev);
}

void DrawBox(Widget w) {
  XDrawRectangle(XtDisplay(w), XtWindow(w), T(w).rubber_GC, b_data.drag_ll_x, b_data.drag_ur_y,
                 (unsigned)b_data.drag_width, (unsigned)b_data.drag_height);
}

// Sorts the press point and the pointer into corners. Y grows downwards, so the upper corner has
// the smaller y: a press at (50, 40) with the pointer at (20, 70) gives lower left (20, 70) and
// upper right (50, 40), and DrawBox starts at (20, 40).
void BoxCorners(int x, int y) {
  b_data.drag_ll_x = x < b_data.drag_down_x ? x : b_data.drag_down_x;
  b_data.drag_ur_x = x < b_data.drag_down_x ? b_data.drag_down_x : x;
  b_data.drag_ur_y = y < b_data.drag_down_y ? y : b_data.drag_down_y;
  b_data.drag_ll_y = y < b_data.drag_down_y ? b_data.drag_down_y : y;
}

void Pick(Widget w, int x, int y, int shift, int ctrl) {
  TdGraphicsPart& t = T(w);
  // Callbacks receive the address of this shared record, which the next pick overwrites; they must
  // copy what they want to keep.
  p_data = {x, y, 7, shift, ctrl};
  t.data[0] = x;
  t.data[1] = y;
  t.data[2] = 7;
  XtCallCallbackList(w, t.pick_callback, &p_data);
}

void Button1Motion(Widget w, XEvent* ev, String*, Cardinal*) {
  TdGraphicsPart& t = T(w);
  int ctrl = (ev->xmotion.state & ControlMask) != 0;
  b_data.ctrl_down = p_data.ctrl_down = ctrl;
  if (!t.pick_box) return;
  // With Control held, moving the pointer picks continuously instead of stretching a box.
  if (ctrl) {
    if (Has(w, "pickCallback"))
      Pick(w, ev->xmotion.x, ev->xmotion.y, (ev->xmotion.state & ShiftMask) != 0, ctrl);
    return;
  }
  if (have_box) DrawBox(w);  // XOR: takes the old box off
  // Must follow the erasing, since DrawBox takes the old outline from these same fields.
  BoxCorners(ev->xmotion.x, ev->xmotion.y);
  b_data.drag_width = b_data.drag_ur_x - b_data.drag_ll_x;
  b_data.drag_height = b_data.drag_ll_y - b_data.drag_ur_y;
  // A drag that never exceeds 2 pixels either way leaves have_box at 0, so its release counts as a
  // click and picks.
  if (b_data.drag_width > 2 || b_data.drag_height > 2) {
    have_box = 1;
    DrawBox(w);
  }
}

void Button1Up(Widget w, XEvent* ev, String*, Cardinal*) {
  TdGraphicsPart& t = T(w);
  int ctrl = (ev->xbutton.state & ControlMask) != 0;
  int shift = (ev->xbutton.state & ShiftMask) != 0;
  b_data.ctrl_down = p_data.ctrl_down = ctrl;
  b_data.shift_down = p_data.shift_down = shift;
  if (!t.pick_box) return;
  if (have_box && !ctrl) {
    // Erases the outline of the last motion, so it has to come before the corners move to the
    // release point.
    DrawBox(w);
    BoxCorners(ev->xbutton.x, ev->xbutton.y);
    if (Has(w, "pickBoxCallback")) {
      XtCallCallbackList(w, t.pick_box_callback, &b_data);
      return;
    }
  }
  // Reached by a click, by a release with Control held, and by a box nobody listens for; each
  // becomes a pick at the release point.
  if (Has(w, "pickCallback")) Pick(w, ev->xbutton.x, ev->xbutton.y, shift, ctrl);
}

// Buttons 2 and 3 alike, each with its own record and lists.
void DragDown(Widget w, XEvent* ev, int button) {
  XtGrabDials(w);
  TdGraphicsPart& t = T(w);
  // Runs before the press position is recorded; these callbacks get the raw X event, not the drag
  // record.
  XtCallCallbackList(w, button == 2 ? t.btn2_callback : t.btn3_callback, ev);
  FacDragBoxDataRec& b = button == 2 ? b2_data : b3_data;
  b.drag_down_x = ev->xbutton.x;
  b.drag_down_y = ev->xbutton.y;
}

void DragMotion(Widget w, XEvent* ev, int button) {
  // The translations can be overridden to bind this action to other events, whose xmotion fields
  // would be meaningless.
  if (ev->type != MotionNotify) return;
  TdGraphicsPart& t = T(w);
  FacDragBoxDataRec& b = button == 2 ? b2_data : b3_data;
  // Unlike button 1, the corners are not sorted: ll is the press and ur the pointer, so their
  // difference is the signed movement since the press. From (100, 80) to (90, 95) it is -10 and
  // +15.
  b.drag_ll_x = b.drag_down_x;
  b.drag_ll_y = b.drag_down_y;
  b.drag_ur_x = ev->xmotion.x;
  b.drag_ur_y = ev->xmotion.y;
  b.shift_down = (ev->xmotion.state & ShiftMask) != 0;
  b.ctrl_down = (ev->xmotion.state & ControlMask) != 0;
  XtCallCallbackList(w, button == 2 ? t.btn2drag_callback : t.btn3drag_callback, &b);
}

void Button2Down(Widget w, XEvent* ev, String*, Cardinal*) { DragDown(w, ev, 2); }
void Button3Down(Widget w, XEvent* ev, String*, Cardinal*) { DragDown(w, ev, 3); }
void Button2Motion(Widget w, XEvent* ev, String*, Cardinal*) { DragMotion(w, ev, 2); }
void Button3Motion(Widget w, XEvent* ev, String*, Cardinal*) { DragMotion(w, ev, 3); }
// Does nothing, but the translations name an action for this release, and Xt warns about names it
// cannot resolve.
void Button2Up(Widget, XEvent*, String*, Cardinal*) {}
void Button3Up(Widget, XEvent*, String*, Cardinal*) {}

XtActionsRec actions[] = {
    {(String) "button1down", Button1Down},     {(String) "button1motion", Button1Motion},
    {(String) "button1up", Button1Up},         {(String) "button2down", Button2Down},
    {(String) "button2motion", Button2Motion}, {(String) "button2up", Button2Up},
    {(String) "button3down", Button3Down},     {(String) "button3motion", Button3Motion},
    {(String) "button3up", Button3Up},
};

// The action names must match the table above exactly. As compress_motion is on, queued motion
// events collapse into the latest, so handlers cannot count on seeing every position.
char translations[] =
    "<Btn1Down>:      button1down() \n     <Btn1Motion>:    button1motion() \n     "
    "<Btn1Up>:        button1up() \n     <Btn3Down>:      button3down() \n     "
    "<Btn3Motion>:    button3motion() \n     <Btn3Up>:        button3up() \n     "
    "<Btn2Down>:      button2down() \n     <Btn2Motion>:    button2motion() \n     "
    "<Btn2Up>:        button2up()";

void Stub(Widget) {
  std::printf("ChangeCursor stub\n");
}

// Xt runs this once, before the first widget's resources are fetched; the string defaults of the
// 3DCoord resources depend on the converter.
void ClassInitialize() {
  XtAddConverter(XtRString, "3DCoord", CvtStringTo3DCoord, nullptr, 0);
}

// Xt calls this for the class and for each subclass, superclass first, so super's slots are
// already resolved. For TdGraphics itself super is only Core, without these slots; its own entries
// must therefore never be the inherit marker.
void ClassPartInitialize(WidgetClass wc) {
  auto* c = (TdGraphicsClassRec*)wc;
  auto* super = (TdGraphicsClassRec*)c->core_class.superclass;
  if (c->tdg_class.change_cursor == XtInheritTdGraphicsProc)
    c->tdg_class.change_cursor = super->tdg_class.change_cursor;
  if (c->tdg_class.scroll_cursor == XtInheritTdGraphicsProc)
    c->tdg_class.scroll_cursor = super->tdg_class.scroll_cursor;
  if (c->tdg_class.get_pick_vector == XtInheritTdGraphicsProc)
    c->tdg_class.get_pick_vector = super->tdg_class.get_pick_vector;
}

}  // namespace

static TdGraphicsClassRec tdGraphicsClassRec = {
    {
        /* superclass */ (WidgetClass)&widgetClassRec,
        /* class_name */ (String) "TdGraphics",
        /* widget_size */ sizeof(TdGraphicsRec),
        /* class_initialize */ ClassInitialize,
        /* class_part_initialize */ ClassPartInitialize,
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
    {Stub, Stub, Stub},
};

WidgetClass tdGraphicsWidgetClass = (WidgetClass)&tdGraphicsClassRec;

// Arms the widget for a single button-1 press. While it is already armed, the call returns 0 and
// the earlier client pointer stays.
int XtTdGraphicsArm(Widget w, void* client) {
  TdGraphicsPart& t = T(w);
  if (t.armed) {
    std::printf("XtTdGraphicsArm : widget already armed\n");
    return 0;
  }
  t.armed = 1;
  t.pick_data = client;
  return 1;
}

// Cancels an arming no press has used yet, empties the callback list and returns the client
// pointer. Once a press has consumed the arming, it returns null and leaves the list alone.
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
    return nullptr;
  }
  // Ties the context to this widget again each time it is handed out.
  TdgSetWidget(t.tdg_ctx, w);
  return t.tdg_ctx;
}

// Every button press comes through here, so the dials go to the area pressed last; before Realize
// it does nothing.
void XtGrabDials(Widget w) {
  if (T(w).dial_stuff) DialGrabFocus(T(w).tdg_ctx, T(w).dial_stuff);
}
