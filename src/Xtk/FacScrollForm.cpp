// The scrolled form: a scrolling box of cells with scroll bars and buttons.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>

#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacFBox.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollForm.h"
#include "Xtk/FacScrollbar.h"

namespace {

// The fields down to callbacks are filled from resources; the others are set by Initialize and
// SetValues.
typedef struct {
  Widget data_form;
  int margin, space;
  int rows_shown, cols_shown;
  int selectable, has_buttons;
  XtCallbackList callbacks;
  // These stay 0 until SetValues reads them from the form, and the slider functions return early
  // on that 0 rather than divide by it.
  int rows, cols, cell_width, cell_height;
  Widget data_box, vert_scroll, horiz_scroll;
} FacScrollFormPart;

typedef struct _FacScrollFormRec {
  CorePart core;
  CompositePart composite;
  FacScrollFormPart sform;
} FacScrollFormRec;
typedef FacScrollFormRec* FacScrollFormWidget;

typedef struct _FacScrollFormClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } sform_class;
} FacScrollFormClassRec;

// Returns a reference into the widget record, so assignments through it change the widget itself.
FacScrollFormPart& S(Widget w) { return ((FacScrollFormWidget)w)->sform; }
// Raises anything below 1 to 1 before the cast: X rejects empty windows, and a negative int would
// turn into a huge unsigned size.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }

#define OFF(f_) XtOffsetOf(FacScrollFormRec, sform.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}

// The yes-or-no entries use XtRBool because their fields are ints; XtRBoolean would describe a
// one-byte field.
XtResource resources[] = {
    {(String) "facFormWidget", (String) "FacFormWidget", (String)XtRPointer, sizeof(Widget),
     OFF(data_form), (String)XtRImmediate, nullptr},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacScrollFormRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacScrollFormRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facSpace", "FacSpace", space, 5),
    INT_RES("facRowsShown", "FacRowsShown", rows_shown, 1),
    INT_RES("facColsShown", "FacColsShown", cols_shown, 1),
    {(String) "facSelectable", (String) "FacSelectable", (String)XtRBool, sizeof(int),
     OFF(selectable), (String)XtRImmediate, (XtPointer)0},
    {(String) "facHasButtons", (String) "FacHasButtons", (String)XtRBool, sizeof(int),
     OFF(has_buttons), (String)XtRImmediate, (XtPointer)0},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
};

Widget Child(Widget w, Cardinal i) {
  CompositePart& c = ((FacScrollFormWidget)w)->composite;
  return i < c.num_children ? c.children[i] : nullptr;
}
// The indices 3 and 4 rest on the creation order in Initialize: vertical bar, horizontal bar, data
// box, Accept, Cancel. A child created earlier would shift them.
Widget AcceptButton(Widget w) { return S(w).has_buttons ? Child(w, 3) : nullptr; }
Widget CancelButton(Widget w) { return S(w).has_buttons ? Child(w, 4) : nullptr; }

// Sets both the length and the place of the slider, in percent. With 5 of 20 rows shown the length
// is 25, and with row 6 on top the position is 33. A form with fewer rows than are shown would
// give more than 100, hence the cap.
void SetVertSlider(Widget w) {
  FacScrollFormPart& s = S(w);
  if (s.rows <= 0) return;
  int size = s.rows_shown * 100 / s.rows;
  int r, c;
  FacFBoxPosition(s.data_box, &r, &c);
  FacScrollbarSetSlider(s.vert_scroll, size > 100 ? 100 : size,
                        FacScrollFormSliderPos(r, s.rows, s.rows_shown));
}

void SetHorizSlider(Widget w) {
  FacScrollFormPart& s = S(w);
  if (s.cols <= 0) return;
  int size = s.cols_shown * 100 / s.cols;
  int r, c;
  FacFBoxPosition(s.data_box, &r, &c);
  FacScrollbarSetSlider(s.horiz_scroll, size > 100 ? 100 : size,
                        FacScrollFormSliderPos(c, s.cols, s.cols_shown));
}

