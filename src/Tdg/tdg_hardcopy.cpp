// PostScript hard copy: one traversal of the renderer in hard-copy mode
// writes the picture as a one-page PostScript file on a letter page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Tdg/tdg.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"

namespace {

// Null means no page is open: TdgHCVector and TdgHCPolygon then draw nothing. TdgHardCopyOn opens
// it and TdgHCWriteTail closes and clears it.
FILE* HCfd = nullptr;
std::string fname;
// Picture area on the page (quarter points) and the mapping into it.
int vpl, vpb, vpw, vph;
// Set by TdgHCWriteHead for inputs running from 0 to four times the window size. sy is negative
// because PostScript y grows upwards.
float sx, sy, tx, ty;
TdgColor outline_color = {0, 0, 0};

int map_x(int x) { return static_cast<int>(static_cast<float>(x) * sx + tx); }
int map_y(int y) { return static_cast<int>(static_cast<float>(y) * sy + ty); }

// One terminal answer: a bounded line (the rest of a longer line is
// dropped). False at end of input.
bool read_answer(char* buf, size_t size) {
  if (!std::fgets(buf, static_cast<int>(size), stdin)) return false;
  // A missing newline means the line did not fit, or input ended. The rest is drained so that it
  // can't be taken as the answer to the next question.
  if (!std::strchr(buf, '\n')) {
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
  }
  return true;
}

// The outline-mode questions; an answer that is not a number keeps the
// previous value.
void ask_outline_format() {
  char line[256];
  std::printf("Outline polygons: hardcopy format (0) B/W, (1) color : ");
  std::fflush(stdout);
  int choice;
  if (read_answer(line, sizeof line) && std::sscanf(line, "%d", &choice) == 1)
    hardcopy_in_color = choice != 0;
  if (!hardcopy_in_color) return;
  std::printf("Outline color: [enter red,green,blue then return] : ");
  std::fflush(stdout);
  // Parsed into a local, so an answer that breaks off after one or two numbers leaves
  // outline_color whole.
  TdgColor c;
  if (read_answer(line, sizeof line) && std::sscanf(line, "%f %f %f", &c.r, &c.g, &c.b) == 3)
    outline_color = c;
}

void write_vector(int x0, int y0, int x1, int y1, const TdgColor* color) {
  // Operands go on the PostScript stack: the colour is popped first, then moveto takes (x1, y1)
  // and lineto (x0, y0).
  std::fprintf(HCfd, "%d %d", x0, y0);
  if (hardcopy_in_color)
    std::fprintf(HCfd, " %d %d %.2f %.2f %.2f ~vc\n", x1, y1, color->r, color->g, color->b);
  else
    std::fprintf(HCfd, " %d %d ~vbw\n", x1, y1);
}

// Each colour variant pops its colour, then calls the plain procedure, whose moveto takes the last
// point pushed. The polygon procedures must reach kMaxProcPoints. The closing lines save the
// graphics state and set quarter-point units, so a line width of 4 is one point.
const char* const prolog[] = {
    "%%EndComments",
    "%%BeginProlog",
    "/box { newpath moveto lineto lineto lineto closepath} def",
    "/~v { newpath moveto lineto stroke } def",
    "/~vc { setrgbcolor ~v } def",
    "/~vbw { 0.0 setgray ~v } def",
    "/~p3 { newpath moveto lineto lineto closepath fill } def ",
    "/~p3c { setrgbcolor ~p3 } def ",
    "/~p3bw { setgray ~p3 } def ",
    "/~p4 { newpath moveto",
    "       lineto lineto lineto closepath fill } def ",
    "/~p4c { setrgbcolor ~p4 } def ",
    "/~p4bw { setgray ~p4 } def ",
    "/~p5 { newpath moveto",
    "       lineto lineto lineto lineto closepath fill } def ",
    "/~p5c { setrgbcolor ~p5 } def ",
    "/~p5bw { setgray ~p5 } def ",
    "/~p6 { newpath moveto",
    "       lineto lineto lineto lineto lineto closepath fill } def ",
    "/~p6c { setrgbcolor ~p6 } def ",
    "/~p6bw { setgray ~p6 } def ",
    "/~p7 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto closepath fill } def ",
    "/~p7c { setrgbcolor ~p7 } def ",
    "/~p7bw { setgray ~p7 } def ",
    "/~p8 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto lineto",
    "       closepath fill } def ",
    "/~p8c { setrgbcolor ~p8 } def ",
    "/~p8bw { setgray ~p8 } def ",
    "/~p9 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto lineto lineto",
    "       closepath fill } def ",
    "/~p9c { setrgbcolor ~p9 } def ",
    "/~p9bw { setgray ~p9 } def ",
    "/~p10 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto lineto lineto lineto",
    "       closepath fill } def ",
    "/~p10c { setrgbcolor ~p10 } def ",
    "/~p10bw { setgray ~p10 } def ",
    "/~p11 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto lineto lineto lineto",
    "       lineto",
    "       closepath fill } def ",
    "/~p11c { setrgbcolor ~p11 } def ",
    "/~p11bw { setgray ~p11 } def ",
    "/~p12 { newpath moveto",
    "       lineto lineto lineto lineto lineto lineto lineto lineto lineto",
    "       lineto lineto",
    "       closepath fill } def ",
    "/~p12c { setrgbcolor ~p12 } def ",
    "/~p12bw { setgray ~p12 } def ",
    "%%EndProlog",
    "%%Page: 0 1",
    "gsave",
    "0.25 0.25 scale",
    "4 setlinewidth",
};

// Largest polygon with a procedure of its own in the prolog.
constexpr int kMaxProcPoints = 12;

// Runs one traversal in hard-copy mode.
void hard_copy(TdgContext* ctx, int in_color, int outline) {
  // The mode is up only during this call, so the traversal has to run inside it to produce a hard
  // copy.
  hardcopy_mode = 1;
  if (in_color >= 0) hardcopy_in_color = in_color;
  hardcopy_poly_outline = outline;
  TdgXRequestTraversal(ctx);
  hardcopy_mode = 0;
  hardcopy_poly_outline = 0;
}

}  // namespace

