// The view control panel (panel only; its dial buttons come later). It
// keeps the labels and entries of the current view dial and its
// "viewFunc" callback list.
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacView.h"
#include "Xtk/FacetP.h"

Widget dial_widget = nullptr;

namespace {

typedef struct {
  String* labels;      // owned, null-terminated
  XtPointer* entries;  // owned, null-terminated
  XtCallbackList view_func;
} FacViewPart;

typedef struct _FacViewRec {
  CorePart core;
  FacetPart facet;
  FacViewPart view;
} FacViewRec;

FacViewPart& V(Widget w) { return ((FacViewRec*)w)->view; }

#define V_OFF(f) XtOffsetOf(FacViewRec, view.f)
XtResource resources[] = {
    {(String) "viewLabels", (String) "ViewLabels", (String)XtRPointer, sizeof(String*),
     V_OFF(labels), (String)XtRImmediate, nullptr},
    {(String) "viewData", (String) "ViewData", (String)XtRPointer, sizeof(XtPointer*),
     V_OFF(entries), (String)XtRImmediate, nullptr},
    {(String) "viewFunc", (String) "ViewFunc", (String)XtRCallback, sizeof(XtCallbackList),
     V_OFF(view_func), (String)XtRCallback, nullptr},
};

// Heap copies of the null-terminated lists (strings copied too).
String* CopyLabels(const String* in) {
  if (!in) return nullptr;
  int n = 0;
  while (in[n]) ++n;
  auto* out = (String*)utl_malloc((unsigned)((n + 1) * sizeof(String)));
  for (int i = 0; i < n; ++i) out[i] = FacStrDup(in[i]);
  out[n] = nullptr;
  return out;
}

XtPointer* CopyEntries(const XtPointer* in) {
  if (!in) return nullptr;
  int n = 0;
  while (in[n]) ++n;
  auto* out = (XtPointer*)utl_malloc((unsigned)((n + 1) * sizeof(XtPointer)));
  for (int i = 0; i <= n; ++i) out[i] = in[i];
  return out;
}

void FreeLabels(String* l) {
  if (!l) return;
  for (String* p = l; *p; ++p) utl_free(*p);
  utl_free(l);
}

void FreeEntries(XtPointer* e) {
  if (e) utl_free(e);
}

typedef struct {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } view_class;
} FacViewClassRec;


void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  if (nw->core.width == 0) nw->core.width = 200;
  if (nw->core.height == 0) nw->core.height = 120;
  V(nw).labels = CopyLabels(V(nw).labels);
  V(nw).entries = CopyEntries(V(nw).entries);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  if (V(nw).labels != V(old).labels) {
    String* copy = CopyLabels(V(nw).labels);
    FreeLabels(V(old).labels);
    V(nw).labels = copy;
  }
  if (V(nw).entries != V(old).entries) {
    XtPointer* copy = CopyEntries(V(nw).entries);
    FreeEntries(V(old).entries);
    V(nw).entries = copy;
  }
  return False;
}

void Destroy(Widget w) {
  FreeLabels(V(w).labels);
  FreeEntries(V(w).entries);
  if (w == dial_widget) dial_widget = nullptr;
}

void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacetRedraw(w);
}

}  // namespace

static FacViewClassRec facViewClassRec = {
    {
        /* superclass */ (WidgetClass)&facetClassRec,
        /* class_name */ (String) "FacView",
        /* widget_size */ sizeof(FacViewRec),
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
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {0},
};

WidgetClass facViewWidgetClass = (WidgetClass)&facViewClassRec;
