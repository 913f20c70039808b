// Checks of points, regions and new faces' edge lists.
#include "Gbl/gbl_modchk.h"

#include <algorithm>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"

namespace {

// Finds what a point lies on in the model of a hierarchy level, and checks the edge lists of new
// faces. Point queries that take a level first make its model current, because the topology's
// checks work on the current model. The closest-point searches are tried from vertex to edge to
// face, and the search for a containing region comes last. The region assignment for a row of
// points builds on the same searches and carries the region of one point on to the next. The
// edge-list checks refuse lists that are too short, then leave the decision to the topology and
// show a message when it fails.
void show(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}

void set_level(int level) {
  // Model sub-types are numbered one above the levels; a level outside GEO .. MSH leaves the
  // current model as it is.
  if (level >= GEO && level <= MSH) red_setmodel(static_cast<M_sub_type>(level + 1));
}

// The free region is taken as the head of the current model's region list; without a model it is
// null.
Region* free_region() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? m->mr_ptr : nullptr;
}

}  // namespace

int gblGetModelType(int level) {
  return level >= GEO && level <= MSH ? level + 1 : 0;
}

int gbl_chk_vertex(int level, float* tol, GeoPoint* pt, Vertex** out) {
  set_level(level);
  Vertex* v = nullptr;
  int found = 0;
  // The check gets a copy, so the caller's point is not changed; *out is written only on a hit.
  GeoPoint p = *pt;
  red_chk_verts(*tol, 1, &p, &v, &found);
  if (!found || !v) return 0;
  *out = v;
  return 1;
}

int gbl_chk_region(int level, GeoPoint* pt, Region** out) {
  set_level(level);
  float c[3] = {pt->x, pt->y, pt->z};
  Region* r = nullptr;
  red_chk_region(c, &r);
  *out = r;
  // The region found is handed out even when the answer is 0, so a caller can still see that the
  // point fell in the free region.
  return r && r != free_region() ? 1 : 0;
}

int gbl_chk_cur_region(int level, GeoPoint* pt, Region* r) {
  set_level(level);
  float c[3] = {pt->x, pt->y, pt->z};
  return red_chk_cur_region(c, r);
}

void gbl_chk_modelsize(float* center, float* half_size) { red_chk_modelsize(center, half_size); }

int gbl_chk_NumReg(int* n_reg, Region** only_reg) {
  int level = GEO;
  // The address of level travels as an integer argument, so level must stay alive during the call.
  gbl_kalvcurr(GET_HCHY_LEVEL, reinterpret_cast<intptr_t>(&level), 0);
  set_level(level);
  return red_chk_num_regions(n_reg, only_reg) ? 1 : 0;
}

// The order of the tests matters: a vertex also lies on its edges and an edge on its faces, so a
// face test made first would hide them. A hit moves coords onto the entity found, and only the
// output pointer that belongs to the returned code is written.
int gbl_chk_point(int level, float* tol, Map_pnt* coords, Vertex** v, Edge** e, Face** f,
                  Region** r) {
  set_level(level);
  GeoPoint pt = {coords->x, coords->y, coords->z};
  VtxPnt vp{};
  if (gbl_clstpt_vertex(level, tol, &pt, &vp, 0)) {
    *v = vp.vertex;
    coords->x = vp.x;
    coords->y = vp.y;
    coords->z = vp.z;
    return GBL_ON_VERTEX;
  }
  EdgPnt ep{};
  if (gbl_clstpt_edge(level, tol, &pt, &ep, 0)) {
    *e = ep.edge;
    coords->x = ep.x;
    coords->y = ep.y;
    coords->z = ep.z;
    return GBL_ON_EDGE;
  }
  Map_pnt mp{};
  // A face already named in coords limits the search to that face; otherwise the faces of the
  // level are searched.
  int ok = coords->face ? gbl_i_clstpt_face(level, tol, coords->face, &pt, &mp, 0)
                        : gbl_clstpt_face(level, tol, &pt, &mp, 0);
  if (ok) {
    *f = mp.face;
    *coords = mp;
    return GBL_ON_FACE;
  }
  set_level(level);
  // The region is sought from pt, which still holds the position as it was passed in.
  float c[3] = {pt.x, pt.y, pt.z};
  red_chk_region(c, r);
  return GBL_ON_REGION;
}

