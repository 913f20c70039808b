// Unstructured meshing of one SRG face in the least-squares plane of its
// geometry-level face: points are projected along the plane normal, the
// mesh is made in plane coordinates and mapped back onto the face by lines
// along the normal. Tips of three-dimensional, surface and internal cracks
// on the face's boundary get two rings of interior points (the rosette).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Msh/msh2d.h"
#include "Msh/msh_surf.h"
#include "Odcp/odc.h"
#include "Red/red_addmanif.h"
#include "Red/red_box.h"
#include "Red/red_delmanif.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

Face* mesh_face_of(Face* fs) { return sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(fs->a_ptr))); }
bool sdv_meshed(Face* fs) { return sas_sdv_face(TST_MESH_FLAG, sas_w(fs->a_ptr)) != 0; }

// Plane coordinates of a point: where the line along the normal meets the
// plane.
bool to_plane(const GeoNormPlane& pl, const GeoPoint& p, float* u, float* v) {
  // The second point lies one normal vector away, so the line runs along the normal and its hit
  // with the plane is the perpendicular foot of p.
  GeoPoint q{p.x + pl.n.x, p.y + pl.n.y, p.z + pl.n.z};
  GeoLine line{};
  GeoGenLine(&p, &q, &line);
  GeoPoint hit{};
  GeoPointPar t = 0.0f;
  GeoSurfPar sp{};
  // On a failed intersection u and v keep the values the caller gave them.
  if (GeoIntscLinePlane(&line, &pl, &hit, &t, &sp) != GeoValid) return false;
  *u = sp.u;
  *v = sp.v;
  return true;
}

// The face point on the normal line through the plane point (u, v).
int plane_to_face(const GeoNormPlane& pl, float u, float v, Face* face, float xyz[3],
                  float uv[2]) {
  // Reverse of to_plane: the plane is evaluated at (u, v) to get a 3D point, and the normal line
  // through it is intersected with the face. The result of msh_hitface is passed on, and callers
  // accept 1 only as success.
  GeoSurfPar sp{u, v};
  GeoPoint a{};
  GeoEvalPlane(&sp, &pl, &a);
  GeoPoint b{a.x + pl.n.x, a.y + pl.n.y, a.z + pl.n.z};
  GeoLine line{};
  GeoGenLine(&a, &b, &line);
  return msh_hitface(&line, face, xyz, uv);
}

// The crack object type of a mesh vertex's geometry-level vertex when that
// is a crack tip; -1 otherwise.
int tip_crack_type(Vertex* v) {
  // The preset REGION and null pointer make the test below fail if the lookup writes nothing.
  sasTopEntity top{};
  top.type = REGION;
  top.top.v = nullptr;
  sas_GetMshVtParentEntity(v, 0, &top);
  if (top.type != VERTEX || top.top.v == nullptr) return -1;
  if (sas_GetDCvt(top.top.v) != vMixedBdry) return -1;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(top.top.v, &crk) || crk == 0) return -1;
  return static_cast<int>(OdcSendMsg(crk, "typeOf"));
}

// The boundary arrays of one face, parallel.
struct Bdry {
  // Entry i of the three arrays describes one boundary point: its 3D position, its parameters on
  // the face, and its mesher node in plane coordinates.
  std::vector<GeoPoint> pt;
  std::vector<GeoSurfPar> surfpar;
  std::vector<mshPt> msh;
  int size() const { return static_cast<int>(pt.size()); }
};

// Walks the face ring of the current model, so the caller must select MSH_MODEL first. The ring is
// circular, and the walk ends when it returns to the first face.
std::vector<Face*> mesh_faces_of_sdv(Face* fs) {
  std::vector<Face*> out;
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    if (f->a_ptr != nullptr && sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr)) == sas_w(fs))
      out.push_back(f);
    f = f->f_next;
    if (f == first) break;
  }
  return out;
}

}  // namespace

