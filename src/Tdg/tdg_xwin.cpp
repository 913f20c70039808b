// Binding of a graphics context to an X window: the graphics resources,
// context creation, the shade ramps of the polygon colours, the off-screen
// pixmap, expose and the asynchronous pick.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacTdg.h"
#include "Xtk/RealEstMngr.h"
#include "Xtk/TdGraphics.h"

namespace {

// These values are in force until _TdgGetResources has read the resource database. They are given
// by position, so they must follow the field order of TdgResources.
TdgResources resources_rec = {
    False,
    {0.0f, 0.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
    0, 0,
    TdgNotSpecified,
    20, 20,
    0.2f, 1.0f,
    0.4f, 0.25f, 0.25f,
    0.1f,
    {0.95f, 0.6f, 0.01f}, {0.695f, 0.746f, 0.797f},
    0.8f, 0.2f,
    1, 1,
    False, False,
};
bool initialized = false;
// Set once the first ramp exists. The ramps belong to the program and not to a context, so later
// windows reuse them.
bool shade_init = false;

// Levels of every ramp after the first.
constexpr int kRampLevels = 20;

// The position of a name is its TdgColorModel value, because the converter casts the index. Names
// must be lower case, as the converter lowers its input before comparing.
const char* const model_names[4] = {"notspecified", "pseudocolor", "truecolor", "grayscale"};
XrmQuark model_quarks[4];

// Defaults of the Float and 3DCoord resources, by address.
float def_min = 0.2f, def_max = 1.0f, def_f0 = 0.4f, def_f1 = 0.25f, def_f2 = 0.25f,
      def_amb = 0.1f, def_diff = 0.8f, def_ambc = 0.2f;

#define R_OFF(f) XtOffsetOf(TdgResources, f)
// The sizeof operand is not evaluated, so the null pointer is never followed. The casts are there
// because Xt declares its strings without const.
#define RES(name, cls, type, field, deftype, def)                                         \
  {const_cast<String>(name), const_cast<String>(cls), const_cast<String>(type),         \
   sizeof(((TdgResources*)nullptr)->field), R_OFF(field), const_cast<String>(deftype), \
   (XtPointer)(def)}

// XtRImmediate defaults hold the value itself in the pointer, XtRFloat defaults are addresses of
// the def_ variables, and XtRString defaults pass through a converter to the field's type.
XtResource tdg_resources[] = {
    RES("tdgUsePixmap", "TdgUsePixmap", XtRBoolean, use_pixmap, XtRString, "no"),
    RES("tdgLight0", "TdgLight0", "3DCoord", light_0, XtRString, "0.0 0.0 1.0"),
    RES("tdgLight1", "TdgLight1", "3DCoord", light_1, XtRString, "-1.0 -1.0 1.0"),
    RES("tdgLight2", "TdgLight2", "3DCoord", light_2, XtRString, "1.0 1.0 1.0"),
    RES("tdgVectColor", "TdgVectColor", XtRPixel, def_vect_color, XtRString, "#f29902"),
    RES("tdgPolyColor", "TdgPolyColor", XtRPixel, def_poly_color, XtRString, "#b2bfcc"),
    RES("colorModel", "ColorModel", "TdgColorModel", color_model, XtRImmediate, TdgNotSpecified),
    RES("numColorLevels", "NumColorLevels", XtRInt, num_levels, XtRImmediate, 20),
    RES("minThreshold", "MinThreshold", XtRFloat, min_threshold, XtRFloat, &def_min),
    RES("maxThreshold", "MaxThreshold", XtRFloat, max_threshold, XtRFloat, &def_max),
    RES("tdgLightFrac0", "TdgLightFrac0", XtRFloat, light_0frac, XtRFloat, &def_f0),
    RES("tdgLightFrac1", "TdgLightFrac1", XtRFloat, light_1frac, XtRFloat, &def_f1),
    RES("tdgLightFrac2", "TdgLightFrac2", XtRFloat, light_2frac, XtRFloat, &def_f2),
    RES("tdgAmbientFrac", "TdgAmbientFrac", XtRFloat, ambient_frac, XtRFloat, &def_amb),
    RES("tdgDefaultVectColor", "TdgDefaultVectColor", "3DCoord", default_vect_color, XtRString,
        "0.95 0.6 0.01"),
    RES("tdgDefaultPolyColor", "TdgDefaultPolyColor", "3DCoord", default_poly_color, XtRString,
        "0.695 0.746 0.797"),
    RES("tdgDiffuseCoeff", "TdgDiffuseCoeff", XtRFloat, diffuse_coeff, XtRFloat, &def_diff),
    RES("tdgAmbientCoeff", "TdgAmbientCoeff", XtRFloat, ambient_coeff, XtRFloat, &def_ambc),
    RES("tdgNumLights", "TdgNumLights", XtRInt, num_lights, XtRImmediate, 1),
    RES("tdgHiddenlineCode", "TdgHiddenlineCode", XtRInt, hiddenline_code, XtRImmediate, 1),
    RES("tdgHackflipRB", "TdgHackflipRB", XtRBoolean, hack_flipRB, XtRString, "no"),
    RES("tdgDepthcue", "TdgDepthcue", XtRBoolean, depthcueing, XtRString, "no"),
};

// The 16-bit components of a pixel of toplevel's (or screen 0's) colormap.
XColor query_pixel(Display* dpy, Colormap cmap, Pixel p) {
  XColor c;
  c.pixel = p;
  XQueryColor(dpy, cmap, &c);
  return c;
}

TdgColor to_tdg(const XColor& c) {
  return TdgColor{c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f};
}

// A ramp of n cells from c·max_threshold down to c·min_threshold (16-bit
// components) into poly_colors[first ...].
void make_ramp(Display* dpy, unsigned first, int n, const unsigned short c[3]) {
  const TdgResources& r = resources_rec;
  if (poly_colors.size() < first + static_cast<size_t>(n)) poly_colors.resize(first + n);
  Colormap cmap = DefaultColormap(dpy, 0);
  float step[3], start[3];
  for (int k = 0; k < 3; ++k) {
    // The step is negative when min_threshold is below max_threshold. With c 65535, thresholds 1.0
    // and 0.2 and n 20 it is -2621.4: cell 0 gets 65535 and cell 19 gets 15728, so the minimum
    // itself is not reached. n must not be zero.
    step[k] = (c[k] * r.min_threshold - c[k] * r.max_threshold) / static_cast<float>(n);
    start[k] = c[k] * r.max_threshold;
  }
  for (int i = 0; i < n; ++i) {
    XColor cell{};
    cell.red = static_cast<unsigned short>(i * step[0] + start[0]);
    cell.green = static_cast<unsigned short>(i * step[1] + start[1]);
    cell.blue = static_cast<unsigned short>(i * step[2] + start[2]);
    cell.flags = DoRed | DoGreen | DoBlue;
    // The server picks the pixel and writes it back into cell. Pixels of a ramp need not be
    // consecutive, which is why each one is stored in poly_colors.
    XAllocColor(dpy, cmap, &cell);
    poly_colors[first + i] = cell.pixel;
  }
}

// The base colour of the first ramp: white in grey-scale, else the
// polygon colour resource.
void first_ramp_colour(Display* dpy, unsigned short c[3]) {
  if (resources_rec.color_model == TdgGrayScale) {
    c[0] = c[1] = c[2] = 65535;
    return;
  }
  const XColor q = query_pixel(dpy, DefaultColormap(dpy, 0), resources_rec.def_poly_color);
  c[0] = q.red;
  c[1] = q.green;
  c[2] = q.blue;
}

void make_first_ramp(Display* dpy) {
  unsigned short c[3];
  first_ramp_colour(dpy, c);
  TdgColor tc{(c[0] & 255) / 255.0f, (c[1] & 255) / 255.0f, (c[2] & 255) / 255.0f};
  // The table entry and the default polygon attributes get the same floats, because _TdgXBaseColor
  // finds a colour by exact comparison.
  poly_color_table.assign(1, TdgPolyColorRec{tc, 0});
  _TdgSetPolygonAttsDef(&tc);
  // At least one level, as make_ramp divides by the count.
  const int n = resources_rec.num_levels > 0 ? resources_rec.num_levels : 1;
  make_ramp(dpy, 0, n, c);
  num_poly_colors = 1;
  num_poly_alloced = n;
  shade_init = true;
}

}  // namespace

// An old-style Xt converter: the result sits in static storage and is overwritten by the next
// conversion. A null or overlong string leaves to untouched; an unknown name warns and hands back
// the model of the last good conversion, TdgNotSpecified at first. model_quarks must be filled
// beforehand.
void CvtStringToTdgColorModel(XrmValuePtr, Cardinal*, XrmValuePtr from, XrmValuePtr to) {
  static TdgColorModel model = TdgNotSpecified;
  const char* s = from->addr;
  // 29 characters and the terminator just fill lower.
  if (!s || std::strlen(s) > 29) return;
  char lower[30];
  size_t i = 0;
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (; s[i]; ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  lower[i] = 0;
  const XrmQuark q = XrmStringToQuark(lower);
  bool found = false;
  for (int k = 0; k < 4; ++k)
    if (q == model_quarks[k]) {
      model = static_cast<TdgColorModel>(k);
      found = true;
    }
  if (!found) XtWarning(s);
  to->size = sizeof model;
  to->addr = reinterpret_cast<XPointer>(&model);
}

// Reads three floats parted by white space into static storage. With fewer than three it warns,
// and the components not read keep their values from the conversion before.
void CvtStringTo3DCoord(XrmValuePtr, Cardinal*, XrmValuePtr from, XrmValuePtr to) {
  static TdgVertex v;
  if (!from->addr) return;
  if (std::sscanf(from->addr, "%f %f %f", &v.x, &v.y, &v.z) < 3) XtWarning(from->addr);
  to->size = sizeof v;
  to->addr = reinterpret_cast<XPointer>(&v);
}

TdgResources* _TdgGetResources() {
  // Without the program's top-level widget there is nothing to read: the
  // defaults stand until there is.
  if (initialized || !toplevel) return &resources_rec;
  // The quarks and both converters must be in place before the resources are fetched, since the
  // fetch runs the converters on the string values.
  for (int k = 0; k < 4; ++k) model_quarks[k] = XrmStringToQuark(model_names[k]);
  XtAddConverter(XtRString, "TdgColorModel", CvtStringToTdgColorModel, nullptr, 0);
  XtAddConverter(XtRString, "3DCoord", CvtStringTo3DCoord, nullptr, 0);
  XtGetApplicationResources(toplevel, &resources_rec, tdg_resources, XtNumber(tdg_resources),
                            nullptr, 0);
  TdgResources& r = resources_rec;
  r.cur_quantum = r.num_levels;
  // The lighting values are copied into globals here, once; a later change to the record does not
  // reach them.
  light[0] = r.light_0;
  light[1] = r.light_1;
  light[2] = r.light_2;
  light_frac[0] = r.light_0frac;
  light_frac[1] = r.light_1frac;
  light_frac[2] = r.light_2frac;
  ambient_frac = r.ambient_frac;
  Display* dpy = XtDisplay(toplevel);
  Colormap cmap = toplevel->core.colormap;
  TdgColor vc = to_tdg(query_pixel(dpy, cmap, r.def_vect_color));
  _TdgSetVectAttsDef(&vc);
  TdgColor pc = to_tdg(query_pixel(dpy, cmap, r.def_poly_color));
  _TdgSetPolygonAttsDef(&pc);
  initialized = true;
  return &resources_rec;
}

// The order of the steps matters: the resources supply the vector colour and the ramp, and the
// pixmap GC must exist before the window size is set. The caller ends the context with
// TdgDestroyCtx.
TdgContext* TdgMakeTDGWindow(Display* dpy, Window win, Widget widget, int x, int y, int w, int h,
                             Pixel back_c) {
  // The record has to start zeroed: TdgSetWindowSize frees any pixmap it finds in ctx, and nothing
  // here sets that field before the call.
  auto* ctx = static_cast<TdgContext*>(utl_calloc(1, sizeof(TdgContext)));
  ctx->widget = widget;
  ctx->display = dpy;
  ctx->window = win;
  ctx->vect_on_off = ctx->poly_on_off = 1;
  TdgResources* r = _TdgGetResources();
  ctx->camera = CameraAttsDef;
  TdgSegInitialize(ctx);
  TdgRenderInitialize(ctx);
  XGCValues v;
  v.foreground = r->def_vect_color;
  ctx->vect_gc = XCreateGC(dpy, win, GCForeground, &v);
  if (!shade_init) make_first_ramp(dpy);
  v.fill_style = FillOpaqueStippled;
  // Only fields named in the mask reach the server, so the vector colour still in v.foreground is
  // ignored unless the depth is 1.
  unsigned long mask = GCFillStyle;
  if (ctx->depth == 1) {
    // Set stipple bits paint black and clear ones white, so the sparse
    // patterns of the bright levels come out light on any server.
    v.foreground = BlackPixel(dpy, 0);
    v.background = WhitePixel(dpy, 0);
    mask |= GCForeground | GCBackground;
  }
  ctx->poly_gc = XCreateGC(dpy, win, mask, &v);
  ctx->cur_shade = -1;
  v.foreground = back_c;
  // The fill style is still FillOpaqueStippled from above. A GC without a stipple of its own has
  // one of all set bits, so fills come out solid in back_c.
  ctx->pixmap_gc = XCreateGC(dpy, win, GCForeground | GCFillStyle, &v);
  TdgSetWindowSize(ctx, x, y, w, h);
  // TdgCamera gets a copy, so that its source is not the very camera inside the context it is
  // working on.
  TdgCameraAtts own = ctx->camera;
  TdgCamera(ctx, &own, TdgCamAll);
  return ctx;
}

// Frees what the context owns, while its display must still be open. The window and the widget
// stay with the caller, and the colour ramps stay for other contexts.
void TdgDestroyCtx(TdgContext* ctx) {
  if (!ctx) return;
  // The display list goes with its context (segment handles the clients
  // still hold refer to nothing after this).
  for (TdgXStructNode* n = ctx->struct_head; n;) {
    // The link is read first because the node is gone after utl_free.
    TdgXStructNode* next = n->next;
    auto* ref = reinterpret_cast<TdgXStructRef*>(n);
    TdgXStructClear(ref);
    utl_free(ref);
    n = next;
  }
  if (ctx->pixmap) XFreePixmap(ctx->display, ctx->pixmap);
  TdgRenderRelease(ctx);
  XFreeGC(ctx->display, ctx->vect_gc);
  XFreeGC(ctx->display, ctx->poly_gc);
  XFreeGC(ctx->display, ctx->pixmap_gc);
  utl_free(ctx);
}

// The position is ignored. The pixmap is replaced at each call, even for an unchanged size, so its
// picture is lost and the scene has to be rendered again.
void TdgSetWindowSize(TdgContext* ctx, int, int, int width, int height) {
  ctx->width = width;
  ctx->height = height;
  if (ctx->pixmap) XFreePixmap(ctx->display, ctx->pixmap);
  // Cleared at once, since no new pixmap may follow and a stale id would be freed again later.
  ctx->pixmap = 0;
  // X rejects pixmaps with a zero side.
  if (resources_rec.use_pixmap && width > 0 && height > 0) {
    XWindowAttributes a;
    // The pixmap needs the window's depth, as XCopyArea works only between drawables of equal
    // depth.
    XGetWindowAttributes(ctx->display, ctx->window, &a);
    ctx->pixmap = XCreatePixmap(ctx->display, ctx->window, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), static_cast<unsigned>(a.depth));
    // A new pixmap holds undefined contents until it is filled.
    XFillRectangle(ctx->display, ctx->pixmap, ctx->pixmap_gc, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
  }
  ctx->drawable = ctx->pixmap ? ctx->pixmap : ctx->window;
}

// Restores the window from the pixmap after an expose. Without a pixmap there is no stored
// picture, so nothing is drawn.
void TdgRedraw(TdgContext* ctx) {
  if (!ctx->pixmap) return;
  XCopyArea(ctx->display, ctx->pixmap, ctx->window, DefaultGC(ctx->display, 0), 0, 0,
            static_cast<unsigned>(ctx->width), static_cast<unsigned>(ctx->height), 0, 0);
}

void TdgResize(TdgContext*) {}

void TdgSetWidget(TdgContext* ctx, Widget widget) { ctx->widget = widget; }

void TdgXRedrawAxis(TdgContext* ctx) {
  if (ctx->widget) FacTdgRedrawAxis(ctx->widget);
}

// Returns the index in poly_colors where the colour's ramp starts, making a ramp for a colour not
// seen before. The match is on exact float equality, so colours that differ in the last bit get
// separate ramps.
uint32_t _TdgXBaseColor(TdgContext* ctx, TdgColor* color) {
  for (int i = 0; i < num_poly_colors; ++i) {
    const TdgColor& c = poly_color_table[static_cast<size_t>(i)].c;
    if (c.r == color->r && c.g == color->g && c.b == color->b)
      return poly_color_table[static_cast<size_t>(i)].base;
  }
  Display* dpy = ctx->display;
  if (!dpy) return 0;
  // Happens at most once, when the second colour arrives. With 50 levels, cells 0 to 49 are freed,
  // 0 to 19 are filled again and the new ramp starts at 50.
  if (num_poly_colors == 1 && resources_rec.num_levels > kRampLevels) {
    // The first ramp goes down to the level count of the others; its cells
    // beyond are left unused.
    unsigned short c[3];
    first_ramp_colour(dpy, c);
    // The old pixels must be freed before make_ramp overwrites their numbers.
    XFreeColors(dpy, DefaultColormap(dpy, 0), poly_colors.data(), num_poly_alloced, 0);
    make_ramp(dpy, 0, kRampLevels, c);
  }
  const uint32_t base = static_cast<uint32_t>(num_poly_alloced);
  // Cuts the table to the counted entries, so the new record lands at index num_poly_colors.
  poly_color_table.resize(static_cast<size_t>(num_poly_colors));
  poly_color_table.push_back(TdgPolyColorRec{*color, base});
  // Components are expected in 0 to 1. They become 8-bit values in the high byte: 0.5 gives 127,
  // then 32512, and 1.0 gives 65280.
  const unsigned short c[3] = {
      static_cast<unsigned short>(static_cast<int>(color->r * 255) << 8),
      static_cast<unsigned short>(static_cast<int>(color->g * 255) << 8),
      static_cast<unsigned short>(static_cast<int>(color->b * 255) << 8)};
  make_ramp(dpy, base, kRampLevels, c);
  num_poly_alloced += kRampLevels;
  num_poly_colors += 1;
  resources_rec.cur_quantum = kRampLevels;
  return base;
}

// Starts a single pick whose result goes to func later. The record must outlive this call; it is
// freed on delivery, on disarming, or here when arming is refused.
void TdgGetAsyncPick(TdgContext* ctx, TdgPickFunc func, void* data) {
  auto* rec = static_cast<TdgContinData*>(utl_malloc(sizeof(TdgContinData)));
  *rec = TdgContinData{func, data, ctx};
  // The callback is added before arming, so that it is in place once a pick can arrive.
  XtAddCallback(ctx->widget, XtNcallback, TdgGetAsyncContin, rec);
  if (!XtTdGraphicsArm(ctx->widget, rec)) {
    XtRemoveCallback(ctx->widget, XtNcallback, TdgGetAsyncContin, rec);
    utl_free(rec);
  }
}

void TdgDisarmAsyncPick(TdgContext* ctx) {
  void* rec = XtTdGraphicsDisarm(ctx->widget);
  if (rec) utl_free(rec);
}

void TdgGetAsyncContin(Widget widget, XtPointer continuation, XtPointer call_data) {
  auto* rec = static_cast<TdgContinData*>(continuation);
  // Removed before func runs, so one arming delivers one pick and func may ask for the next one
  // itself.
  XtRemoveCallback(widget, XtNcallback, TdgGetAsyncContin, rec);
  int* p = static_cast<int*>(call_data);
  TdgPickVector pick;
  TdgPickTransform(rec->ctx, p, &pick);
  // A tolerance that vanishes falls back to the pick box in clip units.
  const float fallback = 2.0f * static_cast<float>(p[2]) / static_cast<float>(rec->ctx->height);
  if (pick.t0 <= 0) pick.t0 = fallback;
  if (pick.t1 <= 0) pick.t1 = fallback;
  // pick lives on this stack frame, so func must copy whatever it wants to keep.
  rec->func(&pick, rec->data);
  utl_free(rec);
}