// Looks for a use of vertex a in a loop of pt1's face, which proves that the vertex bounds that
// face and also gives its (u, v) there. Without such a use the answer is 0 and neither point is
// changed.
int gbl_chk_cmnfacevpt(Vertex* a, Map_pnt* pt1, Map_pnt* pt0) {
  if (!a || !pt1->face) return 0;
  Vertexuse* use = nullptr;
  for (Vertexuse* vu = a->vvu_ptr; vu;) {
    Loopuse* lu = nullptr;
    // A vertex use hangs either under an edge use or directly under a loop made of a single
    // vertex; an edge use outside a loop, as on a wire edge, gives no face.
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE) lu = vu->up.vueu_ptr->up.eulu_ptr;
    if (vu->upptr == LOOPUSE) lu = vu->up.vulu_ptr;
    if (lu && lu->lufu_ptr && lu->lufu_ptr->fuf_ptr == pt1->face) {
      use = vu;
      break;
    }
    vu = vu->vu_next;
    // The uses form a ring, so coming back to the first one ends the search.
    if (vu == a->vvu_ptr) break;
  }
  if (!use) return 0;
  Fgeomdesc_attr* d = red_face_geomdesc(pt1->face);
  // The ratios stay 0 when the surface has no maptol_func, which makes both parameter tolerances
  // 0. A ratio of 0.5 with c_tol 0.01 gives 0.005.
  float ratio[2] = {0.0f, 0.0f};
  if (d && d->geo_func && d->geo_func->maptol_func) d->geo_func->maptol_func(d, ratio);
  pt1->mu_tol = ratio[0] * pt1->c_tol;
  pt1->mv_tol = ratio[1] * pt1->c_tol;
  *pt0 = *pt1;
  GeoPoint at;
  red_vertex_xyz(a, &at);
  pt0->x = at.x;
  pt0->y = at.y;
  pt0->z = at.z;
  red_vu_uv(use, &pt0->u, &pt0->v);
  return 1;
}

// The two sides of a face are its face use and the mate; a side without a shell gives null, and a
// face with one region on both sides gives that region twice.
void gbl_face_regions(Face* f, Region* out[2]) {
  out[0] = out[1] = nullptr;
  if (!f || !f->ffu_ptr) return;
  Faceuse* fu = f->ffu_ptr;
  if (fu->fus_ptr) out[0] = fu->fus_ptr->sr_ptr;
  if (fu->fufu_mate_ptr && fu->fufu_mate_ptr->fus_ptr) out[1] = fu->fufu_mate_ptr->fus_ptr->sr_ptr;
}