// Stores a mesh whose nodes are still in plane coordinates. The first nb list entries are the
// boundary; interior nodes are appended up to capacity, elements are added by matching plane
// coordinates, and the vertex-uses then get face parameters back. That last conversion also runs
// after a failure. Returns 1 only when every node and element went in.
int msh_AddMeshInPlanarUV(mshMesh* mesh, Face* m, GeoNormPlane* plane, int nb, int capacity,
                          GeoPoint* pt_list, GeoSurfPar* surfpar_list, mshPt* msh_pt_list) {
  redPushModel();
  red_setmodel(MSH_MODEL);
  // The vertex-uses of the mesh face take plane coordinates while the
  // elements are added.
  for (Loop* l : msh_face_loops_from_cw(m)) {
    for (Vertexuse* vu : msh_loop_vertexuses(l)) {
      float uv[2];
      red_vu_uv(vu, &uv[0], &uv[1]);
      for (int i = 0; i < nb; ++i) {
        // A use is recognised by its face parameters rather than its vertex, so two uses of one
        // vertex with different parameters can find different entries. The first match within
        // tolerance wins.
        if (std::fabs(uv[0] - surfpar_list[i].u) <= mu_tol &&
            std::fabs(uv[1] - surfpar_list[i].v) <= mv_tol) {
          float p[2] = {msh_pt_list[i].u, msh_pt_list[i].v};
          red_vu_set_uv(vu, p);
          break;
        }
      }
    }
  }
  // Through the face class of the level: the mesh face's own class keeps
  // no box and would end the program on the message.
  red_store_face_box(m);
  redPopModel();

  int result = 1;
  int n = nb;
  for (int k = 0; k < mesh->num_nodes && result; ++k) {
    const mshPt& p = mesh->nodal_coord[k];
    float pair[2] = {p.u, p.v}, xyz[3];
    // A node recognised as a boundary point already has an entry among the first nb, so only the
    // others are appended.
    if (msh_chkbdrypts(nb, pt_list, surfpar_list, msh_pt_list, pair, xyz)) continue;
    float uv[2];
    // The capacity is tested before the mapping, so the writes below cannot pass the end of the
    // lists. With nb = 12 and capacity = 20, a ninth interior node is refused.
    if (n >= capacity || plane_to_face(*plane, p.u, p.v, surfc, xyz, uv) != 1) {
      uikglobal.gbl_message(0, "Error mapping planar uv coordinates to surface");
      result = 0;
      break;
    }
    pt_list[n] = GeoPoint{xyz[0], xyz[1], xyz[2]};
    surfpar_list[n] = GeoSurfPar{uv[0], uv[1]};
    // The vertex stays null until the first element using this node has been added.
    msh_pt_list[n] = mshPt{p.u, p.v, nullptr, 0};
    ++n;
  }

  std::vector<Map_pnt> recs;
  std::vector<Vertex*> vts;
  std::vector<int> entry;
  for (int e = 0; e < mesh->num_elems && result; ++e) {
    const mshElemConn& c = mesh->elemconn[e];
    const int nn = c.num_nodes;
    recs.assign(static_cast<size_t>(nn), Map_pnt{});
    vts.assign(static_cast<size_t>(nn), nullptr);
    entry.assign(static_cast<size_t>(nn), -1);
    for (int i = 0; i < nn; ++i) {
      // Nodes are taken backwards, as in msh_store_elements: a triangle 4, 7, 9 is stored as 9, 7,
      // 4.
      const mshPt& p = mesh->nodal_coord[c.nodenum[nn - 1 - i]];
      Map_pnt& r = recs[static_cast<size_t>(i)];
      r.face = surfc;
      r.f_type = surfc_level;
      r.c_tol = c_tol;
      r.mu_tol = mu_tol;
      r.mv_tol = mv_tol;
      r.vt = nullptr;
      // The record carries plane coordinates in u and v, in step with the boundary uses rewritten
      // above, while x, y and z come from the point on the face.
      r.u = p.u;
      r.v = p.v;
      for (int j = 0; j < n; ++j) {
        // The search covers boundary and appended interior entries alike and stops at the first
        // one within tolerance.
        if (std::fabs(msh_pt_list[j].u - p.u) < mu_tol && std::fabs(msh_pt_list[j].v - p.v) < mv_tol) {
          entry[static_cast<size_t>(i)] = j;
          break;
        }
      }
      const int j = entry[static_cast<size_t>(i)];
      if (j < 0) {
        // No vertex is made at coordinates that were never set.
        utl_echo("Problem finding planar uv coords.\n");
        result = 0;
        break;
      }
      r.x = pt_list[j].x;
      r.y = pt_list[j].y;
      r.z = pt_list[j].z;
      vts[static_cast<size_t>(i)] = msh_pt_list[j].vt;
    }
    if (!result) break;
    if (red_a_mf(nn, recs.data(), vts.data(), f_sdv) != 1) {
      utl_echo("Problem adding mesh face.\n");
      result = 0;
      break;
    }
    for (int i = 0; i < nn; ++i) {
      const int j = entry[static_cast<size_t>(i)];
      // The vertex now held in vts is kept in the list, so later elements at this node pass it in
      // again and share it.
      if (msh_pt_list[j].vt == nullptr) msh_pt_list[j].vt = vts[static_cast<size_t>(i)];
    }
  }

  // Face parameters back on every vertex-use of the face's mesh.
  redPushModel();
  // Covers all mesh faces belonging to f_sdv, including those just added, so that no use is left
  // out of the lookup.
  red_setmodel(MSH_MODEL);
  for (Face* f : mesh_faces_of_sdv(f_sdv)) {
    for (Loop* l : msh_face_loops_from_cw(f)) {
      for (Vertexuse* vu : msh_loop_vertexuses(l)) {
        float uv[2];
        red_vu_uv(vu, &uv[0], &uv[1]);
        for (int i = 0; i < n; ++i) {
          if (std::fabs(uv[0] - msh_pt_list[i].u) < c_tol && std::fabs(uv[1] - msh_pt_list[i].v) < c_tol) {
            float p[2] = {surfpar_list[i].u, surfpar_list[i].v};
            red_vu_set_uv(vu, p);
            break;
          }
        }
      }
    }
    // The box is stored again because the parameters it rests on have just changed.
    red_store_face_box(f);
  }
  redPopModel();
  return result;
}

