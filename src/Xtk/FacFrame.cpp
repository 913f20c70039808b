// The popup frame and the blocking message box.
#include "Xtk/FacFrame.h"

#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/Facet.h"

namespace {

// ---------------------------------------------------------------- FacFrame

typedef struct {
  // Taken from the resources; margin and facet_width are added together by Inset, so both push the
  // child inwards.
  int margin, facet_width, shade_prcnt, relief;
  // The table PassOn hands to the children. The frame keeps just the pointer, and FrameSetValues
  // compares pointers to notice a change.
  XtTranslations aux_trans;
  // Obtained in FrameInitialize and given back in FrameDestroy.
  Fac3DBorder border;
} FacFramePart;

// Xt reaches the superclass fields by casting, so the parts must stay in class order: Core,
// Composite, then the frame's own.
typedef struct {
  CorePart core;
  CompositePart composite;
  FacFramePart frame;
} FacFrameRec;

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } frame_class;
} FacFrameClassRec;

#define FROFF(field) XtOffsetOf(FacFrameRec, frame.field)
// XtRImmediate means the default is the value itself, carried in the pointer-sized slot, and not
// an address to read it from.
#define INT_RES(name, cls, off, def) \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), off, (String)XtRImmediate, (XtPointer)def}

XtResource frame_resources[] = {
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacFrameRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facMargin", "FacMargin", FROFF(margin), 0),
    INT_RES("facFacetWidth", "FacFacetWidth", FROFF(facet_width), 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", FROFF(shade_prcnt), 15),
    INT_RES("facRelief", "FacRelief", FROFF(relief), 0),
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacFrameRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facTranslations", (String) "FacTranslations", (String)XtRPointer,
     sizeof(XtTranslations), FROFF(aux_trans), (String)XtRImmediate, nullptr},
};

FacFrameRec* Fr(Widget w) { return (FacFrameRec*)w; }
// Distance from the frame's outer edge to its child on each side; with the defaults, 0 + 2 = 2
// pixels.
int Inset(Widget w) { return Fr(w)->frame.margin + Fr(w)->frame.facet_width; }

// Places the first child just inside the bevel. Further children would keep their own positions,
// and an empty frame is left alone.
void FrameLayout(Widget w) {
  if (Fr(w)->composite.num_children == 0) return;
  XtMoveWidget(Fr(w)->composite.children[0], (Position)Inset(w), (Position)Inset(w));
}

// Augmenting adds the bindings without replacing those a child already has. Setting
// "facTranslations" as well lets a child that is itself a FacFrame notice the new table in
// FrameSetValues and pass it one level further down.
void PassOn(Widget w, XtTranslations t) {
  if (!t) return;
  for (Cardinal i = 0; i < Fr(w)->composite.num_children; ++i) {
    Widget c = Fr(w)->composite.children[i];
    XtAugmentTranslations(c, t);
    XtVaSetValues(c, "facTranslations", t, nullptr);
  }
}

// The border must be made from the configured background before that background is replaced by the
// foreground of the border's sunken GC; in the other order the shades would derive from the
// already altered colour.
void FrameInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacFramePart& f = Fr(nw)->frame;
  f.border = FacGet3DBorder(nw, nw->core.background_pixel, f.shade_prcnt);
  XGCValues v;
  XGetGCValues(XtDisplay(nw), f.border->sunken_GC, GCForeground, &v);
  nw->core.background_pixel = v.foreground;
  FrameLayout(nw);
  // A nonzero starting size for a frame without a child, as X refuses windows of zero size. It
  // replaces a size given at creation, and FrameInsertChild or FrameChangeManaged later overwrites
  // it.
  nw->core.width = 20;
  nw->core.height = 20;
  PassOn(nw, f.aux_trans);
}

// The inherited insert_child runs first because the code after it looks the child up in the
// children list. Xt calls this after the child's own initialize, so the child's size is already
// known: a 100x30 child with an inset of 2 makes the frame 104x34.
void FrameInsertChild(Widget child) {
  ((CompositeWidgetClass)compositeWidgetClass)->composite_class.insert_child(child);
  Widget w = XtParent(child);
  // A frame not yet on the screen takes its child's size at once, so that
  // its parent places it with that size when it is managed.
  if (!XtIsRealized(w) && Fr(w)->composite.num_children == 1) {
    int m = Inset(w);
    w->core.width = (Dimension)(2 * m + child->core.width);
    w->core.height = (Dimension)(2 * m + child->core.height);
  }
  FrameLayout(w);
  PassOn(w, Fr(w)->frame.aux_trans);
}

