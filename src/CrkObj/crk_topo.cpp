// Queries and small edits on the crack topology shared by the crack code:
// crack faces with their inside regions, front walks, front lengths and
// element sizes, front subdivision, split flags and squeezes at a tip, crack
// edges between points or vertices, and edges and faces shared by vertices.
#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Gsw/gsw_hilite.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
GeoPoint add(GeoPoint a, GeoPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
float len(GeoPoint a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero vector comes back unchanged, so coincident points give a zero direction instead of a
// division by zero; its dot product with any finite direction is then 0.
GeoPoint unit(GeoPoint a) {
  const float l = len(a);
  return l > 0.0f ? GeoPoint{a.x / l, a.y / l, a.z / l} : a;
}
float dot(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Symmetry faces and edges count as main side because a symmetry crack has only one side; without
// them it would have no main-side entities at all.
bool main_side(int side) { return side == sMain || side == sSymm; }

bool is_front_vt(Vertex* v) {
  const int dc = sas_GetDCvt(v);
  return dc == vFrntBdry || dc == vMixedBdry || dc == vBranch;
}

}  // namespace

// ---------------------------------------------------------------------------
// Parents on the geometry level

void* crk_geo_parent(Desc_type kind, void* e, Desc_type* parent_kind) {
  *parent_kind = kind;
  // The parent kind is already set to the queried kind here, so a null result can come with a kind
  // such as EDGE. Callers have to test the pointer too, or pass it to crk_geo_in_crack, which
  // answers 0 for null.
  if (!e) return nullptr;
  const int level = red_model_level(curr_model);
  if (level == GEO_MODEL) return e;
  // The type starts as MODEL, which the test after the switch rejects. A lookup that leaves the
  // record untouched, or a level that none of the branches handles, therefore ends as a null
  // parent.
  sasTopEntity top{};
  top.top.v = nullptr;
  top.type = MODEL;
  switch (kind) {
    case VERTEX: {
      auto* v = static_cast<Vertex*>(e);
      if (level == SDM_MODEL) sas_GetSdmVtParentEntity(v, GEO, &top);
      if (level == SRG_MODEL) sas_GetSrgVtParentEntity(v, GEO, &top);
      if (level == SDV_MODEL) sas_GetSdvVtParentEntity(v, GEO, &top);
      if (level == MSH_MODEL) sas_GetMshVtParentEntity(v, GEO, &top);
      break;
    }
    case EDGE: {
      auto* x = static_cast<Edge*>(e);
      if (level == SDM_MODEL) sas_GetSdmEdgeParentEntity(x, GEO, &top);
      if (level == SRG_MODEL) sas_GetSrgEdgeParentEntity(x, GEO, &top);
      if (level == SDV_MODEL) sas_GetSdvEdgeParentEntity(x, GEO, &top);
      if (level == MSH_MODEL) sas_GetMshEdgeParentEntity(x, GEO, &top);
      break;
    }
    case FACE: {
      auto* f = static_cast<Face*>(e);
      if (level == SDM_MODEL) sas_GetSdmFaceParentEntity(f, GEO, &top);
      if (level == SRG_MODEL) sas_GetSrgFaceParentEntity(f, GEO, &top);
      if (level == SDV_MODEL) sas_GetSdvFaceParentEntity(f, GEO, &top);
      if (level == MSH_MODEL) sas_GetMshFaceParentEntity(f, GEO, &top);
      break;
    }
    default: return nullptr;
  }
  // The parent may be of a higher dimension than the entity: a mesh vertex can lie on a geometry
  // edge, on a face or inside a region. The kind is reported with the pointer because the pointer
  // alone does not tell.
  if (top.type != VERTEX && top.type != EDGE && top.type != FACE && top.type != REGION) return nullptr;
  *parent_kind = top.type;
  return top.top.v;
}

// The entity must be on the geometry level, as crk_geo_parent returns it. A region parent falls to
// the default and gives 0, so entities interior to a region are never taken as part of the crack.
int crk_geo_in_crack(Desc_type kind, void* g, OdcObject crk) {
  if (!g) return 0;
  switch (kind) {
    case VERTEX: return sas_VtIsPartOfCrkObj(static_cast<Vertex*>(g), crk) ? 1 : 0;
    case EDGE: return sas_EdgeIsPartOfCrkObj(static_cast<Edge*>(g), crk) ? 1 : 0;
    case FACE: return sas_FaceIsPartOfCrkObj(static_cast<Face*>(g), crk) ? 1 : 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Crack faces

void GetInsideRegion(Face* face, Region** region) {
  // The region is written only when a shell of the first adjacent region has a face use; otherwise
  // the caller's value stays, so it should be initialised first, as FillFaceRegLST does with a
  // null region.
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  red_g_rf(face, &r1, &r2);
  if (!r1) return;
  // The first shell made of face uses decides: an OUTSIDE orientation selects the second region,
  // any other the first. Shells that hold something other than faces are passed over.
  for (Shell* s : red_ring_list(r1->rs_ptr, &Shell::rs_next)) {
    if (s->downptr != FACEUSE || !s->dwn.sfu_ptr) continue;
    *region = s->dwn.sfu_ptr->orientation == OUTSIDE ? r2 : r1;
    return;
  }
}

void FillFaceRegLST(OdcObject crack, lstHandle list) {
  lstCLEAR(list);
  redPushModel();
  red_setmodel(GEO_MODEL);
  if (curr_model)
    for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
      if (!sas_FaceIsPartOfCrkObj(f, crack) || !main_side(sas_GetDSface(f))) continue;
      FREntry e{f, nullptr};
      // The entry is inserted even when no region was found; readers of the list must expect a
      // null region.
      GetInsideRegion(f, &e.r);
      lstINSERT(list, &e, lstEND(list));
    }
  redPopModel();
}

void FillMainFaceLST(OdcObject crack, Hchy_level level, lstHandle list) {
  lstCLEAR(list);
  redPushModel();
  // The level is used as an offset from GEO_MODEL, so the level and model enumerations have to
  // keep the same order.
  red_setmodel(static_cast<M_sub_type>(static_cast<int>(level) + GEO_MODEL));
  if (curr_model)
    for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
      Desc_type k;
      void* p = crk_geo_parent(FACE, f, &k);
      // Faces whose parent is a region are dropped here. Crack membership is asked of the geometry
      // parent, while the side below is read from the face on its own level.
      if (!p || k != FACE || !sas_FaceIsPartOfCrkObj(static_cast<Face*>(p), crack)) continue;
      if (!main_side(sas_GetDSface(f))) continue;
      lstINSERT(list, &f, lstEND(list));
    }
  redPopModel();
}

// ---------------------------------------------------------------------------
// Front walks and lengths

int FillFrontLST(OdcObject crack, Vertex* end_vt, Edge* end_edge, lstHandle vlst, lstHandle elst) {
  lstCLEAR(vlst);
  lstCLEAR(elst);
  // Missing start data is not an error: the result is 1 with both lists empty, a case
  // SubdivideFront accepts.
  if (!end_vt || !end_edge) return 1;
  redPushModel();
  red_setmodel(GEO_MODEL);
  // The first edge goes in before any end test, so a walk may start at a mixed or branch vertex
  // without stopping there. The vertex list always ends up one longer than the edge list.
  lstINSERT(vlst, &end_vt, lstEND(vlst));
  lstINSERT(elst, &end_edge, lstEND(elst));
  Vertex* cur = crk_other_vt(end_edge, end_vt);
  lstINSERT(vlst, &cur, lstEND(vlst));
  Edge* came = end_edge;
  // A walk never takes more edges than the model has.
  long guard = 0;
  // The edges form a ring, so the count stops on returning to its head. The count bounds the walk
  // below, which would otherwise circle forever on a front that loops without meeting its start
  // vertex.
  for (Edge* e = curr_model ? curr_model->me_ptr : nullptr; e; e = e->e_next) {
    ++guard;
    if (e->e_next == curr_model->me_ptr) break;
  }
  // On a closed front the walk ends when it returns to the start vertex, which is by then in the
  // list a second time: edges e1, e2, e3 give vertices A, B, C, A.
  while (cur && cur != end_vt && guard-- > 0) {
    const int dc = sas_GetDCvt(cur);
    if (dc == vMixedBdry || dc == vBranch) break;
    Edge* next = nullptr;
    // Excluding the edge just walked keeps the walk from turning back. The first other front edge
    // is taken; branch vertices, where the choice would matter, have ended the walk above.
    for (Edge* e : crk_vt_edge_list(cur))
      if (e != came && sas_EdgeIsPartOfCrkObj(e, crack) && sas_GetDCedge(e) == eFrntBdry) {
        next = e;
        break;
      }
    if (!next) break;
    lstINSERT(elst, &next, lstEND(elst));
    cur = crk_other_vt(next, cur);
    lstINSERT(vlst, &cur, lstEND(vlst));
    came = next;
  }
  redPopModel();
  return 1;
}

int GetUniqueFrontEdges(Edge** edges, int count, Edge** out, int* n) {
  // On entry n holds the room in the output array, on return the number of edges written, in order
  // of first appearance.
  const int room = *n;
  int k = 0;
  for (int i = 0; i < count; ++i) {
    bool seen = false;
    for (int j = 0; j < k && !seen; ++j) seen = out[j] == edges[i];
    if (seen) continue;
    // The room is tested only for a new edge: A, B, A with room 2 succeeds, while A, B, C returns
    // 0 with A and B kept.
    if (k >= room) {
      *n = k;
      return 0;
    }
    out[k++] = edges[i];
  }
  *n = k;
  return 1;
}

int FrontLength(lstHandle elst, float* length) {
  float sum = 0.0f;
  if (elst)
    for (lstPos p = lstFIRST(elst); p != lstEND(elst); p = lstNEXT(elst, p)) {
      lstPtr x = nullptr;
      lstRETRIEVE(elst, p, &x);
      sum += segLength(*static_cast<Edge**>(x));
    }
  *length = sum;
  return 1;
}

void HiliteEdgeLST(lstHandle elst) {
  std::vector<Edge*> edges;
  if (elst)
    for (lstPos p = lstFIRST(elst); p != lstEND(elst); p = lstNEXT(elst, p)) {
      lstPtr x = nullptr;
      lstRETRIEVE(elst, p, &x);
      edges.push_back(*static_cast<Edge**>(x));
    }
  gsw_hilite_edges(static_cast<int>(edges.size()), edges.data());
}

// The mean, unless it exceeds three times the shortest length, in which case the shortest is used
// so that a few long elements do not hide a fine mesh. Lengths 1, 2, 3 give 2; lengths 1, 5, 6
// have mean 4 and give 1. No lengths give 0.
float crk_front_elem_length(const float* lengths, int n) {
  if (n <= 0) return 0.0f;
  double sum = 0.0;
  float min = lengths[0];
  for (int i = 0; i < n; ++i) {
    sum += lengths[i];
    if (lengths[i] < min) min = lengths[i];
  }
  const float avg = static_cast<float>(sum / n);
  return avg > 3.0f * min ? min : avg;
}

void AvgCrkFrntElemLength(OdcObject crack, float* length) {
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<float> lengths;
  if (curr_model)
    for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
      Desc_type k;
      void* p = crk_geo_parent(VERTEX, v, &k);
      if (!crk_geo_in_crack(k, p, crack) || !is_front_vt(v)) continue;
      for (Edge* e : crk_vt_edge_list(v)) {
        void* q = crk_geo_parent(EDGE, e, &k);
        // The edge may lie on a geometry edge or on a face of the crack; edges running into the
        // volume have a region parent and are left out.
        if ((k != EDGE && k != FACE) || !crk_geo_in_crack(k, q, crack)) continue;
        // Only edges leading away from the front on the main side measure the element size behind
        // it. Edges along the front would measure its subdivision instead.
        if (sas_GetDCedge(e) == eFrntBdry || !main_side(sas_GetDSedge(e))) continue;
        lengths.push_back(len(sub(crk_xyz(crk_other_vt(e, v)), crk_xyz(v))));
      }
    }
  redPopModel();
  *length = crk_front_elem_length(lengths.data(), static_cast<int>(lengths.size()));
}

void NumCrkFrntElems(OdcObject crack, int* count) {
  redPushModel();
  red_setmodel(MSH_MODEL);
  int n = 0;
  if (curr_model)
    for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
      // The cheap code test comes first, so the parent lookup runs only for front edges.
      if (sas_GetDCedge(e) != eFrntBdry) continue;
      Desc_type k;
      void* p = crk_geo_parent(EDGE, e, &k);
      if (k == EDGE && crk_geo_in_crack(k, p, crack)) ++n;
    }
  redPopModel();
  *count = n;
}

