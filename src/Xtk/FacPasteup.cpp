// The report page pasteup.
#include "Xtk/FacPasteupP.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacField.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/FacXY.h"

namespace {

#define OFF(f) XtOffsetOf(FacPasteupRec, pasteup.f)
// With the default orientation 2 the short side runs across, so the default page is 164 mm wide
// and 228 mm high.
XtResource resources[] = {
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacPasteupRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    {(String) "facOrientation", (String) "FacOrientation", (String)XtRInt, sizeof(int),
     OFF(orientation), (String)XtRImmediate, (XtPointer)2},
    {(String) "facLongDimension", (String) "FacLongDimension", (String)XtRInt, sizeof(int),
     OFF(long_dim), (String)XtRImmediate, (XtPointer)228},
    {(String) "facShortDimension", (String) "FacShortDimension", (String)XtRInt, sizeof(int),
     OFF(short_dim), (String)XtRImmediate, (XtPointer)164},
};
#undef OFF

// These are set on a child but stored in its constraint record, behind the part that belongs to
// the form class.
XtResource constraint_resources[] = {
    {(String) "facPasteupOutline", (String) "FacPasteupOutline", (String)XtRInt, sizeof(int),
     XtOffsetOf(FacPasteupConstraintRec, pasteup.outline), (String)XtRImmediate, (XtPointer)0},
};

FacPasteupRec* Pu(Widget w) { return (FacPasteupRec*)w; }
// Valid just for a direct child of a pasteup, since it is the parent's class that decides the
// layout of the constraint record.
FacPasteupConstraintRec* Cons(Widget child) {
  return (FacPasteupConstraintRec*)child->core.constraints;
}

// The null test comes first because the parent of a top shell is null and XtIsSubclass needs a
// real widget.
bool IsPasteup(Widget w) { return w && XtIsSubclass(w, facPasteupWidgetClass); }
bool TopLevel(Widget w) { return !IsPasteup(XtParent(w)); }

// The page as a whole: the pasteup itself, or its parent for a nested one.
Widget Page(Widget w) { return IsPasteup(XtParent(w)) ? XtParent(w) : w; }

// The client data is the pasteup that made the button. A null name ends the action with nothing
// written. The result of the write is not looked at, because FacPasteupHardcopy prints its own
// message on failure.
void HardcopyCallback(Widget, XtPointer client, XtPointer) {
  Widget pasteup = (Widget)client;
  Widget parent = XtParent(pasteup);
  const char* name = FacFileBoxOutput(parent, "ps", nullptr, parent->core.width / 4,
                                      parent->core.height / 4);
  if (!name) return;
  FacPasteupHardcopy(pasteup, name);
}

// The pressed button lies inside the widget being destroyed. That works because XtDestroyWidget,
// called during event dispatch, puts off the real destruction until the dispatch has finished.
void DismissCallback(Widget, XtPointer client, XtPointer) {
  XtDestroyWidget(Page((Widget)client));
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  // The scales come from the screen's reported size. A screen 1920 pixels and 508 mm wide gives
  // 3.78 pixels per mm, which is 96 per inch, so one pixel is 72 / 96 = 0.75 points. Width and
  // height are kept apart because pixels need not be square.
  FacPasteupPart& p = Pu(nw)->pasteup;
  Screen* s = XtScreen(nw);
  p.width_fact = (float)WidthOfScreen(s) / (float)WidthMMOfScreen(s);
  p.height_fact = (float)HeightOfScreen(s) / (float)HeightMMOfScreen(s);
  p.w_pix_to_points = 72.0f / (p.width_fact * 25.4f);
  p.h_pix_to_points = 72.0f / (p.height_fact * 25.4f);
  p.mm_to_points = 72.0f / 25.4f;
  int margin = Pu(nw)->form.margin;
  // A nested pasteup skips this, as its parent's ChangeManaged gives it a size. At 3.78 pixels per
  // mm and a margin of 5, a page 164 mm across becomes 619.8 + 10, cut to 629 pixels.
  if (TopLevel(nw)) {
    int across = p.orientation == 2 ? p.short_dim : p.long_dim;
    int down = p.orientation == 2 ? p.long_dim : p.short_dim;
    nw->core.width = (Dimension)((float)across * p.width_fact + (float)(2 * margin));
    nw->core.height = (Dimension)((float)down * p.height_fact + (float)(2 * margin));
  }
  XGCValues v;
  v.foreground = p.writing_color;
  v.background = nw->core.background_pixel;
  // XtGetGC hands out a shared context that must not be modified. Each one obtained here is given
  // back with XtReleaseGC in Destroy.
  p.writing_GC = XtGetGC(nw, GCForeground | GCBackground, &v);
  // The buttons are ordinary children placed in page millimetres. Nested areas get none, so a page
  // has a single pair.
  if (TopLevel(nw)) {
    const char* names[2] = {"hardcopyButton", "dismissButton"};
    const char* labels[2] = {"Hardcopy", "Dismiss"};
    XtCallbackProc procs[2] = {HardcopyCallback, DismissCallback};
    for (int i = 0; i < 2; ++i) {
      Widget b = XtVaCreateManagedWidget(names[i], facButtonWidgetClass, nw, "facLabel",
                                         labels[i], "facJustify", 2, "facFormX", i == 0 ? 1 : 21,
                                         "facFormY", 221, "facFormWidth", 21, "facFormHeight", 8,
                                         nullptr);
      XtAddCallback(b, XtNcallback, procs[i], (XtPointer)nw);
    }
  }
}

void Destroy(Widget w) { XtReleaseGC(w, Pu(w)->pasteup.writing_GC); }

// A child's millimetre box on the screen (edges as the rules are drawn).
void ScreenEdges(Widget w, const FacFormConstraintPart& k, int* x0, int* y0, int* x1, int* y1) {
  // The far edge is worked out from position plus size before rounding, so two boxes that share a
  // millimetre line also share its pixel. At 3.78 pixels per mm and a margin of 5, x_cell 10 and
  // width 20 give 37.8 + 5 = 42 and 113.4 + 5 = 118 after truncation.
  FacPasteupPart& p = Pu(w)->pasteup;
  float m = (float)Pu(w)->form.margin;
  *x0 = (int)(p.width_fact * (float)k.x_cell + m);
  *x1 = (int)(p.width_fact * (float)(k.x_cell + k.width) + m);
  *y0 = (int)(p.height_fact * (float)k.y_cell + m);
  *y1 = (int)(p.height_fact * (float)(k.y_cell + k.height) + m);
}

// Takes the place of the form's own layout and reads the cell numbers as millimetres. It goes
// through all children, managed or not.
void ChangeManaged(Widget w) {
  FacPasteupPart& p = Pu(w)->pasteup;
  float m = (float)Pu(w)->form.margin;
  CompositePart& c = Pu(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    FacFormConstraintPart& k = Cons(ch)->form;
    // An x_cell of -1 marks a child without a place on the page; it keeps the geometry it has.
    if (k.x_cell == -1) continue;
    int x = (int)((float)k.x_cell * p.width_fact + m);
    int y = (int)((float)k.y_cell * p.height_fact + m);
    int wd = (int)((float)(k.x_cell + k.width) * p.width_fact) - x;
    int ht = (int)((float)(k.y_cell + k.height) * p.height_fact) - y;
    // Moving the child one pixel right and down leaves the top and left rules visible, since its
    // window would otherwise cover them. Sizes below 1 are raised to 1 because X rejects empty
    // windows.
    XtConfigureWidget(ch, (Position)(x + 1), (Position)(y + 1), (Dimension)(wd > 0 ? wd : 1),
                      (Dimension)(ht > 0 ? ht : 1), 0);
  }
}

// Before the widget is realized there is no window to draw in, and in a batch run drawing is
// skipped altogether.
void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacPasteupPart& p = Pu(w)->pasteup;
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int m = Pu(w)->form.margin;
  // The frame shows the page limits and starts at the margin, the same offset the children have. A
  // nested area draws no frame of its own.
  if (TopLevel(w)) {
    int across = p.orientation == 2 ? p.short_dim : p.long_dim;
    int down = p.orientation == 2 ? p.long_dim : p.short_dim;
    XDrawRectangle(dpy, win, p.writing_GC, m, m, (unsigned)(p.width_fact * (float)across),
                   (unsigned)(p.height_fact * (float)down));
  }
  CompositePart& c = Pu(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    // The outline is a sum of bits, so 9 (1 + 8) draws the top and the right rule, and 15 a closed
    // box.
    int o = Cons(ch)->pasteup.outline;
    if (!o) continue;
    int x0, y0, x1, y1;
    ScreenEdges(w, Cons(ch)->form, &x0, &y0, &x1, &y1);
    if (o & 1) XDrawLine(dpy, win, p.writing_GC, x0, y0, x1, y0);
    if (o & 2) XDrawLine(dpy, win, p.writing_GC, x0, y1, x1, y1);
    if (o & 4) XDrawLine(dpy, win, p.writing_GC, x0, y0, x0, y1);
    if (o & 8) XDrawLine(dpy, win, p.writing_GC, x1, y0, x1, y1);
  }
}