// Regions 1 and 5 move by one row and 2 and 4 by a page; the box returns its new first row in r,
// and the slider is then set from that. Region 3 goes the other way, from slider to rows.
void VertScrollCallback(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacScrollFormPart& s = S(w);
  auto* cb = (FacScrollbarCallbackRec*)call;
  int r = 0;
  switch (cb->mouse_region) {
    case 1: FacFBoxScrollUp(s.data_box, &r); break;
    case 2: FacFBoxPageUp(s.data_box, &r); break;
    case 3:
      // Turns a percentage into a first row counted from 1. With 20 rows and 5 shown, position 0
      // gives row 1, 50 gives 8 and 100 gives 16, the last row that can be on top. It returns
      // without setting the slider, because row 8 converts back to 46 and the slider would jump
      // from where the user put it.
      FacFBoxSetRow(s.data_box, cb->scroll_position * (s.rows - s.rows_shown) / 100 + 1);
      return;
    case 4: FacFBoxPageDown(s.data_box, &r); break;
    case 5: FacFBoxScrollDown(s.data_box, &r); break;
    default: return;
  }
  FacScrollbarSetPos(s.vert_scroll, FacScrollFormSliderPos(r, s.rows, s.rows_shown));
}

// The same scheme as VertScrollCallback, with columns in place of rows.
void HorizScrollCallback(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacScrollFormPart& s = S(w);
  auto* cb = (FacScrollbarCallbackRec*)call;
  int c = 0;
  switch (cb->mouse_region) {
    case 1: FacFBoxScrollLeft(s.data_box, &c); break;
    case 2: FacFBoxPageLeft(s.data_box, &c); break;
    case 3:
      FacFBoxSetCol(s.data_box, cb->scroll_position * (s.cols - s.cols_shown) / 100 + 1);
      return;
    case 4: FacFBoxPageRight(s.data_box, &c); break;
    case 5: FacFBoxScrollRight(s.data_box, &c); break;
    default: return;
  }
  FacScrollbarSetPos(s.horiz_scroll, FacScrollFormSliderPos(c, s.cols, s.cols_shown));
}

// The box's own selection callback runs first, and what it returns becomes the call data of the
// scroll form's callbacks.
void AcceptCallback(Widget, XtPointer client, XtPointer) {
  Widget w = (Widget)client;
  int r = FacFBoxCallSelectedCallback(S(w).data_box);
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, (XtPointer)(long)r);
}

// Reports 0 as call data and leaves the box's selection callback uncalled.
void CancelCallback(Widget, XtPointer client, XtPointer) {
  Widget w = (Widget)client;
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, (XtPointer)0);
}

// Keep the creation order, since AcceptButton and CancelButton find their widgets by position. The
// bars and the box stay unmanaged until SetValues receives a form, because it is not known before
// then whether bars are needed.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacScrollFormPart& s = S(nw);
  s.rows = s.cols = s.cell_width = s.cell_height = 0;
  s.vert_scroll = XtVaCreateWidget("scrollbar", facScrollbarWidgetClass, nw, "facFacetWidth", 2,
                                   nullptr);
  XtAddCallback(s.vert_scroll, XtNcallback, VertScrollCallback, (XtPointer)nw);
  s.horiz_scroll = XtVaCreateWidget("scrollbar", facScrollbarWidgetClass, nw, "facFacetWidth", 2,
                                    "facOrientation", 1, nullptr);
  XtAddCallback(s.horiz_scroll, XtNcallback, HorizScrollCallback, (XtPointer)nw);
  // The size of 300 by 150 is a starting value, given before any cell size is known.
  s.data_box = XtVaCreateWidget("dataBox", facFBoxWidgetClass, nw, XtNwidth, 300, XtNheight, 150,
                                "facFBoxRows", s.rows_shown, "facFBoxCols", s.cols_shown,
                                nullptr);
  if (s.has_buttons) {
    Widget a = XtVaCreateManagedWidget("Accept", facButtonWidgetClass, nw, "facFacetWidth", 2,
                                       nullptr);
    XtAddCallback(a, XtNcallback, AcceptCallback, (XtPointer)nw);
    Widget c = XtVaCreateManagedWidget("Cancel", facButtonWidgetClass, nw, "facFacetWidth", 2,
                                       nullptr);
    XtAddCallback(c, XtNcallback, CancelCallback, (XtPointer)nw);
  }
}

