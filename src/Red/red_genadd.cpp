// The generic add operators: vertices in a face or a region, wire edges,
// manifold edges across a face, closed loops of edges in a face and faces
// bounded by a polygon.
#include "Red/red_genadd.h"
#include "Red/red_genadd_local.h"

#include <algorithm>
#include <vector>

#include "Err/err.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Sas/sas_msg.h"

namespace {

// Reports a refusal that carries no parameter. It does not leave the caller, so each use is
// followed by its own return; the severity is ERR_INFORMATION unless a caller gives another.
void refuse(const char* mnemonic, Sever level = ERR_INFORMATION) {
  err_assert_error(level, mnemonic, nullptr, ERR_NO_PARAM);
}

// An entity without an attribute gets no message and the answer is 0, so a setting is silently
// skipped and a test reads as false.
intptr_t send(Desc_type kind, int message, Attr_ptr a, intptr_t a2 = 0) {
  return a != nullptr ? red_sas_msg(kind, 0, message, a, a2, 0, 0) : 0;
}

// The message carries the address of a local array, which is valid only until this function
// returns. A vertex without an attribute is left as it was.
void set_xyz(Vertex* v, const Map_pnt& p) {
  float xyz[3] = {p.x, p.y, p.z};
  send(VERTEX, SET_XYZ, v->a_ptr, reinterpret_cast<intptr_t>(xyz));
}

// A null face counts as not symmetric, and so does a face without an attribute.
bool symm_face(Face* f) { return f != nullptr && send(FACE, TST_SYMM_CRKSIDE, f->a_ptr) != 0; }

void symm_code(Desc_type kind, void* entity) {
  send(kind, SET_FRAC_CODE, red_attr_of(kind, entity), 1);
}

// True for a vertex on either side of a crack and also for one that has a branch entry, whatever
// its side code says.
bool on_crack(Vertex* v) {
  int side = red_vertex_crack_side(v);
  return side == RED_SMAIN || side == RED_SOTHER || red_vertex_branch_first(v) != nullptr;
}

int face_side(Face* f) { return f != nullptr ? red_face_crack_side(f) : 0; }

// Reads the orientation of the face's first use, so the face must exist and have a use. The add
// operators take it from the face of coords[0] and keep it for the whole call.
Orient first_orient(Face* f) { return f->ffu_ptr->orientation; }

Vertex* start_of(Edge* e) { return e->eeu_ptr->euvu_ptr->vuv_ptr; }

// Removes a vertex the operator made and left standing alone (in a vertex
// loop or a shell of its own).
void kill_alone(Vertex* v) {
  // Accepts null and a vertex without a use, so undo code can call it without testing first.
  if (v == nullptr || v->vvu_ptr == nullptr) return;
  Vertexuse* vu = v->vvu_ptr;
  // A vertex whose use hangs from an edge use is still the end of an edge and is left in place.
  // Undo code must therefore remove its edges before it calls this.
  if (vu->upptr == EDGEUSE) return;
  Face* f = nullptr;
  red_k_v(v, &f);
}

// The end parameters of an edge made from a (existing when a_found) to b.
void edge_params(Edge* e, Vertex* a, int a_found, Map_pnt* ca, int b_found, Map_pnt* cb) {
  // The parameters have to follow the edge's own start, which need not be the end the caller calls
  // a. If the edge starts at b, each found flag is swapped together with its point.
  if (start_of(e) == a)
    red_set_eparcoords(e, a_found, ca, b_found, cb);
  else
    red_set_eparcoords(e, b_found, cb, a_found, ca);
}

}  // namespace

// Averages both the parameters and the position, so u values 0.2 and 0.6 give 0.4. The face, its
// type and the tolerances come from a alone, and fields not set here, vt among them, stay
// value-initialised. The position is the middle of the straight chord, which on a curved face need
// not lie on the surface.
Map_pnt red_ga_midpoint(const Map_pnt& a, const Map_pnt& b) {
  Map_pnt m{};
  m.face = a.face;
  m.f_type = a.f_type;
  m.c_tol = a.c_tol;
  m.mu_tol = a.mu_tol;
  m.mv_tol = a.mv_tol;
  m.u = 0.5f * (a.u + b.u);
  m.v = 0.5f * (a.v + b.v);
  m.x = 0.5f * (a.x + b.x);
  m.y = 0.5f * (a.y + b.y);
  m.z = 0.5f * (a.z + b.z);
  return m;
}