// Refits the frame around its first child whenever the managed set changes. The size is written
// straight into the core fields without asking the parent.
void FrameChangeManaged(Widget w) {
  if (Fr(w)->composite.num_children == 0) return;
  Widget c = Fr(w)->composite.children[0];
  int m = Inset(w);
  w->core.width = (Dimension)(2 * m + c->core.width);
  w->core.height = (Dimension)(2 * m + c->core.height);
  // Writing the core fields does not reach the server, so an existing window has to be resized
  // explicitly.
  if (XtIsRealized(w))
    XResizeWindow(XtDisplay(w), XtWindow(w), w->core.width, w->core.height);
  FrameLayout(w);
}

// Acts on a changed translation table alone. Returning False tells Xt that no redraw is needed on
// this class's account.
Boolean FrameSetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  if (Fr(nw)->frame.aux_trans != Fr(old)->frame.aux_trans) PassOn(nw, Fr(nw)->frame.aux_trans);
  return False;
}

// Draws the bevel over the full current size, ignoring the exposed region; nothing is drawn
// without a window or during a batch run.
void FrameExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacFramePart& f = Fr(w)->frame;
  FacFill3DRectangle(XtDisplay(w), XtWindow(w), f.border, 0, 0, w->core.width, w->core.height,
                     f.facet_width, f.relief);
}

void FrameDestroy(Widget w) { FacFree3DBorder(w, Fr(w)->frame.border); }

// Turns a child's wish into the frame's own request to its parent, so a child grows only if the
// frame can. Requests for exactly a width or exactly a height are considered; a move, or both
// sizes at once, is refused.
XtGeometryResult FrameGeometry(Widget child, XtWidgetGeometry* req, XtWidgetGeometry*) {
  Widget w = XtParent(child);
  int m = Inset(w);
  XtWidgetGeometry mine, reply;
  mine.request_mode = CWWidth | CWHeight;
  if (req->request_mode == CWWidth) {
    // The child's size plus the inset on both sides: a wish for 120 with an inset of 2 asks the
    // parent for 124. The other dimension stays as it is.
    mine.width = (Dimension)(req->width + 2 * m);
    mine.height = w->core.height;
  } else if (req->request_mode == CWHeight) {
    mine.width = w->core.width;
    mine.height = (Dimension)(req->height + 2 * m);
  } else {
    return XtGeometryNo;
  }
  XtGeometryResult r = XtMakeGeometryRequest(w, &mine, &reply);
  if (r == XtGeometryYes) {
    XtResizeWidget(w, mine.width, mine.height, 0);
    // A Yes to the child promises that its new size is in force, so the granted dimension is
    // recorded in its core fields before returning.
    if (req->request_mode == CWWidth) child->core.width = req->width;
    else child->core.height = req->height;
    return XtGeometryYes;
  }
  if (r == XtGeometryDone) return XtGeometryYes;
  // A compromise offered by the parent ends here too: the reply is not passed on, and the child
  // keeps its size.
  return XtGeometryNo;
}

// The initialisers are positional and must follow the field order of the Xt class parts. The
// resize slot is null, so a new size by itself does not move the child.
FacFrameClassRec facFrameClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacFrame", sizeof(FacFrameRec), nullptr,
        nullptr, False, FrameInitialize, nullptr, XtInheritRealize, nullptr, 0, frame_resources,
        XtNumber(frame_resources), NULLQUARK, True, True, True, False, FrameDestroy, nullptr,
        FrameExpose, FrameSetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr,
        XtVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
    },
    {FrameGeometry, FrameChangeManaged, FrameInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

// ---------------------------------------------------------------- FacMessage

typedef struct {
  int margin;
  // Points at the caller's array until MessageInitialize replaces it with the widget's own copies,
  // which MessageDestroy frees.
  String* text;
  // Read while the buttons are created; the array itself is not copied. Null selects the single
  // acknowledge button.
  String* button_labels;
  int facet_width, shade_prcnt;
  Pixel writing_color;
  XFontStruct* font;
  // 0 puts lines at the left, 1 at the right, 2 in the centre; with another value no text is
  // drawn.
  int justify;
  XtCallbackList callbacks;
  // Counted from the null-terminated text, and also the number of strings to free.
  int num_lines;
  Fac3DBorder border;
  GC writing_GC;
  // Index of the button last pressed, or -1 before the first press.
  int selected_button;
} FacMessagePart;

typedef struct {
  CorePart core;
  CompositePart composite;
  FacMessagePart message;
} FacMessageRec;

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } message_class;
} FacMessageClassRec;

