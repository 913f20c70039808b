// A fresh process for one case of the colour ramps and the pixmap, which
// are made once per process from the graphics resources. Run by the
// window tests on their display: ramp_probe <case>; status 0 when every
// check holds, else 2 with the failed check on standard error.
#include <X11/IntrinsicP.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Tdg/tdg.h"
#include "Xtk/FacTdg.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// The colour of a cell of the ramps, 16-bit channels.
XColor cell(int i) {
  XColor c{};
  c.pixel = poly_colors[static_cast<size_t>(i)];
  Display* dpy = XtDisplay(toplevel);
  XQueryColor(dpy, DefaultColormap(dpy, 0), &c);
  return c;
}

// Checks a condition in the child; a failure is reported on standard
// error and ends the child with status 2.
#define CHILD_CHECK(cond)                                                  \
  do {                                                                     \
    if (!(cond)) {                                                         \
      std::fprintf(stderr, "line %d: %s\n", __LINE__, #cond);              \
      std::_Exit(2);                                                       \
    }                                                                      \
  } while (0)

// Colour tables are made once per process from the graphics resources:
// each case runs in a fresh child process with its own resource lines.
// The first window's context makes the first ramp.
Widget first_window(const std::vector<const char*>& lines) {
  kt::XtApp& a = kt::xt_app();
  XrmDatabase db = XtDatabase(XtDisplay(a.shell));
  for (const char* l : lines) XrmPutLineResource(&db, l);
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, a.shell, nullptr, 0);
  XtRealizeWidget(a.shell);
  Widget w = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 200,
                                     XtNheight, 200, nullptr);
  kt::xt_drain();
  return w;
}

// Adds a one-triangle segment of the colour to the window's context; the
// base of the colour's ramp.
uint32_t add_colour(TdgContext* ctx, TdgColor c) {
  TdgVertex v[3] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
  int n = 3;
  TdgPolygonAtts atts{};
  atts.poly_color = c;
  TdgFlags flags = 0x02;
  TdgSegment seg = TdgOpenSegment(ctx, nullptr);
  TdgPolygon(ctx, &n, v, &atts, &flags);
  TdgCloseSegment(ctx);
  (void)seg;
  for (const TdgPolyColorRec& r : poly_color_table)
    if (r.c.r == c.r && r.c.g == c.g && r.c.b == c.b) return r.base;
  return 0xffffffffu;
}

void ramps_of_thirty_levels() {
  Widget w = first_window({"*numColorLevels: 30", "*tdgPolyColor: #ccccff"});
  TdgContext* ctx = XtGetTdgCtx(w);
  CHILD_CHECK(ctx != nullptr);
  CHILD_CHECK(num_poly_alloced == 30);
  CHILD_CHECK(num_poly_colors == 1);
  CHILD_CHECK(_TdgGetResources()->cur_quantum == 30);
  // Brightest first: cell 0 is the colour itself, the last 0.2 + 0.8/30 of it.
  CHILD_CHECK(std::abs(cell(0).blue - 65535) <= 257);
  CHILD_CHECK(std::abs(cell(29).blue - 65535 * (1 - 29 * 0.8 / 30)) <= 300);
  // A second colour: the first ramp is remade with 20 levels, the new one
  // starts after the old 30 cells, shading goes to 20 levels.
  CHILD_CHECK(add_colour(ctx, TdgColor{1, 0, 0}) == 30);
  CHILD_CHECK(num_poly_alloced == 50);
  CHILD_CHECK(num_poly_colors == 2);
  CHILD_CHECK(_TdgGetResources()->cur_quantum == 20);
  CHILD_CHECK(std::abs(cell(19).blue - 65535 * (1 - 19 * 0.8 / 20)) <= 300);
  CHILD_CHECK(std::abs(cell(30).red - 65280) <= 257 && cell(30).green == 0);
  CHILD_CHECK(std::abs(cell(49).red - 65280 * (1 - 19 * 0.8 / 20)) <= 300);
  // The same colour again reuses its ramp; one that differs in the last
  // bit of a float gets a ramp of its own.
  CHILD_CHECK(add_colour(ctx, TdgColor{1, 0, 0}) == 30);
  CHILD_CHECK(add_colour(ctx, TdgColor{1, std::nextafter(0.0f, 1.0f), 0}) == 50);
  std::_Exit(0);
}

