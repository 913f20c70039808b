// Copying the mesh of a source face onto a target face of the same
// topology: the corner sequences of both faces are lined up from a start
// vertex and edge, the target edges take the source subdivision, every
// source mesh vertex is carried through the planes of the two corner
// polygons onto the target, and one target mesh face is made per source
// mesh face.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh/msh_face.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

void fail_msg(const char* hook, const char* echo) {
  uikglobal.gbl_message(0, hook);
  // The text goes through "%s" so that a percent sign in it would be printed rather than read as a
  // format.
  utl_echo("%s", echo);
}

GeoPoint vpos(Vertex* v) {
  float p[3] = {0, 0, 0};
  sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p));
  return {p[0], p[1], p[2]};
}

// Walks just the first loop of the face's face use; the result is empty when the face, its use or
// the loop is missing. The walk ends on coming back to the first use, and the size limit stops it
// if the links never lead back there.
std::vector<Vertexuse*> loop_uses(Face* f) {
  std::vector<Vertexuse*> out;
  Loopuse* lu = nullptr;
  if (f != nullptr && f->ffu_ptr != nullptr) red_g_lufu(f->ffu_ptr, FIRST, &lu);
  if (lu == nullptr) return out;
  Vertexuse* vu0 = nullptr;
  red_g_vulu(lu, FIRST, &vu0);
  for (Vertexuse* vu = vu0; vu != nullptr && out.size() < 100000;) {
    out.push_back(vu);
    red_g_vulu(lu, NEXT, &vu);
    if (vu == vu0) break;
  }
  return out;
}

// The corners of an SRG face from `start`, in the direction that reaches
// `second` next (dir +1 along the loop, -1 against it).
bool corner_walk(Face* f, Vertex* start, Vertex* second, std::vector<Vertex*>* c, int* dir) {
  std::vector<Vertexuse*> uses = loop_uses(f);
  const int n = int(uses.size());
  int i0 = -1;
  for (int i = 0; i < n && i0 < 0; ++i)
    if (uses[size_t(i)]->vuv_ptr == start) i0 = i;
  if (i0 < 0) return false;
  *dir = uses[size_t((i0 + 1) % n)]->vuv_ptr == second ? 1 : -1;
  c->clear();
  // Steps around the loop from i0, once per corner. C++ gives a negative remainder for a negative
  // index, so n is added before the second modulo. With n = 4, i0 = 1 and dir = -1 the indices run
  // 1, 0, 3, 2.
  for (int k = 0; k < n; ++k) c->push_back(uses[size_t(((i0 + *dir * k) % n + n) % n)]->vuv_ptr);
  return true;
}

Face* srg_sdv_face(Face* f_srg) { return sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(f_srg->a_ptr))); }

// The MSH vertices of the SDV face's boundary from the SDV vertex of the
// corner `start`, in the direction dir.
std::vector<Vertex*> boundary_walk(Face* f_srg, Vertex* start, int dir) {
  std::vector<Vertex*> out;
  Face* sdv = srg_sdv_face(f_srg);
  Vertex* v0 = sas_p<Vertex>(sas_srg_vertex(GET_S_V_PTR, sas_w(start->a_ptr)));
  if (sdv == nullptr || v0 == nullptr) return out;
  std::vector<Vertexuse*> uses = loop_uses(sdv);
  const int n = int(uses.size());
  int i0 = -1;
  for (int i = 0; i < n && i0 < 0; ++i)
    if (uses[size_t(i)]->vuv_ptr == v0) i0 = i;
  if (i0 < 0) return out;
  for (int k = 0; k < n; ++k) {
    Vertex* v = uses[size_t(((i0 + dir * k) % n + n) % n)]->vuv_ptr;
    // A vertex without an MSH image still takes its place as a null entry. Positions must not
    // shift, because the source and target walks are matched by position alone.
    out.push_back(sas_p<Vertex>(sas_sdv_vertex(GET_V_M_PTR, sas_w(v->a_ptr))));
  }
  return out;
}

