// Remeshing after a growth step: gbl_auto_Remesh_ZAM for the
// boundary-element loop, gbl_auto_InitMesh and gbl_auto_Remesh_FEM for the
// finite-element loops, and the coarsening at crack mouths they share.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_remesh_local.h"
#include "Msh/msh3d.h"
#include "Msh/msh_face.h"
#include "Msh/msh_surf.h"
#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ring.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Sas/sas_surfgeom.h"

using namespace gbl_remesh;

// Returns false and leaves answer untouched when the name has no queue or an empty one; the caller
// then does the real work.
bool gbl_remesh::queued_answer(const std::string& name, const std::string& args, int* answer) {
  GblAutoLayer& l = gbl_auto_layer;
  auto it = l.answers.find(name);
  if (it == l.answers.end() || it->second.empty()) return false;
  l.calls.push_back(name + args);
  *answer = it->second.front();
  // The last answer stays in the queue, so it serves later calls as well.
  if (it->second.size() > 1) it->second.pop_front();
  return true;
}

namespace {

// Stays 0 when the crack object does not fill in the length.
float total_front_length(OdcObject crk) {
  float len = 0.0f;
  OdcSendMsg(crk, "totalFrontLength", OdcPtrArg(&len));
  return len;
}

// Tells whether the subdivision is still the replaceable default; an edge without an attribute
// record does not qualify.
bool minsubdv(Edge* e) {
  return e->a_ptr != nullptr && sas_srg_edge(TST_MINSUBDV_SE, sas_w(e->a_ptr)) == 1;
}

// The crack faces of every used crack with their target segment lengths,
// ordered by class, and their distinct edges.
struct CrackFaceList {
  // faces, classes and lengths run in parallel and must be reordered together; edges and fixed
  // form a second parallel pair.
  std::vector<Face*> faces;
  std::vector<int> classes;
  std::vector<float> lengths;
  std::vector<Edge*> edges;
  std::vector<int> fixed;

  void add(const std::vector<Face*>& fs, float length) {
    for (Face* f : fs) {
      faces.push_back(f);
      lengths.push_back(length);
    }
  }
  void order_and_collect_edges() {
    classes.assign(faces.size(), 0);
    for (size_t i = 0; i < faces.size(); ++i) gbl_auto_ClassifyFace(faces[i], &classes[i]);
    // Sorting comes before the edges are collected, because their order of first appearance
    // follows the order of the faces.
    gbl_auto_OrderFaceByClass(faces.data(), classes.data(), lengths.data(),
                              static_cast<int>(faces.size()));
    edges = faces_edges(faces);
    // Edges start out as fixed; the caller clears the flag of those whose subdivision may be
    // replaced before it calls subdivide_faces.
    fixed.assign(edges.size(), 1);
  }
  void subdivide_faces() {
    for (size_t i = 0; i < faces.size(); ++i) {
      red_setmodel(SRG_MODEL);
      // The same fixed array goes to each face in turn, so an edge divided for one face is a given
      // for the next one that shares it. This is what keeps neighbours matching, and why the class
      // order matters.
      gbl_auto_SubdivideEdges(faces[i], lengths[i], edges.data(), fixed.data(),
                              static_cast<int>(edges.size()));
    }
  }
};

// Four even segments recorded as the edge's replaceable subdivision.
void four_segments(Edge* e, int min_flag) {
  float ratio = 1.0f;
  red_setmodel(SRG_MODEL);
  red_sdv_ve(e, 4, &ratio, min_flag);
}

// Tries a second, different pair of parameters when the first leaves a mesh face without elements;
// the result is that of the final check.
int mesh_surface_retained() {
  gblSetMeshParams(1, 1.3, 0.8, 0, 1);
  gbl_msh_auto_retain();
  if (!gbl_auto_ChkFREEFace()) {
    gblSetMeshParams(1, 1.45, 1.0, 0, 1);
    gbl_msh_auto_retain();
  }
  return gbl_auto_ChkFREEFace();
}

// The face context is set before the mesher runs, and the SRG level is made current again after
// the tolerance query so that the mesher does not depend on the level that query leaves behind.
void mesh_one_face(Face* f) {
  red_setmodel(SRG_MODEL);
  float tol = 0.0f;
  msh_get_tolerance(f, &tol);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f);
  msh_auto_arbitrary(f, tol);
}

