/*
 * Draws picked or computed points, edges and faces over the model through the shared vector
 * buffer. Drawing passes through Begin, which sets the colour mode and opens the buffer, and ends
 * with gsw_close_vecbuff, which hands the collected lines to the context. Faces are walked loop by
 * loop along their edge-uses. The point and edge lists last given to gsw_hilite_pts and
 * gsw_hilite_edges are copied before any drawing test, so they can be read back even when nothing
 * was drawn.
 */
#include "Gsw/gsw_hilite.h"

#include <vector>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_hilite_local.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_walk.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"

namespace {
std::vector<float> last_pts;
// The list is a copy, but the edges themselves belong to the model; an entry is no longer usable
// once its edge is deleted.
std::vector<Edge*> last_edges;

// Opens the buffer in the mode on the context; false (nothing opened) in
// batch runs or without a context.
bool Begin(TdgContext* context, int mode) {
  if (batch_run || !context) return false;
  gsw_set_colormode(mode);
  gsw_open_vecbuff(context);
  return true;
}

void Markers(TdgContext* context, int mode, int count, const float* pts) {
  if (count <= 0 || !pts || !Begin(context, mode)) return;
  for (int i = 0; i < count; ++i) gsw_point(pts + 3 * i);
  gsw_close_vecbuff();
}

// A non-null result has a function table, so callers may read geo_func directly; its single
// functions can still be null and are tested before use.
const Egeomdesc_attr* EdgeGeometry(Edge* e) {
  if (!e || !e->a_ptr) return nullptr;
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  return d && d->geo_func ? d : nullptr;
}

}  // namespace

namespace gsw_hilite_local {

void FaceEdges(Face* face) {
  for (Loop* l : red_face_loops(face)) {
    // Only loops made of edge-uses have edges to walk; other loops are passed over.
    if (!l->llu_ptr || l->llu_ptr->downptr != EDGEUSE) continue;
    Edgeuse* first = nullptr;
    red_g_eul(l, FIRST, &first);
    for (Edgeuse* eu = first; eu;) {
      gsw_local::DrawEdge(eu->eue_ptr);
      red_g_eul(l, NEXT, &eu);
      // The edge-uses form a ring, so the walk ends on coming back to the first one; without this
      // test it would not stop.
      if (eu == first) break;
    }
  }
}

}  // namespace gsw_hilite_local

void gsw_HilightPts(TdgContext* context, int count, const float* pts) {
  Markers(context, HILITE_POINT, count, pts);
}

void gsw_HilightSegs(TdgContext* context, int count, const float* pts) {
  if (count <= 0 || !pts || !Begin(context, HILITE_VECTOR)) return;
  gsw_vectors(MDDD_VECTOR, count, reinterpret_cast<const TdgVertex*>(pts));
  gsw_close_vecbuff();
}

void gsw_hilite_pts(int count, const float* pts) {
  // An unusable list gives kept = 0, which empties the record instead of leaving the previous
  // points in it. Two points give 6 floats.
  int kept = count > 0 && pts ? count : 0;
  last_pts.assign(pts, pts + 3 * kept);
  Markers(ctx, HILITE_POINT, count, pts);
}

void gsw_hilite_mypts(int count, const float* pts) { Markers(ctx, CRKVERTS_COLOR, count, pts); }

void gsw_hilite_vts(int count, Vertex** vts) {
  if (count <= 0 || !vts || !Begin(ctx, HILITE_POINT)) return;
  for (int i = 0; i < count; ++i)
    if (vts[i]) {
      TdgVertex p = gsw_local::VertexXyz(vts[i]);
      gsw_point(&p.x);
    }
  gsw_close_vecbuff();
}

void gsw_hilite_edges(int count, Edge** edges) {
  // Recorded ahead of the drawing test; a null list or a count of zero or less clears the record.
  last_edges.assign(edges, edges + (count > 0 && edges ? count : 0));
  if (count <= 0 || !edges || !Begin(ctx, HILITE_VECTOR)) return;
  for (int i = 0; i < count; ++i) gsw_local::DrawEdge(edges[i]);
  gsw_close_vecbuff();
}

int gsw_hilite_edges_count() { return static_cast<int>(last_edges.size()); }
Edge* const* gsw_hilite_edges_last() { return last_edges.data(); }
int gsw_hilite_pts_count() { return static_cast<int>(last_pts.size() / 3); }
const float* gsw_hilite_pts_last() { return last_pts.data(); }

void gsw_hilite_face(Face* face) {
  if (!face || !Begin(ctx, HILITE_FACE)) return;
  gsw_hilite_local::FaceEdges(face);
  gsw_close_vecbuff();
}