int gbl_chk_PtsInSameReg(int level, int n_pts, GeoPoint* pts, float* tol, Reg_pnt* reg_pts,
                         int* n_reg, int chk_face) {
  if (n_pts <= 0 || !pts || !reg_pts || !tol) return 0;
  set_level(level);
  Region* fr = free_region();
  // Resets the record to the bare position with no face; a later face hit replaces it as a whole.
  auto plain = [&](int s) {
    Map_pnt& p = reg_pts[s].pt;
    p = Map_pnt{};
    p.x = pts[s].x;
    p.y = pts[s].y;
    p.z = pts[s].z;
    p.c_tol = *tol;
    p.f_type = level;
  };
  auto near_face = [&](int s, Map_pnt* out) {
    GeoPoint p = pts[s];
    return gbl_clstpt_face(level, tol, &p, out, 0) != 0;
  };
  auto near_vertex = [&](int s) -> Vertex* {
    GeoPoint p = pts[s];
    VtxPnt vp{};
    return gbl_clstpt_vertex(level, tol, &p, &vp, 0) ? vp.vertex : nullptr;
  };
  auto containing = [&](int s) {
    set_level(level);
    float c[3] = {pts[s].x, pts[s].y, pts[s].z};
    Region* r = nullptr;
    red_chk_region(c, &r);
    return r;
  };
  auto contains = [&](Region* r, int s) {
    return r && gbl_chk_cur_region(level, &pts[s], r) != 0;
  };
  auto vertex_regions = [&](Vertex* v) {
    int n = 0;
    red_g_nrv_new(v, &n);
    std::vector<Region*> list(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) red_g_rvlist(v, list.data(), n);
    return list;
  };
  // Candidates of the first point: the regions at a vertex or around an
  // edge it lies on, the two regions of a face, else the region holding it.
  plain(0);
  std::vector<Region*> cand;
  Map_pnt mp{};
  bool found_region = false;
  if (Vertex* v = near_vertex(0)) {
    cand = vertex_regions(v);
    // The regions come from the vertex, but a face hit is still recorded so that the point carries
    // face data.
    if (near_face(0, &mp)) reg_pts[0].pt = mp;
  } else {
    GeoPoint p = pts[0];
    EdgPnt ep{};
    if (gbl_clstpt_edge(level, tol, &p, &ep, 0) && ep.edge) {
      int n = 0;
      red_g_nre(ep.edge, &n);
      cand.assign(static_cast<size_t>(n > 0 ? n : 0), nullptr);
      if (n > 0) red_g_relist(ep.edge, cand.data(), n);
      if (near_face(0, &mp)) reg_pts[0].pt = mp;
    } else if (near_face(0, &mp)) {
      reg_pts[0].pt = mp;
      Region* two[2];
      gbl_face_regions(mp.face, two);
      for (Region* r : two)
        if (r) cand.push_back(r);
    } else if (Region* r = containing(0)) {
      cand.push_back(r);
      found_region = true;
    }
  }
  set_level(level);
  // With no region left the answer is 0 and *n_reg is not written.
  std::erase(cand, nullptr);
  if (cand.empty()) return 0;
  Region* start = nullptr;
  if (found_region) {
    start = cand[0];
  } else {
    // The free region is chosen only when no other candidate exists.
    for (Region* c : cand)
      if (c != fr) {
        start = c;
        break;
      }
    if (!start) start = fr;
  }
  auto is_cand = [&](Region* r) { return std::find(cand.begin(), cand.end(), r) != cand.end(); };
  // Two points: the second may settle the region at once.
  if (n_pts == 2) {
    Region* both = nullptr;
    if (Vertex* v = near_vertex(1)) {
      // A vertex belongs to several regions, so the first body region it shares with the first
      // point is taken.
      const std::vector<Region*> at = vertex_regions(v);
      for (Region* c : cand)
        if (c != fr && std::find(at.begin(), at.end(), c) != at.end()) {
          both = c;
          break;
        }
    } else {
      // A second point on the body's surface lies in the exterior too; it
      // settles the pair only through a region of the body.
      for (Region* c : cand)
        if (c != fr && contains(c, 1)) {
          both = c;
          break;
        }
    }
    set_level(level);
    if (both) {
      reg_pts[0].reg = reg_pts[1].reg = both;
      plain(1);
      if (near_face(1, &mp)) reg_pts[1].pt = mp;
      *n_reg = 1;
      return 1;
    }
  }
  reg_pts[0].reg = start;
  // Counts the regions met along the row, the first point's included, so it never drops below 1.
  int changes = 1;
  for (int s = 1; s < n_pts; ++s) {
    plain(s);
    Region* prev = reg_pts[s - 1].reg;
    // Staying in the previous point's region is tried first, which keeps a point on a common
    // boundary from switching regions; the free region is not carried on this way.
    if (prev && prev != fr && contains(prev, s)) {
      reg_pts[s].reg = prev;
      if (chk_face && near_face(s, &mp)) reg_pts[s].pt = mp;
    } else {
      Region* r = containing(s);
      // A point on the body's surface may be found in the free region; when the face there borders
      // the previous region, that one is kept.
      if (r == fr && near_face(s, &mp)) {
        reg_pts[s].pt = mp;
        Region* two[2];
        gbl_face_regions(mp.face, two);
        if (prev && (two[0] == prev || two[1] == prev)) r = prev;
      }
      reg_pts[s].reg = r;
      if (s < n_pts - 1 && r != prev && r != fr) ++changes;
      // The last point always follows its predecessor, and so is not counted as a change.
      if (s == n_pts - 1 && r != prev) reg_pts[s].reg = prev;
    }
    if (s == 1 && reg_pts[0].reg != reg_pts[1].reg) {
      bool changed = false;
      if (reg_pts[0].reg && reg_pts[0].reg != fr) {
        reg_pts[1].reg = reg_pts[0].reg;
        changed = true;
      } else if (is_cand(reg_pts[1].reg)) {
        reg_pts[0].reg = reg_pts[1].reg;
        changed = true;
      }
      if (changed && changes > 1) --changes;
    }
  }
  // A front whose ends share a region: inner points left in the free
  // region between two points of one region take it.
  if (changes > 1 && reg_pts[0].reg == reg_pts[n_pts - 1].reg) {
    for (int s = 1; s <= n_pts - 2; ++s) {
      if (reg_pts[s].reg != fr) continue;
      Region* prev = reg_pts[s - 1].reg;
      // Looking two ahead bridges a pair of free points. At the end the index wraps: with 4 points
      // and s = 2 it is 0, whose region equals that of the last point here.
      if (prev == reg_pts[s + 1].reg || prev == reg_pts[(s + 2) % n_pts].reg) {
        reg_pts[s].reg = prev;
        if (changes > 1) --changes;
      }
    }
  }
  // Points still in the free region or in none take the first point's region.
  for (int s = 1; s < n_pts; ++s)
    if (reg_pts[s].reg == fr || !reg_pts[s].reg) reg_pts[s].reg = reg_pts[0].reg;
  *n_reg = 1;
  return 1;
}

