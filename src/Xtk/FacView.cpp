// The view control panel (panel only; its dial buttons come with the view dial).
#include "Utl/utl_echo.h"
#include "Xtk/FacView.h"
#include "Xtk/FacetP.h"

namespace {

typedef struct _FacViewRec {
  CorePart core;
  FacetPart facet;
} FacViewRec;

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
        /* resources */ nullptr,
        /* num_resources */ 0,
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ nullptr,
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
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {0},
};

WidgetClass facViewWidgetClass = (WidgetClass)&facViewClassRec;