// Fills in just the dimensions that are still 0, so a size set by the creator is kept. With margin
// and space 5, three columns of 40 need 10 + 120 + 10 = 140; a vertical bar 15 wide adds 5 + 15
// and makes it 160.
void InitialSize(Widget w) {
  FacScrollFormPart& s = S(w);
  if (w->core.width == 0) {
    int W = 2 * s.margin + s.cols_shown * s.cell_width + (s.cols_shown - 1) * s.space;
    if (s.rows > s.rows_shown) W += s.space + s.vert_scroll->core.width;
    w->core.width = Dim(W);
  }
  if (w->core.height == 0) {
    int H = 2 * s.margin + s.rows_shown * s.cell_height + (s.rows_shown - 1) * s.space;
    if (s.cols > s.cols_shown) H += s.space + s.horiz_scroll->core.height;
    if (s.has_buttons) H += s.margin + AcceptButton(w)->core.height;
    w->core.height = Dim(H);
  }
}

// Everything is arranged around the data box, which keeps its present size: the bars take its
// length, and the buttons go below. Enlarging the scroll form therefore does not enlarge the box.
void DoLayout(Widget w) {
  if (!XtIsManaged(w)) return;
  FacScrollFormPart& s = S(w);
  int bw = s.data_box->core.width, bh = s.data_box->core.height;
  XtConfigureWidget(s.data_box, (Position)s.margin, (Position)s.margin, Dim(bw), Dim(bh), 0);
  XtConfigureWidget(s.vert_scroll, (Position)(s.margin + bw + s.space), (Position)s.margin,
                    Dim(s.vert_scroll->core.width), Dim(bh), 0);
  XtConfigureWidget(s.horiz_scroll, (Position)s.margin, (Position)(s.margin + bh + s.space),
                    Dim(bw), Dim(s.horiz_scroll->core.height), 0);
  if (!s.has_buttons) return;
  Widget a = AcceptButton(w), c = CancelButton(w);
  int y = bh + 2 * s.margin;
  // The horizontal bar takes room above the buttons only when there are more columns than are
  // shown, the same condition under which SetValues manages it.
  if (s.cols > s.cols_shown) y += s.horiz_scroll->core.height + s.space;
  int W = w->core.width, g = W / 5;
  int b = a->core.width > c->core.width ? a->core.width : c->core.width;
  Dimension bhgt = Dim(a->core.height);
  // With room to spare the buttons take the second and fourth fifths: for a width of 300 and
  // buttons of 50, they start at 60 and 180 and are 59 wide. At width 200 a fifth is 40, too
  // little, so with margin 5 they share the width: 92 each, at 5 and 102.
  if (g > b) {
    XtConfigureWidget(a, (Position)g, (Position)y, Dim(g - 1), bhgt, 0);
    XtConfigureWidget(c, (Position)(3 * g), (Position)y, Dim(g - 1), bhgt, 0);
  } else {
    int l = (W - 3 * s.margin) / 2;
    XtConfigureWidget(a, (Position)s.margin, (Position)y, Dim(l), bhgt, 0);
    XtConfigureWidget(c, (Position)(l + 2 * s.margin), (Position)y, Dim(l), bhgt, 0);
  }
}

// Xt also calls this while realizing the widget once a child is managed, so "facFormWidget" must
// be set before then or the program ends here.
void ChangeManaged(Widget w) {
  FacScrollFormPart& s = S(w);
  if (!s.data_form) {
    // A scroll form cannot stand without its form: this is a programming
    // error, and it fails as one.
    std::printf("Must set a form widget for scroll!! \n");
    std::fflush(stdout);
    std::exit(1);
  }
  // Before realization the total is computed again from the size the data box really has, which
  // may differ from the estimate in InitialSize. Once realized, the widget keeps its size and only
  // the contents are arranged.
  if (!XtIsRealized(w)) {
    int W = 2 * s.margin + s.data_box->core.width;
    if (s.rows > s.rows_shown) W += s.space + s.vert_scroll->core.width;
    int H = 2 * s.margin + s.data_box->core.height;
    if (s.cols > s.cols_shown) H += s.space + s.horiz_scroll->core.height;
    if (s.has_buttons) H += s.margin + AcceptButton(w)->core.height;
    FacTakeSize(w, W, H);
  }
  DoLayout(w);
  SetVertSlider(w);
  SetHorizSlider(w);
}