// ---------------------------------------------------------------------------
// Subdivision of a front

int GetNumSubdivisions(OdcObject, lstHandle, lstHandle elst, int n_edges, int* edge_nseg,
                       int* max_nseg, int* n_sdv) {
  // The geometry model stays current on return, since nothing is pushed or popped here;
  // SubdivideFront does the same.
  red_setmodel(GEO_MODEL);
  std::vector<float> l;
  float total = 0.0f;
  // List positions count from 1, the arrays from 0. An edge missing from the list gets length 0
  // and hence the minimum of three segments.
  for (int i = 1; i <= n_edges; ++i) {
    lstPos p = lstNUM(elst, i);
    float li = 0.0f;
    if (p != lstEND(elst)) {
      lstPtr x = nullptr;
      lstRETRIEVE(elst, p, &x);
      li = segLength(*static_cast<Edge**>(x));
    }
    l.push_back(li);
    total += li;
  }
  // On entry n_sdv is the wanted number of segments for the whole front; it is overwritten below
  // with the number actually given out, which may be larger.
  const float delta = *n_sdv > 0 ? total / static_cast<float>(*n_sdv) : total;
  int mx = 0;
  int sum = 0;
  for (int i = 0; i < n_edges; ++i) {
    // Rounds to the nearest whole number of target segments, with at least three per edge. Lengths
    // 10 and 2 with 12 wanted give a target of 1, so 10 and 2 segments; the 2 is raised to 3, and
    // n_sdv becomes 13 with a maximum of 10.
    int k = delta > 0.0f ? static_cast<int>(std::floor(l[static_cast<std::size_t>(i)] / delta + 0.5f)) : 0;
    if (k <= 2) k = 3;
    edge_nseg[i] = k;
    if (k > mx) mx = k;
    sum += k;
  }
  *max_nseg = mx;
  *n_sdv = sum;
  return 1;
}