void gsw_hilite_faces(int count, Face** faces) {
  if (!faces) return;
  // Each face opens and closes the buffer for itself, so one face's lines are handed over before
  // the next face starts.
  for (int i = 0; i < count; ++i)
    if (faces[i]) gsw_hilite_face(faces[i]);
}

void gsw_hilite_msh_face(Face* face) {
  if (!face || !Begin(ctx, HILITE_FACE)) return;
  for (Loop* l : red_face_loops(face)) {
    if (!l->llu_ptr || l->llu_ptr->downptr != EDGEUSE) continue;
    int n = 0;
    red_g_neul(l, &n);
    if (n < 1) continue;
    std::vector<TdgVertex> pts;
    // One place more than the edge-uses, for the closing point: a triangular loop gives 4 points,
    // the last equal to the first.
    pts.reserve(static_cast<size_t>(n) + 1);
    Edgeuse* first = nullptr;
    Edgeuse* last = nullptr;
    red_g_eul(l, FIRST, &first);
    for (Edgeuse* eu = first; eu;) {
      gsw_local::DrawEdge(eu->eue_ptr);
      pts.push_back(gsw_local::VertexXyz(eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr));
      last = eu;
      red_g_eul(l, NEXT, &eu);
      if (eu == first) break;
    }
    // The other end of the last edge-use closes the outline.
    Edgeuse* mate = last ? last->eueu_mate_ptr : nullptr;
    pts.push_back(gsw_local::VertexXyz(mate && mate->euvu_ptr ? mate->euvu_ptr->vuv_ptr : nullptr));
    // The polygon goes to the context at once, while the edge lines wait in the buffer for a flush
    // or the closing call.
    gsw_polygon(ctx, DEFAULT_POLYGON, static_cast<int>(pts.size()), pts.data(), nullptr);
  }
  gsw_close_vecbuff();
}

// Finds the segment count n and the bias ratio from the request, lets the geometry or the bias
// routines compute the division points, and marks them on top of the edge. The edge is drawn even
// when no usable count comes out.
void gsw_hilite_esdv(const SbdvData* sdv) {
  if (!sdv || !sdv->edge || batch_run || !ctx) return;
  Edge* e = sdv->edge;
  const Egeomdesc_attr* geo = EdgeGeometry(e);
  int n = 0;
  double ratio = 1.0;
  if (sdv->sdv_opt == 0) {
    n = sdv->n_seg;
    // A zero second term leaves the ratio at 1 and avoids the division by zero.
    if (sdv->ratio_seg[1] != 0) ratio = double(sdv->ratio_seg[0]) / sdv->ratio_seg[1];
  } else if (geo && geo->geo_func->len_func && sdv->len_seg > 0) {
    // Adding 0.5 before truncating rounds to the nearest count: length 10 with segments of 4 gives
    // 2.5, hence 3 segments; segments of 3 give 3.33, hence 3.
    n = static_cast<int>(geo->geo_func->len_func(e->a_ptr) / sdv->len_seg + 0.5f);
  }
  // The result needs no test, because batch runs and a missing context have already returned
  // above.
  Begin(ctx, HILITE_VECTOR);
  gsw_local::DrawEdge(e);
  // A single segment has no inner points, and the upper bound limits the size of the arrays below.
  if (n > 1 && n <= 100000) {
    // Centre bias works with an even count, so 5 segments become 6; this must precede the sizing
    // of the arrays.
    if (sdv->bias == 1 && n % 2) ++n;
    std::vector<GeoPoint> pts(static_cast<size_t>(n), GeoPoint{0, 0, 0});
    std::vector<float> par(static_cast<size_t>(n), 0.0f);
    float par0 = 0, par1 = 0;
    switch (sdv->bias) {
      case 0:
        if (geo && geo->geo_func->subdvd_func)
          geo->geo_func->subdvd_func(e->a_ptr, n, 0, ratio, pts.data());
        break;
      case 1:
        gbl_sdv_center_bias(e, n, ratio, par.data(), &par0, &par1, pts.data());
        break;
      case 2:
        gbl_sdv_ansys_bias(e, n, ratio, par.data(), &par0, &par1, pts.data());
        break;
      default:
        break;
    }
    // n segments have n - 1 inner points, so 4 segments give 3 markers and the last array place is
    // not drawn.
    for (int i = 0; i < n - 1; ++i) gsw_point(&pts[static_cast<size_t>(i)].x);
  }
  gsw_close_vecbuff();
}