#define MOFF(field) XtOffsetOf(FacMessageRec, message.field)

XtResource message_resources[] = {
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacMessageRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacMessageRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    INT_RES("facMargin", "FacMargin", MOFF(margin), 5),
    {(String) "facText", (String) "FacText", (String)XtRString, sizeof(String*), MOFF(text),
     (String)XtRImmediate, nullptr},
    {(String) "facButtonLabels", (String) "FacButtonLabels", (String)XtRString, sizeof(String*),
     MOFF(button_labels), (String)XtRImmediate, nullptr},
    INT_RES("facFacetWidth", "FacFacetWidth", MOFF(facet_width), 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", MOFF(shade_prcnt), 15),
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     MOFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     MOFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    INT_RES("facJustify", "FacJustify", MOFF(justify), 0),
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     MOFF(callbacks), (String)XtRCallback, nullptr},
};

FacMessageRec* Msg(Widget w) { return (FacMessageRec*)w; }
// Line spacing from the font's largest ascent and descent, for example 10 + 3 = 13; without a font
// it is 0.
int LineHeight(FacMessagePart& m) {
  return m.font ? m.font->max_bounds.ascent + m.font->max_bounds.descent : 0;
}

// The button's index travels inside the client pointer. It is stored in the box first, so the
// callbacks already see it there, and is then handed to them as call data.
void MessageButton(Widget b, XtPointer client, XtPointer) {
  Widget w = XtParent(b);
  int index = (int)(long)client;
  Msg(w)->message.selected_button = index;
  XtCallCallbackList(w, Msg(w)->message.callbacks, (XtPointer)(long)index);
}

const char* acknowledge_label = "Acknowledge";

// Builds the box in dependent steps: drawing resources, private text, buttons, then a size
// measured from text and buttons. Managing the buttons here does not lay them out yet: Xt puts off
// MessageChangeManaged until the box is realized, when its size is settled.
void MessageInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacMessagePart& m = Msg(nw)->message;
  m.border = FacGet3DBorder(nw, nw->core.background_pixel, m.shade_prcnt);
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = m.writing_color;
  v.background = nw->core.background_pixel;
  if (m.font) {
    v.font = m.font->fid;
    mask |= GCFont;
  }
  // XtGetGC may share this GC with other widgets, so it must not be modified after this point.
  m.writing_GC = XtGetGC(nw, mask, &v);
  m.num_lines = 0;
  while (m.text && m.text[m.num_lines]) ++m.num_lines;
  // One slot more than there are lines, so even a box without text owns an array that
  // MessageDestroy can free.
  String* own = (String*)utl_calloc((unsigned)m.num_lines + 1, sizeof(String));
  for (int i = 0; i < m.num_lines; ++i) own[i] = FacStrDup(m.text[i]);
  m.text = own;
  m.selected_button = -1;
  const char* one[] = {acknowledge_label, nullptr};
  const char* const* labels = m.button_labels ? (const char* const*)m.button_labels : one;
  int widest_button = 0, nbuttons = 0, first_height = 0;
  // Creation order fixes both the index reported to callbacks and the place in the row. It also
  // makes button 0 children[0], which the layout and FacBlockingMessage use for the button height.
  for (int i = 0; labels[i]; ++i) {
    Widget b = XtVaCreateManagedWidget("", facButtonWidgetClass, nw, "facLabel", labels[i],
                                       "facFont", m.font, nullptr);
    XtAddCallback(b, XtNcallback, MessageButton, (XtPointer)(long)i);
    if (b->core.width > widest_button) widest_button = b->core.width;
    if (i == 0) first_height = b->core.height;
    ++nbuttons;
  }
  int widest_line = 0;
  for (int i = 0; i < m.num_lines; ++i) {
    int tw = FacTextWidth(m.font, m.text[i]);
    if (tw > widest_line) widest_line = tw;
  }
  int inner = widest_line >= widest_button ? widest_line : widest_button * nbuttons;
  // A size given by the creator stands; a zero is filled in from the contents.
  if (nw->core.width == 0) nw->core.width = (Dimension)(inner + 2 * (m.facet_width + m.margin));
  // Three margins: above the text, between text and buttons, and below the buttons. With margin
  // 20, bevel 2, buttons 25 high and two lines of 13, that is 60 + 4 + 25 + 26 = 115.
  if (nw->core.height == 0)
    nw->core.height = (Dimension)(3 * m.margin + 2 * m.facet_width + first_height +
                                  m.num_lines * LineHeight(m));
}