void grey_scale_first_ramp() {
  Widget w = first_window({"*colorModel: GrayScale", "*tdgPolyColor: #ff0000"});
  CHILD_CHECK(XtGetTdgCtx(w) != nullptr);
  CHILD_CHECK(num_poly_alloced == 20);
  const XColor first = cell(0), last = cell(19);
  CHILD_CHECK(first.red == 65535 && first.green == 65535 && first.blue == 65535);
  CHILD_CHECK(last.red == last.green && last.green == last.blue);
  CHILD_CHECK(std::abs(last.red - 65535 * (1 - 19 * 0.8 / 20)) <= 300);
  CHILD_CHECK(poly_color_table[0].c.r == 1.0f && poly_color_table[0].c.b == 1.0f);
  std::_Exit(0);
}

void thirteen_colours() {
  Widget w = first_window({});
  TdgContext* ctx = XtGetTdgCtx(w);
  for (int i = 1; i < 13; ++i) CHILD_CHECK(add_colour(ctx, TdgColor{i / 13.0f, 0.5f, 0}) == 20u * i);
  CHILD_CHECK(num_poly_colors == 13);
  CHILD_CHECK(num_poly_alloced == 260);
  // The thirteenth ramp holds its own colour, brightest first.
  CHILD_CHECK(std::abs(cell(240).red - (int)(12 / 13.0f * 255) * 256) <= 257);
  TdgXRequestTraversal(ctx);  // draws with the grown tables
  std::_Exit(0);
}

// With a pixmap the picture survives the window being cleared: an expose
// copies it back; a resize makes a pixmap of the new size.
void pixmap_expose() {
  Widget w = first_window({"*tdgUsePixmap: True"});
  Widget area = FacTdgArea(w);
  CHILD_CHECK(kt::wait_viewable(area));
  TdgContext* ctx = XtGetTdgCtx(w);
  CHILD_CHECK(ctx->pixmap != 0 && ctx->drawable == ctx->pixmap);
  TdgVertex v[4] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
  int n = 4;
  TdgFlags flags = 0;
  TdgSegment seg = TdgOpenSegment(ctx, nullptr);
  TdgPolygon(ctx, &n, v, nullptr, &flags);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
  kt::xt_drain();
  const kt::Rgb black = kt::named_color(area, "black");
  // The polygon covers the window (but for edge pixels the fill rule leaves).
  auto inner_black = [&] {
    return kt::count_color(area, black, 4, 4, ctx->width - 8, ctx->height - 8);
  };
  CHILD_CHECK(inner_black() == 0);
  XClearWindow(XtDisplay(area), XtWindow(area));
  CHILD_CHECK(inner_black() == (ctx->width - 8) * (ctx->height - 8));
  TdgRedraw(ctx);
  CHILD_CHECK(inner_black() == 0);
  XtResizeWidget(w, 300, 260, 0);
  kt::xt_drain();
  CHILD_CHECK(ctx->width == area->core.width && ctx->height == area->core.height);
  Window root;
  int x, y;
  unsigned pw, ph, bw, depth;
  XGetGeometry(XtDisplay(area), ctx->pixmap, &root, &x, &y, &pw, &ph, &bw, &depth);
  CHILD_CHECK(static_cast<int>(pw) == ctx->width && static_cast<int>(ph) == ctx->height);
  std::_Exit(0);
}


}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const struct {
    const char* name;
    void (*run)();
  } cases[] = {{"thirty", ramps_of_thirty_levels},
               {"grey", grey_scale_first_ramp},
               {"thirteen", thirteen_colours},
               {"pixmap", pixmap_expose}};
  for (const auto& c : cases)
    if (std::strcmp(argv[1], c.name) == 0) c.run();
  return 1;
}
