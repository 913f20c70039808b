// Mapped face meshing: side checks, automatic corners, the drivers of the
// four maps, the workers that build the mesh on the SDV face, the element
// insertion and the repositioning next to crack-front templates.
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Msh/msh_face.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Utl/utl_mem.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int nseg(Edge* e) { return static_cast<int>(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr))); }

// SRG entities carry a pointer to their SDV counterpart, and SDV vertices carry one to their mesh
// vertex, so getting from an SRG corner to its mesh node takes both steps. Callers test the SDV
// pointers for null.
Face* srg_to_sdv(Face* f) { return sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(f->a_ptr))); }
Vertex* srg_to_sdv(Vertex* v) { return sas_p<Vertex>(sas_srg_vertex(GET_S_V_PTR, sas_w(v->a_ptr))); }
Vertex* sdv_to_msh(Vertex* v) { return sas_p<Vertex>(sas_sdv_vertex(GET_V_M_PTR, sas_w(v->a_ptr))); }
bool sdv_meshed(Face* f) { return sas_sdv_face(TST_MESH_FLAG, sas_w(f->a_ptr)) != 0; }

Loop* first_loop(Face* f) {
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  return l;
}

// The edge-uses of the loop's first loop-use in loop order, from the one
// starting at v (from the first one when v is null); empty for a loop of a
// lone vertex or when v is not on the loop.
std::vector<Edgeuse*> loop_edgeuses(Loop* l, Vertex* v) {
  std::vector<Edgeuse*> out;
  // The downptr test must come first, because dwn.lueu_ptr can only be read as an edge-use when
  // the loop-use really points to one.
  if (l == nullptr || l->llu_ptr == nullptr || l->llu_ptr->downptr != EDGEUSE) return out;
  Edgeuse* first = l->llu_ptr->dwn.lueu_ptr;
  if (first == nullptr) return out;
  Edgeuse* start = nullptr;
  Edgeuse* eu = first;
  // This first pass only finds the start. The second pass then goes round once from there, so the
  // result holds each edge-use once and out[0] starts at v. If v occurs twice on the loop, the
  // first occurrence found wins.
  do {
    if (v == nullptr || eu->euvu_ptr->vuv_ptr == v) {
      start = eu;
      break;
    }
    eu = eu->fwd.lueu_cw;
  } while (eu != nullptr && eu != first);
  if (start == nullptr) return out;
  eu = start;
  do {
    out.push_back(eu);
    eu = eu->fwd.lueu_cw;
  } while (eu != nullptr && eu != start);
  return out;
}

