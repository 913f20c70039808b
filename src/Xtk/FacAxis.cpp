// The axis triad.
#include "Xtk/FacAxisP.h"

#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"

namespace {

// Draws the three model axes as lines with letters, from the rotation matrix of the parent's
// drawing context. Initialize derives the centre and the lengths from the starting size. Redisplay
// reads the matrix anew at each expose, so a turned camera shows at the next one. The rest of the
// behaviour comes from the facet superclass.
FacAxisPart& A(Widget w) { return ((FacAxisRec*)w)->axis; }

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  // X does not allow windows of zero size, so an unset side becomes 100.
  if (nw->core.width == 0) nw->core.width = 100;
  if (nw->core.height == 0) nw->core.height = 100;
  float m = (float)(nw->core.width < nw->core.height ? nw->core.width : nw->core.height);
  FacAxisPart& a = A(nw);
  // A quarter of the smaller side, and 0.3 of it for the letters so they stand beyond the line
  // ends: 100 by 100 gives 25 and 30.
  a.len = (int)(0.25f * m);
  a.len_l = (int)(0.3f * m);
  a.org_x = nw->core.width / 2;
  a.org_y = nw->core.height / 2;
  a.ctx = nullptr;
}

void Redisplay(Widget w, XEvent* ev, Region region) {
  if (!XtIsRealized(w) || batch_run) return;
  // The superclass draws first, so that the triad lies on top.
  facetClassRec.core_class.expose(w, ev, region);
  FacAxisPart& a = A(w);
  // The context is looked up at drawing time and tried again at each expose until the parent has
  // one.
  if (!a.ctx) a.ctx = XtGetTdgCtx(XtParent(w));
  if (!a.ctx) return;
  TdgMatrix r;
  TdgInqRotationMatrix(a.ctx, r);
  Display* dpy = XtDisplay(w);
  GC gc = ((FacAxisRec*)w)->facet.writing_GC;
  int h = w->core.height;
  static const char* letters[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    // Row i is the turned axis i. Its depth is left out, so an axis pointing at the viewer shrinks
    // to a point.
    float x = r[i][0], y = r[i][1];
    // X counts y downwards, hence the subtraction from the height: at height 100, an axis straight
    // up with length 25 ends at y 25, above the centre at 50.
    XDrawLine(dpy, XtWindow(w), gc, a.org_x, a.org_y, (int)((float)a.len * x + (float)a.org_x),
              (int)((float)h - ((float)a.len * y + (float)a.org_y)));
    XDrawString(dpy, XtWindow(w), gc, (int)((float)a.len_l * x + (float)a.org_x),
                (int)((float)h - ((float)a.len_l * y + (float)a.org_y)), letters[i], 1);
  }
}

// Does nothing; it takes the last facet slot of the class record, where the other five are
// inherited.
void NoArea(Widget, FacetPart*, int, int, int, int, GC, GC, GC) {}

// Xt and the facet class reach their parts by casting, so the core and facet parts must come first
// and in this order.
typedef struct {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } axis_class;
} FacAxisClassRec;

}  // namespace

static FacAxisClassRec facAxisClassRec = {
    {
        /* superclass */ (WidgetClass)&facetClassRec,
        /* class_name */ (String) "FacAxis",
        /* widget_size */ sizeof(FacAxisRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ nullptr,
        /* num_resources */ 0,
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ XtInheritResize,
        /* expose */ Redisplay,
        /* set_values */ nullptr,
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
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, NoArea},
    {0},
};

WidgetClass facAxisWidgetClass = (WidgetClass)&facAxisClassRec;