// Plane coordinates of a point on a corner polygon's plane.
GeoSurfPar plane_uv(const GeoNormPlane& pl, const GeoPoint& p) {
  // The line through p along the plane's normal meets the plane at p's perpendicular projection,
  // so points off the plane, as on a curved face, get coordinates too.
  GeoLine line{p, pl.n};
  GeoPoint hit{};
  GeoPointPar t{};
  GeoSurfPar s{0, 0};
  GeoIntscLinePlane(&line, &pl, &hit, &t, &s);
  return s;
}

int srg_nseg(Edge* e) { return int(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr))); }
float srg_ratio(Edge* e) {
  const float* r = sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(e->a_ptr)));
  // An edge with no stored ratio counts as evenly spaced.
  return r != nullptr ? *r : 1.0f;
}

// One source mesh vertex: its coordinates in the source corner plane, the MSH vertex itself, and 1
// in bdry when it lies on an SRG edge or vertex. Its index in pts is also its index in tp and tv,
// and is what src_faces stores.
struct SrcPoint {
  GeoSurfPar par;
  Vertex* vt;
  int bdry;
};

// The MSH faces under an SDV face, in model order.
std::vector<Face*> msh_faces_under(Face* sdv) {
  std::vector<Face*> out;
  // red_g_b walks the current model, so callers must have made MSH_MODEL current.
  auto* f0 = static_cast<Face*>(red_g_b(FIRST, FACE));
  for (Face* f = f0; f != nullptr;) {
    if (sas_p<Face>(sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr))) == sdv) out.push_back(f);
    f = static_cast<Face*>(red_g_b(NEXT, FACE));
    if (f == f0) break;
  }
  return out;
}

}  // namespace

// The face argument is not used. When several edges join the two vertices, the first in v0's list
// wins; when none does, *edge is left as it was.
int msh3d_edge_btwn_vts(Face* /*f*/, Vertex* v0, Vertex* v1, Edge** edge, int* ne) {
  *ne = 0;
  const std::vector<Edge*> b = msh3d_vertex_edges(v1);
  for (Edge* e : msh3d_vertex_edges(v0))
    if (std::find(b.begin(), b.end(), e) != b.end()) {
      *edge = e;
      *ne = 1;
      return 1;
    }
  return 0;
}

