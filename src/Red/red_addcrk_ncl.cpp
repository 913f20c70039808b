// Nucleation of part-through, corner and interior penny cracks: their
// patches built with the surface generators and embedded one by one.
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Utl/utl_mem.h"

namespace {

// The severity is informational and the call only reports, so callers still have to return 0
// themselves.
void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// A generated surface whose point arrays are released on scope exit.
struct Patch {
  // Both pointers start null so that the destructor can tell what a generator allocated, even when
  // a function returns early on a failed status. Copying is deleted because two owners would free
  // the same arrays twice.
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  Patch() = default;
  Patch(const Patch&) = delete;
  Patch& operator=(const Patch&) = delete;
  ~Patch() {
    if (vts.points != nullptr) utl_free(vts.points);
    if (pts.points != nullptr) utl_free(pts.points);
  }
};

// Point lists owned here.
struct Lists {
  // The destructor frees the points of every entry, so put only utl_malloc-style generator output
  // in here. A list borrowed from a caller or from a Straight belongs in a plain array or vector,
  // which frees nothing.
  std::vector<Intrp_pts> l;
  explicit Lists(size_t n) : l(n, Intrp_pts{0, 0, nullptr}) {}
  Lists(const Lists&) = delete;
  Lists& operator=(const Lists&) = delete;
  ~Lists() {
    for (Intrp_pts& p : l)
      if (p.points != nullptr) utl_free(p.points);
  }
  Intrp_pts& operator[](size_t i) { return l[i]; }
};

// A straight point list of one segment, owned by the caller's buffer.
struct Straight {
  // The list points into this object's own p, so the object must outlive every use of the list,
  // including shallow copies of it such as radial.list. The count is 1 for two points, because it
  // counts segments.
  GeoPoint p[2];
  Intrp_pts list;
  Straight(GeoPoint a, GeoPoint b) : p{a, b}, list{1, 0, &p[0].x} {}
};

GeoPoint xyz(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}

// Reads the packed floats as x, y, z triples; the list must hold at least one point.
GeoPoint first_point(const Intrp_pts& l) { return reinterpret_cast<const GeoPoint*>(l.points)[0]; }

}  // namespace

// Treats the patch boundary as the chain vtip0, v_list, vtip1, closed by the front from vtip1 back
// to vtip0. The two corners must be inner chain vertices and come in chain order, so fewer than
// three edges always end in CORNCRK_V_NOTFOUND.
int red_ncl_partthrucrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                        Vertex* vtip0, Vertex* vtip1, Vertex** corners, Intrp_pts* frntpts) {
  const int nv = n_crke + 1;
  if (n_crke < 1) return 0;
  std::vector<Vertex*> verts(static_cast<size_t>(nv));
  std::vector<Edge*> edges(static_cast<size_t>(nv), nullptr);
  // Flags of 1 mark vertices and edges that already exist. The closing side has no edge yet, so
  // its flag is cleared below and its shape comes from a point list instead.
  std::vector<int> fv(static_cast<size_t>(nv), 1), fe(static_cast<size_t>(nv), 1);
  std::vector<Intrp_pts> lists(static_cast<size_t>(nv), Intrp_pts{0, 0, nullptr});
  verts[0] = vtip0;
  for (int i = 1; i < n_crke; ++i) verts[i] = v_list[i - 1];
  verts[n_crke] = vtip1;
  for (int i = 0; i < n_crke; ++i) edges[i] = e_list[i];
  fe[n_crke] = 0;
  // A shallow copy: the points still belong to the caller, and the plain vector does not free
  // them.
  lists[n_crke] = *frntpts;

  // Positions in verts of the four corners, with -1 for not found yet. With three edges and
  // corners equal to v_list[0] and v_list[1], the result is 0, 1, 2, 3.
  int corner_id[4] = {0, -1, -1, n_crke};
  for (int i = 1; i < n_crke && corner_id[1] < 0; ++i)
    if (verts[i] == corners[0]) corner_id[1] = i;
  // Starts after the first corner, which enforces the order. The test for corner_id[1] > 0 keeps a
  // failed first search from starting this one at index 0.
  for (int i = corner_id[1] + 1; corner_id[1] > 0 && i < n_crke && corner_id[2] < 0; ++i)
    if (verts[i] == corners[1]) corner_id[2] = i;
  if (corner_id[1] < 0 || corner_id[2] < 0) {
    raise("CORNCRK_V_NOTFOUND");
    return 0;
  }
  Patch s;
  int status = red_gen_bsplintrface(nv, verts.data(), edges.data(), fv.data(), fe.data(), corner_id,
                                    lists.data(), 1, 8, &s.vts, &s.pts);
  if (status != 1) return status;
  // One new front edge brings no new inner vertex, and neither output is needed after the call.
  Edge* efrnt[1] = {nullptr};
  Vertex* vfrnt[1] = {nullptr};
  return red_a_surfcrk(crkobj, n_crke, 1, e_list, v_list, vtip0, vtip1, BSPL_FACE, &s.vts, &s.pts, 0,
                       efrnt, vfrnt);
}