// Lays up to 16 points around each tip, on circles of one and two crack-edge lengths, and writes
// the accepted ones to rosette, which must hold 16 * ntips entries. One tip without a usable crack
// edge makes the whole call return 0, and list->count is then left untouched.
int msh_CrackTipRosette(Face* m, Vertex** tips, int ntips, GeoNormPlane* plane, MshUserPts* list,
                        mshPt* rosette) {
  float box[4] = {0, 0, 0, 0};
  red_face_box(m, box);
  redPushModel();
  red_setmodel(MSH_MODEL);
  int count = 0;
  // Boundary points of the face in plane coordinates (noted at the first
  // tip).
  std::vector<GeoSurfPar> bpts;
  struct Use {
    Vertex* v;
    float u, v_;
  };
  std::vector<Use> uses;
  // Early returns go through here so that the model pushed above is popped again.
  auto fail = [&]() {
    redPopModel();
    return 0;
  };
  for (int t = 0; t < ntips; ++t) {
    Vertex* T = tips[t];
    int ne = 0;
    red_g_nev(T, &ne);
    std::vector<Edge*> es(static_cast<size_t>(ne > 0 ? ne : 0));
    if (ne > 0) red_g_evlist(T, es.data(), ne);
    Edge* crack_edge = nullptr;
    for (Edge* e : es) {
      // The crack edge must be an open-boundary edge at the tip that also borders m; the first
      // such edge is taken.
      if (sas_GetDCedge(e) != eOpenBdry) continue;
      int nf = 0;
      red_g_nfe(e, &nf);
      std::vector<Face*> fl(static_cast<size_t>(nf > 0 ? nf : 0));
      std::vector<Loop*> ll(fl.size());
      if (nf > 0) red_g_felist(e, T, fl.data(), ll.data(), nf);
      bool on_m = false;
      for (Face* f : fl) on_m = on_m || f == m;
      if (on_m) {
        crack_edge = e;
        break;
      }
    }
    if (crack_edge == nullptr) return fail();
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(crack_edge, &a, &b);
    // E is the far end of the crack edge. It must have a mate vertex, and the two must have at
    // least one face in common, or the rosette is given up.
    Vertex* E = a == T ? b : a;
    Vertex* Em = sas_GetMateVt(E);
    if (Em == nullptr) return fail();
    {
      int n1 = 0, n2 = 0;
      red_g_nfv(E, &n1);
      red_g_nfv(Em, &n2);
      std::vector<Face*> f1(static_cast<size_t>(n1 > 0 ? n1 : 0)), f2(static_cast<size_t>(n2 > 0 ? n2 : 0));
      if (n1 > 0) red_g_fvlist(E, f1.data(), n1);
      if (n2 > 0) red_g_fvlist(Em, f2.data(), n2);
      bool shared = false;
      for (Face* x : f1)
        for (Face* y : f2) shared = shared || x == y;
      if (!shared) return fail();
    }
    // These lists depend on the face alone, so they are filled once and serve all the tips.
    if (t == 0) {
      for (Loop* l : msh_face_loops_from_cw(m)) {
        for (Vertexuse* vu : msh_loop_vertexuses(l)) {
          Use u{vu->vuv_ptr, 0.0f, 0.0f};
          red_vu_uv(vu, &u.u, &u.v_);
          uses.push_back(u);
          GeoPoint p{};
          red_vertex_xyz(vu->vuv_ptr, &p);
          GeoSurfPar s{};
          if (to_plane(*plane, p, &s.u, &s.v)) bpts.push_back(s);
        }
      }
    }
    const Use* ut = nullptr;
    const Use* ue = nullptr;
    // A vertex can be used more than once on the boundary; the first use in loop order supplies
    // the parameters.
    for (const Use& u : uses) {
      if (ut == nullptr && u.v == T) ut = &u;
      if (ue == nullptr && u.v == E) ue = &u;
    }
    if (ut == nullptr || ue == nullptr) return fail();
    const double R = std::hypot(ue->u - ut->u, ue->v_ - ut->v_);
    // Distances are judged in plane coordinates, the ring's own radius
    // measured there too.
    GeoPoint pt{}, pe{};
    red_vertex_xyz(T, &pt);
    red_vertex_xyz(E, &pe);
    GeoSurfPar st{}, se{};
    if (!to_plane(*plane, pt, &st.u, &st.v) || !to_plane(*plane, pe, &se.u, &se.v)) return fail();
    // The spacing limit is a tenth of the projected crack edge: an edge of length 0.5 in the plane
    // rejects points closer than 0.05.
    const double near = std::hypot(se.u - st.u, se.v - st.v) / 10.0;
    for (int k = 1; k <= 2; ++k) {
      for (int j = 0; j < 8; ++j) {
        const double ang = j * M_PI / 4.0;
        // Ring points are laid in face parameters at steps of 45 degrees. With R = 0.2, k = 2 and
        // j = 2 the point lies 0.4 above the tip in v.
        GeoSurfPar p{static_cast<float>(ut->u + k * R * std::cos(ang)),
                     static_cast<float>(ut->v_ + k * R * std::sin(ang))};
        // The box holds u from box[0] to box[1] and v from box[2] to box[3]; a ring point outside
        // it is skipped.
        if (p.u < box[0] || p.u > box[1] || p.v < box[2] || p.v > box[3]) continue;
        float xyz[3];
        // The point goes through 3D to reach plane coordinates, since the mesher and the distance
        // tests work in the plane.
        sgPtAtPar(m, &p, xyz);
        GeoSurfPar q{};
        if (!to_plane(*plane, GeoPoint{xyz[0], xyz[1], xyz[2]}, &q.u, &q.v)) continue;
        bool close = false;
        // Points of earlier tips count too, so rings that overlap thin each other out, and a tip
        // listed twice does not double its points.
        for (int r = 0; r < count && !close; ++r)
          close = std::hypot(rosette[r].u - q.u, rosette[r].v - q.v) < near;
        for (const GeoSurfPar& s : bpts) close = close || std::hypot(s.u - q.u, s.v - q.v) < near;
        if (close) continue;
        rosette[count++] = mshPt{q.u, q.v, nullptr, 0};
      }
    }
  }
  redPopModel();
  list->count = count;
  return 1;
}