// Runs in stages: compare the two faces, collect the source mesh into pts and src_faces, clear and
// resubdivide the target, map the points into tp and tv, then build the faces. The result is 1
// also when the user declines to clear an existing target mesh, so 1 does not prove that a copy
// was made.
int msh3d_duplicate_surfmesh(DuplMesh* dm) {
  Face* F1 = dm->face1.face;
  Face* F2 = dm->face2.face;
  if (F1 == nullptr || F2 == nullptr) return 0;
  redPushModel();
  red_setmodel(SRG_MODEL);
  // Pops the model pushed above on every return path, so the caller's current model comes back
  // after a refusal as well.
  struct Restore {
    ~Restore() { redPopModel(); }
  } restore;
  int l1 = 0, l2 = 0, e1 = 0, e2 = 0, n1 = 0, n2 = 0;
  red_g_nlf(F1, &l1);
  red_g_nlf(F2, &l2);
  if (l1 != l2) {
    fail_msg("Face topology differs; # of loops not the same", "Face topology differs; # of loops not the same.\n");
    return 0;
  }
  red_g_nef(F1, &e1);
  red_g_nef(F2, &e2);
  if (e1 != e2) {
    fail_msg("Face topology differs; # of edges not the same", "Face topology differs; # of edges not the same.\n");
    return 0;
  }
  red_g_nvf(F1, &n1);
  red_g_nvf(F2, &n2);
  if (n1 != n2) {
    fail_msg("Face topology differs; # of vertices not the same",
             "Face topology differs; # of vertices not the same.\n");
    return 0;
  }
  auto on_face = [](Face* f, int, Edge* e) {
    const std::vector<Edge*> l = msh3d_face_edges(f);
    return e != nullptr && std::find(l.begin(), l.end(), e) != l.end();
  };
  if (!on_face(F1, e1, dm->edge1.edge)) {
    fail_msg("Edge not on source face", "Edge not on source face\n");
    return 0;
  }
  if (!on_face(F2, e2, dm->edge2.edge)) {
    fail_msg("Edge not on target face", "Edge not on target face\n");
    return 0;
  }
  // Gives the other end of the edge, or null when v is neither end. Start vertex and second corner
  // together fix the direction of each corner walk.
  auto second_corner = [](Edge* e, Vertex* v) -> Vertex* {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    return v == a ? b : v == b ? a : nullptr;
  };
  Vertex* s1 = second_corner(dm->edge1.edge, dm->vert1.vertex);
  if (s1 == nullptr) {
    fail_msg("Vertex and edge on source face not adjacent", "Vertex and edge on source face not adjacent\n");
    return 0;
  }
  Vertex* s2 = second_corner(dm->edge2.edge, dm->vert2.vertex);
  if (s2 == nullptr) {
    fail_msg("Vertex and edge on target face not adjacent", "Vertex and edge on target face not adjacent\n");
    return 0;
  }
  const int n = n1;
  Face* sdv1 = srg_sdv_face(F1);
  Face* sdv2 = srg_sdv_face(F2);
  if (sdv1 == nullptr || sas_sdv_face(TST_MESH_FLAG, sas_w(sdv1->a_ptr)) != 1 || sdv2 == nullptr) {
    utl_echo("First face is not meshed.\n");
    return 0;
  }
  // Everything that can refuse the copy is settled before the model
  // changes: both corner walks, both corner polygons, the source mesh.
  std::vector<Vertex*> C1, C2;
  int dir1 = 1, dir2 = 1;
  // The walks cover only the first loop, so their lengths are compared with the face's vertex
  // count; a face that counts corners outside that loop is turned down here. Fewer than three
  // corners span no plane.
  if (!corner_walk(F1, dm->vert1.vertex, s1, &C1, &dir1) || !corner_walk(F2, dm->vert2.vertex, s2, &C2, &dir2) ||
      int(C1.size()) != n || int(C2.size()) != n || n < 3)
    return 0;
  std::vector<GeoPoint> X1, X2;
  for (Vertex* v : C1) X1.push_back(vpos(v));
  for (Vertex* v : C2) X2.push_back(vpos(v));
  GeoNormPlane P1{}, P2{};
  GeoGenPoly(&n, X1.data(), &P1);
  GeoGenPoly(&n, X2.data(), &P2);
  auto extent = [&](const GeoNormPlane& pl, const std::vector<GeoPoint>& X, float* du, float* dv) {
    float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (const GeoPoint& p : X) {
      GeoSurfPar s = plane_uv(pl, p);
      u0 = std::min(u0, s.u);
      u1 = std::max(u1, s.u);
      v0 = std::min(v0, s.v);
      v1 = std::max(v1, s.v);
    }
    *du = u1 - u0;
    *dv = v1 - v0;
  };
  float su = 0, sv = 0, tu = 0, tw = 0;
  extent(P1, X1, &su, &sv);
  extent(P2, X2, &tu, &tw);
  // The negated tests refuse NaN as well as zero extents, which would otherwise reach the
  // divisions below.
  if (!(su > 0) || !(sv > 0) || !(tu > 0) || !(tw > 0)) return 0;
  const float xscale = tu / su, yscale = tw / sv;

  std::vector<SrcPoint> pts;
  std::vector<std::vector<int>> src_faces;
  {
    redPushModel();
    red_setmodel(MSH_MODEL);
    for (Face* f : msh_faces_under(sdv1)) {
      std::vector<int> idx;
      for (Vertexuse* vu : loop_uses(f)) {
        Vertex* v = vu->vuv_ptr;
        int k = -1;
        // Vertices shared by neighbouring faces are found by pointer and entered once, so the
        // copied faces can share vertices in the same way.
        for (size_t i = 0; i < pts.size() && k < 0; ++i)
          if (pts[i].vt == v) k = int(i);
        if (k < 0) {
          sasTopEntity top{};
          // Starts as REGION, so a vertex counts as a boundary point only when the call reports an
          // EDGE or VERTEX parent.
          top.type = REGION;
          sas_GetMshVtParentEntity(v, SRG, &top);
          pts.push_back({plane_uv(P1, vpos(v)), v, top.type == EDGE || top.type == VERTEX ? 1 : 0});
          k = int(pts.size()) - 1;
        }
        idx.push_back(k);
      }
      src_faces.push_back(idx);
    }
    redPopModel();
  }
  // The arrays that later hold a face's corners have room for four, so only triangles and
  // quadrilaterals go on.
  for (const auto& f : src_faces)
    if (f.size() < 3 || f.size() > 4) return 0;

  if (sas_sdv_face(TST_MESH_FLAG, sas_w(sdv2->a_ptr)) == 1) {
    const char* lines[] = {" Target surface already meshed - clear it?", nullptr};
    const char* buttons[] = {"Ok", "Cancel", nullptr};
    if (DgbBlockingMessage(lines, buttons) != 0) return 1;  // only "Ok" clears
    utl_echo(echo_file != nullptr ? "Mesh on target face is deleted.\n" : "Any mesh on target face is deleted.\n");
    utl_echo("This will delete the volume mesh.\n");
    red_d_srgmesh(F2);
    // The subdivision loop below queries SRG topology, so that model is made current again after
    // the deletion.
    red_setmodel(SRG_MODEL);
  }
  const std::vector<Vertex*> B1 = boundary_walk(F1, C1[0], dir1);

  // Target sides take the source subdivision.
  for (int i = 0; i < n; ++i) {
    Vertex *a1 = C1[size_t(i)], *b1 = C1[size_t((i + 1) % n)];
    Vertex *a2 = C2[size_t(i)], *b2 = C2[size_t((i + 1) % n)];
    Edge *E1 = nullptr, *E2 = nullptr;
    int found = 0;
    int s = 0, d = 0;
    float r = 0;
    if (msh3d_edge_btwn_vts(F1, a1, b1, &E1, &found)) {
      s = srg_nseg(E1);
      r = srg_ratio(E1);
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(E1, &p, &q);
      // 0 means even spacing, 1 that the source edge runs along the walk, -1 that it runs against
      // it.
      d = r == 1.0f ? 0 : (p == a1 && q == b1) ? 1 : (p == b1 && q == a1) ? -1 : 0;
    }
    if (!msh3d_edge_btwn_vts(F2, a2, b2, &E2, &found)) continue;
    const int t = srg_nseg(E2);
    const float q = srg_ratio(E2);
    Vertex *p2 = nullptr, *q2 = nullptr;
    red_g_ve(E2, &p2, &q2);
    // The spacing follows the side, not the edge: a target edge running
    // the other way takes the inverse ratio, even when its present ratio
    // equals the source's (that would mirror the spacing).
    float want = r;
    // Example: a source edge along the walk (d = 1) with ratio 2 faces a target edge running from
    // b2 to a2, so the target needs 1 / 2 = 0.5 to get the same spacing along the side.
    if (r != 0 && (((p2 == a2 && q2 == b2) && d == -1) || ((p2 == b2 && q2 == a2) && d == 1)))
      want = 1.0f / r;
    // A side that already has the right count and ratio is left alone.
    if (t != s || std::fabs(q - want) > 1e-5f) {
      Edge* target = E2;
      if (sas_GetDSedge(E2) == sOther && sas_GetMateEdge(E2) != nullptr) target = sas_GetMateEdge(E2);
      red_sdv_ve(target, s, &want, 0);
      // The next round's edge look-ups read the current model, which must be SRG again.
      red_setmodel(SRG_MODEL);
    }
  }
  // Read only after the sides are subdivided, so that position k here corresponds to position k in
  // B1.
  const std::vector<Vertex*> B2 = boundary_walk(F2, C2[0], dir2);

  // Every source point carried onto the target.
  redPushModel();
  red_setmodel(MSH_MODEL);
  // Declared after the first guard and so destroyed before it, which undoes the two pushes in
  // reverse order.
  struct Restore2 {
    ~Restore2() { redPopModel(); }
  } restore2;
  float c_tol = dm->face1.c_tol;
  msh_set_tolerance(&c_tol);
  Fgeomdesc_attr* g2 = red_face_geomdesc(F2);
  Face* msh2 = sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(sdv2->a_ptr)));
  std::vector<Map_pnt> tp(pts.size());
  // A null entry means that the target vertex does not exist yet and is to be made along with the
  // first face that uses it.
  std::vector<Vertex*> tv(pts.size(), nullptr);
  for (size_t i = 0; i < pts.size(); ++i) {
    // Scales about the planes' own origins, with no offset. If the source extents are 2 by 4 and
    // the target's 6 by 4, the factors are 3 and 1, and (1, 2) becomes (3, 2).
    GeoSurfPar par{pts[i].par.u * xscale, pts[i].par.v * yscale};
    GeoPoint Q{};
    GeoEvalPlane(&par, &P2, &Q);
    GeoLine line{Q, P2.n};
    float xyz[3] = {0, 0, 0}, uv[2] = {0, 0};
    Map_pnt& m = tp[i];
    m.face = F2;
    m.f_type = SRG;
    m.c_tol = 0.1f * dm->face1.c_tol;
    m.mu_tol = 0.1f * dm->face1.mu_tol;
    m.mv_tol = 0.1f * dm->face1.mv_tol;
    long k = -1;
    // A boundary point takes its partner by position in the two walks; k stays -1 for interior
    // points and where B2 is too short.
    if (pts[i].bdry) {
      auto it = std::find(B1.begin(), B1.end(), pts[i].vt);
      if (it != B1.end() && size_t(it - B1.begin()) < B2.size()) k = it - B1.begin();
    }
    if (msh_hitface(&line, F2, xyz, uv) == 1) {
      m.u = uv[0];
      m.v = uv[1];
      // The face's own evaluation at (u, v) is preferred; the hit point serves only when the face
      // has no such function.
      if (g2 != nullptr && g2->geo_func != nullptr && g2->geo_func->eval_func != nullptr) {
        g2->geo_func->eval_func(g2, &m, 0, nullptr);
      } else {
        m.x = xyz[0];
        m.y = xyz[1];
        m.z = xyz[2];
      }
      if (k >= 0) {
        tv[i] = B2[size_t(k)];
      } else if (pts[i].bdry) {
        GeoPoint at{m.x, m.y, m.z};
        Vertex* found = nullptr;
        int nfound = 0;
        // A boundary point without a partner by position is looked up by place, within the
        // tolerance. If a vertex is found, its exact coordinates replace the computed ones.
        red_chk_verts(dm->face1.c_tol, 1, &at, &found, &nfound);
        if (nfound > 0 && found != nullptr) {
          tv[i] = found;
          const GeoPoint p = vpos(found);
          m.x = p.x;
          m.y = p.y;
          m.z = p.z;
        }
      }
    } else if (k >= 0 && B2[size_t(k)] != nullptr && msh2 != nullptr) {
      // The line missed the face, but the boundary partner is known: position and parameters are
      // taken from that vertex and its use on the target face, so no hit is needed.
      Vertex* v = B2[size_t(k)];
      Vertexuse* vu = nullptr;
      if (red_chk_vuonface(v, msh2, &vu) != 1 || vu == nullptr) return 0;
      const GeoPoint p = vpos(v);
      float puv[2] = {0, 0};
      sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(puv));
      m.x = p.x;
      m.y = p.y;
      m.z = p.z;
      m.u = puv[0];
      m.v = puv[1];
      tv[i] = v;
    } else {
      // Without a hit or a boundary partner there is no place for the point, and the copy fails.
      return 0;
    }
    m.vt = tv[i];
  }

  // One target face per source face.
  const bool side2 = sas_GetDSface(sdv2) == sOther;
  Face* under = side2 && sas_GetMateFace(sdv2) != nullptr ? sas_GetMateFace(sdv2) : sdv2;
  // Corner order is kept when both walks run the same way and the target is on its own side.
  // Either opposite walks or the other side flips it, and both together cancel out.
  const bool reversed = (dir1 == dir2) == side2;
  for (const auto& f : src_faces) {
    const int np = int(f.size());
    Map_pnt mp[4];
    Vertex* mv[4] = {};
    for (int k = 0; k < np; ++k) {
      // Reversed with np = 4, corners 0, 1, 2, 3 go to positions 3, 2, 1, 0.
      const int pos = reversed ? np - 1 - k : k;
      const int e = f[size_t(k)];
      mp[pos] = tp[size_t(e)];
      mv[pos] = tv[size_t(e)];
      if (side2) {
        // The new face is made under the mate when there is one, so its corners must refer to the
        // mate's face and vertices as well.
        if (sas_GetMateFace(mp[pos].face) != nullptr) mp[pos].face = sas_GetMateFace(mp[pos].face);
        if (mv[pos] != nullptr && sas_GetDSvt(mv[pos]) == sOther && sas_GetMateVt(mv[pos]) != nullptr)
          mv[pos] = sas_GetMateVt(mv[pos]);
      }
      mp[pos].vt = mv[pos];
    }
    if (red_a_mf(np, mp, mv, under) == 0) {
      fail_msg("Problem duplicating mesh face on target surface",
               "Problem duplicating mesh face on target surface.\n");
      return 0;
    }
    // Points met again in later faces reuse the vertices made here.
    for (int k = 0; k < np; ++k) {
      const int pos = reversed ? np - 1 - k : k;
      if (tv[size_t(f[size_t(k)])] == nullptr) tv[size_t(f[size_t(k)])] = mv[pos];
    }
    red_setmodel(MSH_MODEL);
  }
  // The flag below is set only if both faces now carry equally many mesh faces.
  if (msh_faces_under(sdv1).size() != msh_faces_under(sdv2).size()) {
    fail_msg("Error duplicating mesh", "msh3d_duplicate_surfmesh: error in duplication\n");
    return 0;
  }
  sas_sdv_face(SET_MESH_FLAG, sas_w(sdv2->a_ptr));
  return 1;
}

