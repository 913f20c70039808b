// The modeller's title panel.
#include <X11/StringDefs.h>

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacCommon.h"
#include "qem/Xtk/FacQemTitleP.h"

namespace {

// Both defaults are strings. Xt converts the font name to an XFontStruct, while the title arrives
// as a plain pointer that Initialize replaces with a copy.
XtResource resources[] = {
    {(String) "facQemTitle", (String) "FacQemTitle", (String)XtRString, sizeof(String),
     XtOffsetOf(FacQemTitleRec, qem_title.title), (String)XtRString, (XtPointer) ""},
    {(String) "facQemTitleFont", (String) "FacQemTitleFont", (String)XtRFontStruct,
     sizeof(XFontStruct*), XtOffsetOf(FacQemTitleRec, qem_title.title_font), (String)XtRString,
     (XtPointer) "Fixed"},
};

// The logo: a wire cube, 32 x 32, one bit a pixel, rows from the top.
const unsigned char logo_bits[] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0xff, 0x07, 0x00, 0x0c, 0x00,
    0x06, 0x00, 0x06, 0x00, 0x05, 0x00, 0x03, 0x80, 0x04, 0x80, 0x01, 0x40, 0x04, 0xc0, 0x00,
    0x20, 0x04, 0x60, 0x00, 0x10, 0x04, 0xf0, 0xff, 0x0f, 0x04, 0x10, 0x00, 0x08, 0x04, 0x10,
    0x00, 0x08, 0x04, 0x10, 0x00, 0x08, 0x04, 0x10, 0x00, 0x08, 0x04, 0x10, 0x00, 0x08, 0x04,
    0x10, 0x00, 0x08, 0x04, 0x10, 0x00, 0x08, 0x04, 0x10, 0x00, 0x08, 0x04, 0x10, 0x00, 0x08,
    0x04, 0x10, 0x00, 0x08, 0x06, 0x10, 0x00, 0x08, 0x03, 0x10, 0x00, 0x88, 0x01, 0x10, 0x00,
    0xc8, 0x00, 0x10, 0x00, 0x68, 0x00, 0x10, 0x00, 0x38, 0x00, 0xf0, 0xff, 0x1f, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// XCreatePixmapFromBitmapData is given no length and reads 32 rows of 4 bytes, 128 in all, so a
// shorter table would be read past its end.
static_assert(sizeof(logo_bits) == 32 * 32 / 8);

// One pixmap for the run, made by the first panel.
Pixmap logo_pixmap = None;

// The cast checks nothing, so the widget must have been created with this class or a subclass.
FacQemTitleRec* Title(Widget w) { return (FacQemTitleRec*)w; }

constexpr int kLogoFacet = 2;
// The button side comes to 2 * 2 + 34 = 38 pixels, which leaves room around the 32-pixel logo for
// a facet 2 wide on either side.
constexpr int kLogoSide = 2 * kLogoFacet + 34;

// Xt runs the superclass initialize methods first, so the facet colours and the composite's child
// list are ready when this method uses them.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacQemTitleRec* t = Title(nw);
  FacQemTitlePart& q = t->qem_title;
  Display* dpy = XtDisplay(nw);
  if (logo_pixmap == None && !batch_run) {
    Screen* scr = DefaultScreenOfDisplay(dpy);
    // The bitmap is expanded to full depth with this panel's two colours. Later panels reuse the
    // result, so Destroy must leave it alone. In a batch run it stays None.
    logo_pixmap = XCreatePixmapFromBitmapData(
        dpy, RootWindowOfScreen(scr), (char*)logo_bits, 32, 32, t->facet.writing_color,
        nw->core.background_pixel, nw->core.depth);
  }
  XFontStruct* f = q.title_font;
  XGCValues v;
  v.foreground = t->facet.writing_color;
  XtGCMask mask = GCForeground;
  // Without a font the mask omits GCFont and the GC keeps the server's default.
  if (f) v.font = f->fid, mask |= GCFont;
  // XtGetGC may hand the same GC to other widgets, so it must not be changed, and it goes back
  // through XtReleaseGC.
  q.title_GC = XtGetGC(nw, mask, &v);
  // The resource pointer belongs to whoever supplied it, so the panel keeps its own copy. An empty
  // text becomes null, which is the one case Redisplay and Destroy test for.
  q.title = q.title && *q.title ? FacStrDup(q.title) : nullptr;
  int ascent = 0, width = 0;
  if (q.title) {
    ascent = f ? f->max_bounds.ascent : 0;
    width = FacTextWidth(f, q.title);
  }
  q.logo = XtVaCreateWidget("logo", facCommandWidgetClass, nw, XtNx, 0, XtNy, 0, XtNwidth,
                            kLogoSide, XtNheight, kLogoSide, "facFacetWidth", kLogoFacet,
                            "facPixmap", logo_pixmap, nullptr);
  XtManageChild(q.logo);
  int fw = t->facet.facet_width;
  // The size is set after the logo is managed, so these values stand when the method ends. With a
  // facet of 2 and a text 100 wide the panel is 38 + 100 + 4 + 12 = 154 wide. The text starts at
  // 45 and leaves 9 pixels at the right.
  nw->core.width = (Dimension)(kLogoSide + width + 2 * fw + 12);
  nw->core.height = kLogoSide;
  q.title_x = (short)(fw + kLogoSide + 5);
  // This is a baseline, not a top edge: an ascent of 12 gives 19 + 6 - 5 = 20.
  q.title_y = (short)(kLogoSide / 2 + ascent / 2 - 5);
}

// The logo button needs no call here because Xt destroys child widgets itself.
void Destroy(Widget w) {
  FacQemTitlePart& q = Title(w)->qem_title;
  if (q.title) utl_free(q.title);
  XtReleaseGC(w, q.title_GC);
}

void Redisplay(Widget w, XEvent* ev, Region region) {
  // An unrealized widget has no window to draw in.
  if (!XtIsRealized(w) || batch_run) return;
  // Xt does not chain expose methods, so the superclass drawing happens only through this call. It
  // comes first so that it cannot cover the text.
  facCompClassRec.core_class.expose(w, ev, region);
  FacQemTitlePart& q = Title(w)->qem_title;
  if (q.title)
    XDrawString(XtDisplay(w), XtWindow(w), q.title_GC, q.title_x, q.title_y, q.title,
                (int)std::strlen(q.title));
}

}  // namespace

// There is no resize method, so the text stays where Initialize placed it whatever size a parent
// imposes. The XtInherit entries are filled in from the superclass when Xt initialises the class.
FacQemTitleClassRec facQemTitleClassRec = {
    {
        /* superclass */ (WidgetClass)&facCompClassRec,
        /* class_name */ (String) "FacQemTitle",
        /* widget_size */ sizeof(FacQemTitleRec),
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
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {XtInheritGeometryManager, nullptr, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {0},
};

WidgetClass facQemTitleWidgetClass = (WidgetClass)&facQemTitleClassRec;