Vertex* start_vertex(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

// Side counts of an SRG face walked from corner 0 over nc corners.
int side_counts(Face* f, Vertex** corners, int nc, int* counts) {
  red_setmodel(SRG_MODEL);
  for (int i = 0; i < nc; ++i) counts[i] = 0;
  Loop* l = first_loop(f);
  // The walk below needs corner 0 on this loop, and the call also makes it the loop's first
  // vertex. A corner off the loop ends the count with 0.
  if (l == nullptr || !red_setfirst_vl(corners[0], l)) return 0;
  std::vector<Edgeuse*> eus = loop_edgeuses(l, corners[0]);
  if (eus.empty()) return 0;
  int i = 0, sum = 0;
  // Segments of consecutive edges add up until the far vertex is the next corner, so a side may
  // consist of several edges: two edges with 2 and 3 segments give a side of 5. Both index wraps
  // let the last side close on corner 0. Corners out of loop order are never matched in turn, so i
  // stays below nc and the result is 0.
  for (size_t k = 0; k < eus.size() && i < nc; ++k) {
    Vertex* far = start_vertex(eus[(k + 1) % eus.size()]);
    sum += nseg(eus[k]->eue_ptr);
    if (far == corners[(i + 1) % nc]) {
      counts[i++] = sum;
      sum = 0;
    }
  }
  return i == nc ? 1 : 0;
}

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// The vertex-uses of the SDV face's loop from the SDV vertex of corner a,
// in the direction in which the vertex of corner b comes after `side`
// segments. Empty when neither direction fits.
std::vector<Vertexuse*> sdv_chain(Face* fs, Vertex* a_srg, Vertex* b_srg, int side) {
  std::vector<Vertexuse*> out;
  Vertex* a = srg_to_sdv(a_srg);
  Vertex* b = srg_to_sdv(b_srg);
  if (a == nullptr || b == nullptr || side < 1) return out;
  std::vector<Edgeuse*> eus = loop_edgeuses(first_loop(fs), a);
  const size_t n = eus.size();
  if (n == 0 || static_cast<size_t>(side) >= n) return out;
  // Going forward, b must sit at index side, going backward at n - side. With n = 12 and side = 4
  // these are indices 4 and 8, and the backward chain 0, 11, 10, 9, 8 again has b at position 4.
  // When side is half the loop both tests look at the same vertex and the forward direction is
  // taken.
  if (start_vertex(eus[static_cast<size_t>(side)]) == b) {
    for (Edgeuse* eu : eus) out.push_back(eu->euvu_ptr);
  } else if (start_vertex(eus[n - static_cast<size_t>(side)]) == b) {
    out.push_back(eus[0]->euvu_ptr);
    for (size_t k = n - 1; k >= 1; --k) out.push_back(eus[k]->euvu_ptr);
  }
  return out;
}

GeoPnt node_of(Vertexuse* vu) {
  // The parameters are read from the vertex-use and not from the vertex, so a vertex that the loop
  // passes twice can have different u, v at each passage.
  GeoPnt p{};
  red_vu_uv(vu, &p.x, &p.y);
  p.vt = sdv_to_msh(vu->vuv_ptr);
  return p;
}

// Removes a partial mesh of the SDV face and leaves it unmeshed.
void undo_mesh(Face* fs) {
  red_setmodel(SDV_MODEL);
  if (sdv_meshed(fs)) red_d_mesharea(fs);
  sas_sdv_face(CLR_MESH_FLAG, sas_w(fs->a_ptr));
}

// Stores the records of a generator. Nodes created by one element are
// written back into the grid, so later elements reuse them. ins(e) may
// give an extra node inserted as the element's second node.
template <class Extra>
int put_records(std::vector<GeoPnt>& pt, const std::vector<int>& conn, int n_elems, Extra extra) {
  std::vector<float> uv;
  std::vector<Vertex*> vts;
  std::vector<int> ids;
  size_t at = 0;
  for (int e = 0; e < n_elems && at < conn.size(); ++e) {
    // Each record in conn is a node count followed by that many 0-based indices into pt. The
    // record 3, 0, 1, 5 gives ids 0, 1, 5 and moves the read position on by 4.
    const int n = conn[at];
    ids.assign(conn.begin() + static_cast<long>(at) + 1, conn.begin() + static_cast<long>(at) + 1 + n);
    at += static_cast<size_t>(n) + 1;
    GeoPnt* mid = extra(e);
    uv.clear();
    vts.clear();
    for (int k = 0; k < n; ++k) {
      const GeoPnt& p = pt[static_cast<size_t>(ids[static_cast<size_t>(k)])];
      uv.push_back(p.x);
      uv.push_back(p.y);
      vts.push_back(p.vt);
      // The extra node goes right after the first one, so a four-node record with ids p, q, r, s
      // is inserted as p, mid, q, r, s and m becomes 5.
      if (k == 0 && mid != nullptr) {
        uv.push_back(mid->x);
        uv.push_back(mid->y);
        vts.push_back(mid->vt);
      }
    }
    int m = static_cast<int>(vts.size());
    // The first failing element stops the run. Elements inserted before it are not taken back
    // here; the callers do that with undo_mesh.
    if (msh_put_elem2d(&m, uv.data(), vts.data()) != 1) return 0;
    // slot runs ahead of k by one once the extra node has been passed. In the five-node case the
    // vertices for k = 0, 1, 2, 3 come from slots 0, 2, 3, 4, and slot 1 goes back to mid.
    for (int k = 0, slot = 0; k < n; ++k, ++slot) {
      pt[static_cast<size_t>(ids[static_cast<size_t>(k)])].vt = vts[static_cast<size_t>(slot)];
      if (k == 0 && mid != nullptr) mid->vt = vts[static_cast<size_t>(++slot)];
    }
  }
  return 1;
}

GeoPnt* no_extra(int) { return nullptr; }

// The worker steps shared by the maps: SDV face, chain, buffers, generator,
// elements, flag. side0 is the segment count from corner a to corner b.
int build_mapped(Face* f_srg, Vertex* a, Vertex* b, int side0, MshGen2dKind kind, int nn, int nm,
                 int elem_type, int itri_opt, size_t chain_len) {
  // The sizes are checked before anything is changed, so a refused request leaves an existing mesh
  // as it was.
  if (!msh_gen2d_check(kind, nn, nm, elem_type)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  red_setmodel(SDV_MODEL);
  Face* fs = srg_to_sdv(f_srg);
  if (fs == nullptr) return 0;
  std::vector<Vertexuse*> chain = sdv_chain(fs, a, b, side0);
  // chain_len is the number of boundary nodes the chosen map expects. An empty chain, or an SDV
  // loop with a different number of vertices, is refused here, still before the old mesh is
  // deleted.
  if (chain.size() != chain_len) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  // msh_put_elem2d takes its target face from this global, so it has to be set before put_records
  // runs.
  f_sdv = fs;
  if (sdv_meshed(fs)) red_d_mesharea(fs);
  std::vector<GeoPnt> bdry;
  bdry.reserve(chain.size());
  // The boundary nodes are read only after the old mesh has been removed, so bdry does not pick up
  // mesh vertex pointers from before the deletion.
  for (Vertexuse* vu : chain) bdry.push_back(node_of(vu));
  const size_t grid = static_cast<size_t>(nn) * static_cast<size_t>(nm);
  std::vector<GeoPnt> pt(grid, GeoPnt{0.0f, 0.0f, nullptr});
  std::vector<int> conn(static_cast<size_t>(msh_gen2d_conn_size(kind, nn, nm, elem_type)));
  switch (kind) {
    case MSH_GEN2D_BIMAP: msh_transfin(bdry.data(), nn, nm, elem_type, itri_opt, pt.data(), conn.data()); break;
    case MSH_GEN2D_COLL: msh_trsfncoll(bdry.data(), nn, nm, elem_type, itri_opt, pt.data(), conn.data()); break;
    case MSH_GEN2D_TRIMAP: msh_trimap(bdry.data(), nn, elem_type, pt.data(), conn.data()); break;
  }
  if (!put_records(pt, conn, msh_gen2d_num_elems(kind, nn, nm, elem_type), no_extra)) {
    undo_mesh(fs);
    return 0;
  }
  // The mesh flag is set only once all elements are in. The model is selected again because the
  // insertion ran in between.
  red_setmodel(SDV_MODEL);
  sas_sdv_face(SET_MESH_FLAG, sas_w(fs->a_ptr));
  return 1;
}

// The face a driver works on: the record's face on SRG, else the SRG face
// at the record's position.
Face* record_face(Map_pnt* rec) {
  red_setmodel(SRG_MODEL);
  if (rec->f_type == 2) return rec->face;
  Face* f = nullptr;
  if (!red_chk_face(rec, &f)) return nullptr;
  return f;
}

// Context steps of the drivers; the face's loop, or null after
// "NOT_ONE_LOOP".
Loop* driver_context(Map_pnt* rec, Face* f) {
  // These globals are the hidden input of msh_put_elem2d: tolerances cut to one hundredth of the
  // record's values, and the surface with its level. A driver has to come through here before it
  // builds elements.
  c_tol = 0.01f * rec->c_tol;
  mu_tol = 0.01f * rec->mu_tol;
  mv_tol = 0.01f * rec->mv_tol;
  msh_clear_volume(f);
  red_setmodel(SRG_MODEL);
  surfc = f;
  surfc_level = 2;
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl != 1) {
    raise("NOT_ONE_LOOP");
    return nullptr;
  }
  return first_loop(f);
}

// Picked corners: replaces those off the loop by their crack mate or
// branch mate on it and puts them in loop order from corner 0.
int order_corners(Loop* l, Vertex** corners, int nc) {
  for (int i = 0; i < nc; ++i) {
    Vertex* c = corners[i];
    // Corners already on the loop stay as picked. Only a corner off the loop is exchanged, and a
    // null corner ends in "CORNER_NOT_ON_LOOP" because no replacement is searched for it.
    if (c != nullptr && red_i_vl(c, l)) continue;
    Vertex* repl = nullptr;
    if (c != nullptr && sas_GetDSvt(c) == sMain) {
      Vertex* m = sas_GetMateVt(c);
      if (m != nullptr && red_i_vl(m, l)) repl = m;
    } else if (c != nullptr && sas_VtHasBranchMate(c)) {
      int n = 0;
      Vertex** list = nullptr;
      sas_VtGetBranchMates(c, nullptr, &n, &list);
      for (int k = 0; k < n && repl == nullptr; ++k)
        if (list[k] != c && list[k] != nullptr && red_i_vl(list[k], l)) repl = list[k];
      // The list returned by sas_VtGetBranchMates is released here, whether or not a mate was
      // found on the loop.
      if (list != nullptr) utl_free(list);
    }
    if (repl == nullptr) {
      raise("CORNER_NOT_ON_LOOP");
      return 0;
    }
    corners[i] = repl;
  }
  // Walking from corners[0] keeps that corner first and sorts the others. On a loop A, B, C, D the
  // picks A, C, B, D come out as A, B, C, D.
  std::vector<Edgeuse*> eus = loop_edgeuses(l, corners[0]);
  std::vector<Vertex*> ordered;
  std::vector<bool> used(static_cast<size_t>(nc), false);
  for (Edgeuse* eu : eus) {
    Vertex* v = start_vertex(eu);
    for (int i = 0; i < nc; ++i)
      if (!used[static_cast<size_t>(i)] && corners[i] == v) {
        // Each pick is used up by one occurrence on the loop. The same vertex picked twice on a
        // loop that passes it once therefore leaves ordered too short and ends in
        // "WRNG_NUMB_CORNERS".
        used[static_cast<size_t>(i)] = true;
        ordered.push_back(v);
        break;
      }
  }
  if (static_cast<int>(ordered.size()) != nc) {
    raise("WRNG_NUMB_CORNERS");
    return 0;
  }
  // The caller's array is overwritten with the replaced and sorted corners, and the side counts
  // rely on this order.
  for (int i = 0; i < nc; ++i) corners[i] = ordered[static_cast<size_t>(i)];
  return 1;
}

// Corners not given: the loop's vertices when there are exactly nc.
int loop_corners(Loop* l, Vertex** corners, int nc) {
  std::vector<Edgeuse*> eus = loop_edgeuses(l, nullptr);
  if (static_cast<int>(eus.size()) != nc) {
    raise("WRNG_NUMB_CORNERS");
    return 0;
  }
  for (int i = 0; i < nc; ++i) corners[i] = start_vertex(eus[static_cast<size_t>(i)]);
  return 1;
}

void set_class(Face* f, int cls) { sas_srg_face(SET_MESH_CLASS, sas_w(f->a_ptr), cls); }

}  // namespace

