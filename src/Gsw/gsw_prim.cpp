// The vector buffer, polygons and point markers of the model display.
#include "Gsw/gsw_prim.h"

#include <algorithm>
#include <vector>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"

// Marker size as a share of the context's characteristic size. A change takes effect at the next
// gsw_open_vecbuff, which computes the actual size.
float RATIO_MARKER_SIZE = 0.01f;

namespace {

// A block is handed over as soon as it holds more than this many points.
const int flush_limit = 1000;

// The one buffer shared by all drawing functions. vec is kept at its full size while open, and iv
// counts the places filled, so only the first iv points are valid.
struct VecBuff {
  bool open = false;
  TdgContext* ctx = nullptr;
  std::vector<TdgVertex> vec;  // capacity at least GSW_VECBUFF_SIZE
  int iv = 0;
};

VecBuff buff;
float marker_size = 0.0f;

void StartBuffer(TdgContext* context, size_t size) {
  buff.ctx = context;
  buff.vec.assign(std::max<size_t>(size, GSW_VECBUFF_SIZE), TdgVertex{0, 0, 0});
  buff.iv = 0;
  buff.open = true;
}

// Hands over the collected points and goes on with the same context. It restarts through
// StartBuffer, not gsw_open_vecbuff, so the marker size stays the same within one drawing.
void Flush() {
  TdgContext* context = buff.ctx;
  gsw_close_vecbuff();
  StartBuffer(context, GSW_VECBUFF_SIZE);
}

void Append(const TdgVertex& p) {
  // Needs an open buffer: closing leaves vec empty, and doubling a size of zero would make no
  // room.
  if (buff.iv >= static_cast<int>(buff.vec.size())) buff.vec.resize(buff.vec.size() * 2);
  buff.vec[buff.iv++] = p;
}

}  // namespace

// Close an earlier buffer first; opening again overwrites points not yet handed over.
void gsw_open_vecbuff(TdgContext* context) {
  marker_size = context ? RATIO_MARKER_SIZE * TdgInqCharacteristicSize(context) : 0.0f;
  StartBuffer(context, GSW_VECBUFF_SIZE);
}

void gsw_close_vecbuff() {
  if (!buff.open) return;
  TdgVectAtts atts{};
  TdgFlags flags = 0;
  float rgb[3];
  // The colour is looked up at hand-over, not when points are added, so a mode changed while the
  // buffer is open also colours the points already waiting.
  if (gsw_VectorColor(gsw_get_colormode(), rgb)) {
    atts.color_src = TdgSrcVector;
    atts.vect_color = TdgColor{rgb[0], rgb[1], rgb[2]};
    flags = 0x1 | 0x2;
  }
  atts.vect_conn = TdgMDMD;
  if (buff.iv > 0 && buff.ctx) {
    int n = buff.iv;
    TdgVector(buff.ctx, &n, buff.vec.data(), &atts, &flags);
  }
  buff.vec.clear();
  buff.vec.shrink_to_fit();
  buff.iv = 0;
  buff.open = false;
}

void gsw_vectors(int mode, int n, const TdgVertex* pts) {
  if (!buff.open || n <= 0 || !pts) return;
  // A polyline is stored as separate segments, repeating its inner points: 4 points become 3
  // segments, or 6 stored points.
  const int added = mode == MDDD_VECTOR ? 2 * (n - 1) : n;
  if (added + buff.iv > GSW_VECBUFF_SIZE - 1) {
    TdgContext* context = buff.ctx;
    gsw_close_vecbuff();
    // The new block is sized for the incoming points, so a list longer than the standard buffer
    // still goes in as one piece.
    StartBuffer(context, static_cast<size_t>(added));
  }
  if (mode == MDDD_VECTOR) {
    for (int j = 0; j + 1 < n; ++j) {
      Append(pts[j]);
      Append(pts[j + 1]);
    }
  } else {
    // Pairs only: an odd last point has no partner and is left out.
    for (int j = 0; j + 1 < n; j += 2) {
      Append(pts[j]);
      Append(pts[j + 1]);
    }
  }
  if (buff.iv > flush_limit) Flush();
}

void gsw_polygon(TdgContext* context, int mode, int n, TdgVertex* verts, TdgVertex* normals) {
  if (!context || n <= 0 || !verts) return;
  TdgPolygonAtts atts{};
  TdgFlags flags = 0;
  // Normals are used only in the curved mode; otherwise the polygon is drawn flat even if they are
  // given.
  if (mode == CURVED_POLYGON && normals) {
    atts.normals = normals;
    flags |= 0x8;
  }
  float rgb[3];
  if (gsw_PolygonColor(gsw_get_colormode(), rgb)) {
    atts.color_src = TdgSrcPolygon;
    atts.poly_color = TdgColor{rgb[0], rgb[1], rgb[2]};
    flags |= 0x1 | 0x2;
  }
  int count = n;
  TdgPolygon(context, &count, verts, &atts, &flags);
}

// Draws the marker as a wire cube centred on the point: 4 edges for each of two squares and 4
// joining them, 12 segments or 24 stored points.
void gsw_point(const float* p) {
  if (!buff.open || !p) return;
  if (buff.iv > flush_limit) Flush();
  // Half the cube's side. With the starting ratio and a characteristic size of 100, the marker
  // size is 1, a is 0.2 and the cube is 0.4 wide.
  const float a = 0.2f * marker_size;
  // Corners of a square in the order --, +-, ++, -+.
  const float sx[4] = {-a, a, a, -a};
  const float sy[4] = {-a, -a, a, a};
  auto at = [&](int k, float dz) { return TdgVertex{p[0] + sx[k], p[1] + sy[k], p[2] + dz}; };
  for (float dz : {-a, a})
    for (int k = 0; k < 4; ++k) {
      Append(at(k, dz));
      Append(at((k + 1) % 4, dz));
    }
  for (int k = 0; k < 4; ++k) {
    Append(at(k, -a));
    Append(at(k, a));
  }
  if (buff.iv > flush_limit) Flush();
}

void gsw_increase_marker_size() { RATIO_MARKER_SIZE *= 2.0f; }
void gsw_decrease_marker_size() { RATIO_MARKER_SIZE *= 0.5f; }
float gsw_marker_size() { return marker_size; }

// Goes straight to the context with its own colour, so it needs no open buffer and leaves waiting
// points and the colour mode untouched.
void gsw_DisplayLine(const float a[3], const float b[3], const float rgb[3]) {
  if (batch_run || !ctx) return;
  TdgVectAtts atts{};
  atts.color_src = TdgSrcVector;
  atts.vect_color = TdgColor{rgb[0], rgb[1], rgb[2]};
  TdgFlags flags = 0x1 | 0x2;
  TdgVertex seg[2] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
  int n = 2;
  TdgVector(ctx, &n, seg, &atts, &flags);
}