// Returns 1 when the edge may be made. Two existing ends must not be joined by an edge yet; an end
// still to be made must keep clear of existing edges and must fall in cf, the face that holds the
// midpoint.
int red_ga_endchecks(Map_pnt coords[2], const int found_verts[2], Vertex* const verts[2], Face* cf) {
  if (found_verts[0] && found_verts[1]) {
    Edge* e = nullptr;
    int n = 0;
    Face* f = nullptr;
    red_chk_ev(verts[0], verts[1], &e, &n, &f);
    if (n > 0) {
      refuse("EXIST_AMNFE_EDGE");
      return 0;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (found_verts[i]) continue;
    Edge* e = nullptr;
    int near_edge = 0;
    Face* f = nullptr;
    red_chk_ef(&coords[i], &e, &near_edge, &f);
    if (near_edge) {
      refuse("TOO_AMNFE_CLOSEEDGE");
      return 0;
    }
    if (f != cf) {
      refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }
  return 1;
}

// Finds the edge next to which the new one is inserted at each existing end, looking CCW at end 0
// and CW at end 1. With neither end found it changes nothing and returns 1, and the caller then
// has to make a starting vertex.
int red_ga_endwings(Vertex* const verts[2], const int found_verts[2], Face* cf, Orient orient,
                    Map_pnt* mid, Edge* wing[2], Direction dir[2], Loop** loop) {
  if (found_verts[0] && found_verts[1]) {
    if (verts[0] == verts[1]) {
      refuse("NO_AMNFE_SELFLOOP");
      return 0;
    }
    // With two existing ends the loop comes from this test, and the loops of the wing searches
    // below are dropped. With one existing end the wing search itself supplies the loop.
    if (!red_i_cmnface(verts[0], verts[1], cf, loop)) {
      refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
    for (int i = 0; i < 2; ++i) {
      Edgeuse* eu = nullptr;
      Loop* l = nullptr;
      if (!red_chk_ewing(verts[i], cf, orient, i == 0 ? CCW : CW, mid, &wing[i], &eu, &l))
        return 0;
      // An end may have no wing although the search succeeded; its direction is then UNSP, and the
      // make operators receive the pair null and UNSP.
      dir[i] = wing[i] != nullptr ? (i == 0 ? CCW : CW) : UNSP;
    }
  } else if (found_verts[0] || found_verts[1]) {
    int i = found_verts[0] ? 0 : 1;
    Edgeuse* eu = nullptr;
    if (!red_chk_ewing(verts[i], cf, orient, i == 0 ? CCW : CW, mid, &wing[i], &eu, loop))
      return 0;
    dir[i] = wing[i] != nullptr ? (i == 0 ? CCW : CW) : UNSP;
  }
  return 1;
}

// Has three outcomes: 0 for failure, 1 with a face when an open side was found, and 1 with *cf
// still null when an edge already joins every side. Callers must test *cf to tell the last two
// apart.
int red_ga_open_side_face(int n, const Map_pnt* coords, Vertex* const* verts, Face** cf) {
  *cf = nullptr;
  int open = -1;
  for (int i = 0; i < n && open < 0; ++i) {
    Edge* e = nullptr;
    int k = 0;
    Face* f = nullptr;
    red_chk_ev(verts[i], verts[(i + 1) % n], &e, &k, &f);
    // More than one edge between two neighbours leaves the side ambiguous, so the search fails.
    if (k > 1) return 0;
    if (k == 0) open = i;
  }
  if (open < 0) return 1;
  // The first open side decides. With n = 4 and sides 0 and 1 joined, the middle of points 2 and 3
  // is looked up, and side 3 is not examined at all.
  Map_pnt mid = red_ga_midpoint(coords[open], coords[(open + 1) % n]);
  return red_chk_face(&mid, cf) && *cf != nullptr ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Vertices and wire edges

int red_add_vf(Map_pnt* point, Vertex** v, Face* f) {
  // Makes the vertex as a loop of its own in the face, then gives it its position and its u, v on
  // that face. Nothing is set if the vertex could not be made.
  Loop* l = nullptr;
  if (!red_m_vl(f, v, &l)) return 0;
  set_xyz(*v, *point);
  red_set_lpvt_parcoords(*v, GeoSurfPar{point->u, point->v});
  return 1;
}

// The vertex gets a shell of its own in the region, which lets a later red_m_ev start an edge from
// it.
int red_add_vr(Map_pnt* point, Vertex** v, Region* r) {
  Shell* s = nullptr;
  if (!red_m_sv(r, &s, v)) return 0;
  set_xyz(*v, *point);
  red_set_shvt_parcoords(*v);
  return 1;
}

// Makes a wire edge in the region, choosing the operator by which ends exist. Of the points only
// the first and the last are used as positions, and only for ends made here.
int red_a_nmanif_e(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                   Vertex** v1, Edge** newe) {
  *newe = nullptr;
  if (found[0] && found[1]) {
    if (!red_m_e(*v0, *v1, r, newe)) return 0;
  } else if (found[0]) {
    if (!red_m_ev(*v0, r, newe, v1)) return 0;
    set_xyz(*v1, pts[n_pts - 1]);
  } else if (found[1]) {
    // Only the far end exists, so the edge is grown backwards from v1 and the new vertex is the
    // one that takes pts[0].
    if (!red_m_ev(*v1, r, newe, v0)) return 0;
    set_xyz(*v0, pts[0]);
  } else {
    if (!red_add_vr(&pts[0], v0, r)) return 0;
    if (!red_m_ev(*v0, r, newe, v1)) {
      // The start vertex was made a moment ago and has no edge yet, so it is removed again and the
      // caller sees no leftover.
      kill_alone(*v0);
      *v0 = nullptr;
      return 0;
    }
    set_xyz(*v1, pts[n_pts - 1]);
  }
  // The count handed on is that of the intervals between the points: five points give 4.
  red_set_nm_eparcoords(*newe, n_pts - 1);
  return 1;
}

// ---------------------------------------------------------------------------
// Manifold edge across a face

int red_a_manife(Map_pnt coords[2], Edge** newe, Orient* edge_dir, int found_verts[2],
                 Vertex* verts[2], Face** const_face, Face** newf) {
  // Faces on either side of a crack take a separate path, which fills the outputs itself. This has
  // to be settled before anything else is done.
  int side = face_side(coords[0].face);
  if (side == RED_SMAIN || side == RED_SOTHER)
    return red_acrk_manife(coords, newe, edge_dir, found_verts, verts, const_face, newf);
  *newe = nullptr;
  *newf = nullptr;
  const Orient orient = first_orient(coords[0].face);
  const bool symm = symm_face(coords[0].face);

  if (red_map_same_uv(coords[0], coords[1])) {
    refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  // The midpoint, not the ends, selects the face to draw in: an end may lie on a boundary shared
  // by several faces, while the middle of the new edge should lie inside one.
  Map_pnt mid = red_ga_midpoint(coords[0], coords[1]);
  Face* cf = nullptr;
  if (!red_chk_face(&mid, &cf) || cf == nullptr) return 0;
  *const_face = cf;

  // Ends the caller did not supply may still coincide with existing vertices. found_verts is the
  // caller's array, so it also reports back what is found here.
  for (int i = 0; i < 2; ++i)
    if (!found_verts[i]) red_chk_mapverts(1, &coords[i], &verts[i], &found_verts[i]);
  for (int i = 0; i < 2; ++i) {
    if (!found_verts[i]) continue;
    // The vertex is passed by address because its place may be taken by another copy at the same
    // crack position. The test for a use on cf must come after this and look at the final choice.
    if (on_crack(verts[i]) && !red_chk_vcrkside(&verts[i], cf, &coords[i])) {
      refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
    Vertexuse* vu = nullptr;
    if (!red_chk_vuonface(verts[i], cf, &vu)) {
      refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }
  if (!red_ga_endchecks(coords, found_verts, verts, cf)) return 0;

  Edge* wing[2] = {};
  Direction dir[2] = {UNSP, UNSP};
  Loop* loop = nullptr;
  Vertex* made0 = nullptr;  // the vertex loop made for end 0
  if (!red_ga_endwings(verts, found_verts, cf, orient, &mid, wing, dir, &loop)) return 0;
  // Neither end exists, so end 0 is made as a vertex loop to give the edge a place to start. It is
  // remembered in made0 because found_verts[0] stays 0 and the failure path must remove it.
  if (!found_verts[0] && !found_verts[1]) {
    if (!red_m_vl(cf, &verts[0], &loop)) return 0;
    made0 = verts[0];
  }

  // The edge grows from an existing end if there is one. Only when end 1 exists and end 0 does not
  // is first 1 and the direction OPPOSITE; with both or neither found it starts at end 0.
  const int first = found_verts[0] || !found_verts[1] ? 0 : 1;
  const int other = 1 - first;
  *edge_dir = first == 0 ? SAME : OPPOSITE;
  Loop* newl = nullptr;
  int ok;
  // A missing far end is made together with the edge, which cannot split the face. Two existing
  // ends are joined instead, and that can close a loop and return a new face.
  if (verts[other] == nullptr || !found_verts[other]) {
    Vertex* nv = nullptr;
    ok = red_mm_ev(verts[first], wing[first], dir[first], cf, orient, newe, &nv);
    if (ok) verts[other] = nv;
  } else {
    ok = red_mm_e(verts[0], wing[0], dir[0], verts[1], wing[1], dir[1], cf, orient, newe, newf,
                  &newl);
  }
  if (!ok) {
    if (made0 != nullptr) {
      kill_alone(made0);
      verts[0] = nullptr;
    }
    *newe = nullptr;
    *newf = nullptr;
    return ok;
  }
  // Positions are written only after the edge was made, and only for new ends, so existing
  // vertices are never moved.
  for (int i = 0; i < 2; ++i) {
    if (found_verts[i]) continue;
    set_xyz(verts[i], coords[i]);
    if (symm) symm_code(VERTEX, verts[i]);
  }
  // Ends are passed in caller order, whichever of them the edge was grown from; edge_params sorts
  // out the real start.
  edge_params(*newe, verts[0], found_verts[0], &coords[0], found_verts[1], &coords[1]);
  if (symm) symm_code(EDGE, *newe);
  // A split changes the extent of cf as well as creating newf, so both boxes are stored again,
  // after red_chglkloops has dealt with the loops of the pair.
  if (*newf != nullptr) {
    red_chglkloops(cf, *newf, loop, newl);
    red_store_face_box(cf);
    red_store_face_box(*newf);
    if (symm) symm_code(FACE, *newf);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Closed loop of edges in a face

int red_a_genloop(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Edge** edges,
                  int* found_edges, Vertex** verts, int* found_verts, Face** constf,
                  int* num_constf, Face** newf) {
  // Draws the polygon side by side inside a face, reusing vertices and edges that exist. bdry_vts
  // works both ways: entries set on entry force a vertex, and on success all of them hold the
  // final vertices.
  int side = face_side(coords[0].face);
  if (side == RED_SMAIN || side == RED_SOTHER)
    return red_acrk_genloop(num_verts, coords, bdry_vts, edges, found_edges, verts, found_verts,
                            constf, num_constf, newf);
  *newf = nullptr;
  const Orient orient = first_orient(coords[0].face);
  if (num_verts < 3) {
    refuse("LESS_AGL_3_EDGES", ERR_WARNING);
    *num_constf = 0;
    return 0;
  }
  const bool symm = symm_face(coords[0].face);
  const int n = num_verts;
  for (int i = 0; i < n; ++i) {
    verts[i] = coords[i].vt;
    found_verts[i] = coords[i].vt != nullptr ? 1 : 0;
    edges[i] = nullptr;
    found_edges[i] = 0;
  }
  // What the look-up learnt of the faces holding the points it found no
  // vertex for, used while the model is unchanged.
  std::vector<Red_incl_note> incl;
  {
    // One look-up for all the points without a vertex.
    std::vector<int> idx;
    // idx leads from the shortened list back to the polygon. With n = 4 and a vertex known at
    // point 1, idx is 0, 2, 3, so result 1 belongs to point 2.
    std::vector<Map_pnt> pts;
    for (int i = 0; i < n; ++i)
      if (coords[i].vt == nullptr) {
        idx.push_back(i);
        pts.push_back(coords[i]);
      }
    if (!pts.empty()) {
      std::vector<Vertex*> vs(pts.size());
      std::vector<int> fs(pts.size());
      red_chk_mapverts_noting(static_cast<int>(pts.size()), pts.data(), vs.data(), fs.data(), &incl);
      for (size_t k = 0; k < idx.size(); ++k) {
        // The point is copied back as well as the vertex, since the look-up works on the copy and
        // may have changed it.
        coords[idx[k]] = pts[k];
        verts[idx[k]] = vs[k];
        found_verts[idx[k]] = fs[k];
      }
    }
  }
  bool crack = false;
  for (int i = 0; i < n; ++i)
    if (found_verts[i] &&
        (red_vertex_crack_side(verts[i]) == RED_SMAIN || red_vertex_branch_first(verts[i])))
      crack = true;
  if (crack) {
    // The polygon's centroid tells on which side of the crack the loop lies, and each crack vertex
    // is checked against it. The points are gathered here, after the look-up has updated coords.
    std::vector<GeoPoint> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pts[i] = {coords[i].x, coords[i].y, coords[i].z};
    GeoPoint centroid;
    GeoCentroid(&n, pts.data(), &centroid);
    for (int i = 0; i < n; ++i)
      if (found_verts[i] &&
          (red_vertex_crack_side(verts[i]) == RED_SMAIN || red_vertex_branch_first(verts[i])) &&
          !red_chk_vmshcrkside(&centroid, &verts[i])) {
        *num_constf = 0;
        return 0;
      }
  }
  // Vertices forced by the caller are put in last, so they override both the look-up and the
  // choice of crack side.
  for (int i = 0; i < n; ++i)
    if (bdry_vts[i] != nullptr) {
      verts[i] = bdry_vts[i];
      found_verts[i] = 1;
    }

  // The constraint face.
  Face* cf = nullptr;
  Loop* cl = nullptr;
  // A point without a vertex picks the face directly. If every point has one, it could touch
  // several faces, so the middle of an open side is used instead.
  int first_new = -1;
  for (int i = 0; i < n && first_new < 0; ++i)
    if (!found_verts[i]) first_new = i;
  if (first_new >= 0) {
    if (!red_chk_face_noted(&coords[first_new], &cf, incl) || cf == nullptr) {
      *num_constf = 0;
      return 0;
    }
  } else {
    if (!red_ga_open_side_face(n, coords, verts, &cf)) {
      *num_constf = 0;
      return 0;
    }
    // Every side already has an edge, so no open side can name the face. It is taken from the edge
    // between vertices 0 and 1, using the orientation, and the loop found with it is kept in cl.
    if (cf == nullptr) {
      Edge* e = nullptr;
      int k = 0;
      Face* f = nullptr;
      red_chk_ev(verts[0], verts[1], &e, &k, &f);
      Face* left = nullptr;
      Loop* left_l = nullptr;
      if (e == nullptr ||
          !red_chk_surffe(e, coords[0].face, orient, verts[0], &cf, &left, &cl, &left_l) ||
          cf == nullptr) {
        refuse("NO_AGL_FACEFOUND");
        *num_constf = 0;
        return 0;
      }
    }
  }

  std::vector<Vertex*> made_verts;  // every vertex this call made, in order
  // With no existing vertex the walk needs one to start from. Note that verts[0] is now set while
  // found_verts[0] stays 0: the walk tests verts, and the undo and the output rely on found_verts.
  if (std::all_of(found_verts, found_verts + n, [](int f) { return f == 0; })) {
    Loop* l = nullptr;
    if (!red_m_vl(cf, &verts[0], &l)) {
      *num_constf = 0;
      return 0;
    }
    made_verts.push_back(verts[0]);
    set_xyz(verts[0], coords[0]);
    red_set_lpvt_parcoords(verts[0], GeoSurfPar{coords[0].u, coords[0].v});
    if (symm) symm_code(VERTEX, verts[0]);
  }
  // Removes the vertices made so far, newest first, and clears their entries. It must run after
  // the edges are gone, because kill_alone leaves a vertex that still has an edge.
  auto undo_verts = [&]() {
    for (auto it = made_verts.rbegin(); it != made_verts.rend(); ++it) kill_alone(*it);
    for (int i = 0; i < n; ++i)
      if (!found_verts[i]) verts[i] = nullptr;
  };
  for (int i = 0; i < n; ++i) {
    Vertexuse* vu = nullptr;
    // An existing vertex that is not on the chosen face cannot be joined within it. The call gives
    // up before an edge is drawn, so only the starting vertex may need removing.
    if (found_verts[i] && !red_chk_vuonface(verts[i], cf, &vu)) {
      refuse("NO_AGL_FACEFOUND");
      *num_constf = 0;
      undo_verts();
      return 0;
    }
  }
  bool all_joined = true;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    if (!found_verts[i] || !found_verts[j]) {
      all_joined = false;
      continue;
    }
    Edge* e = nullptr;
    int k = 0;
    Face* f = nullptr;
    red_chk_ev(verts[i], verts[j], &e, &k, &f);
    // Two or more edges between the same neighbours give no clear choice of side, so the loop is
    // refused.
    if (k > 1) {
      *num_constf = 0;
      undo_verts();
      return 0;
    }
    if (k == 1) {
      edges[i] = e;
      found_edges[i] = 1;
    } else {
      all_joined = false;
    }
  }
  // The loop exists already. Nothing is made, and the same face is returned as both the constraint
  // face and the new face.
  if (all_joined) {
    constf[0] = cf;
    *num_constf = 1;
    *newf = cf;
    if (cl != nullptr) red_setfirst_vl(verts[0], cl);
    for (int i = 0; i < n; ++i) bdry_vts[i] = verts[i];
    return 1;
  }

  // The walk starts at the first existing vertex, or at the one made above for point 0, so that
  // each side begins at a vertex already in the model.
  int s = 0;
  for (int i = 0; i < n; ++i)
    if (found_verts[i]) {
      s = i;
      break;
    }
  Edge* wing = nullptr;
  Direction dir = UNSP;
  {
    Edgeuse* eu = nullptr;
    Loop* l = nullptr;
    Map_pnt mid = red_ga_midpoint(coords[s], coords[(s + 1) % n]);
    if (!red_chk_ewing(verts[s], cf, orient, CCW, &mid, &wing, &eu, &l)) {
      *num_constf = 0;
      undo_verts();
      return 0;
    }
    // From here cl means the loop at the starting vertex; a loop found earlier with the face has
    // served its purpose.
    cl = l;
    dir = wing != nullptr ? CCW : UNSP;
  }

  // Segments made by the walk: the edge and the face it was drawn in.
  struct Made {
    Edge* e;
    Face* drawn_in;
    int seg;
  };
  std::vector<Made> made;
  int nc = 0;
  int status = 1;
  // Goes once round from s: with n = 4 and s = 2 the sides come in the order 2, 3, 0, 1. The edge
  // just passed becomes the wing for the next side, including an existing edge, so new edges are
  // inserted in the right place.
  for (int k = 0; k < n; ++k) {
    const int i = (s + k) % n;
    const int j = (i + 1) % n;
    if (found_edges[i]) {
      wing = edges[i];
      dir = CCW;
      continue;
    }
    Edge* e = nullptr;
    // The test is on the vertex, not on found_verts, so a last side returning to a vertex made
    // earlier in this call goes to the other branch and closes the loop instead of making a
    // duplicate.
    if (verts[j] == nullptr) {
      Vertex* nv = nullptr;
      status = red_mm_ev(verts[i], wing, dir, cf, orient, &e, &nv);
      if (!status) break;
      verts[j] = nv;
      made_verts.push_back(nv);
      set_xyz(nv, coords[j]);
      if (symm) symm_code(VERTEX, nv);
      made.push_back({e, cf, i});
      red_set_eparcoords(e, 1, &coords[i], 0, &coords[j]);
    } else {
      Edge* w2 = nullptr;
      Edgeuse* eu2 = nullptr;
      Loop* l2 = nullptr;
      status = red_chk_ewing(verts[j], cf, orient, CW, &coords[i], &w2, &eu2, &l2);
      if (!status) break;
      // Keeps the face as it was before the join, since cf may change below, and undoing the edge
      // needs the face it was drawn in.
      Face* drawn_in = cf;
      Face* nf = nullptr;
      Loop* nl = nullptr;
      status = red_mm_e(verts[i], wing, dir, verts[j], w2, w2 != nullptr ? CW : UNSP, cf, orient,
                        &e, &nf, &nl);
      if (!status) break;
      // Adds an entry for each side that joins two existing vertices, up to n in all. A join that
      // does not split the face leaves cf as it was, so the same face can be listed again.
      constf[nc++] = drawn_in;
      made.push_back({e, drawn_in, i});
      edge_params(e, verts[i], 1, &coords[i], 1, &coords[j]);
      if (nf != nullptr) {
        red_chglkloops(drawn_in, nf, l2 != nullptr ? l2 : cl, nl);
        red_store_face_box(drawn_in);
        red_store_face_box(nf);
        if (symm) symm_code(FACE, nf);
        // The walk continues in the new face, so later sides are drawn there and the last cf is
        // what *newf returns.
        cf = nf;
        cl = nl;
      }
    }
    if (symm) symm_code(EDGE, e);
    edges[i] = e;
    found_edges[i] = 0;
    wing = e;
    dir = CCW;
  }
  if (!status) {
    // Undo in reverse order, each closing edge keeping the face it was
    // drawn in, then the vertices the call made.
    Face* surv = cf;
    // The last edge taken out is the first one made, so surv ends as the face the walk began in.
    // If no edge had been made it stays cf.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      Loop* l = nullptr;
      Shell* sh = nullptr;
      red_k_e(it->e, nullptr, it->drawn_in, &l, &sh);
      surv = it->drawn_in;
      edges[it->seg] = nullptr;
    }
    undo_verts();
    red_store_face_box(surv);
    // Unlike the earlier failures, which report no constraint face, this one returns the surviving
    // face, because edges may have been drawn and removed in it and its box was stored again.
    constf[0] = surv;
    *num_constf = 1;
    *newf = nullptr;
    return status;
  }
  *num_constf = nc;
  *newf = cf;
  {
    Vertexuse* vu = nullptr;
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    // Makes vertex 0 the first of the finished loop, so the loop starts where the caller's polygon
    // does. The loop is found through the vertex's use on the final face, and the step is skipped
    // if there is none.
    if (red_i_vf(verts[0], cf, &vu, &eu, &lu, &fu) && lu != nullptr)
      red_setfirst_vl(verts[0], lu->lul_ptr);
  }
  for (int i = 0; i < n; ++i) bdry_vts[i] = verts[i];
  return 1;
}

// ---------------------------------------------------------------------------
// Faces bounded by a polygon

namespace {

// Removes the wire edges and vertices made for a face that could not be
// made.
void undo_wire(const std::vector<Edge*>& made_edges, const std::vector<Vertex*>& made_verts) {
  // Edges go first and in reverse order, since a vertex can be removed only once no edge ends at
  // it.
  for (auto it = made_edges.rbegin(); it != made_edges.rend(); ++it) {
    Loop* l = nullptr;
    Shell* s = nullptr;
    red_k_e(*it, nullptr, nullptr, &l, &s);
  }
  for (auto it = made_verts.rbegin(); it != made_verts.rend(); ++it) kill_alone(*it);
}

// Makes the missing edges of the polygon, the face and its parameters.
int make_polygon_face(int n, Map_pnt* coords, Region* r, Edge** edges, int* found_edges,
                      Vertex** verts, int* found_verts, Face** wings, Orient* wing_orient,
                      Orient face_orient, Face** newf, Region** newr, Shell** news) {
  std::vector<Edge*> made_edges;
  std::vector<Vertex*> made_verts;
  int start = -1;
  // Wire edges are chained from an existing vertex if there is one; otherwise vertex 0 is made in
  // a shell of its own to start the chain.
  for (int i = 0; i < n && start < 0; ++i)
    if (found_verts[i]) start = i;
  if (start < 0) {
    Shell* s = nullptr;
    if (!red_m_sv(r, &s, &verts[0])) return 0;
    made_verts.push_back(verts[0]);
    start = 0;
  }
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    const int j = (i + 1) % n;
    // An existing edge is used as it stands and is not recorded, so an undo never removes it.
    if (found_edges[i]) continue;
    int ok;
    // The last side finds its far vertex already set, even if this call made it, and so closes the
    // chain with red_m_e.
    if (verts[j] == nullptr) {
      Vertex* nv = nullptr;
      ok = red_m_ev(verts[i], r, &edges[i], &nv);
      if (ok) {
        verts[j] = nv;
        made_verts.push_back(nv);
      }
    } else {
      ok = red_m_e(verts[i], verts[j], r, &edges[i]);
    }
    if (!ok) {
      edges[i] = nullptr;
      undo_wire(made_edges, made_verts);
      for (int x = 0; x < n; ++x) {
        // Only entries made here are cleared; those of existing edges and vertices stay valid for
        // the caller.
        if (!found_edges[x]) edges[x] = nullptr;
        if (!found_verts[x]) verts[x] = nullptr;
      }
      return ok;
    }
    made_edges.push_back(edges[i]);
  }
  std::vector<Orient> e_orient(static_cast<size_t>(n), UNSPECIFIED);
  Loop* newl = nullptr;
  // The face is made when all n edges exist, with wings naming the neighbouring face at each edge
  // that has one. If this fails, the wire edges and vertices made above are taken out again.
  int ok = red_m_f(n, edges, wings, wing_orient, e_orient.data(), face_orient, newf, &newl, newr,
                   news);
  if (!ok) {
    undo_wire(made_edges, made_verts);
    for (int x = 0; x < n; ++x) {
      if (!found_edges[x]) edges[x] = nullptr;
      if (!found_verts[x]) verts[x] = nullptr;
    }
    *newf = nullptr;
    return ok;
  }
  red_setfirst_vl(verts[0], newl);
  // New vertices must have their positions before the box is stored, because that call is given
  // nothing but the face. Existing vertices keep theirs.
  for (int i = 0; i < n; ++i)
    if (!found_verts[i]) set_xyz(verts[i], coords[i]);
  red_set_fparcoords(*newf, face_orient, verts[0], n, coords);
  red_store_face_box(*newf);
  return 1;
}

// Whether v is an end of each of the edges given (null edges do not count).
bool ends_given_edges(Vertex* v, Edge* a, Edge* b) {
  // Without any given edge the answer is true, so such a corner puts no limit on the choice of
  // copy.
  for (Edge* e : {a, b}) {
    if (e == nullptr) continue;
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if (v != v0 && v != v1) return false;
  }
  return true;
}

}  // namespace

// Prepares a face that extends a surface: it finds the polygon's existing vertices and edges, and
// the face next to each edge. It makes nothing and returns 1 even if no edge is found, in which
// case *constsh stays null.
int red_chk_genextf(int num_verts, Map_pnt* coords, Edge** edges, int* found_edges,
                    Vertex** verts, int* found_verts, Face** wings, Shell** constsh) {
  const int n = num_verts;
  *constsh = nullptr;
  std::vector<GeoPoint> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pts[i] = {coords[i].x, coords[i].y, coords[i].z};
  red_chk_verts(n > 0 ? coords[0].c_tol : 0.0, n, pts.data(), verts, found_verts);
  for (int i = 0; i < n; ++i) {
    if (found_verts[i]) {
      // A point that meets an existing vertex takes over the position returned by the look-up, so
      // the polygon's data agree with the model.
      coords[i].x = pts[i].x;
      coords[i].y = pts[i].y;
      coords[i].z = pts[i].z;
    }
    edges[i] = nullptr;
    found_edges[i] = 0;
    if (wings != nullptr) wings[i] = nullptr;
  }
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (!found_verts[i] || !found_verts[j]) continue;
    Edge* e = nullptr;
    int k = 0;
    Face* f = nullptr;
    red_chk_ev(verts[i], verts[j], &e, &k, &f);
    if (k == 0) continue;
    // The edge must bound exactly one face. A wire edge has nothing to extend, and one with two or
    // more faces is already occupied; both are refused with their own message.
    int nf = 0;
    red_g_nfe(e, &nf);
    if (nf == 0) {
      refuse("WIRE_AGEF_EDGE");
      return 0;
    }
    if (nf > 1) {
      refuse("BAD_AGEF_DATA");
      return 0;
    }
    Face* wing = nullptr;
    Loop* l = nullptr;
    red_g_fe(e, nullptr, FIRST, &wing, &l);
    edges[i] = e;
    found_edges[i] = 1;
    if (wings != nullptr) wings[i] = wing;
    // The first existing edge decides the constraint shell: of the two shells got for its wing,
    // the first is taken.
    if (*constsh == nullptr) {
      Shell *s1 = nullptr, *s2 = nullptr;
      red_g_sf(wing, &s1, &s2);
      *constsh = s1;
    }
  }
  return 1;
}

int red_a_genextf(int num_verts, Map_pnt* coords, Region* r, Edge** edges, int* found_edges,
                  Vertex** verts, int* found_verts, Face** newf, Region** newr, Shell** constsh,
                  Shell** news) {
  const int n = num_verts;
  *newf = nullptr;
  *newr = nullptr;
  *news = nullptr;
  std::vector<Face*> wings(static_cast<size_t>(n), nullptr);
  if (!red_chk_genextf(n, coords, edges, found_edges, verts, found_verts, wings.data(), constsh))
    return 0;
  std::vector<Orient> wing_orient(static_cast<size_t>(n), UNSPECIFIED);
  // Each wing takes part with its OUTSIDE orientation, matching the new face made below; sides
  // without a wing stay UNSPECIFIED.
  for (int i = 0; i < n; ++i)
    if (wings[i] != nullptr) wing_orient[i] = OUTSIDE;
  return make_polygon_face(n, coords, r, edges, found_edges, verts, found_verts, wings.data(),
                           wing_orient.data(), OUTSIDE, newf, newr, news);
}

// Gathers vertices, edges and wings for a face and makes nothing. v_list and e_list may fix single
// corners and sides, null entries being looked up; loc must be 0 or 1 and selects the wing search.
int red_chk_genf(int num_verts, Map_pnt* coords, Region* r, float normal[3], Edge** edges,
                 int* found_edges, Vertex** verts, int* found_verts, Face** wings,
                 Orient* wing_orient, Shell** constsh, int loc, Edge** e_list, Vertex** v_list) {
  const int n = num_verts;
  *constsh = nullptr;
  if (loc != 0 && loc != 1) return 0;
  std::vector<GeoPoint> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The stored position of a given vertex replaces the caller's point, so the centroid and the
    // face parameters rest on the model's own values.
    if (v_list[i] != nullptr) {
      GeoPoint p;
      red_vertex_xyz(v_list[i], &p);
      coords[i].x = p.x;
      coords[i].y = p.y;
      coords[i].z = p.z;
    }
    pts[i] = {coords[i].x, coords[i].y, coords[i].z};
  }
  {
    std::vector<int> idx;
    std::vector<GeoPoint> look;
    for (int i = 0; i < n; ++i)
      if (v_list[i] == nullptr) {
        idx.push_back(i);
        look.push_back(pts[i]);
      }
    std::vector<Vertex*> vs(look.size());
    std::vector<int> fs(look.size());
    if (!look.empty())
      red_chk_verts(n > 0 ? coords[0].c_tol : 0.0, static_cast<int>(look.size()), look.data(),
                    vs.data(), fs.data());
    for (size_t k = 0; k < idx.size(); ++k) {
      verts[idx[k]] = vs[k];
      found_verts[idx[k]] = fs[k];
      if (fs[k]) {
        coords[idx[k]].x = look[k].x;
        coords[idx[k]].y = look[k].y;
        coords[idx[k]].z = look[k].z;
        // pts is updated too, because the centroid below is computed from it.
        pts[idx[k]] = look[k];
      }
    }
    for (int i = 0; i < n; ++i)
      if (v_list[i] != nullptr) {
        verts[i] = v_list[i];
        found_verts[i] = 1;
      }
  }
  GeoPoint centroid;
  GeoCentroid(&n, pts.data(), &centroid);
  for (int i = 0; i < n; ++i) {
    if (!found_verts[i] ||
        (red_vertex_crack_side(verts[i]) != RED_SMAIN && !red_vertex_branch_first(verts[i])))
      continue;
    Vertex* given = verts[i];
    // The vertex may be exchanged here for the copy on the centroid's side, which is why the
    // earlier one is kept in given. The sides meeting at corner i are i and i - 1; for i = 0 and n
    // = 4 the second is 3.
    if (!red_chk_vmshcrkside(&centroid, &verts[i])) return 0;
    // Edges handed in at the corner fix which copy of a crack vertex the
    // face runs through: a copy that is not their end would break the
    // chain.
    if (!ends_given_edges(verts[i], e_list[i], e_list[(i + n - 1) % n]) &&
        ends_given_edges(given, e_list[i], e_list[(i + n - 1) % n]))
      verts[i] = given;
  }
  for (int i = 0; i < n; ++i) {
    wings[i] = nullptr;
    wing_orient[i] = UNSPECIFIED;
  }
  for (int i = 0; i < n; ++i) {
    edges[i] = nullptr;
    found_edges[i] = 0;
    const int j = (i + 1) % n;
    // An edge from the caller is taken without a search, which also settles cases where several
    // edges join the same two vertices.
    if (e_list[i] != nullptr) {
      edges[i] = e_list[i];
      found_edges[i] = 1;
    } else if (found_verts[i] && found_verts[j]) {
      Edge* e = nullptr;
      int k = 0;
      Face* f = nullptr;
      red_chk_ev(verts[i], verts[j], &e, &k, &f);
      if (k > 0) {
        edges[i] = e;
        found_edges[i] = 1;
      }
    }
    if (!found_edges[i]) continue;
    int nf = 0;
    red_g_nfe(edges[i], &nf);
    if (nf == 0) continue;  // a wire edge gets no wing
    Shell* s = nullptr;
    float nrm[3] = {normal[0], normal[1], normal[2]};  // the inner search turns it round
    // The search for loc 0 is also given the centroid, while the one for loc 1 works from the
    // normal and the region alone. Both return the wing, its orientation and a shell.
    int ok = loc == 0 ? red_chk_in_fwing(edges[i], verts[i], nrm, &centroid, r, &wings[i],
                                         &wing_orient[i], &s)
                      : red_chk_fwing(edges[i], verts[i], nrm, r, &wings[i], &wing_orient[i], &s);
    if (!ok) return ok;
    if (*constsh == nullptr) *constsh = s;
  }
  return 1;
}

int red_a_genf(int num_verts, Map_pnt* coords, Region* r, float normal[3], Edge** edges,
               int* found_edges, Vertex** verts, int* found_verts, Face** newf, Region** newr,
               Shell** constsh, Shell** news, int loc, Edge** e_list, Vertex** v_list) {
  const int n = num_verts;
  *newf = nullptr;
  *newr = nullptr;
  *news = nullptr;
  std::vector<Face*> wings(static_cast<size_t>(n), nullptr);
  std::vector<Orient> wing_orient(static_cast<size_t>(n), UNSPECIFIED);
  const int ok = red_chk_genf(n, coords, r, normal, edges, found_edges, verts, found_verts,
                              wings.data(), wing_orient.data(), constsh, loc, e_list, v_list);
  // Anything but 1 is passed on unchanged. Only the check has run so far, so there is nothing to
  // undo.
  if (ok != 1) return ok;
  // The new face's orientation follows loc: SAME for 0 and OUTSIDE for 1. The wings keep the
  // orientations the search found for them.
  const Orient face_orient = loc == 0 ? SAME : OUTSIDE;
  return make_polygon_face(n, coords, r, edges, found_edges, verts, found_verts, wings.data(),
                           wing_orient.data(), face_orient, newf, newr, news);
}