// Turns n nodes, given as u, v pairs, into point records on the current surface and inserts them
// as one mesh face on f_sdv. It relies on surfc, surfc_level, the tolerances and f_sdv having been
// set by the driver. vts may be null; otherwise it holds one entry per node, null where no vertex
// is known yet.
int msh_put_elem2d(int* n, float* uv, Vertex** vts) {
  std::vector<Map_pnt> recs(static_cast<size_t>(*n > 0 ? *n : 0));
  for (int k = 0; k < *n; ++k) {
    Map_pnt& mp = recs[static_cast<size_t>(k)];
    mp = Map_pnt{};
    mp.face = surfc;
    mp.f_type = surfc_level;
    mp.c_tol = c_tol;
    mp.mu_tol = mu_tol;
    mp.mv_tol = mv_tol;
    mp.u = uv[2 * k];
    mp.v = uv[2 * k + 1];
    msh_map_to_3D(&mp.u, &mp.v, &mp.x, &mp.y, &mp.z);
    // A given vertex off any crack is named in the record too, so that
    // red_a_mf does not look for a vertex at its place (a search through
    // the area still unmeshed); crack vertices keep the crack-side test of
    // the look-up.
    Vertex* given = vts != nullptr ? vts[k] : nullptr;
    mp.vt = (given != nullptr && !sas_VtIsPartOfCrk(given)) ? given : nullptr;
  }
  return red_a_mf(*n, recs.data(), vts, f_sdv);
}