// Lays the buttons out in one row along the bottom, all as wide as the widest and as high as the
// first.
void MessageChangeManaged(Widget w) {
  FacMessageRec* box = Msg(w);
  FacMessagePart& m = box->message;
  int n = (int)box->composite.num_children;
  if (n == 0) return;
  Widget* ch = box->composite.children;
  int e = 0;
  for (int i = 0; i < n; ++i)
    if (ch[i]->core.width > e) e = ch[i]->core.width;
  int bh = ch[0]->core.height;
  int y = (int)w->core.height - m.margin - bh;
  // A lone button is centred at its own width. Handling it here also keeps the division by n - 1
  // below from dividing by zero.
  if (n == 1) {
    XtConfigureWidget(ch[0], (Position)(((int)w->core.width - ch[0]->core.width) / 2),
                      (Position)y, ch[0]->core.width, (Dimension)bh, 0);
    return;
  }
  // The space left over is first shared among the gaps between buttons, so the outer ones touch
  // the margins. Width 220, margin 20, bevel 2 and two buttons of 60 leave 56, placing them at 22
  // and 138.
  int g = (int)w->core.width - 2 * m.margin - 2 * m.facet_width - n * e;
  int gap = g / (n - 1), x = m.facet_width + m.margin;
  // Gaps wider than a button are spread out again with half a gap at either end. At width 300 the
  // leftover is 136, so the gap becomes 68 and the buttons stand at 56 and 184, 56 from both
  // edges.
  if (gap > e) {
    gap = g / n;
    x += gap / 2;
  }
  for (int i = 0; i < n; ++i) {
    XtConfigureWidget(ch[i], (Position)x, (Position)y, (Dimension)e, (Dimension)bh, 0);
    x += e + gap;
  }
}

void MessageExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacMessagePart& m = Msg(w)->message;
  Display* dpy = XtDisplay(w);
  // The box is painted before the text so that the lines end up on top of it.
  FacFill3DRectangle(dpy, XtWindow(w), m.border, 0, 0, w->core.width, w->core.height,
                     m.facet_width, FacRaised);
  // XDrawString takes a baseline, hence the ascent on top of the bevel and margin.
  int y = m.facet_width + m.margin + (m.font ? m.font->max_bounds.ascent : 0);
  for (int i = 0; i < m.num_lines; ++i, y += LineHeight(m)) {
    const char* s = m.text[i];
    // An empty line draws nothing but still takes up its height, because y advances in the loop
    // header.
    if (!*s) continue;
    int tw = FacTextWidth(m.font, s), x;
    if (m.justify == 0) x = m.facet_width + m.margin;
    else if (m.justify == 1) x = (int)w->core.width - m.margin - m.facet_width - tw;
    else if (m.justify == 2) x = (int)w->core.width / 2 - tw / 2;
    else continue;
    XDrawString(dpy, XtWindow(w), m.writing_GC, x, y, s, (int)std::strlen(s));
  }
}