// Attaches the form. It has to arrive through set-values, since its parent, the data box, does not
// exist until Initialize has run; Initialize does not look at the resource. Setting null or the
// same form again does nothing.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacScrollFormPart& o = S(old);
  FacScrollFormPart& s = S(nw);
  if (s.data_form != o.data_form && s.data_form) {
    int m, sp;
    // This must come first: InitialSize and the tests for the bars depend on the cell sizes and
    // counts it fetches. The form's margin and spacing are received but not used.
    FacFormGetSizeInfo(s.data_form, &s.cell_width, &s.cell_height, &s.rows, &s.cols, &m, &sp);
    InitialSize(nw);
    XtManageChild(s.data_box);
    // A bar is managed only when there is something to scroll in its direction.
    if (s.rows > s.rows_shown) XtManageChild(s.vert_scroll);
    if (s.cols > s.cols_shown) XtManageChild(s.horiz_scroll);
  }
  return False;
}

// Places the parts again for the new width; only the buttons depend on it.
void Resize(Widget w) { DoLayout(w); }

// Hands the keyboard focus on to the form, provided the widget is selectable and has one.
// Otherwise it answers False, meaning the focus was not taken.
Boolean AcceptFocus(Widget w, Time*) {
  FacScrollFormPart& s = S(w);
  if (s.selectable && s.data_form) return XtCallAcceptFocus(s.data_form, nullptr);
  return False;
}

// Children cannot change their own geometry; DoLayout decides it.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

// Goes through the class method AcceptFocus, so focus arriving from the window manager or by a
// click follows the same rule as focus given by the program.
void FocIn(Widget w, XEvent*, String*, Cardinal*) { XtCallAcceptFocus(w, nullptr); }

XtActionsRec actions[] = {{(String) "focusIn", FocIn}};

// The entries are positional and must keep the order of the Intrinsics class records. There is no
// destroy method: the record owns no memory of its own, and the children are destroyed by Xt.
FacScrollFormClassRec facScrollFormClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacScrollForm", sizeof(FacScrollFormRec),
        nullptr, nullptr, False, Initialize, nullptr, XtInheritRealize, actions,
        XtNumber(actions), resources, XtNumber(resources), NULLQUARK, True, True, True, False,
        nullptr, Resize, nullptr, SetValues, nullptr, XtInheritSetValuesAlmost, nullptr,
        AcceptFocus, XtVersion, nullptr, (String) "<FocusIn>:\t\tfocusIn()", nullptr, nullptr,
        nullptr,
    },
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

}  // namespace

WidgetClass facScrollFormWidgetClass = (WidgetClass)&facScrollFormClassRec;

// Converts a first row or column, counted from 1, into a slider position from 0 to 100. With 20 in
// total and 5 shown, 1 gives 0, 6 gives 500 / 15 = 33 and 16 gives 100. The equality test prevents
// a division by zero when everything fits.
int FacScrollFormSliderPos(int first, int total, int shown) {
  if (total == shown) return 0;
  int p = (100 * first - 100) / (total - shown);
  return p > 100 ? 100 : p;
}

// The form to be scrolled has to be created as a child of this widget and then passed back as
// "facFormWidget".
Widget FacScrollFormParent(Widget sf) { return S(sf).data_box; }

// For a view that has been moved by other means than the bars: it moves the sliders to match and
// does not scroll the box. Note that the column comes before the row. A direction in which
// everything fits is left alone.
void FacScrollFormSetSliders(Widget sf, int col, int row) {
  FacScrollFormPart& s = S(sf);
  if (s.cols != s.cols_shown)
    FacScrollbarSetPos(s.horiz_scroll, FacScrollFormSliderPos(col, s.cols, s.cols_shown));
  if (s.rows != s.rows_shown)
    FacScrollbarSetPos(s.vert_scroll, FacScrollFormSliderPos(row, s.rows, s.rows_shown));
}