// A four-sided map needs equal counts on opposite sides: 4, 3, 4, 3 passes and 4, 3, 4, 2 does
// not. The counts are left in the array for the worker that follows.
int msh_chk_bimap(Face* f, Vertex** corners, int, int* counts) {
  if (!side_counts(f, corners, 4, counts)) return 0;
  return counts[0] == counts[2] && counts[1] == counts[3] ? 1 : 0;
}

int msh_chk_trimap(Face* f, Vertex** corners, int, int* counts) {
  if (!side_counts(f, corners, 3, counts)) return 0;
  return counts[0] == counts[1] && counts[1] == counts[2] ? 1 : 0;
}

// Looks for two sides of equal count and rotates the corners so that these sides meet at corner 0.
// Counts 3, 5, 5 share corner 2, so the corners become c2, c0, c1 and the counts 5, 3, 5. With
// three equal counts the first case applies and nothing is rotated. Both arrays are changed
// together and must be passed on together.
int msh_chk_bimapcoll(Face* f, Vertex** corners, int, int* counts) {
  if (!side_counts(f, corners, 3, counts)) return 0;
  Vertex* c[3] = {corners[0], corners[1], corners[2]};
  int a = 0, b = 0;
  if (counts[0] == counts[2]) {
    a = counts[0];
    b = counts[1];
  } else if (counts[1] == counts[0]) {
    corners[0] = c[1];
    corners[1] = c[2];
    corners[2] = c[0];
    a = counts[0];
    b = counts[2];
  } else if (counts[2] == counts[1]) {
    corners[0] = c[2];
    corners[1] = c[0];
    corners[2] = c[1];
    a = counts[1];
    b = counts[0];
  } else {
    return 0;
  }
  counts[0] = a;
  counts[1] = b;
  counts[2] = a;
  return 1;
}