// Fills the corner with one to three triangular patches, then spans the remaining area with one
// four-sided face whose chain runs over the patches' fronts. The patches must be embedded first,
// since that face is built on the edges they create.
int red_ncl_pennysurfcrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                         Vertex* vtip0, Vertex* vtip1, Vertex* vcorn, Intrp_pts* frntpts) {
  if (n_crke < 4) {
    raise("CORNCRK_REQ_4_EDGS");
    return 0;
  }
  int c = -1;
  for (int k = 0; k + 1 < n_crke && c < 0; ++k)
    if (v_list[k] == vcorn) c = k;
  if (c < 0) {
    raise("CORNCRK_V_NOTFOUND");
    return 0;
  }
  // The code below reads v_list[c - 1] and v_list[c + 1], and the final face needs at least one
  // chain edge left on either side of the corner. With four edges, only c = 1 passes.
  if (c == 0 || c == n_crke - 2) {
    raise("BAD_CORNCRK_V");
    return 0;
  }
  GeoPoint p0 = xyz(vcorn), pt0 = xyz(vtip0), pt1 = xyz(vtip1);
  GeoPoint nrm{0, 0, 0};
  red_chk_vnormal(vcorn, &nrm);
  // Reversing the normal reverses the axis built from it, and so the sense in which the angle from
  // vtip0 to vtip1 is measured.
  nrm = {-nrm.x, -nrm.y, -nrm.z};
  GeoPoint chord, dir;
  GeoDiffVec(&pt0, &pt1, &chord);
  GeoCrossProd(&nrm, &chord, &dir);
  GeoLine axis{p0, dir};
  // The factor turns radians into degrees. An angle of 200, for example, gives two patches and a
  // maxsegs of 12.
  const float angle = GeoAngPtAboutLine(&axis, &pt0, &pt1) * 57.29578f;
  const int patches = angle < 120.0f ? 1 : angle < 240.0f ? 2 : 3;
  const int maxsegs = patches == 1 ? 6 : patches == 2 ? 12 : 24;

  GeoPoint after = xyz(v_list[c + 1]), before = xyz(v_list[c - 1]);
  Lists curves(static_cast<size_t>(patches));
  // Fills one curve per patch through the pointer to the first entry, so the lists must lie next
  // to each other in memory.
  if (red_gen_intbziefrntlines(patches, &p0, &after, &before, frntpts, &curves[0]) != 1) {
    raise("BAD_CORNCRK_RADIUS");
    return 0;
  }

  // The triangular patches about the corner.
  std::vector<Edge*> patch_front(static_cast<size_t>(patches), nullptr);
  std::vector<Vertex*> patch_vertex(static_cast<size_t>(patches > 1 ? patches - 1 : 1), nullptr);
  // The fan starts at the edge leading into the corner, e_list[c], and turns towards e_list[c +
  // 1]. After each patch but the last, these two variables move on to the new radial edge and its
  // outer vertex, so the patches can't be built out of order.
  Vertex* prev_tip = v_list[c - 1];
  Edge* prev_radial = e_list[c];
  for (int i = 0; i < patches; ++i) {
    const bool last = i == patches - 1;
    Patch s;
    Vertex* verts[3] = {prev_tip, vcorn, last ? v_list[c + 1] : nullptr};
    int fv[3] = {1, 1, last ? 1 : 0};
    Edge* edges[3] = {prev_radial, last ? e_list[c + 1] : nullptr, nullptr};
    int fe[3] = {1, last ? 1 : 0, 0};
    // The third side of the triangle runs back to prev_tip, so its curve begins at the far end of
    // the radial edge. Its first point is therefore where the radial must stop.
    Straight radial(p0, first_point(curves[static_cast<size_t>(i)]));
    Intrp_pts lists[3] = {Intrp_pts{0, 0, nullptr}, radial.list, curves[static_cast<size_t>(i)]};
    int status = red_gen_bzieintrface(verts, 3, edges, 3, fv, fe, 0, nullptr, lists, &s.vts, &s.pts);
    if (status != 1) return status;
    if (!last) {
      Edge* efrnt[2] = {nullptr, nullptr};
      Vertex* vfrnt[1] = {nullptr};
      // Only one side exists so far, so two edges are new. They come back in boundary order from
      // vcorn: first the radial to the new vertex, then the front back to prev_tip.
      status = red_a_surfcrk(crkobj, 1, 2, &prev_radial, nullptr, prev_tip, vcorn, BZIE_FACE, &s.vts,
                             &s.pts, 0, efrnt, vfrnt);
      if (status != 1) return status;
      prev_radial = efrnt[0];
      patch_front[static_cast<size_t>(i)] = efrnt[1];
      patch_vertex[static_cast<size_t>(i)] = vfrnt[0];
      prev_tip = vfrnt[0];
    } else {
      // The last patch closes the fan between the latest radial and the second chain edge at the
      // corner, so only its front edge is new.
      Edge* line[2] = {prev_radial, e_list[c + 1]};
      Vertex* inner[1] = {vcorn};
      Edge* efrnt[1] = {nullptr};
      Vertex* vfrnt[1] = {nullptr};
      status = red_a_surfcrk(crkobj, 2, 1, line, inner, prev_tip, v_list[c + 1], BZIE_FACE, &s.vts,
                             &s.pts, 0, efrnt, vfrnt);
      if (status != 1) return status;
      patch_front[static_cast<size_t>(i)] = efrnt[0];
    }
  }

  // The B-spline face over the rest: the line with the patches' fronts in
  // place of the two edges at the corner, closed by the whole front.
  const int n_line = n_crke - 2 + patches;
  std::vector<Edge*> line_e;
  std::vector<Vertex*> line_v;
  for (int k = 0; k < c; ++k) line_e.push_back(e_list[k]);
  for (int i = 0; i < patches; ++i) line_e.push_back(patch_front[static_cast<size_t>(i)]);
  for (int k = c + 2; k < n_crke; ++k) line_e.push_back(e_list[k]);
  for (int k = 0; k < c; ++k) line_v.push_back(v_list[k]);
  for (int i = 0; i + 1 < patches; ++i) line_v.push_back(patch_vertex[static_cast<size_t>(i)]);
  for (int k = c + 1; k + 1 < n_crke; ++k) line_v.push_back(v_list[k]);

  const int nv = n_line + 1;
  std::vector<Vertex*> verts(static_cast<size_t>(nv));
  verts[0] = vtip0;
  for (int k = 1; k < n_line; ++k) verts[k] = line_v[static_cast<size_t>(k - 1)];
  verts[n_line] = vtip1;
  std::vector<Edge*> edges(line_e);
  edges.push_back(nullptr);
  std::vector<int> fv(static_cast<size_t>(nv), 1), fe(static_cast<size_t>(nv), 1);
  fe[n_line] = 0;
  std::vector<Intrp_pts> lists(static_cast<size_t>(nv), Intrp_pts{0, 0, nullptr});
  lists[n_line] = *frntpts;
  // Since verts begins with vtip0, index c is v_list[c - 1] and c + patches is v_list[c + 1], the
  // two ends of the patches' fronts. In the example above the corners are 0, 1, 3, 5.
  int corner_id[4] = {0, c, c + patches, n_line};
  Patch s;
  int status = red_gen_bsplintrface(nv, verts.data(), edges.data(), fv.data(), fe.data(), corner_id,
                                    lists.data(), 1, maxsegs, &s.vts, &s.pts);
  if (status != 1) return status;
  Edge* efrnt[1] = {nullptr};
  Vertex* vfrnt[1] = {nullptr};
  return red_a_surfcrk(crkobj, n_line, 1, line_e.data(), line_v.data(), vtip0, vtip1, BSPL_FACE, &s.vts,
                       &s.pts, 0, efrnt, vfrnt);
}