// Projects the boundary loops onto the fitted plane, meshes and smooths there, then maps the nodes
// to face parameters and stores the elements. If mapping or storing fails, a copy still in plane
// coordinates is stored through msh_AddMeshInPlanarUV. Returns 1 when one of the two ways
// succeeded.
int msh_surf_PlanarUV(Map_pnt* rec, MshUserPts* user_pts, int user_only, int tmpl_flag,
                      int quad_flag, int layers) {
  auto give_up = []() {
    msh_FreeBdryPts();
    return 0;
  };
  Face* face = rec->face;
  if (face == nullptr) return give_up();
  msh_clear_volume(face);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(face);

  sasTopEntity top{};
  top.type = REGION;
  top.top.f = nullptr;
  sas_GetSrgFaceParentEntity(face, 0, &top);
  if (top.type != FACE || top.top.f == nullptr) return give_up();
  GeoNormPlane plane{};
  redPushModel();
  red_setmodel(GEO_MODEL);
  // The fit comes before msh_prepare_face, which deletes an existing mesh of the face, so a failed
  // fit is refused before that deletion.
  const int fitted = red_lst_sqr_plane(top.top.f, &plane);
  redPopModel();
  if (fitted == 0) return give_up();

  std::vector<Vertex*> tmpl_vts;
  Face* m = msh_prepare_face(face, tmpl_flag, quad_flag, layers, &tmpl_vts);
  if (m == nullptr) return give_up();
  auto in_template = [&](Vertex* v) {
    for (Vertex* t : tmpl_vts)
      if (t == v) return true;
    return false;
  };

  redPushModel();
  red_setmodel(MSH_MODEL);
  Bdry bd;
  std::vector<Vertex*> tips;
  bool rosette_wanted = false;
  // Lone vertices become fixed points inside the region once every
  // boundary point is in (the mesher takes no boundary point after them).
  std::vector<mshPt> lone;
  int key = 0;
  for (Loop* l : msh_face_loops_from_cw(m)) {
    Loopuse* lu = l->llu_ptr;
    if (lu != nullptr && lu->downptr == VERTEXUSE) {
      Vertexuse* vu = lu->dwn.luvu_ptr;
      GeoPoint p{};
      red_vertex_xyz(vu->vuv_ptr, &p);
      // Type 2 marks a template vertex and 1 another existing vertex; the smoothing below moves
      // only nodes of type 0.
      mshPt q{0.0f, 0.0f, vu->vuv_ptr, in_template(vu->vuv_ptr) ? 2 : 1};
      to_plane(plane, p, &q.u, &q.v);
      lone.push_back(q);
      continue;
    }
    const bool dangling = msh_dangling_first_edge(l);
    if (dangling) {
      // The pushed model is popped before leaving, to keep push and pop balanced.
      redPopModel();
      uikglobal.gbl_message(0, "Dangling edge on face; cannot mesh this face");
      return give_up();
    }
    // Must precede the reading of the vertex-uses, because it may change where the loop starts.
    // The tolerance accepts corners from 70 to 110 degrees.
    MakeLoopStartAtCorner(l, 20.0);
    const int first = key;
    for (Vertexuse* vu : msh_loop_vertexuses(l)) {
      Vertex* v = vu->vuv_ptr;
      GeoPoint p{};
      red_vertex_xyz(v, &p);
      GeoSurfPar sp{};
      red_vu_uv(vu, &sp.u, &sp.v);
      mshPt q{0.0f, 0.0f, v, in_template(v) ? 2 : 1};
      if (!to_plane(plane, p, &q.u, &q.v)) {
        // A boundary point off the plane's reach cannot be meshed here.
        redPopModel();
        return give_up();
      }
      // The three arrays grow together, and only after the projection succeeded, which keeps their
      // indices equal to key.
      bd.pt.push_back(p);
      bd.surfpar.push_back(sp);
      bd.msh.push_back(q);
      const int type = tip_crack_type(v);
      // Crack types 1 to 3 ask for a rosette; type 0 and the -1 of ordinary vertices do not.
      if (type >= 1 && type <= 3) {
        tips.push_back(v);
        rosette_wanted = true;
      }
      msh_AddBdryPt(&q);
      if (key > first) msh_AddEdge(key - 1, key, mshFalse);
      ++key;
    }
    // Closes the loop. Keys run on across loops, so a second loop of four points starting at key 4
    // gets edges 4-5, 5-6, 6-7 and finally 7-4.
    if (key > first) msh_AddEdge(key - 1, first, mshFalse);
  }
  for (const mshPt& p : lone) msh_AddInteriorBdryPt(&p);
  redPopModel();

  MshUserPts none{0, nullptr};
  // With a null argument the local empty list stands in, so the count can be read and written
  // below without further tests.
  if (user_pts == nullptr) user_pts = &none;
  if (user_pts->count > 0) {
    std::vector<mshPt> ip;
    for (int i = 0; i < user_pts->count; ++i) {
      const Map_pnt& u = user_pts->pts[i];
      mshPt q{0.0f, 0.0f, nullptr, 0};
      // A user point that cannot be projected is left out, and the rest are still used.
      if (to_plane(plane, GeoPoint{u.x, u.y, u.z}, &q.u, &q.v)) ip.push_back(q);
    }
    msh_AddInteriorPts(user_only ? mshTrue : mshFalse, ip.data(), static_cast<int>(ip.size()));
  }
  redPushModel();
  red_setmodel(MSH_MODEL);
  const bool on_crack = sas_FaceIsPartOfCrk(m) != 0;
  redPopModel();
  // The rosette is made only when the caller supplied no points, because its number is returned in
  // the same count field. Faces that are part of a crack get none.
  if (rosette_wanted && user_pts->count == 0 && !on_crack) {
    std::vector<mshPt> ros(16 * tips.size());
    if (msh_CrackTipRosette(m, tips.data(), static_cast<int>(tips.size()), &plane, user_pts,
                            ros.data()))
      msh_AddInteriorPts(user_only ? mshTrue : mshFalse, ros.data(), user_pts->count);
    else
      user_pts->count = 0;
  }

  mshMesh mesh{};
  int nint = 0;
  const int nb = bd.size();
  auto finish = [&](int result) {
    // The count may hold the number of rosette points, for which pts has no entries, so it is
    // cleared before the caller sees it again.
    if (rosette_wanted) user_pts->count = 0;
    if (result) {
      red_setmodel(SRG_MODEL);
      sas_srg_face(SET_MESH_CLASS, sas_w(face->a_ptr), 5);
      red_setmodel(SDV_MODEL);
      sas_sdv_face(SET_MESH_FLAG, sas_w(f_sdv->a_ptr));
    }
    return result;
  };
  if (!msh_CreateMesh_PlanarUV(face, &mesh, &plane, nb, bd.pt.data(), bd.surfpar.data(),
                               bd.msh.data(), &nint, user_only ? mshTrue : mshFalse))
    return finish(0);

  // Smoothing in the plane: each movable node to the mean of its element
  // neighbours' plane coordinates, once, in index order.
  {
    const int nn = mesh.num_nodes;
    std::vector<std::vector<int>> nbr(static_cast<size_t>(nn > 0 ? nn : 0));
    for (int e = 0; e < mesh.num_elems; ++e) {
      const mshElemConn& c = mesh.elemconn[e];
      for (int i = 0; i < c.num_nodes; ++i)
        for (int j = 0; j < c.num_nodes; ++j) {
          const int a = c.nodenum[i], b = c.nodenum[j];
          if (a == b || a < 0 || b < 0 || a >= nn || b >= nn) continue;
          std::vector<int>& na = nbr[static_cast<size_t>(a)];
          bool seen = false;
          // A neighbour met through several elements is listed once, so it weighs once in the
          // mean.
          for (int x : na) seen = seen || x == b;
          if (!seen) na.push_back(b);
        }
    }
    for (int k = 0; k < nn; ++k) {
      mshPt& p = mesh.nodal_coord[k];
      const std::vector<int>& na = nbr[static_cast<size_t>(k)];
      if (p.m_type_msh != 0 || na.empty()) continue;
      double su = 0.0, sv = 0.0;
      // Nodes move in place, so a node sees the new positions of movable neighbours with lower
      // indices. Neighbours at (0, 0), (2, 0) and (1, 3) put it at (1, 1).
      for (int b : na) {
        su += mesh.nodal_coord[b].u;
        sv += mesh.nodal_coord[b].v;
      }
      p.u = static_cast<float>(su / static_cast<double>(na.size()));
      p.v = static_cast<float>(sv / static_cast<double>(na.size()));
    }
  }

  // A copy in plane coordinates for the fallback.
  mshMesh copy{};
  // Taken after the smoothing and before the mapping, which overwrites u and v in place. The
  // vectors own this storage, so it outlives msh_Free on the original and is not passed to that
  // call itself.
  std::vector<mshPt> copy_nodes(mesh.nodal_coord, mesh.nodal_coord + mesh.num_nodes);
  std::vector<mshElemConn> copy_elems(mesh.elemconn, mesh.elemconn + mesh.num_elems);
  copy.num_nodes = mesh.num_nodes;
  copy.num_elems = mesh.num_elems;
  copy.nodal_coord = copy_nodes.data();
  copy.elemconn = copy_elems.data();

  bool mapped = true;
  for (int k = 0; k < mesh.num_nodes && mapped; ++k) {
    mshPt& p = mesh.nodal_coord[k];
    float pair[2] = {p.u, p.v}, xyz[3], uv[2];
    // A boundary node takes the parameters left in pair instead of being projected again; the
    // other nodes are mapped along the normal. The first node that fails ends the loop, and
    // nothing is stored from a half-mapped mesh.
    if (msh_chkbdrypts(nb, bd.pt.data(), bd.surfpar.data(), bd.msh.data(), pair, xyz)) {
      p.u = pair[0];
      p.v = pair[1];
    } else if (plane_to_face(plane, p.u, p.v, face, xyz, uv) == 1) {
      p.u = uv[0];
      p.v = uv[1];
    } else {
      mapped = false;
    }
  }
  int result = mapped ? msh_store_elements(&mesh) : 0;
  msh_Free(&mesh);
  if (!result) {
    // Fallback: store in plane coordinates and convert afterwards.
    const int extra = std::max(nint, copy.num_nodes - nb);
    const int capacity = nb + (extra > 0 ? extra : 0);
    bd.pt.resize(static_cast<size_t>(capacity));
    bd.surfpar.resize(static_cast<size_t>(capacity));
    bd.msh.resize(static_cast<size_t>(capacity));
    red_setmodel(SDV_MODEL);
    // Elements left by a first attempt that broke off are removed before the second starts.
    if (sdv_meshed(f_sdv)) red_d_mesharea(f_sdv);
    red_setmodel(SDV_MODEL);
    // The mesh face is looked up again, since the deletion may have replaced the one held in m.
    Face* m2 = mesh_face_of(f_sdv);
    result = m2 != nullptr ? msh_AddMeshInPlanarUV(&copy, m2, &plane, nb, capacity, bd.pt.data(),
                                                    bd.surfpar.data(), bd.msh.data())
                           : 0;
    if (!result) msh_drop_partial_mesh();
  }
  return finish(result);
}