// Finds the vertex exactly half the loop's segments away from vertex start. With counts 2, 1, 3, 2
// the half is 4: from vertex 1 the sum goes 1, 4 and gives vertex 3, while from vertex 0 it goes
// 2, 3, 6 and jumps over the half, so the result is 0. The caller has to make sure that total is
// even.
int msh_sdvhalfloop(int n, int total, const int* counts, int start, int* out) {
  const int half = total / 2;
  int sum = 0;
  for (int k = 0; k < n; ++k) {
    int idx = (start + k) % n;
    sum += counts[idx];
    if (sum >= half) {
      if (sum != half) return 0;
      *out = (idx + 1) % n;
      return 1;
    }
  }
  return 0;
}

// Chooses four loop vertices as corners so that opposite sides have equal counts and the corner
// angles are as near to right angles as the search finds. It does not select a model itself, so
// SRG must be current. convex becomes 0 when a vertex is clearly reflex, but only if the angle
// step is reached.
int msh_autcorn_bimap(Face* f, Vertex** corners, int* convex) {
  *convex = 1;
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl != 1) {
    raise("CORNER_NOT_FOUND");
    return 0;
  }
  std::vector<Edgeuse*> eus = loop_edgeuses(first_loop(f), nullptr);
  const int n = static_cast<int>(eus.size());
  if (n <= 3) return 0;
  std::vector<Vertex*> vx(static_cast<size_t>(n));
  std::vector<int> cnt(static_cast<size_t>(n));
  bool side1 = false, side2 = false;
  for (int j = 0; j < n; ++j) {
    vx[static_cast<size_t>(j)] = start_vertex(eus[static_cast<size_t>(j)]);
    Edge* e = eus[static_cast<size_t>(j)]->eue_ptr;
    cnt[static_cast<size_t>(j)] = nseg(e);
    DSentity ds = sas_GetDSedge(e);
    if (ds == sMain) side1 = true;
    if (ds == sOther) side2 = true;
  }
  // With exactly four vertices there is no choice to make: they are the corners or the face is
  // refused, and no angles are looked at.
  if (n == 4) {
    if (cnt[0] == cnt[2] && cnt[1] == cnt[3]) {
      for (int i = 0; i < 4; ++i) corners[i] = vx[static_cast<size_t>(i)];
      return 1;
    }
    return 0;
  }
  int total = 0;
  for (int c : cnt) total += c;
  // Equal opposite sides make the total twice the sum of two neighbouring sides, so an odd total
  // can never fit.
  if (total % 2 != 0) return 0;
  bool tip = false, crk2 = false;
  for (Vertex* v : vx) {
    if (sas_GetDCvt(v) == 4) tip = true;
    else if (sas_VtIsPartOfCrk(v) && sas_GetDCvt(v) == 2) crk2 = true;
  }
  // The face is refused only when all these conditions hold at once; each of them alone still lets
  // the search go on.
  if (tip && crk2 && !sas_FaceIsPartOfCrk(f) && side1 && side2) return 0;
  std::vector<float> u(static_cast<size_t>(n)), w(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    Vertexuse* vu = nullptr;
    // Angles are measured in the face's u, v plane, so each vertex needs its vertex-use on this
    // very face.
    if (!red_chk_vuonface(vx[static_cast<size_t>(j)], f, &vu) || vu == nullptr) return 0;
    red_vu_uv(vu, &u[static_cast<size_t>(j)], &w[static_cast<size_t>(j)]);
  }
  auto ang = [&](int from, int to) {
    double du = static_cast<double>(u[static_cast<size_t>(to)]) - u[static_cast<size_t>(from)];
    double dv = static_cast<double>(w[static_cast<size_t>(to)]) - w[static_cast<size_t>(from)];
    return (du == 0.0 && dv == 0.0) ? 0.0 : std::atan2(dv, du);
  };
  std::vector<double> angle(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Angle between the incoming and the outgoing edge, for a loop running clockwise in u, v.
    // Heading along +u and then -v gives pi - 0 - pi/2 = pi/2. Heading along -v and then -u gives
    // pi + pi/2 + pi = 5pi/2, which folds back to pi/2. The raw value lies between -pi and 3pi, so
    // one fold is enough.
    double a = kPi - ang((i + n - 1) % n, i) + ang(i, (i + 1) % n);
    if (a < 0) a += 2 * kPi;
    if (a > 2 * kPi) a -= 2 * kPi;
    angle[static_cast<size_t>(i)] = a;
    if (a > kPi + 0.25) *convex = 0;
  }
  const int half = total / 2;
  int best[4] = {0, 0, 0, 0};
  bool have = false;
  double best_score = 0;
  int result = 0;
  int prefix_i = 0;
  for (int i = 0; i < n; ++i) {
    prefix_i += cnt[static_cast<size_t>(i)];
    // Opposite corners lie half a loop apart, so two of the four always fall in the first half.
    // Starts beyond that would only repeat the same sets.
    if (prefix_i > half) break;
    int k = 0;
    if (!msh_sdvhalfloop(n, total, cnt.data(), i, &k)) continue;
    bool reached = false;
    int prefix_j = prefix_i;
    // k lies half a loop after i, and l half a loop after j. The sides i-j and k-l then have equal
    // counts, and so do j-k and l-i, without any further test.
    for (int j = i + 1; j < k; ++j) {
      prefix_j += cnt[static_cast<size_t>(j)];
      int l = 0;
      if (msh_sdvhalfloop(n, total, cnt.data(), j, &l)) {
        const int cand[4] = {i, j, k, l};
        double score = 0;
        for (int c : cand) {
          // The score is the sum of squared deviations from pi/2. Four right angles give 0, and a
          // single corner of 120 degrees adds (pi/6) squared, about 0.27.
          double d = angle[static_cast<size_t>(c)] - kPi / 2;
          score += d * d;
        }
        if (!have || score < best_score) {
          have = true;
          best_score = score;
          for (int c = 0; c < 4; ++c) best[c] = cand[c];
        }
        result = 1;
        // The test is applied to the best set so far, not to the current candidate: a nearly
        // straight corner in it, above 2.967 radians or about 170 degrees, makes the result 0
        // until a better set replaces it.
        for (int c : best)
          if (angle[static_cast<size_t>(c)] > 2.967) result = 0;
      }
      if (prefix_j >= half) {
        reached = true;
        break;
      }
    }
    // The search ends with the first start vertex whose inner loop got to the half while an
    // acceptable set is at hand, so later start vertices are not compared.
    if (reached && result == 1) break;
  }
  if (result != 1) return 0;
  for (int c = 0; c < 4; ++c) corners[c] = vx[static_cast<size_t>(best[c])];
  return 1;
}

