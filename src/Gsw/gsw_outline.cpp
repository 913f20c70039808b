/*
 * Draws the analysis mesh as element outlines, springs, boundary edges or filled polygons. The
 * element functions first collect the positions of all passing elements and draw only afterwards,
 * so a missing position leaves no half-drawn picture. The boundary functions instead walk the mesh
 * topology and drop single edges. Lines go through the shared vector buffer, filled polygons
 * straight to the context.
 */
#include "Gsw/gsw_outline.h"

#include <vector>

#include "Ait/Ait.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/gsw_nodepos.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_walk.h"
#include "Sas/sas_hierarchy.h"
#include "Utl/utl_echo.h"

namespace {

// The positions of the nodes of every element that passes the filter, in
// element order: per element its node count and positions. False when a
// position (or, deformed, a displacement) is missing.
struct Elements {
  // The counts add up to the number of points. Readers keep a running offset into pts and advance
  // it by each count: counts 4 and 3 put the second element at points 4 to 6.
  std::vector<int> counts;
  std::vector<TdgVertex> pts;
};

bool CollectElements(int deformed, float factor, const uint32_t mp[4], const uint32_t gp[4],
                     const uint32_t ly[4], Elements* out) {
  int nn = 0, ne = 0;
  elcNodeInfo* ni = nullptr;
  elcElemInfo* ei = nullptr;
  // Returning true lets gsw_UndeformMesh go on to the springs.
  if (AitGetMesh(&nn, &ni, &ne, &ei) != AIT_OK) return true;  // no elements: nothing to draw
  // Elements are numbered from 1, and the record array is indexed by that same number.
  for (int e = 1; e <= ne; ++e) {
    if (!gsw_ChkElement(e, mp, gp, ly)) continue;
    const elcElemInfo& rec = ei[e];
    if (rec.num_nodes < 1 || !rec.connectivity) continue;
    for (int k = 0; k < rec.num_nodes; ++k) {
      TdgVertex p;
      // Giving up here abandons the whole collection; the callers then return before drawing.
      if (!gsw_NodePosition(rec.connectivity[k], deformed, factor, &p)) return false;
      out->pts.push_back(p);
    }
    out->counts.push_back(rec.num_nodes);
  }
  return true;
}

// Each element's closed outline as separate segments.
void DrawOutlines(TdgContext* context, int mode, const Elements& els) {
  gsw_set_colormode(mode);
  gsw_open_vecbuff(context);
  size_t at = 0;
  for (int n : els.counts) {
    for (int k = 0; k < n; ++k) {
      // The modulo joins the last node to the first: 4 nodes give 0-1, 1-2, 2-3 and 3-0.
      const TdgVertex seg[2] = {els.pts[at + k], els.pts[at + (k + 1) % n]};
      gsw_vectors(MDMD_VECTOR, 2, seg);
    }
    at += n;
  }
  gsw_close_vecbuff();
}

// Segments from the nodes of one rivet option to their spring partners.
void DrawSprings(TdgContext* context, int rivet_opt, int mode) {
  int nn = 0;
  AitGetNumNodes(&nn);
  gsw_set_colormode(mode);
  gsw_open_vecbuff(context);
  for (int n = 1; n <= nn; ++n) {
    if (AitNodeRivetOpt(n) != rivet_opt) continue;
    int partner = 0;
    TdgVertex seg[2];
    if (AitGetSpringConnNode(n, &partner) != AIT_OK || !gsw_NodePosition(n, 0, 0, &seg[0]) ||
        !gsw_NodePosition(partner, 0, 0, &seg[1]))
      continue;
    gsw_vectors(MDMD_VECTOR, 2, seg);
  }
  gsw_close_vecbuff();
}

// Mesh edges whose parent at the geometry level is an edge, with the
// positions of their vertices from pos (false leaves the edge out).
template <class Pos>
void DrawBoundary(TdgContext* context, int mode, Pos pos) {
  // The walk needs the mesh model to be current; the push here and the pop at the end give the
  // caller back its own model.
  redPushModel();
  red_setmodel(MSH_MODEL);
  gsw_set_colormode(mode);
  gsw_open_vecbuff(context);
  red_each<Edge>(EDGE, [&](Edge* e) {
    sasTopEntity top{};
    // Preset to a value that is no entity type, so an edge for which the lookup fills in no parent
    // fails the test below.
    top.type = static_cast<Desc_type>(-1);
    sas_GetMshEdgeParentEntity(e, GEO, &top);
    if (top.type != EDGE) return;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    TdgVertex seg[2];
    if (a && b && pos(a, &seg[0]) && pos(b, &seg[1])) gsw_vectors(MDMD_VECTOR, 2, seg);
  });
  gsw_close_vecbuff();
  redPopModel();
}

// A null factor means no displacement, but the deformed displays still require node responses to
// exist.
float FactorOf(const float* factor) { return factor ? *factor : 0.0f; }

}  // namespace

void gsw_UndeformMesh(TdgContext* context, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                      const uint32_t ly_chk[4]) {
  if (batch_run || !context) return;
  Elements els;
  // The springs below depend on this too: when collecting fails, neither outlines nor springs are
  // drawn.
  if (!CollectElements(0, 0, mp_chk, gp_chk, ly_chk, &els)) return;
  DrawOutlines(context, DEFAULT_COLOR, els);
  DrawSprings(context, 3, DEFMESH_COLOR);
  DrawSprings(context, 2, HILITE_VECTOR);
}

void gsw_DeformMesh(TdgContext* context, const float* factor, const uint32_t mp_chk[4],
                    const uint32_t gp_chk[4], const uint32_t ly_chk[4]) {
  if (batch_run || !context) return;
  Elements els;
  if (!CollectElements(1, FactorOf(factor), mp_chk, gp_chk, ly_chk, &els)) return;
  DrawOutlines(context, DEFMESH_COLOR, els);
}

void gsw_UndeformBdryMesh(TdgContext* context) {
  if (batch_run || !context) return;
  // The undeformed position comes from the vertex itself, so no analysis node is consulted and no
  // edge is refused for its position.
  DrawBoundary(context, DEFAULT_COLOR, [](Vertex* v, TdgVertex* p) {
    *p = gsw_local::VertexXyz(v);
    return true;
  });
}

void gsw_DeformBdryMesh(TdgContext* context, const float* factor) {
  if (batch_run || !context) return;
  const float f = FactorOf(factor);
  DrawBoundary(context, DEFMESH_COLOR, [f](Vertex* v, TdgVertex* p) {
    // The node number is kept in the vertex attribute; without one there is no displacement to
    // look up, and the edge is left out.
    if (!v->a_ptr) return false;
    int node = static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr)));
    return gsw_NodeDeformedCoord(node, f, p) != 0;
  });
}

void gsw_DeformSolidMesh(TdgContext* context, const float* factor, const uint32_t mp_chk[4],
                         const uint32_t gp_chk[4], const uint32_t ly_chk[4]) {
  if (batch_run || !context) return;
  Elements els;
  if (!CollectElements(1, FactorOf(factor), mp_chk, gp_chk, ly_chk, &els)) return;
  size_t at = 0;
  for (int n : els.counts) {
    // Passes the element's stretch of the shared point array directly. No colour mode is set here,
    // so the caller must choose it beforehand.
    gsw_polygon(context, DEFAULT_POLYGON, n, &els.pts[at], nullptr);
    at += n;
  }
}