// Builds the crack from eight patches: four triangles out to the midpoints between centre and rim
// points, then four quadrilaterals out to the rim. Each patch is embedded on edges left by earlier
// ones, so the order matters. Any failed step returns 0, whatever status the callee gave.
int red_ncl_intrpennycrk(OdcObject crkobj, double tol, float* pennyctr, float* pennypts) {
  float ftol = static_cast<float>(tol);
  GeoPoint C{pennyctr[0], pennyctr[1], pennyctr[2]};
  GeoPoint P[4], I[4];
  for (int k = 0; k < 4; ++k) {
    P[k] = {pennypts[3 * k], pennypts[3 * k + 1], pennypts[3 * k + 2]};
    I[k] = {0.5f * P[k].x + 0.5f * C.x, 0.5f * P[k].y + 0.5f * C.y, 0.5f * P[k].z + 0.5f * C.z};
  }
  Lists outer(4), inner(4);
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    GeoPoint a, b, N;
    GeoDiffVec(&P[k], &C, &a);
    GeoDiffVec(&P[j], &C, &b);
    GeoCrossProd(&a, &b, &N);
    // The arcs run from point j back to point k, because the arc is the closing side of its patch.
    // The normal is taken afresh from the two radii of each quarter and serves both its arcs.
    if (red_gen_elpscrkfrnt(&P[j], &P[k], &C, &N, &ftol, &outer[k]) != 1) return 0;
    if (red_gen_elpscrkfrnt(&I[j], &I[k], &C, &N, &ftol, &inner[k]) != 1) return 0;
  }

  // Entities are carried from patch to patch here: radial[k] joins I[k] to the centre, inner_e[k]
  // joins I[k] to its successor, and side[k] joins P[k] to I[k]. An entry stays null until the
  // patch that creates it is embedded.
  Edge* radial[4] = {};
  Edge* inner_e[4] = {};
  Edge* side[4] = {};
  Vertex* Iv[4] = {};
  Vertex* Pv[4] = {};
  Vertex* Cv = nullptr;

  // The inner disc: four triangles about the centre.
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    Patch s;
    Straight in_c(I[k], C), c_out(C, I[j]);
    Intrp_pts lists[3] = {in_c.list, c_out.list, inner[k]};
    Vertex* verts[3] = {Iv[k], Cv, Iv[j]};
    Edge* edges[3] = {radial[k], k == 3 ? radial[0] : nullptr, nullptr};
    // The flags follow what exists by then: nothing for k = 0, the first radial with its two
    // vertices for k = 1 and 2, and all but the arc for k = 3, where radial[0] closes the circle.
    int fv[3] = {k > 0, k > 0, k == 3};
    int fe[3] = {k > 0, k == 3, 0};
    int status = red_gen_bzieintrface(verts, 3, edges, 3, fv, fe, 0, nullptr, lists, &s.vts, &s.pts);
    if (status != 1) return 0;
    if (k == 0) {
      Edge* efrnt[3] = {};
      Vertex* vfrnt[3] = {};
      // The first triangle has nothing to attach to, so it goes in as an interior crack and all
      // three edges and vertices are new, returned in the order of its sides.
      if (red_a_intrcrk(crkobj, BZIE_FACE, &s.vts, &s.pts, efrnt, vfrnt) != 1) return 0;
      radial[0] = efrnt[0];
      radial[1] = efrnt[1];
      inner_e[0] = efrnt[2];
      Iv[0] = vfrnt[0];
      Cv = vfrnt[1];
      Iv[1] = vfrnt[2];
    } else if (k < 3) {
      Edge* efrnt[2] = {};
      Vertex* vfrnt[1] = {};
      if (red_a_surfcrk(crkobj, 1, 2, &radial[k], nullptr, Iv[k], Cv, BZIE_FACE, &s.vts, &s.pts, 0, efrnt,
                        vfrnt) != 1)
        return 0;
      radial[j] = efrnt[0];
      inner_e[k] = efrnt[1];
      Iv[j] = vfrnt[0];
    } else {
      Edge* line[2] = {radial[3], radial[0]};
      Vertex* mid[1] = {Cv};
      Edge* efrnt[1] = {};
      Vertex* vfrnt[1] = {};
      if (red_a_surfcrk(crkobj, 2, 1, line, mid, Iv[3], Iv[0], BZIE_FACE, &s.vts, &s.pts, 0, efrnt,
                        vfrnt) != 1)
        return 0;
      inner_e[3] = efrnt[0];
    }
  }

  // The outer ring: four quadrilaterals (P_k, I_k, I_k+1, P_k+1).
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    Patch s;
    Straight p_in(P[k], I[k]), in_p(I[j], P[j]);
    Intrp_pts lists[4] = {p_in.list, Intrp_pts{0, 0, nullptr}, in_p.list, outer[k]};
    Vertex* verts[4] = {Pv[k], Iv[k], Iv[j], Pv[j]};
    Edge* edges[4] = {side[k], inner_e[k], k == 3 ? side[0] : nullptr, nullptr};
    int fv[4] = {k > 0, 1, 1, k == 3};
    // The disc is complete at this point, so the inner edge exists for every k. The sides P-I
    // follow the same pattern as the radials: both new at first, one new in the middle, none at
    // the end.
    int fe[4] = {k > 0, 1, k == 3, 0};
    int corner_id[4] = {0, 1, 2, 3};
    int status = red_gen_bsplintrface(4, verts, edges, fv, fe, corner_id, lists, 1, 6, &s.vts, &s.pts);
    if (status != 1) return 0;
    if (k == 0) {
      Edge* efrnt[3] = {};
      Vertex* vfrnt[2] = {};
      // Here the embedding chain starts at Iv[0], which is vertex 1 of the patch, and the argument
      // before efrnt is 1; the other calls start at vertex 0 and pass 0. New edges come back from
      // Iv[1] onwards, so side[1] is first, the outer arc second and side[0] last.
      if (red_a_surfcrk(crkobj, 1, 3, &inner_e[0], nullptr, Iv[0], Iv[1], BSPL_FACE, &s.vts, &s.pts, 1,
                        efrnt, vfrnt) != 1)
        return 0;
      side[1] = efrnt[0];
      side[0] = efrnt[2];
      Pv[1] = vfrnt[0];
      Pv[0] = vfrnt[1];
    } else if (k < 3) {
      Edge* line[2] = {side[k], inner_e[k]};
      Vertex* mid[1] = {Iv[k]};
      Edge* efrnt[2] = {};
      Vertex* vfrnt[1] = {};
      if (red_a_surfcrk(crkobj, 2, 2, line, mid, Pv[k], Iv[j], BSPL_FACE, &s.vts, &s.pts, 0, efrnt,
                        vfrnt) != 1)
        return 0;
      side[j] = efrnt[0];
      Pv[j] = vfrnt[0];
    } else {
      // The last quadrilateral meets existing edges on three sides, leaving only the outer arc to
      // create.
      Edge* line[3] = {side[3], inner_e[3], side[0]};
      Vertex* mid[2] = {Iv[3], Iv[0]};
      Edge* efrnt[1] = {};
      Vertex* vfrnt[1] = {};
      if (red_a_surfcrk(crkobj, 3, 1, line, mid, Pv[3], Pv[0], BSPL_FACE, &s.vts, &s.pts, 0, efrnt,
                        vfrnt) != 1)
        return 0;
    }
  }
  return 1;
}