void TdgHardCopy(TdgContext* ctx) { hard_copy(ctx, 0, 0); }
void TdgHardCopyInColor(TdgContext* ctx) { hard_copy(ctx, 1, 0); }
// -1 keeps the previous colour choice, which ask_outline_format then offers to change.
void TdgHardCopyPolyOutline(TdgContext* ctx) { hard_copy(ctx, -1, 1); }

int TdgHardCopyOn(TdgContext* ctx) {
  if (hardcopy_poly_outline) ask_outline_format();
  char* chosen = BlockingFileBoxOutput("ps", nullptr);
  if (!chosen) return 0;
  // The name is copied before its buffer is freed; fname also serves the error message in
  // TdgHCWriteTail.
  fname = chosen;
  utl_free(chosen);
  // Only an exact ps ending is kept: plot becomes plot.ps, and plot.eps becomes plot.eps.ps.
  const size_t dot = fname.rfind('.');
  if (dot == std::string::npos || fname.compare(dot + 1, std::string::npos, "ps") != 0)
    fname += ".ps";
  HCfd = std::fopen(fname.c_str(), "w");
  if (!HCfd) {
    std::fprintf(stderr, "Hard copy: cannot open %s for writing\n", fname.c_str());
    return 0;
  }
  TdgHCWriteHead(ctx);
  return 1;
}

void TdgHardCopyOff() {
  if (!HCfd) return;
  TdgHCWriteTail();
}


