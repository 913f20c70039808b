#include "Ctr/ctr_contour.h"

#include "Ctr/ctr_color.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacTdg.h"

namespace {

// An edge adds at most two points to a band (its start vertex and a
// crossing, or two crossings), so an eight-vertex patch fills a band with
// at most sixteen points.
constexpr int kMaxBands = CON_MAX_LEVELS + 1;
constexpr int kMaxBandPts = 2 * CON_MAX_VERTS;

// Work lists of the band cutter, overwritten by every cut.
int c_index[CON_MAX_VERTS];
char con_flgs[kMaxBands];
int con_num_pts[kMaxBands];
TdgVertex con_list[kMaxBands][kMaxBandPts];

void Append(int band, const TdgVertex& p) {
  if (con_num_pts[band] >= kMaxBandPts) return;  // cannot happen; see kMaxBandPts
  con_list[band][con_num_pts[band]++] = p;
  con_flgs[band] = 1;
}

int BandOf(float f, int ncon, const float* c) {
  if (f < c[0]) return 0;
  if (f >= c[ncon - 1]) return ncon;
  for (int j = 0; j + 1 < ncon; ++j)
    if (c[j] <= f && f < c[j + 1]) return j + 1;
  return ncon;  // not reached for ascending levels
}

// The point at level c on S->E, and the weight of S.
TdgVertex At(const TdgVertex& s, const TdgVertex& e, float fs, float fe, float c, float* ws) {
  *ws = (fe - c) / (fe - fs);
  float we = 1.0f - *ws;
  return {*ws * s.x + we * e.x, *ws * s.y + we * e.y, *ws * s.z + we * e.z};
}

}  // namespace

void ConTdContour(int n, const TdgVertex* v, const float* f, int ncon, const float* c,
                  ConPolyFunc func, void* data) {
  if (n < 1 || n > CON_MAX_VERTS || ncon < 1 || ncon > CON_MAX_LEVELS || !func) return;
  for (int i = 0; i < n; ++i) c_index[i] = BandOf(f[i], ncon, c);
  for (int b = 0; b <= ncon; ++b) {
    con_flgs[b] = 0;
    con_num_pts[b] = 0;
  }
  for (int i = 0; i < n; ++i) {
    int k = (i + 1) % n;
    int bi = c_index[i], bk = c_index[k];
    Append(bi, v[i]);
    float ws;
    if (bi < bk) {
      for (int m = bi; m < bk; ++m) {
        TdgVertex p = At(v[i], v[k], f[i], f[k], c[m], &ws);
        Append(m, p);
        if (1.0f - ws != 1.0f) Append(m + 1, p);  // else it is the end vertex itself
      }
    } else if (bi > bk) {
      for (int m = bi; m > bk; --m) {
        TdgVertex p = At(v[i], v[k], f[i], f[k], c[m - 1], &ws);
        if (ws != 1.0f) Append(m, p);  // else it is the start vertex, already there
        Append(m - 1, p);
      }
    }
  }
  for (int b = 0; b <= ncon; ++b)
    if (con_flgs[b]) func(data, con_num_pts[b], con_list[b], b);
}

void ConPoly(TdgContext* ctx, int num_pts, TdgVertex* pts, int band) {
  if (!ctx || band < 0 || band >= CON_NUM_COLORS || num_pts < 1) return;
  float rgb[3];
  ConGetColor(band, rgb);
  TdgPolygonAtts atts = {};
  atts.color_src = TdgSrcPolygon;
  atts.poly_color = {rgb[0], rgb[1], rgb[2]};
  atts.shade = 1.0f - band * 0.111111f;
  TdgFlags flags = 1 | 2 | 16;
  TdgPolygon(ctx, &num_pts, pts, &atts, &flags);
}

int ConLevels(const float range[2], int automatic, float levels[CON_MAX_LEVELS], int* num_colors) {
  float lo = range[0], hi = range[1];
  if (lo == hi) {
    levels[0] = hi;
    *num_colors = 2;
    return 1;
  }
  *num_colors = CON_NUM_COLORS;
  int count = automatic ? 11 : 9;
  for (int i = 0; i < count; ++i) levels[i] = lo + i * (hi - lo) / (count - 1);
  levels[count - 1] = hi;  // exactly the top of the range
  return count;
}

void ConvertFloatToPixel(int n, const float* rgb, int* packed) {
  for (int i = 0; i < n; ++i) {
    const float* c = rgb + 3 * i;
    int r = (int)(c[0] * 255), g = (int)(c[1] * 255), b = (int)(c[2] * 255);
    packed[i] = r << 16 | g << 8 | b;
  }
}

namespace {
void DrawBand(void* data, int num_pts, TdgVertex* pts, int band) {
  ConPoly(static_cast<TdgContext*>(data), num_pts, pts, band);
}
}  // namespace

void ConProcessPatches(Widget w, const ConPatch* patches, int num_patches, const float range[2],
                       int automatic) {
  if (batch_run || !w) return;
  TdgContext* ctx = XtGetTdgCtx(w);
  if (!ctx) return;
  float levels[CON_MAX_LEVELS];
  int num_colors = 0;
  int num_vals = ConLevels(range, automatic, levels, &num_colors);
  // An automatic range cuts at the interior levels only, so its extremes
  // fall inside the open-ended outer bands.
  const float* cut = levels;
  int ncut = num_vals;
  if (num_vals == 11) {
    cut = levels + 1;
    ncut = 9;
  }
  for (int i = 0; i < num_patches; ++i)
    ConTdContour((int)patches[i].vcnt, patches[i].vert, patches[i].value, ncut, cut, DrawBand,
                 ctx);
  float colors[CON_NUM_COLORS][3];
  for (int b = 0; b < CON_NUM_COLORS; ++b) ConGetColor(b, colors[b]);
  int packed[CON_NUM_COLORS];
  ConvertFloatToPixel(CON_NUM_COLORS, colors[0], packed);
  XtVaSetValues(w, "facHasContour", True, "facNewContourData", True, "facTdgNumCon", num_colors,
                "facTdgConColors", packed, "facTdgNumVals", num_vals, "facTdgConVals", levels,
                nullptr);
}