// Points along the crack fronts: the front vertices of the mesh level and
// the ends of the front edges of the SRG level.
std::vector<GeoPoint> front_points() {
  LevelGuard level(SRG_MODEL);
  std::vector<GeoPoint> out;
  auto add = [&out](Vertex* v) {
    GeoPoint p{};
    red_vertex_xyz(v, &p);
    out.push_back(p);
  };
  for (Edge* e : model_edges()) {
    if (sas_GetDCedge(e) != eFrntBdry) continue;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    if (a) add(a);
    if (b) add(b);
  }
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m != nullptr)
    for (Vertex* v : red_ring_list(m->mv_ptr, &Vertex::v_next)) {
      const int dc = sas_GetDCvt(v);
      if (dc == vFrntBdry || dc == vMixedBdry) add(v);
    }
  return out;
}

GeoPoint vertex_at(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

double point_segment_distance(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double ap[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
  const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = len2 > 0.0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / len2 : 0.0;
  // Clamping keeps the foot on the segment. For a = (0,0,0), b = (10,0,0) and p = (13,4,0), t is
  // 1.3 and becomes 1, giving the distance 5 to b. A segment of zero length has t = 0 and gives
  // the distance to a.
  t = std::clamp(t, 0.0, 1.0);
  const double d[3] = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The distance from the points to an SRG face: to its surface where the
// foot lies on the face, else to the chords of its boundary.
double face_distance(Face* f, const std::vector<GeoPoint>& points, float reach) {
  const std::vector<Vertex*> loop = loop_vertices(f);
  double best = HUGE_VAL;
  for (GeoPoint p : points) {
    // The search takes its tolerance by pointer, so each point starts from a new copy of reach.
    float tol = reach;
    Map_pnt foot{};
    if (gbl_i_clstpt_face(SRG_MODEL, &tol, f, &p, &foot, 0) == 1) {
      const double d[3] = {foot.x - p.x, foot.y - p.y, foot.z - p.z};
      best = std::min(best, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
    // The boundary is measured even when a foot was found, and the smaller distance stays; the
    // modulo closes the loop from the last vertex to the first.
    for (std::size_t i = 0; i < loop.size(); ++i)
      best = std::min(best, point_segment_distance(p, vertex_at(loop[i]),
                                                   vertex_at(loop[(i + 1) % loop.size()])));
  }
  return best;
}

// The body near a crack front is meshed no coarser than its distance from
// the front: a face that no crack touches, lying a distance d from a
// front, gets its edges that still carry their default subdivision split
// into segments of at most kNearFrontSpan d. A face of a few large
// elements a short way behind a shallow crack (the back of a plate) is
// far too stiff to let the crack open; faces far from every front keep
// their subdivision.
constexpr double kNearFrontSpan = 3.0;
// Bounds the cost where a face lies very close to a front and the wanted count would grow without
// limit.
constexpr int kNearFrontMaxSegments = 16;

// First gathers the wanted counts over the faces, then subdivides, so that an edge shared by two
// faces gets the larger of their counts whichever face comes first.
void subdivide_faces_near_fronts(const std::vector<GeoPoint>& points) {
  if (points.empty()) return;
  LevelGuard level(SRG_MODEL);
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  std::vector<Face*> faces = model_faces();
  for (Face* f : faces)
    for (Vertex* v : loop_vertices(f)) {
      const GeoPoint p = vertex_at(v);
      const double c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
  double size = 0.0;
  // The largest extent of the model's bounding box is the yardstick for the tolerances below; a
  // model without vertices leaves it at 0 and the function returns.
  for (int k = 0; k < 3; ++k) size = std::max(size, hi[k] - lo[k]);
  if (!(size > 0.0) || !std::isfinite(size)) return;
  std::vector<Edge*> edges;
  std::vector<int> wanted;
  for (Face* f : faces) {
    red_setmodel(SRG_MODEL);
    if (sas_FaceIsPartOfCrk(f)) continue;
    bool touched = false;
    for (Vertex* v : loop_vertices(f)) touched = touched || sas_VtIsPartOfCrk(v);
    // Faces meeting a crack at a vertex get their edges seeded elsewhere, and faces with inner
    // loops are left out because the distance looks at the first loop alone.
    if (touched || num_loops(f) != 1) continue;
    const double d = face_distance(f, points, static_cast<float>(2.0 * size));
    red_setmodel(SRG_MODEL);
    // The distance becomes a divisor, so a face practically on the front is skipped, as is one for
    // which nothing could be measured.
    if (!(d > 1e-6 * size) || !std::isfinite(d)) continue;
    for (Edge* e : loop_edges(f)) {
      if (!minsubdv(e)) continue;
      // An edge of length 30 at distance 2 gives ceil(30 / 6) = 5 segments; one of length 200
      // gives 34, which is cut to 16. Below 2 the edge is left as it is.
      const double n = std::ceil(end_distance(e) / (kNearFrontSpan * d));
      if (!(n >= 2.0)) continue;
      const int segments = static_cast<int>(std::min(n, double(kNearFrontMaxSegments)));
      const int at = list_index(edges.data(), static_cast<int>(edges.size()), e);
      if (at < 0) {
        edges.push_back(e);
        wanted.push_back(segments);
      } else {
        int& w = wanted[static_cast<std::size_t>(at)];
        w = std::max(w, segments);
      }
    }
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    float ratio = 1.0f;
    red_setmodel(SRG_MODEL);
    red_sdv_ve(edges[i], wanted[i], &ratio, 1);
  }
}

}  // namespace

// Runs from the cracks outwards: strips along the fronts, sides of the crack faces, edges running
// into crack ends, then the other faces. Each stage measures or keeps what the earlier ones set,
// so the order matters. Returns 1 when the final check finds no mesh face without elements, and
// leaves SRG current.
int gbl_auto_Remesh_ZAM(int n_front, int remesh_faces, float* surf_trans, float* surf_bdry,
                        int mouth) {
  int queued = 0;
  if (queued_answer("gbl_auto_Remesh_ZAM", "", &queued)) return queued;
  red_setmodel(SRG_MODEL);
  if (!red_chk_nonmanifold(SRG_MODEL)) return 0;
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();
  // Taken before the strips are inserted, so the points describe the fronts as they stood on
  // entry.
  const std::vector<GeoPoint> fronts = front_points();

  // Strips along the fronts.
  for (OdcObject crk : cracks) {
    int flag = 0;
    float radius = 0.0f;
    OdcSendMsg(crk, "getFrontRegion", OdcPtrArg(&flag), OdcPtrArg(&radius));
    const double r = radius > 0.0f ? radius : 0.0;
    const int n = front_elements(crk, n_front, 24);
    // The strip is as wide as one front element, but no wider than the crack's radius: length 12
    // with 24 elements gives 0.5, and a radius of 0.3 cuts it to 0.3.
    double w = total_front_length(crk) / n;
    if (w > r) w = r;
    for (Face* f : crack_faces(crk)) {
      int c = 0;
      gbl_auto_ClassifyFace(f, &c);
      if (c == 4 || c == 5 || c == 7) gbl_auto_AddSRGFace(f, w);
    }
  }

  // Target lengths, then the seeding of the crack faces' sides.
  CrackFaceList list;
  for (OdcObject crk : cracks) {
    const int n = front_elements(crk, n_front, 4);
    // The crack faces are asked for again, because the strips above may have changed them. A front
    // of length 10 with n = 4 gives the target 10 / 5 = 2.
    list.add(crack_faces(crk), total_front_length(crk) / static_cast<float>(n + 1));
  }
  list.order_and_collect_edges();
  for (size_t i = 0; i < list.edges.size(); ++i) {
    red_setmodel(SRG_MODEL);
    // Edges that carry a subdivision of their own stay fixed and impose it on the crack faces; the
    // default ones get a provisional four segments and are released.
    if (minsubdv(list.edges[i])) {
      four_segments(list.edges[i], 1);
      list.fixed[i] = 0;
    }
  }
  list.subdivide_faces();
  // Has to follow the crack faces, since it grades from the lengths of the pieces they now have at
  // the crack ends.
  gbl_auto_SubdivideCrackEnds();

  if (remesh_faces != 0) {
    subdivide_faces_near_fronts(fronts);
    red_setmodel(SRG_MODEL);
    std::vector<Face*> side1;
    // The faces are listed first, so meshing does not disturb the walk over the model.
    for (Face* f : model_faces())
      if (sas_GetDSface(f) == sMain) side1.push_back(f);
    gblSetMeshSpace(1);
    gblSetMeshParams(1, surf_trans ? *surf_trans : 1.3f, surf_bdry ? *surf_bdry : 0.8f, 0, 1);
    for (Face* f : side1) {
      mesh_one_face(f);
      _FaceData d{f, SRG};
      // The collection points at the local record d and is valid for this pass of the loop alone.
      _gblFaceCollection col{1, &d};
      gbl_msh_correct_one(&col);
    }
  }
  // Comes after the single faces are meshed, because it splits some of their edges and meshes the
  // faces concerned anew.
  if (mouth != 0) gbl_auto_SdvMeshAdj(mouth);
  const int ok = mesh_surface_retained();
  red_setmodel(SRG_MODEL);
  return ok;
}

// Works in two passes: it first lists the body faces that border on a crack mouth, then splits
// their long undivided edges and remeshes them with their neighbours. kind selects the rule, from
// 1 to 3; other values split nothing, though the mouth faces are still remeshed.
void gbl_auto_SdvMeshAdj(int kind) {
  LevelGuard level(SRG_MODEL);
  // A body face with the first mouth edge found on it and that edge's crack, or 0 when the crack
  // is not known.
  struct Mouth {
    Face* face;
    Edge* edge;
    OdcObject crack;
  };
  std::vector<Mouth> mouths;
  mouths.reserve(10);
  for (Edge* e : model_edges()) {
    if (sas_GetDCedge(e) != eOpenBdry) continue;
    Edge* ge = geo_edge_of(e);
    red_setmodel(SRG_MODEL);
    if (is_template_edge(ge)) continue;
    OdcObject crk = 0;
    if (ge != nullptr) sas_GetCrkGeoEdge(ge, &crk);
    int nf = 0;
    red_g_nfe(e, &nf);
    std::vector<Face*> fs(std::max(nf, 0));
    if (nf > 0) red_g_f_on_e(e, fs.data(), nf);
    for (Face* f : fs) {
      if (f == nullptr || sas_FaceIsPartOfCrk(f)) continue;
      bool seen = false;
      // A face with several mouth edges is entered once, so it is not remeshed repeatedly; the
      // first edge supplies the segment size.
      for (const Mouth& m : mouths) seen = seen || m.face == f;
      if (!seen) mouths.push_back({f, e, crk});
    }
  }
  for (const Mouth& m : mouths) {
    red_setmodel(SRG_MODEL);
    float mouth_len = 0.0f;
    GeoPoint tips[2] = {};
    bool have_tips = false;
    if (m.crack != 0) {
      OdcSendMsg(m.crack, "crackMouthLength", OdcPtrArg(&mouth_len));
      Vertex* t0 = nullptr;
      Vertex* t1 = nullptr;
      OdcSendMsg(m.crack, "getTipVertices", 0, OdcPtrArg(&t0), OdcPtrArg(&t1));
      // Both tips are needed for distances. Without them d stays at 1e30 below, so the rules for
      // kinds 1 and 2 fail and kind 3 alone can split.
      if (t0 != nullptr && t1 != nullptr) {
        red_vertex_xyz(t0, &tips[0]);
        red_vertex_xyz(t1, &tips[1]);
        have_tips = true;
      }
    }
    red_setmodel(SRG_MODEL);
    int count = 0;
    float ratio = 1.0f;
    gbl_auto_CurEdgeSdv(m.edge, &count, &ratio);
    // The segment length at the mouth is the measure for the other edges; max guards against an
    // edge with no subdivision.
    const double h = end_distance(m.edge) / std::max(count, 1);
    std::vector<Face*> remembered;
    remembered.reserve(100);
    for (Edge* e : loop_edges(m.face)) {
      red_setmodel(SRG_MODEL);
      if (sas_GetDCedge(e) != eNot || is_template_edge(geo_edge_of(e))) continue;
      red_setmodel(SRG_MODEL);
      int nf = 0;
      red_g_nfe(e, &nf);
      std::vector<Face*> fs(std::max(nf, 0));
      if (nf > 0) red_g_f_on_e(e, fs.data(), nf);
      bool retained = false;
      for (Face* f : fs) retained = retained || is_retained_face(geo_face_of(f));
      red_setmodel(SRG_MODEL);
      // An edge bordering a retained face must keep its subdivision, or that face's mesh would no
      // longer fit.
      if (retained) continue;
      gbl_auto_CurEdgeSdv(e, &count, &ratio);
      // Edges already divided are left alone, which also stops an edge shared by two mouth faces
      // from being split twice.
      if (count > 1) continue;
      const double L = end_distance(e);
      double d = 1e30;
      if (have_tips) {
        Vertex* a = nullptr;
        Vertex* b = nullptr;
        red_g_ve(e, &a, &b);
        for (Vertex* v : {a, b}) {
          GeoPoint p{};
          red_vertex_xyz(v, &p);
          for (const GeoPoint& t : tips)
            d = std::min(d, std::sqrt(double(p.x - t.x) * (p.x - t.x) +
                                      double(p.y - t.y) * (p.y - t.y) +
                                      double(p.z - t.z) * (p.z - t.z)));
        }
      }
      bool split = false;
      // With h = 1, mouth length 4, L = 3 and d = 7, kind 1 splits, since 3 > 2 and 7 <= 8. Kind 2
      // accepts shorter edges and reaches further; kind 3 ignores the distance.
      if (kind == 1) split = L > 2.0 * h && d <= 2.0 * mouth_len;
      if (kind == 2) split = L > 1.5 * h && d <= 4.0 * mouth_len;
      if (kind == 3) split = L > h;
      if (!split) continue;
      int n = kind == 3 ? 3 : 2;
      // Long edges close to a tip get double the count: with mouth length 4, d = 7 and L = 9, two
      // segments become four, or three become six for kind 3.
      if (L > 2.0 * mouth_len && d <= 2.0 * mouth_len) n *= 2;
      float one = 1.0f;
      red_setmodel(SRG_MODEL);
      red_sdv_ve(e, n, &one, 1);
      // The face across the split edge now has a changed boundary, so it is noted once for
      // remeshing; crack faces are left out.
      for (Face* f : fs)
        if (f != m.face && !sas_FaceIsPartOfCrk(f) &&
            std::find(remembered.begin(), remembered.end(), f) == remembered.end())
          remembered.push_back(f);
    }
    for (Face* f : remembered) {
      red_setmodel(SRG_MODEL);
      // Neighbours whose first loop has more than four vertices are not remeshed here.
      if (loop_vertices(f).size() > 4) continue;
      _FaceData d{f, SRG};
      _gblFaceCollection col{1, &d};
      gbl_msh_nopoints_ArbReg(&col);
    }
    // The mouth face comes last, when its edges have their final counts and its neighbours are
    // done.
    _FaceData d{m.face, SRG};
    _gblFaceCollection col{1, &d};
    gbl_msh_auto_ArbReg(&col);
    gbl_msh_correct_one(&col);
  }
}

// Does nothing and returns 1 if the mesh has no face without elements already; returns 0 if the
// non-manifold check fails.
int gbl_auto_InitMesh() {
  int queued = 0;
  if (queued_answer("gbl_auto_InitMesh", "", &queued)) return queued;
  red_setmodel(SRG_MODEL);
  if (gbl_auto_ChkFREEFace()) return 1;
  red_setmodel(SRG_MODEL);
  if (!red_chk_nonmanifold(SRG_MODEL)) return 0;
  CrackFaceList list;
  for (OdcObject crk : gbl_auto_cracks_3d()) list.add(crack_faces(crk), total_front_length(crk) / 25.0f);
  list.order_and_collect_edges();
  for (size_t i = 0; i < list.edges.size(); ++i) {
    // Unlike gbl_auto_Remesh_ZAM, this resets and releases the edges whatever subdivision they
    // carried.
    four_segments(list.edges[i], 1);
    list.fixed[i] = 0;
  }
  list.subdivide_faces();
  gbl_auto_SubdivideCrackEnds();

  // Model faces away from the cracks keep four segments per edge as the
  // user's own subdivision.
  red_setmodel(SRG_MODEL);
  auto plain_face = [](Face* f) {
    Face* g = geo_face_of(f);
    return g != nullptr && !is_retained_face(g) && !sas_FaceIsPartOfCrk(g);
  };
  std::vector<Face*> unretained;
  unretained.reserve(100);
  for (Face* f : model_faces())
    if (plain_face(f)) unretained.push_back(f);
  for (Face* f : unretained) {
    red_setmodel(SRG_MODEL);
    for (Edge* e : loop_edges(f)) {
      red_setmodel(SRG_MODEL);
      Edge* ge = geo_edge_of(e);
      if (ge == nullptr || sas_EdgeIsPartOfCrk(ge)) continue;
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(ge, &a, &b);
      // Edges ending on a crack are skipped, so that the grading given by
      // gbl_auto_SubdivideCrackEnds is not overwritten with even segments.
      if ((a && sas_VtIsPartOfCrk(a)) || (b && sas_VtIsPartOfCrk(b))) continue;
      red_setmodel(SRG_MODEL);
      int nf = 0;
      red_g_nfe(e, &nf);
      std::vector<Face*> fs(std::max(nf, 0));
      if (nf > 0) red_g_f_on_e(e, fs.data(), nf);
      bool other = false;
      for (Face* g : fs) {
        if (g == f) continue;
        Face* gg = geo_face_of(g);
        // Set when another unretained face shares the edge; an edge bordering on retained faces
        // alone keeps its subdivision.
        other = other || (gg != nullptr && !is_retained_face(gg));
      }
      red_setmodel(SRG_MODEL);
      // The flag 0 takes the edge out of the replaceable ones, so the second face sharing it finds
      // it settled.
      if (other && minsubdv(e)) four_segments(e, 0);
    }
  }
  red_setmodel(SRG_MODEL);
  gblSetMeshParams(1, 1.3, 0.8, 0, 1);
  gbl_msh_auto();
  if (!gbl_auto_ChkFREEFace()) {
    gblSetMeshParams(1, 1.45, 1.0, 0, 1);
    gbl_msh_auto();
  }
  red_setmodel(SRG_MODEL);
  return gbl_auto_ChkFREEFace();
}

namespace {

// Rebuilds the crack-front regions; -1 when one fails, else 1 with R the
// largest radius used.
int rebuild_front_regions(int mode, int n_front, float* R) {
  *R = 0.0f;
  // Switched on for the regions built below and set back to 0 on both ways out, failure included.
  gbl_set_elemtype(1);
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    int flag = 0;
    float radius = 0.0f;
    OdcSendMsg(crk, "getFrontRegion", OdcPtrArg(&flag), OdcPtrArg(&radius));
    // Cracks reporting 0 or 2 are passed over and add nothing to R.
    if (flag == 0 || flag == 2) continue;
    float r = radius > 0.0f ? radius : 0.0f;
    if (r == 0.0f) *R = 0.0f;
    // The tips and the edges around them are looked up on the GEO level, which is set again for
    // each tip because calls in between may change it.
    red_setmodel(GEO_MODEL);
    const int fronts = static_cast<int>(OdcSendMsg(crk, "getNumFronts"));
    double sum = 0.0;
    int counted = 0;
    for (int i = 0; i < fronts; ++i) {
      Vertex* tips[2] = {nullptr, nullptr};
      OdcSendMsg(crk, "getTipVertices", i, OdcPtrArg(&tips[0]), OdcPtrArg(&tips[1]));
      for (Vertex* t : tips) {
        if (t == nullptr) continue;
        red_setmodel(GEO_MODEL);
        for (Edge* e : edges_at(t)) {
          const DCedge dc = sas_GetDCedge(e);
          // Takes the main side alone, so that edges doubled by the crack are not measured on both
          // sides.
          if (sas_GetDSedge(e) == sMain && (dc == eSurf || dc == eOpenBdry)) {
            sum += segLength(e);
            ++counted;
          }
        }
      }
    }
    int n = n_front != 0 ? n_front : static_cast<int>(OdcSendMsg(crk, "getNumCrkFrntElems"));
    // Counts too small to describe a front are replaced by 24, which also keeps the divisions by n
    // defined.
    if (n <= 3) n = 24;
    const float L = total_front_length(crk);
    // Without tip edges to measure, the front's own spacing serves.
    if (r == 0.0f) r = counted > 0 ? static_cast<float>(std::min(0.5 * sum / counted, double(L) / n))
                                   : L / static_cast<float>(n);
    // A radius of 1 on a front of length 12 gives m = 12, and with n = 24 the count becomes
    // min(24, 13) = 13. A nonzero n_front overrides this.
    const int m = nearest_int(L, r);
    int c = n_front != 0 ? n_front : std::min(n, m + 1);
    for (int i = 0; i < fronts; ++i) {
      Edge* fe = nullptr;
      OdcSendMsg(crk, "getFrontEdge", OdcPtrArg(&fe));
      Vertex* tips[2] = {nullptr, nullptr};
      OdcSendMsg(crk, "getTipVertices", i, OdcPtrArg(&tips[0]), OdcPtrArg(&tips[1]));
      CrkObjEdgeDsc dsc{crk, fe, tips[0]};
      if (!gbl_add_crkfrtreg_auto(&dsc, &r, &c, &mode)) {
        gbl_set_elemtype(0);
        return -1;
      }
      *R = std::max(*R, r);
    }
  }
  gbl_set_elemtype(0);
  return 1;
}

// Gives the crack's main-side edges a count that suits the front regions; R must therefore come
// from rebuild_front_regions of the same run. The targets are complete before the first edge
// changes.
void seed_crack_edges(float R) {
  LevelGuard level(SRG_MODEL);
  // An edge with the segment length wanted on it.
  struct Target {
    Edge* e;
    double len;
  };
  std::vector<Target> list;
  list.reserve(100);
  for (Edge* e : model_edges()) {
    red_setmodel(SRG_MODEL);
    if (sas_GetDSedge(e) != sMain || !minsubdv(e)) continue;
    Edge* ge = geo_edge_of(e);
    if (ge == nullptr) continue;
    OdcObject crk = 0;
    if (!sas_GetCrkGeoEdge(ge, &crk) || crk == 0) continue;
    int n = static_cast<int>(OdcSendMsg(crk, "getNumCrkFrntElems"));
    if (n == 0) n = 24;
    const double L = total_front_length(crk);
    // The front spacing serves while it is below twice the radius. With L = 12 and n = 24 it is
    // 0.5: R = 0.3 keeps 0.5, while R = 0.2 replaces it with 0.2.
    list.push_back({e, L / n < 2.0 * R ? L / n : R});
  }
  for (const Target& t : list) {
    red_setmodel(SRG_MODEL);
    const double len = red_edge_len != nullptr ? red_edge_len(t.e) : end_distance(t.e);
    const int k = gbl_auto_CrackEdgeCount(len, t.len, auto_prop.transition);
    // A count of 1 or less, as a negative transition gives, leaves the present subdivision in
    // place.
    if (k > 1) {
      float one = 1.0f;
      red_sdv_ve(t.e, k, &one, 1);
    }
  }
}

// Picks the ordinary edges that run into a crack vertex or a template edge and has them graded
// together once the list is complete.
void seed_template_ends() {
  LevelGuard level(SRG_MODEL);
  std::vector<Edge*> list;
  for (Edge* e : model_edges()) {
    red_setmodel(SRG_MODEL);
    if (sas_GetDCedge(e) != eNot) continue;
    Edge* ge = geo_edge_of(e);
    if (ge == nullptr || is_template_edge(ge)) continue;
    // The ends belong to the GEO edge, so their neighbours have to be read on that level.
    red_setmodel(GEO_MODEL);
    Vertex* ends[2] = {nullptr, nullptr};
    red_g_ve(ge, &ends[0], &ends[1]);
    bool hit = false;
    for (Vertex* v : ends) {
      if (v == nullptr || hit) continue;
      if (sas_VtIsPartOfCrk(v)) {
        hit = true;
        break;
      }
      for (Edge* o : edges_at(v))
        if (o != ge && is_template_edge(o)) hit = true;
    }
    if (hit) list.push_back(e);
  }
  grade_crack_end_edges(list);
}

// Goes from mesh faces up to their SRG parents, since whole SRG faces are meshed. The meshing
// waits until the walk is over because it alters the level being walked.
void remesh_unmeshed_crack_faces() {
  LevelGuard level(MSH_MODEL);
  std::vector<Face*> todo;
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    red_setmodel(MSH_MODEL);
    for (Face* f : model_faces()) {
      red_setmodel(MSH_MODEL);
      if (!sas_FaceIsPartOfCrkObj(f, crk) || sas_GetDSface(f) != sMain) continue;
      sasTopEntity sdv{}, srg{};
      // With REGION preset, a parent query that finds nothing is not mistaken for a face.
      sdv.type = srg.type = REGION;
      sas_GetMshFaceParentEntity(f, SDV, &sdv);
      sas_GetMshFaceParentEntity(f, SRG, &srg);
      if (srg.type != FACE || srg.top.f == nullptr) continue;
      bool redo = false;
      if (sdv.type == FACE && sdv.top.f != nullptr && sdv.top.f->a_ptr != nullptr)
        redo = sas_sdv_face(TST_MESH_FLAG, sas_w(sdv.top.f->a_ptr)) != 1;
      Mesh_f_type type = RED_NO_ELEMENT;
      red_chk_bemface(f, &type);
      redo = redo || type == RED_NO_ELEMENT;
      // Several mesh faces share one SRG face, which must be queued once.
      if (redo && std::find(todo.begin(), todo.end(), srg.top.f) == todo.end())
        todo.push_back(srg.top.f);
    }
  }
  for (Face* f : todo) mesh_one_face(f);
}

}  // namespace

// Scales the plain count plus one by t and rounds: length 10, target 2 and t = 0.8 give 6 * 0.8 =
// 4.8, hence 5.
int gbl_auto_CrackEdgeCount(double len, double target, double t) {
  return static_cast<int>(std::floor((nearest_int(len, target) + 1) * t + 0.5));
}

// Returns -1 if a front region cannot be rebuilt, 1 on success and 0 when meshing fails. With
// surface_only equal to 1 the surface alone decides. The pushed model is popped on both ways out
// after the push.
int gbl_auto_Remesh_FEM(int* mode, int n_front, float* surf_trans, float* surf_bdry,
                        float* vol_trans, int mouth, int surface_only) {
  int queued = 0;
  std::string args = " ";
  args += std::to_string(mode ? *mode : 0);
  if (queued_answer("gbl_auto_Remesh_FEM", args, &queued))
    return queued;
  const int m = mode != nullptr ? *mode : 0;
  const float q0 = surf_trans ? *surf_trans : 1.3f;
  const float b0 = surf_bdry ? *surf_bdry : 0.8f;
  redPushModel();
  // Mode -1 keeps the crack surroundings as they are and goes straight to meshing. Otherwise the
  // regions come first, since their radius R sets the edge counts, and the crack faces are meshed
  // after their edges are seeded.
  if (m != -1) {
    float R = 0.0f;
    if (rebuild_front_regions(m, n_front, &R) == -1) {
      redPopModel();
      return -1;
    }
    seed_crack_edges(R);
    seed_template_ends();
    if (mouth != 0) gbl_auto_SdvMeshAdj(mouth);
    gblSetMeshParams(1, q0, b0, 0, 1);
    remesh_unmeshed_crack_faces();
  }
  float q = q0, b = b0;
  gblSetMeshParams(1, q, b, 0, 1);
  gblSetMeshSurfSize(mouth);
  gblSetMeshSpace(1);
  gbl_msh_auto();
  int ok = gbl_auto_ChkFREEFace();
  // Lowers both parameters step by step: from 1.3 and 0.8 they go to 1.2 and 0.75, then 1.1 and
  // 0.7, then 1.0 and 0.65. The third attempt is checked after the loop.
  for (int i = 0; i < 3 && !ok; ++i) {
    q -= 0.1f;
    b -= 0.05f;
    gblSetMeshParams(1, q, b, 0, 1);
    gbl_msh_auto();
    if (i < 2) ok = gbl_auto_ChkFREEFace();
  }
  q = q0;
  b = b0;
  if (!ok) {
    ok = gbl_auto_ChkFREEFace();
    // Starts again from the caller's values and moves the other way, 1.4, 1.5 and 1.6 for a start
    // of 1.3.
    for (int i = 0; i < 3 && !ok; ++i) {
      q += 0.1f;
      b += 0.05f;
      gblSetMeshParams(1, q, b, 0, 1);
      gbl_msh_auto();
      if (i < 2) ok = gbl_auto_ChkFREEFace();
    }
  }
  gbl_msh_correct(1);
  int result = ok;
  // The volume is filled from the surface mesh, so it is attempted when that is complete and the
  // caller wants more than the surface.
  if (ok && surface_only != 1) {
    float f = vol_trans ? *vol_trans : 0.45f;
    result = gbl_msh3d_automatic();
    // Up to two more attempts, each with the surface corrected again and the factor raised by 0.1
    // beforehand.
    for (int i = 1; i < 3 && !result; ++i) {
      gbl_msh_correct(1);
      f += 0.1f;
      msh3d_set_factor(&f);
      result = gbl_msh3d_automatic();
    }
  }
  redPopModel();
  return result ? 1 : 0;
}
