// The title panel.
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacTitle.h"
#include "Xtk/FacTitleP.h"

namespace {

// Shows one line of text on a bevelled panel built on the facCompClassRec class. Initialize takes
// the text and font from the resources, keeps a copy of the text, gets a GC and fixes both the
// panel size and the start of the baseline. Redisplay uses these stored values without measuring
// again, and Destroy gives back the copy and the GC.
XtResource resources[] = {
    {(String) "facTitle", (String) "FacTitle", (String)XtRString, sizeof(String),
     XtOffsetOf(FacTitleRec, title.title), (String)XtRString, (XtPointer) ""},
    {(String) "facTitleFont", (String) "FacTitleFont", (String)XtRFontStruct,
     sizeof(XFontStruct*), XtOffsetOf(FacTitleRec, title.title_font), (String)XtRString,
     (XtPointer) "Fixed"},
};

FacTitleRec* Title(Widget w) { return (FacTitleRec*)w; }

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTitleRec* t = Title(nw);
  XFontStruct* f = t->title.title_font;
  XGCValues v;
  v.foreground = t->facet.writing_color;
  XtGCMask mask = GCForeground;
  if (f) v.font = f->fid, mask |= GCFont;
  // Xt may share this GC with other widgets, so it must not be changed here, just released in
  // Destroy.
  t->title.title_GC = XtGetGC(nw, mask, &v);
  // Xt stores just the caller's pointer, so the panel keeps its own copy for Destroy to free. An
  // empty text becomes null, which is what Redisplay tests.
  t->title.title = t->title.title && *t->title.title ? FacStrDup(t->title.title) : nullptr;
  int asc = 0, tw = 0;
  if (t->title.title) {
    asc = f ? f->max_bounds.ascent : 0;
    tw = FacTextWidth(f, t->title.title);
  }
  int fw = t->facet.facet_width;
  nw->core.height = 38;
  // With a text 100 wide and a facet width of 3, the panel is 156 wide and the text runs from 46
  // to 146.
  nw->core.width = (Dimension)(tw + 2 * fw + 50);
  t->title.title_x = (short)(fw + 43);
  t->title.title_y = (short)(asc / 2 + 14);
}

void Destroy(Widget w) {
  FacTitleRec* t = Title(w);
  if (t->title.title) utl_free(t->title.title);
  XtReleaseGC(w, t->title.title_GC);
}

void Redisplay(Widget w, XEvent* ev, Region region) {
  if (!XtIsRealized(w) || batch_run) return;
  // Xt does not chain expose procedures, so the superclass is called by hand, and first, so that
  // its drawing does not cover the text.
  facCompClassRec.core_class.expose(w, ev, region);
  FacTitleRec* t = Title(w);
  if (const char* s = t->title.title)
    XDrawString(XtDisplay(w), XtWindow(w), t->title.title_GC, t->title.title_x,
                t->title.title_y, s, (int)std::strlen(s));
}

// Fills the last facet slot with a procedure that draws nothing, instead of inheriting one.
void NoArea(Widget, FacetPart*, int, int, int, int, GC, GC, GC) {}

}  // namespace

static FacTitleClassRec facTitleClassRec = {
    {
        /* superclass */ (WidgetClass)&facCompClassRec,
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
    {XtInheritGeometryManager, XtInheritChangeManaged, XtInheritInsertChild,
     XtInheritDeleteChild, nullptr},
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, NoArea},
    {0},
};

WidgetClass facTitleWidgetClass = (WidgetClass)&facTitleClassRec;