void TdgHCWriteHead(TdgContext* ctx) {
  const float w = 4.0f * static_cast<float>(ctx->width);
  const float h = 4.0f * static_cast<float>(ctx->height);
  // Fits the picture into 1872 by 2592 quarter points, 6.5 by 9 inches, keeping its proportions
  // and centring the shorter side. An 800 by 400 window fills the width with vph = 936 and vpb =
  // 1116; a 400 by 800 one would need 3744, so the height is limited and vpw = 1296, vpl = 576.
  vph = static_cast<int>(h * 1872 / w);
  if (vph <= 2592) {
    vpw = 1872;
    vpl = 288;
    vpb = static_cast<int>(1584 - vph / 2.0f);
  } else {
    vph = 2592;
    vpw = static_cast<int>(w * 2592 / h);
    vpb = 288;
    vpl = static_cast<int>(1224 - vpw / 2.0f);
  }
  sx = static_cast<float>(vpw) / w;
  sy = -static_cast<float>(vph) / h;
  tx = 0;
  ty = static_cast<float>(vph);
  std::fprintf(HCfd,
               "%%!PS-Adobe-1.0\n%%PSPict-1.1\n%%%%DocumentFonts: Helvetica\n"
               "%%%%Title: Tdg Hardcopy\n%%%%Creator: KALVERN\n%%%%Pages: 1\n");
  // The bounding box is in whole points, before the 0.25 scale, hence the division by 4. It lies
  // one point inside the frame.
  std::fprintf(HCfd, "%%%%BoundingBox: %d %d %d %d\n", vpl / 4 + 1, vpb / 4 + 1,
               (vpw + vpl) / 4 - 1, (vph + vpb) / 4 - 1);
  for (const char* line : prolog) std::fprintf(HCfd, "%s\n", line);
  const int frame[8] = {vpw + vpl, vpb, vpw + vpl, vph + vpb, vpl, vph + vpb, vpl, vpb};
  for (int i = 0; i < 8; ++i) std::fprintf(HCfd, "%d ", frame[i]);
  // clip leaves the current path in place, so the same box can still be stroked as the frame.
  std::fprintf(HCfd, "box clip stroke\n");
  // Colour pages get a black background; black-and-white pages keep the white paper.
  if (hardcopy_in_color) {
    for (int i = 0; i < 8; ++i) std::fprintf(HCfd, "%d ", frame[i]);
    std::fprintf(HCfd, "0.0 0.0 0.0 ~p4c\n");
  }
  // Comes after the frame, which uses page coordinates; everything drawn later is relative to the
  // picture's lower left corner.
  std::fprintf(HCfd, "%d %d translate\n", vpl, vpb);
}

void TdgHCWriteTail() {
  std::fprintf(HCfd, "grestore\nshowpage\n%%%%PageTrailer\n%%%%Trailer\n%%%%EOF\n");
  // The error flag has to be read before fclose ends the stream, and fclose can itself fail while
  // flushing the last data.
  const bool failed = std::ferror(HCfd) != 0;
  if (std::fclose(HCfd) != 0 || failed)
    std::fprintf(stderr, "Hard copy: writing %s failed\n", fname.c_str());
  HCfd = nullptr;
}

void TdgHCVector(int x0, int y0, int x1, int y1, TdgColor* color) {
  if (!HCfd) return;
  write_vector(map_x(x0), map_y(y0), map_x(x1), map_y(y1), color);
}

void TdgHCPolygon(int num_vert, XPoint* verts, float* shade, TdgColor* color) {
  if (!HCfd || num_vert < 1) return;
  const int n = num_vert;
  // The first shade value serves the whole polygon, and its sign is ignored.
  const float s = std::abs(*shade);
  char colour[64];
  if (hardcopy_in_color) {
    // In outline mode the fill is black in colour and white otherwise, so a polygon still covers
    // what was drawn before it.
    const TdgColor c = hardcopy_poly_outline ? TdgColor{0, 0, 0} : *color;
    std::snprintf(colour, sizeof colour, "%.2f %.2f %.2f ", c.r * s, c.g * s, c.b * s);
  } else {
    // Shades from 0 to 1 are squeezed into grays from 0.2 to 0.9; 0.5 gives 0.55.
    std::snprintf(colour, sizeof colour, "%.2f ", hardcopy_poly_outline ? 1.0f : s * 0.7f + 0.2f);
  }
  if (n <= kMaxProcPoints) {
    // Pushed in reverse, so the procedure pops verts[0] first and follows the original order.
    for (int i = n - 1; i >= 0; --i)
      std::fprintf(HCfd, "%d %d ", map_x(verts[i].x), map_y(verts[i].y));
    std::fprintf(HCfd, "%s~p%d%s\n", colour, n, hardcopy_in_color ? "c" : "bw");
  } else {
    // Longer outlines have no procedure of their own: an inline path with
    // the same colour and fill.
    std::fprintf(HCfd, "newpath\n");
    for (int i = 0; i < n; ++i)
      std::fprintf(HCfd, "%d %d %s\n", map_x(verts[i].x), map_y(verts[i].y),
                   i == 0 ? "moveto" : "lineto");
    std::fprintf(HCfd, "closepath %s%s fill\n", colour,
                 hardcopy_in_color ? "setrgbcolor" : "setgray");
  }
  // Edges come after the fill, which would otherwise paint over their inner half.
  if (hardcopy_poly_outline) {
    for (int i = n - 1; i >= 0; --i) {
      // Vertex 0 pairs with the last one, which closes the outline.
      const int j = i == 0 ? n - 1 : i - 1;
      write_vector(map_x(verts[i].x), map_y(verts[i].y), map_x(verts[j].x), map_y(verts[j].y),
                   &outline_color);
    }
  }
}
