// The title panel.
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacTitle.h"
#include "Xtk/FacetP.h"

namespace {

typedef struct {
  String title;       // the panel's copy
  String font_name;   // "facTitleFont"
  XFontStruct* font;  // loaded from font_name
  GC gc;
} FacTitlePart;

typedef struct _FacTitleRec {
  CorePart core;
  FacetPart facet;
  FacTitlePart title;
} FacTitleRec;

typedef struct {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } title_class;
} FacTitleClassRec;

const int margin = 5;

XtResource resources[] = {
    {(String) "facTitle", (String) "FacTitle", (String)XtRString, sizeof(String),
     XtOffsetOf(FacTitleRec, title.title), (String)XtRString, (XtPointer) ""},
    {(String) "facTitleFont", (String) "FacTitleFont", (String)XtRString, sizeof(String),
     XtOffsetOf(FacTitleRec, title.font_name), (String)XtRString, (XtPointer) "Fixed"},
};

FacTitleRec* Title(Widget w) { return (FacTitleRec*)w; }

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTitleRec* t = Title(nw);
  t->title.title = FacStrDup(t->title.title ? t->title.title : "");
  XFontStruct* f = t->title.font = FacLoadFont(XtDisplay(nw), t->title.font_name);
  t->title.gc = FacetColorGC(nw, &t->facet, t->facet.writing_color);
  if (f) XSetFont(XtDisplay(nw), t->title.gc, f->fid);
  int pad = 2 * (t->facet.facet_width + margin);
  if (nw->core.width == 0) nw->core.width = (Dimension)(FacTextWidth(f, t->title.title) + pad);
  if (nw->core.height == 0)
    nw->core.height = (Dimension)((f ? f->max_bounds.ascent + f->max_bounds.descent : 0) + pad);
}

void Destroy(Widget w) {
  utl_free(Title(w)->title.title);
  XtReleaseGC(w, Title(w)->title.gc);
  if (Title(w)->title.font) XFreeFont(XtDisplay(w), Title(w)->title.font);
}

void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTitleRec* t = Title(w);
  FacetRedraw(w);
  XFontStruct* f = t->title.font;
  if (f) {
    const char* s = t->title.title;
    int x = ((int)w->core.width - FacTextWidth(f, s)) / 2;
    int y = ((int)w->core.height + f->max_bounds.ascent - f->max_bounds.descent) / 2;
    XDrawString(XtDisplay(w), XtWindow(w), t->title.gc, x, y, s, (int)std::strlen(s));
  }
}

}  // namespace

static FacTitleClassRec facTitleClassRec = {
    {
        /* superclass */ (WidgetClass)&facetClassRec,
        /* class_name */ (String) "FacTitle",
        /* widget_size */ sizeof(FacTitleRec),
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

WidgetClass facTitleWidgetClass = (WidgetClass)&facTitleClassRec;