int SubdivideFront(OdcObject crack, int front, lstHandle vlst, lstHandle elst, int max_nseg,
                   int* edge_nseg, GeoPoint* tang_list, GeoPoint* pt_list, Edge** edge_list,
                   int* end_pos) {
  red_setmodel(GEO_MODEL);
  const bool closed = OdcSendMsg(crack, "closedFront", front) != 0;
  lstPtr x = nullptr;
  // Nothing is written to the output arrays in this case, although the result is 1.
  if (!vlst || lstSIZE(vlst) == 0 || !elst || lstSIZE(elst) == 0) return 1;
  lstRETRIEVE(vlst, lstNUM(vlst, 1), &x);
  Vertex* at = *static_cast<Vertex**>(x);
  lstRETRIEVE(elst, lstNUM(elst, 1), &x);
  int k = 0;
  // The point arrays need room for one point more than the sum of the segments, and end_pos for
  // one entry more than the edges. Segments 10 and 3 fill points 0 to 13 and end_pos 0, 10, 13.
  pt_list[k] = crk_xyz(at);
  edge_list[k] = *static_cast<Edge**>(x);
  end_pos[0] = 0;
  ++k;
  std::vector<float> par(static_cast<std::size_t>(max_nseg > 0 ? max_nseg + 1 : 2));
  int i = 0;
  for (lstPos p = lstFIRST(elst); p != lstEND(elst); p = lstNEXT(elst, p), ++i) {
    lstRETRIEVE(elst, p, &x);
    Edge* e = *static_cast<Edge**>(x);
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    // An edge may be stored against the direction of the walk. It is then sampled from its far
    // parameter end, so the points still run onward: with 4 segments the first inner point lies at
    // 0.75 of the range, not 0.25. This relies on the edges being listed in walk order.
    const bool forward = a == at;
    Vertex* far = forward ? b : a;
    const int ns = edge_nseg[i] > 0 ? edge_nseg[i] : 1;
    float box[2] = {0.0f, 1.0f};
    red_edge_parbox(e, box);
    for (int j = 1; j < ns; ++j) {
      const float t = static_cast<float>(forward ? j : ns - j) / static_cast<float>(ns);
      float u = box[0] + t * (box[1] - box[0]);
      GeoPoint q{};
      red_edge_pt_at_par(e, &u, &q);
      pt_list[k] = q;
      edge_list[k] = e;
      ++k;
    }
    // The end point is the vertex position itself, not a curve evaluation, and it is stored once:
    // the next edge starts from it without adding it again. It is assigned to the edge that ends
    // there.
    pt_list[k] = crk_xyz(far);
    edge_list[k] = e;
    end_pos[i + 1] = k;
    ++k;
    at = far;
  }
  // Tangents.
  for (int j = 1; j + 1 < k; ++j)
    tang_list[j] = unit(add(sub(pt_list[j], pt_list[j - 1]), sub(pt_list[j + 1], pt_list[j])));
  if (k >= 2) {
    // The last point of a closed front repeats the first, so both get one tangent, from the first
    // and last chords together. An open front has a single chord at each end and uses that alone.
    if (closed) {
      tang_list[0] = unit(add(sub(pt_list[1], pt_list[0]), sub(pt_list[k - 1], pt_list[k - 2])));
      tang_list[k - 1] = tang_list[0];
    } else {
      tang_list[0] = unit(sub(pt_list[1], pt_list[0]));
      tang_list[k - 1] = unit(sub(pt_list[k - 1], pt_list[k - 2]));
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Edits at a tip

int ClrSplitFlagsOnCrk(OdcObject crack) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  if (curr_model)
    for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
      if (!sas_VtIsPartOfCrkObj(v, crack) || !v->a_ptr) continue;
      // The flag on the geometry vertex decides: where it is clear, the copies of the vertex on
      // the lower levels are not looked at.
      if (!red_sas_msg(VERTEX, GEO_MODEL, TST_SPLIT_GV, v->a_ptr, 0, 0, 0)) continue;
      red_sas_msg(VERTEX, GEO_MODEL, CLR_SPLIT_GV, v->a_ptr, 0, 0, 0);
      auto* d = static_cast<Vertex*>(red_child_of(VERTEX, v, GEO_MODEL));
      if (!d || !d->a_ptr) continue;
      if (red_sas_msg(VERTEX, SDM_MODEL, TST_SPLIT_DV, d->a_ptr, 0, 0, 0))
        red_sas_msg(VERTEX, SDM_MODEL, CLR_SPLIT_DV, d->a_ptr, 0, 0, 0);
      // The third level is reached through the child of the second, so a missing link ends the
      // descent for this vertex.
      auto* s = static_cast<Vertex*>(red_child_of(VERTEX, d, SDM_MODEL));
      if (s && s->a_ptr && red_sas_msg(VERTEX, SRG_MODEL, TST_SPLIT_SV, s->a_ptr, 0, 0, 0))
        red_sas_msg(VERTEX, SRG_MODEL, CLR_SPLIT_SV, s->a_ptr, 0, 0, 0);
    }
  redPopModel();
  return 1;
}

int SqzEdgesOnTip(Vertex* vertex) {
  red_setmodel(GEO_MODEL);
  for (Edge* e : crk_vt_edge_list(vertex)) {
    // Stops at the first failure; edges squeezed before it stay squeezed.
    if (!red_sqz_hge(e)) return 0;
    // The geometry model is made current again for the next edge, whatever model the squeeze left.
    red_setmodel(GEO_MODEL);
  }
  return 1;
}

int AddEdgeToRegion(float* tol, Map_pnt* pt0, Map_pnt* pt1, Region* region, Edge** new_edge) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  // An unset hook counts as a failure. The result is kept until the model is popped, so the
  // caller's model returns on both paths.
  const int ok = crk_gbl_hooks.create_edge && crk_gbl_hooks.create_edge(tol, pt0, pt1, region, new_edge);
  redPopModel();
  if (!ok) {
    utl_echo("AddEdgToRegion:  Error adding new crack edge.\n");
    return 0;
  }
  return 1;
}