int msh_sdv_bimap(Face* f, Vertex** corners, int* counts, int elem_type, int itri_opt) {
  // Counts are segments, the generator wants nodes. Counts 3 and 2 give n0 = 4 and n1 = 3, and the
  // boundary has 8 + 6 - 4 = 10 nodes, equal to 2 * (3 + 2).
  const int n0 = counts[0] + 1, n1 = counts[1] + 1;
  return build_mapped(f, corners[0], corners[1], counts[0], MSH_GEN2D_BIMAP, n0, n1, elem_type,
                      itri_opt, static_cast<size_t>(2 * n0 + 2 * n1 - 4));
}

int msh_sdv_trimap(Face* f, Vertex** corners, int nseg_side, int elem_type) {
  // A side of 4 segments has 5 nodes; the three shared corners are counted once, so the boundary
  // has 15 - 3 = 12 nodes.
  const int n = nseg_side + 1;
  return build_mapped(f, corners[0], corners[1], nseg_side, MSH_GEN2D_TRIMAP, n, n, elem_type, 0,
                      static_cast<size_t>(3 * n - 3));
}

int msh_sdv_bimapcoll(Face* f, Vertex** corners, int* counts, int elem_type, int itri_opt) {
  // Expects the counts as msh_chk_bimapcoll leaves them, with sides 0 and 2 equal. Counts 3, 2, 3
  // give a 3 by 4 grid for the generator and 4 + 3 + 4 - 3 = 8 boundary nodes.
  const int n0 = counts[0] + 1, n1 = counts[1] + 1, n2 = counts[2] + 1;
  return build_mapped(f, corners[0], corners[1], counts[0], MSH_GEN2D_COLL, n1, n2, elem_type,
                      itri_opt, static_cast<size_t>(n0 + n1 + n2 - 3));
}