int gbl_chk_face_edges(EdgeData* edge_data, int num_edges, Vertex** v_begin, Vertex** v_end) {
  if (num_edges <= 0) {
    show("No edges in list");
    return 0;
  }
  if (!red_chk_face_edges(num_edges, edge_data, v_begin, v_end)) {
    show("Chain of edges does not form a face");
    return 0;
  }
  return 1;
}

int gbl_chk_reg_edges(EdgeData* edge_data, int num_edges, Region** out) {
  if (num_edges <= 0) {
    show("No edges in list");
    return 0;
  }
  *out = nullptr;
  if (!red_chk_reg_edges(num_edges, edge_data, out)) {
    show("Edges fall in multiple regions");
    return 0;
  }
  return 1;
}

int gbl_chk_corners(int num_edges, EdgeData* edge_data, VtData* v_corner, int* n_corners,
                    Vertex* v_b, Vertex* v_e) {
  // Two edges are refused here and three go on to the topology, as a patch needs at least three
  // sides.
  if (num_edges <= 2) {
    show("Less than three edges in list");
    return 0;
  }
  if (!red_chk_corners(num_edges, edge_data, v_corner, n_corners, v_b, v_e)) {
    show("Corners not found");
    return 0;
  }
  return 1;
}

int gbl_chk_patch(int n_edges, EdgeData* edge_data, int n_corners, int* face_type) {
  if (n_edges <= 2) {
    show("Less than three edges in list");
    return 0;
  }
  if (!red_chk_patch(n_edges, edge_data, n_corners, face_type)) {
    show("Invalid patch");
    return 0;
  }
  return 1;
}