int msh_swp_dup_src(Face* src_f, Face* tgt_f, Edge* src_e, Edge* tgt_e, Vertex* src_v, Vertex* tgt_v) {
  DuplMesh dm{};
  auto srg_f = [](Face* f) { return sas_p<Face>(sas_sdm_face(GET_D_S_PTR, sas_w(f->a_ptr))); };
  auto srg_e = [](Edge* e) { return sas_p<Edge>(sas_sdm_edge(GET_D_S_PTR, sas_w(e->a_ptr))); };
  auto srg_v = [](Vertex* v) { return sas_p<Vertex>(sas_sdm_vertex(GET_D_S_PTR, sas_w(v->a_ptr))); };
  dm.face1.face = srg_f(src_f);
  dm.face2.face = srg_f(tgt_f);
  dm.edge1.edge = srg_e(src_e);
  dm.edge2.edge = srg_e(tgt_e);
  dm.vert1.vertex = srg_v(src_v);
  dm.vert2.vertex = srg_v(tgt_v);
  // Only the source face is tested here, because its tolerance is read next; a missing target face
  // or edge is turned down by msh3d_duplicate_surfmesh.
  if (dm.face1.face == nullptr) return 0;
  msh_get_tolerance(dm.face1.face, &dm.face1.c_tol);
  // The ratios stay 1 if the face has no maptol_func. With c_tol 0.01 and ratios 2 and 0.5, the
  // parameter tolerances become 0.02 and 0.005.
  float ratio[2] = {1, 1};
  Fgeomdesc_attr* g = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(dm.face1.face->a_ptr)));
  if (g != nullptr && g->geo_func != nullptr && g->geo_func->maptol_func != nullptr) g->geo_func->maptol_func(g, ratio);
  dm.face1.mu_tol = ratio[0] * dm.face1.c_tol;
  dm.face1.mv_tol = ratio[1] * dm.face1.c_tol;
  return msh3d_duplicate_surfmesh(&dm);
}