int AddEdgeOnFace(Vertex* old_tip, Vertex* new_tip, Face* face, float* tol, Edge** new_edge) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  Map_pnt pts[2] = {};
  Vertex* vs[2] = {old_tip, new_tip};
  for (int i = 0; i < 2; ++i) {
    Map_pnt& m = pts[i];
    const GeoPoint p = crk_xyz(vs[i]);
    m.face = face;
    m.f_type = GEO;
    m.c_tol = *tol;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    // The closest-point search works on copies of the position and the tolerance, so the map point
    // and the caller's tolerance keep their values whatever it writes back.
    float xyz[3] = {p.x, p.y, p.z};
    GeoSurfPar par{};
    float t = *tol;
    sgClstParToPt(face, xyz, &par, &t);
    m.u = par.u;
    m.v = par.v;
    // The parameter tolerances are twice the model tolerance times a factor for each direction.
    // The factors stay 1 unless the surface supplies its own function: a tolerance of 0.01 then
    // gives 0.02 in both u and v.
    float r[2] = {1.0f, 1.0f};
    auto* desc = face && face->a_ptr
                     ? reinterpret_cast<Fgeomdesc_attr*>(sas_face(GET_F_GEOMDESC, sas_w(face->a_ptr)))
                     : nullptr;
    if (desc && desc->geo_func && desc->geo_func->maptol_func) desc->geo_func->maptol_func(desc, r);
    m.mu_tol = r[0] * 2.0f * *tol;
    m.mv_tol = r[1] * 2.0f * *tol;
    m.vt = vs[i];
  }
  const int ok = crk_gbl_hooks.add_edge_on_face && crk_gbl_hooks.add_edge_on_face(&pts[0], &pts[1], new_edge);
  redPopModel();
  if (!ok) {
    utl_echo("CreateTipEdge:  Error adding edge.\n");
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Shared entities

int EdgesBtwnTips(Vertex* v0, Vertex* v1, Edge** edge) {
  // The first edge found in both vertices' lists is returned, and the output is left alone when
  // there is none. The vertices should differ: a vertex compared with itself yields its own first
  // edge.
  const std::vector<Edge*> e1 = crk_vt_edge_list(v1);
  for (Edge* e : crk_vt_edge_list(v0))
    for (Edge* f : e1)
      if (e == f) {
        *edge = e;
        return 1;
      }
  return 0;
}

int EdgeBtwnVtsOnFace(Face*, Vertex* v0, Vertex* v1, Edge** edge, int* count) {
  const int r = EdgesBtwnTips(v0, v1, edge);
  *count = r;
  return r;
}

int VertsOnSameFace(Vertex* v0, Vertex* v1, Face** face) {
  const std::vector<Face*> f1 = crk_vt_faces(v1);
  for (Face* f : crk_vt_faces(v0))
    for (Face* g : f1)
      if (f == g) {
        *face = f;
        return 1;
      }
  return 0;
}

int EdgesBtwnVts(Face*, Vertex* v0, Vertex* v1, Edge*** edges, int* count) {
  // On entry count is the room in the caller's array, on return the number of edges. An array
  // passed in must come from utl_calloc, since growing frees it with utl_free; the caller owns the
  // final array, even after a result of 0.
  int room = *count;
  if (room <= 0 || !*edges) {
    room = 5;
    *edges = static_cast<Edge**>(utl_calloc(static_cast<unsigned>(room), sizeof(Edge*)));
  }
  int n = 0;
  auto push = [&](Edge* e) {
    if (n >= room) {
      const int grown = room + 5;
      auto* p = static_cast<Edge**>(utl_calloc(static_cast<unsigned>(grown), sizeof(Edge*)));
      for (int i = 0; i < n; ++i) p[i] = (*edges)[i];
      utl_free(*edges);
      *edges = p;
      room = grown;
    }
    (*edges)[n++] = e;
  };
  Edge* direct = nullptr;
  if (EdgesBtwnTips(v0, v1, &direct)) {
    push(direct);
    *count = 1;
    return 1;
  }
  // The direction from start to target stays fixed for the whole walk, so only a nearly straight
  // chain of edges is followed.
  const GeoPoint d = unit(sub(crk_xyz(v1), crk_xyz(v0)));
  const std::vector<Edge*> e1 = crk_vt_edge_list(v1);
  std::vector<Vertex*> seen{v0};
  Vertex* cur = v0;
  Edge* came = nullptr;
  while (true) {
    Edge* cand = nullptr;
    Vertex* far = nullptr;
    float best = -2.0f;
    const GeoPoint pc = crk_xyz(cur);
    for (Edge* e : crk_vt_edge_list(cur)) {
      if (e == came) continue;
      Vertex* o = crk_other_vt(e, cur);
      const GeoPoint dir = unit(sub(crk_xyz(o), pc));
      const float c = dot(dir, d);
      // Keeps edges within about 11 degrees of the line, in either sense; the upper bound allows
      // for rounding just above 1. Zero-length edges have cosine 0 and drop out.
      if (std::fabs(c) <= 0.98f || std::fabs(c) >= 1.02f) continue;
      // Of the edges passing the test, the one pointing towards v1.
      if (c > best) {
        best = c;
        cand = e;
        far = o;
      }
    }
    // When only backward edges passed the test, the best cosine is negative and the search ends
    // without a chain.
    if (!cand || best < 0.0f) break;
    // Coming back to a visited vertex means the chain cannot reach the target; without this test
    // the walk could run forever.
    for (Vertex* s : seen)
      if (s == far) {
        *count = 0;
        return 0;
      }
    push(cand);
    seen.push_back(far);
    cur = far;
    came = cand;
    // An edge shared with the target closes the chain and is exempt from the direction test. For
    // v0, A, B, v1 in line, the walk adds v0-A and A-B, then finds B-v1 here and returns 3 edges.
    for (Edge* e : crk_vt_edge_list(cur))
      for (Edge* f : e1)
        if (e == f) {
          push(e);
          *count = n;
          return 1;
        }
  }
  *count = 0;
  return 0;
}

int GetVertexAtOtherEnd(OdcObject crack, Vertex* end_vt, Vertex** other) {
  // The walk has to start at a mixed vertex; any other start gives 0 and leaves the output unset.
  if (!end_vt || sas_GetDCvt(end_vt) != vMixedBdry) return 0;
  Vertex* cur = end_vt;
  Edge* came = nullptr;
  std::vector<Vertex*> seen{end_vt};
  while (true) {
    Edge* next = nullptr;
    for (Edge* e : crk_vt_edge_list(cur))
      if (e != came && sas_EdgeIsPartOfCrkObj(e, crack) && sas_GetDCedge(e) == eFrntBdry) {
        next = e;
        break;
      }
    if (!next) return 0;
    cur = crk_other_vt(next, cur);
    came = next;
    // A front that runs into itself has no other end, so a repeated vertex gives 0 and ends the
    // loop.
    for (Vertex* s : seen)
      if (s == cur) return 0;
    seen.push_back(cur);
    // Branch vertices are walked through here, whereas FillFrontLST stops at them.
    if (sas_VtIsPartOfCrkObj(cur, crack) && sas_GetDCvt(cur) == vMixedBdry) {
      *other = cur;
      return 1;
    }
  }
}

int GetNumFacesAboutTips(OdcObject crack, int front, int* count) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  OdcSendMsg(crack, "getTipVertices", front, OdcPtrArg(&a), OdcPtrArg(&b));
  int n = 0;
  int m = 0;
  // A plain sum: a face touching both tips counts twice and the crack's own faces are included, so
  // it can exceed the number GetFacesAboutTips reports.
  if (a) red_g_nfv(a, &n);
  if (b) red_g_nfv(b, &m);
  *count = n + m;
  return 1;
}

int GetFacesAboutTips(OdcObject crack, int front, int* count, Face** faces) {
  Vertex* tips[2] = {nullptr, nullptr};
  OdcSendMsg(crack, "getTipVertices", front, OdcPtrArg(&tips[0]), OdcPtrArg(&tips[1]));
  // The count is only an output here; the caller must provide an array with room for the faces
  // about both tips.
  int n = 0;
  for (Vertex* t : tips) {
    if (!t) continue;
    for (Face* f : crk_vt_faces(t)) {
      // Only faces of this crack are skipped; faces belonging to another crack remain in the
      // result.
      if (sas_FaceIsPartOfCrk(f) && sas_FaceIsPartOfCrkObj(f, crack)) continue;
      bool dup = false;
      for (int i = 0; i < n && !dup; ++i) dup = faces[i] == f;
      if (!dup) faces[n++] = f;
    }
  }
  *count = n;
  return 1;
}