// Returns what MessageInitialize acquired: border, shared GC, the line copies and their array. The
// buttons are children and are destroyed by Xt.
void MessageDestroy(Widget w) {
  FacMessagePart& m = Msg(w)->message;
  FacFree3DBorder(w, m.border);
  XtReleaseGC(w, m.writing_GC);
  for (int i = 0; i < m.num_lines; ++i) utl_free(m.text[i]);
  utl_free(m.text);
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Refuses all wishes of the buttons, so they stay as MessageChangeManaged placed them.
XtGeometryResult MessageGeometry(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

FacMessageClassRec facMessageClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacMessage", sizeof(FacMessageRec), nullptr,
        nullptr, False, MessageInitialize, nullptr, XtInheritRealize, nullptr, 0,
        message_resources, XtNumber(message_resources), NULLQUARK, True, True, True, False,
        MessageDestroy, nullptr, MessageExpose, nullptr, nullptr, XtInheritSetValuesAlmost,
        nullptr, nullptr, XtVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
    },
    {MessageGeometry, MessageChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

// The client pointer is the waiting FacBlockingMessage call's local result; that call does not
// return before the box is done with.
void StoreResult(Widget, XtPointer client, XtPointer call) { *(int*)client = (int)(long)call; }

}  // namespace

WidgetClass facFrameWidgetClass = (WidgetClass)&facFrameClassRec;
WidgetClass facMessageWidgetClass = (WidgetClass)&facMessageClassRec;

// Creates the box unmanaged, positions it, then runs its own event loop until StoreResult changes
// the result.
int FacBlockingMessage(const char* const* lines, const char* const* labels, Widget parent) {
  Arg a[3];
  Cardinal n = 0;
  // XtSetArg is a macro that uses its first argument twice, so n is advanced separately.
  XtSetArg(a[n], (String) "facMargin", 20), ++n;
  XtSetArg(a[n], (String) "facText", lines), ++n;
  if (labels) XtSetArg(a[n], (String) "facButtonLabels", labels), ++n;
  Widget box =
      XtCreateWidget(labels ? "message" : "acknowledge", facMessageWidgetClass, parent, a, n);
  int result = -1;  // this box's own answer
  XtAddCallback(box, XtNcallback, StoreResult, &result);
  FacMessagePart& m = Msg(box)->message;
  Window root, child;
  int rx, ry, px = 0, py = 0;
  unsigned mask;
  // An unrealized parent has no window to query; px and py then stay 0 and the box lands in the
  // top left corner.
  if (XtIsRealized(parent))
    XQueryPointer(XtDisplay(parent), XtWindow(parent), &root, &child, &rx, &ry, &px, &py, &mask);
  Widget first = Msg(box)->composite.num_children ? Msg(box)->composite.children[0] : nullptr;
  int bh = first ? first->core.height : 0;
  int x = px - box->core.width / 2;
  // Puts the pointer at about the middle of the button row. With height 115, bevel 2, margin 20
  // and buttons of 25, the offset is 115 - 2 - 20 - 12 = 81, so a pointer at 300 gives y = 219.
  int y = py - ((int)box->core.height - m.facet_width - m.margin - bh / 2);
  XtVaSetValues(box, XtNx, (Position)(x < 0 ? 0 : x), XtNy, (Position)(y < 0 ? 0 : y), nullptr);
  XtManageChild(box);
  // The exclusive grab keeps user input from widgets outside the box. It must be removed again
  // before the box goes.
  XtAddGrab(box, True, False);
  XtAppContext app = XtWidgetToApplicationContext(box);
  // Button indices start at 0, so a negative result means no answer yet. Redraws and timers keep
  // running through this loop, and the box is raised again before each wait.
  while (result < 0) {
    if (XtIsRealized(box)) XRaiseWindow(XtDisplay(box), XtWindow(box));
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
  }
  XtRemoveGrab(box);
  // Fetched while the box still exists, because XSync needs it after the destroy.
  Display* dpy = XtDisplay(box);
  XtUnmanageChild(box);
  XtDestroyWidget(box);
  // Waits for the server to handle the removal, so the box is off the screen before the caller
  // goes on.
  XSync(dpy, False);
  return result;
}

// Returns 0, the index of the single button.
int FacBlockingAcknowledge(const char* const* lines, Widget parent) {
  return FacBlockingMessage(lines, nullptr, parent);
}