int msh_srg_bimap(Map_pnt* rec, int* corners_given, int* elem_type, int* itri_opt, Vertex** corners) {
  Face* f = record_face(rec);
  if (f == nullptr) return 0;
  if (*corners_given == 0) {
    int convex = 1;
    red_setmodel(SRG_MODEL);
    if (!msh_autcorn_bimap(f, corners, &convex)) {
      err_direct_error(ERR_INFORMATION, "MSH_ADDSURF", "CANT_FIND_CORNERS",
                       "msh_srg_bimap: Could'nt automatically determine\n",
                       " corner pts. of face to be meshed.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    *corners_given = 1;
  }
  Loop* l = driver_context(rec, f);
  // Corners found automatically pass through the same ordering as picked ones, so the side check
  // gets them in loop order either way.
  if (l == nullptr || !order_corners(l, corners, 4)) return 0;
  int counts[4];
  if (!msh_chk_bimap(f, corners, *elem_type, counts)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  if (!msh_sdv_bimap(f, corners, counts, *elem_type, *itri_opt)) return 0;
  set_class(f, MSH_CLASS_BIMAP);
  return 1;
}

int msh_srg_trimap(Map_pnt* rec, int* corners_given, int* elem_type, Vertex** corners) {
  Face* f = record_face(rec);
  if (f == nullptr) return 0;
  Loop* l = driver_context(rec, f);
  if (l == nullptr) return 0;
  // Without picked corners the loop must have exactly three vertices. With picked ones it may have
  // more, and the vertices in between just divide a side.
  if (*corners_given ? !order_corners(l, corners, 3) : !loop_corners(l, corners, 3)) return 0;
  int counts[3];
  if (!msh_chk_trimap(f, corners, *elem_type, counts)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  if (!msh_sdv_trimap(f, corners, counts[0], *elem_type)) return 0;
  set_class(f, MSH_CLASS_TRIMAP);
  return 1;
}

int msh_srg_bimapcoll(Map_pnt* rec, int* corners_given, int* elem_type, int* itri_opt,
                      Vertex** corners) {
  Face* f = record_face(rec);
  if (f == nullptr) return 0;
  Loop* l = driver_context(rec, f);
  if (l == nullptr) return 0;
  if (*corners_given ? !order_corners(l, corners, 3) : !loop_corners(l, corners, 3)) return 0;
  int counts[3];
  // This check may rotate the corners, so the caller's array can come back with a different corner
  // 0 than the one picked.
  if (!msh_chk_bimapcoll(f, corners, *elem_type, counts)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  if (!msh_sdv_bimapcoll(f, corners, counts, *elem_type, *itri_opt)) return 0;
  set_class(f, MSH_CLASS_COLL);
  return 1;
}

int msh_srg_transmap(Map_pnt* rec, int* corners_given, int* elem_type, Vertex** corners) {
  Face* f = record_face(rec);
  if (f == nullptr) return 0;
  Loop* l = driver_context(rec, f);
  if (l == nullptr) return 0;
  if (*corners_given ? !order_corners(l, corners, 4) : !loop_corners(l, corners, 4)) return 0;
  int s[4];
  int fine = -1;
  if (*elem_type == 5 && side_counts(f, corners, 4, s)) {
    // fine is the index of the side with twice the segments of the side opposite, while the other
    // two sides are equal. Counts 3, 8, 3, 4 give fine = 1. It stays -1 for other patterns and for
    // element types other than 5, and s must not be read then.
    if (s[0] == s[2]) {
      if (s[1] > s[3] && s[1] == 2 * s[3]) fine = 1;
      else if (s[1] <= s[3] && s[3] == 2 * s[1]) fine = 3;
    } else if (s[1] == s[3]) {
      if (s[0] > s[2] && s[0] == 2 * s[2]) fine = 0;
      else if (s[0] <= s[2] && s[2] == 2 * s[0]) fine = 2;
    }
  }
  // The grid is built on the coarse counts. For 3, 8, 3, 4 this gives a = 4 nodes across and b = 5
  // nodes along the fine side's direction.
  const int a = fine >= 0 ? s[(fine + 1) % 4] + 1 : 0;
  const int b = fine >= 0 ? s[(fine + 2) % 4] + 1 : 0;
  if (fine < 0 || !msh_gen2d_check(MSH_GEN2D_BIMAP, b, a, 4)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  red_setmodel(SDV_MODEL);
  Face* fs = srg_to_sdv(f);
  if (fs == nullptr) return 0;
  std::vector<Vertexuse*> chain = sdv_chain(fs, corners[fine], corners[(fine + 1) % 4], s[fine]);
  // This is the perimeter of the coarse grid plus b - 1 extra nodes on the fine side: 8 + 10 - 4 +
  // 4 = 18, the sum of 3, 8, 3 and 4.
  if (chain.size() != static_cast<size_t>(2 * a + 2 * b - 4 + b - 1)) {
    raise("WRNG_BDRY_DATA");
    return 0;
  }
  f_sdv = fs;
  if (sdv_meshed(fs)) red_d_mesharea(fs);
  std::vector<GeoPnt> mids, coarse;
  for (size_t k = 0; k < chain.size(); ++k) {
    // The chain starts with the fine side, whose 2b - 1 nodes come first. Its odd positions are
    // the nodes the coarse grid lacks; for b = 5 positions 1, 3, 5, 7 go to mids and the other 14
    // nodes form the boundary of the coarse grid.
    if (k < static_cast<size_t>(2 * b - 1) && k % 2 == 1) mids.push_back(node_of(chain[k]));
    else coarse.push_back(node_of(chain[k]));
  }
  std::vector<GeoPnt> pt(static_cast<size_t>(a) * static_cast<size_t>(b), GeoPnt{0.0f, 0.0f, nullptr});
  std::vector<int> conn(static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_BIMAP, b, a, 4)));
  msh_transfin(coarse.data(), b, a, 4, 0, pt.data(), conn.data());
  auto extra = [&](int e) -> GeoPnt* {
    // Every (a - 1)th element lies on the fine side and gets its extra node there, becoming
    // five-sided. With a = 4 and b = 5, elements 0, 3, 6 and 9 of the 12 take mids 0 to 3.
    return e % (a - 1) == 0 ? &mids[static_cast<size_t>(e / (a - 1))] : nullptr;
  };
  if (!put_records(pt, conn, (a - 1) * (b - 1), extra)) {
    undo_mesh(fs);
    return 0;
  }
  red_setmodel(SDV_MODEL);
  sas_sdv_face(SET_MESH_FLAG, sas_w(fs->a_ptr));
  set_class(f, MSH_CLASS_TRANS);
  return 1;
}

// Moves certain inner mesh vertices of the face to the midpoint between two of their neighbours.
// It works on the mesh already stored for the face, so it has an effect only after a map has been
// built.
void msh_smooth_blinear(Face* f_srg) {
  Face* fs = srg_to_sdv(f_srg);
  if (fs == nullptr) return;
  red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  std::vector<Face*> faces;
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    if (f->a_ptr != nullptr && sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr)) == sas_w(fs)) faces.push_back(f);
    f = f->f_next;
    // The face list may be circular, so the walk stops on coming back to the first face as well as
    // on null.
    if (f == first) break;
  }
  // Distinct vertices with the number of collected faces using them.
  std::vector<Vertex*> verts;
  std::vector<int> uses;
  for (Face* f : faces) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex*> vs(static_cast<size_t>(nv > 0 ? nv : 0));
    if (nv > 0) red_g_vflist(f, vs.data(), nv);
    for (Vertex* v : vs) {
      size_t k = 0;
      while (k < verts.size() && verts[k] != v) ++k;
      if (k == verts.size()) {
        verts.push_back(v);
        uses.push_back(0);
      }
      ++uses[k];
    }
  }
  for (size_t k = 0; k < verts.size(); ++k) {
    // Only vertices shared by exactly four of this face's elements are candidates, as in the
    // interior of a regular quadrilateral grid.
    if (uses[k] != 4) continue;
    Vertex* v = verts[k];
    int ne = 0;
    red_g_nev(v, &ne);
    std::vector<Edge*> es(static_cast<size_t>(ne > 0 ? ne : 0));
    if (ne > 0) red_g_evlist(v, es.data(), ne);
    Vertex *o = nullptr, *t = nullptr;
    for (Edge* e : es) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      Vertex* far = a == v ? b : a;
      if (sas_GetDCvt(far) == 3) {
        o = far;
        continue;
      }
      sasTopEntity top{};
      // The entity is preset to a region with a null pointer, so the edge test below fails if the
      // query leaves it untouched.
      top.type = REGION;
      top.top.e = nullptr;
      sas_GetMshVtParentEntity(far, 0, &top);
      if (top.type == EDGE && top.top.e != nullptr && sas_GetDCedge(top.top.e) == 1 &&
          sas_geo_edge(GET_TMPL, sas_w(top.top.e->a_ptr)) == 1)
        t = far;
    }
    // Both neighbours must be found, otherwise the vertex keeps its place. If several neighbours
    // qualify for one role, the last in the edge list counts.
    if (o == nullptr || t == nullptr) continue;
    GeoPoint p{}, q{};
    red_vertex_xyz(o, &p);
    red_vertex_xyz(t, &q);
    float xyz[3] = {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.z + q.z) * 0.5f};
    sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
    // A mate gets the same coordinates, so the pair stays coincident after the move.
    if (sas_VtHasMate(v)) {
      Vertex* mate = sas_GetMateVt(v);
      if (mate != nullptr) sas_vertex(SET_XYZ, sas_w(mate->a_ptr), sas_w(xyz));
    }
  }
}