// This class does not react to later resource changes: the context and scales made in Initialize
// stay, and no redisplay is asked for at this level.
Boolean SetValues(Widget, Widget, Widget, ArgList, Cardinal*) { return False; }

// The parts must follow the chain of superclasses in order, because each class finds its own part
// at a fixed offset.
typedef struct _facPasteupClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  FacFormClassPart form_class;
  struct {
    int empty;
  } pasteup_class;
} FacPasteupClassRec;

}  // namespace

// Geometry requests are still answered by the form class, while placing the children is replaced
// by ChangeManaged. With no resize method, a new window size does not rescale the page.
static FacPasteupClassRec facPasteupClassRec = {
    {
        /* superclass */ (WidgetClass)&facFormClassRec,
        /* class_name */ (String) "FacPasteup",
        /* widget_size */ sizeof(FacPasteupRec),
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
        /* compress_exposure */ XtExposeCompressSeries,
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
        /* change_managed */ ChangeManaged,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {
        /* resources */ constraint_resources,
        /* num_resources */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(FacPasteupConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ nullptr,
        /* extension */ nullptr,
    },
    {0},
    {0},
};

WidgetClass facPasteupWidgetClass = (WidgetClass)&facPasteupClassRec;

// Goes through the children in order and calls itself for a nested pasteup. The nested call writes
// neither header nor page end, so the output remains one page.
void FacPasteupPostscript(Widget w, FILE* fp) {
  if (!fp) return;
  FacPasteupPart& p = Pu(w)->pasteup;
  bool top = TopLevel(w);
  // Moves the origin 72 points in and 720 points up, then flips the vertical axis, so that y grows
  // downwards as it does on the screen and the millimetre positions can be used unchanged.
  if (top) std::fprintf(fp, "%%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n");
  float k = p.mm_to_points;
  CompositePart& c = Pu(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    FacFormConstraintPart& f = Cons(ch)->form;
    // As on the screen, the far edges are rounded from the sum: x_cell 10 and width 20 give 28 and
    // 85 points. The screen margin plays no part here.
    int x = (int)((float)f.x_cell * k), y = (int)((float)f.y_cell * k);
    int xe = (int)((float)(f.x_cell + f.width) * k), ye = (int)((float)(f.y_cell + f.height) * k);
    bool xy = XtIsSubclass(ch, facXYWidgetClass), label = XtIsSubclass(ch, facLabelWidgetClass);
    bool field = XtIsSubclass(ch, facFieldWidgetClass), nested = IsPasteup(ch);
    // The translation puts the child's top left corner at 0 0, so its writer needs no page
    // position, and gsave and grestore confine that shift to the child. Children of other classes
    // write nothing, but their rules below are still drawn.
    if (xy || label || field || nested) {
      std::fprintf(fp, "gsave\n%d %d translate\n", x, y);
      if (xy) FacXYPostscript(ch, fp, p.w_pix_to_points, p.h_pix_to_points);
      else if (label) FacLabelPostscript(ch, fp, p.w_pix_to_points, p.h_pix_to_points);
      else if (field) FacFieldPostscript(ch, fp, p.w_pix_to_points, p.h_pix_to_points);
      else FacPasteupPostscript(ch, fp);
      std::fprintf(fp, "grestore\n");
    }
    // The rules come after grestore because their coordinates belong to the pasteup, not to the
    // child.
    int o = Cons(ch)->pasteup.outline;
    auto rule = [&](int ax, int ay, int bx, int by) {
      std::fprintf(fp, "%d %d moveto\n%d %d lineto\nstroke\n", ax, ay, bx, by);
    };
    if (o & 1) rule(x, y, xe, y);
    if (o & 2) rule(x, ye, xe, ye);
    if (o & 4) rule(x, y, x, ye);
    if (o & 8) rule(xe, y, xe, ye);
  }
  // Closes the document with the page frame. The default 164 by 228 mm become 464 by 646 points.
  // showpage has to come last, since it puts out the page and starts an empty one.
  if (top) {
    int S = (int)((float)p.short_dim * 72.0f / 25.4f), L = (int)((float)p.long_dim * 72.0f / 25.4f);
    std::fprintf(fp, "0 0 moveto\n0 %d lineto\n%d %d lineto\n%d 0 lineto\n0 0 lineto\nstroke\n",
                 L, S, L, S);
    std::fprintf(fp, "showpage\n");
  }
}

// Prints the whole page even when called for a nested area, because Page climbs to the parent
// first.
int FacPasteupHardcopy(Widget w, const char* name) {
  if (!name) return -1;
  std::string path = FacWithExtension(name, "ps");
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) {
    utl_echo("Cannot open hardcopy file name (%s)\n", path.c_str());
    return -1;
  }
  FacPasteupPostscript(Page(w), fp);
  // Output is buffered, so a full disk may show up only when fclose flushes the rest. Both results
  // are checked before the write counts as done.
  bool bad = std::ferror(fp) != 0;
  if (std::fclose(fp) != 0) bad = true;
  if (bad) {
    utl_echo("Cannot write hardcopy file %s (%s)\n", path.c_str(), std::strerror(errno));
    return -1;
  }
  return 0;
}
