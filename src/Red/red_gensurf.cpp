// Surfaces of new interior faces: their geometry type, the crack sides of
// their circuit, the B-spline grid of a four-sided face and the triangular
// net of a three-sided one.
#include "Red/red_gensurf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Spl/spl.h"
#include "Utl/utl_mem.h"

namespace {

// Chooses and computes the geometry of a face spanned by a circuit of vertices, where edge i runs
// from vertex i to the next one and the last back to vertex 0. The found flags decide for each
// entry whether the model or a point list supplies the shape. red_get_ecircuit looks up the
// existing edges, red_get_intrfacetype picks a planar, triangular or four-sided type, and the two
// generators sample the boundary and have the spline library fill the interior. Their point arrays
// come from utl_calloc and pass to the caller on success; on failure the outputs are left empty.
void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// Views the flat float array as points, which relies on GeoPoint being three packed floats, as
// heap_points does too.
const GeoPoint* list_pts(const Intrp_pts& p) { return reinterpret_cast<const GeoPoint*>(p.points); }

// The cubic curve through a point list of n segments, point k at parameter k.
struct WorkCurve {
  // Zero until build has accepted a list, which is what ok tests.
  int segs = 0;
  std::vector<float> knots;
  std::vector<GeoPoint> coords;
  bool ok() const { return segs > 0; }
  // A list of n segments holds n + 1 points. One without segments or points is skipped and leaves
  // the curve unusable.
  void build(const Intrp_pts& p) {
    if (p.n < 1 || p.points == nullptr) return;
    segs = p.n;
    knots.assign(static_cast<size_t>(segs + 5), 0.0f);
    coords.assign(static_cast<size_t>(segs + 3), GeoPoint{0, 0, 0});
    spl_get_crv_net(&segs, list_pts(p), knots.data(), coords.data());
  }
  // The parameter runs from 0 to segs. The n passed on is the index of the last control point, one
  // less than the size of coords.
  GeoPoint at(float t) const {
    const Spl_bdy_cond bc = FREE_END_NET;
    const int n = segs + 2;
    GeoPoint out{0, 0, 0};
    spl_evl_crv(&bc, &t, knots.data(), coords.data(), &n, &out);
    return out;
  }
};

// Adds up the chords between the n + 1 points, so a curved edge comes out slightly shorter than
// its curve.
float polyline_len(const Intrp_pts& p) {
  float len = 0.0f;
  const GeoPoint* q = list_pts(p);
  for (int k = 0; k < p.n; ++k) len += GeoDist(&q[k], &q[k + 1]);
  return len;
}

Vertex* first_vertex(Edge* e) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a;
}

// The count - 1 interior points of an existing edge divided into count
// equal segments, in the direction leaving from_v.
bool edge_interior(Edge* e, Vertex* from_v, int count, std::vector<GeoPoint>& out) {
  // A single segment has no interior points, which counts as success with nothing appended.
  if (count <= 1) return true;
  std::vector<GeoPoint> buf(static_cast<size_t>(2 * count + 1), GeoPoint{0, 0, 0});
  if (red_edge_subdvd(e, count, 0, 1.0, buf.data()) != 1) return false;
  // The subdivision runs from the edge's first vertex. When from_v is the other end the points are
  // read backwards: for count 3, buf[1] and then buf[0].
  const bool forward = first_vertex(e) == from_v;
  for (int j = 0; j < count - 1; ++j) out.push_back(forward ? buf[j] : buf[count - 2 - j]);
  return true;
}

void clear_outputs(Tplgy_pts* vts, Intrp_pts* pts) {
  if (vts != nullptr) {
    vts->n_verts = 0;
    vts->points = nullptr;
  }
  if (pts != nullptr) {
    pts->n = pts->m = 0;
    pts->points = nullptr;
  }
}

// Unlike clear_outputs, this needs both pointers to be non-null.
void release_outputs(Tplgy_pts* vts, Intrp_pts* pts) {
  if (vts->points != nullptr) utl_free(vts->points);
  if (pts->points != nullptr) utl_free(pts->points);
  clear_outputs(vts, pts);
}

// Copies count points into a zeroed block that the receiver must release with utl_free; null when
// the allocation fails.
float* heap_points(int count, const GeoPoint* src) {
  auto* p = static_cast<float*>(utl_calloc(static_cast<unsigned>(3 * count), sizeof(float)));
  if (p != nullptr && src != nullptr) std::memcpy(p, src, sizeof(GeoPoint) * static_cast<size_t>(count));
  return p;
}

// Vertex coordinates of a circuit: a found vertex's model position, else the
// first point of its outgoing point-list edge. False after BAD_INTRFC_VERT.
bool circuit_coords(int nv, Vertex** v_list, int* found_vert, int* found_edge,
                    Intrp_pts* edgpts_list, std::vector<GeoPoint>& xyz) {
  xyz.assign(static_cast<size_t>(nv), GeoPoint{0, 0, 0});
  for (int i = 0; i < nv; ++i) {
    // A vertex not yet in the model can only be placed by the point list of the edge leaving it,
    // so an edge marked as found is refused there.
    if (found_vert[i] != 0) {
      red_vertex_xyz(v_list[i], &xyz[i]);
    } else if (found_edge[i] != 0 || edgpts_list == nullptr || edgpts_list[i].points == nullptr) {
      raise("BAD_INTRFC_VERT");
      return false;
    } else {
      xyz[i] = list_pts(edgpts_list[i])[0];
    }
  }
  return true;
}

}  // namespace

// Answers 0 for fewer than three vertices or when no plane can be formed, and then leaves both
// outputs untouched.
int red_get_intrfacetype(int n_verts, GeoPoint* pts, Edge** e_list, int* found_edge,
                         Intrp_pts* edgpts_list, int* n_corners, Geo_type* geo_type) {
  if (n_verts < 3) return 0;
  GeoPoly plane{};
  if (GeoGenPoly(&n_verts, pts, &plane) != GeoValid) return 0;
  bool planar = true;
  for (int i = 0; i < n_verts && planar; ++i)
    planar = GeoIsOnPlane(&pts[i], &plane) == GeoTrue;
  for (int i = 0; i < n_verts && planar; ++i) {
    if (found_edge[i] != 0) {
      int segs = 0;
      // A B-spline edge rules out a planar face even if its ends lie in the plane.
      planar = red_sas_edge(GET_E_GEOTYPE, e_list[i]->a_ptr, 0, 0) != BSPL_EDGE &&
               red_edge_minsubdv(e_list[i], &segs) == 1;
    } else if (edgpts_list != nullptr && edgpts_list[i].n > 1) {
      const GeoPoint& a = pts[i];
      const GeoPoint& b = pts[(i + 1) % n_verts];
      const float chord = GeoDist(&a, &b);
      GeoLine line;
      GeoGenLine(&a, &b, &line);
      const GeoPoint* q = list_pts(edgpts_list[i]);
      for (int k = 1; k < edgpts_list[i].n && planar; ++k) {
        GeoPoint clst;
        GeoPointPar t;
        GeoClstPtLine(&line, &q[k], &clst, &t);
        // Inner points may stray from the straight line by 5% of the chord, 0.1 for a chord of 2.
        // A bend within the plane also fails, since the distance is measured to the line.
        planar = GeoDist(&clst, &q[k]) <= 0.05f * chord;
      }
    }
  }
  // A planar face keeps all its vertices as corners. A curved one gets three corners from a
  // triangle and four from anything larger.
  if (planar) {
    *geo_type = PLAN_FACE;
    *n_corners = n_verts;
  } else if (n_verts == 3) {
    *geo_type = BZIE_FACE;
    *n_corners = 3;
  } else {
    *geo_type = BSPL_FACE;
    *n_corners = 4;
  }
  return 1;
}

int red_get_ecircuit(int n_verts, int* n_found_e, Vertex** v_list, Edge** e_list,
                     int* found_vert, int* found_edge) {
  auto on_crack = [&](int i) {
    return found_vert[i] != 0 && v_list[i] != nullptr &&
           (red_vertex_crack_side(v_list[i]) == 1 || red_vertex_branch_first(v_list[i]) != nullptr);
  };
  bool any = false;
  for (int i = 0; i < n_verts; ++i) any = any || on_crack(i);
  // Crack vertices are checked against the centre of the circuit, which needs every vertex to be
  // present. The list entry goes in by address, so this must precede the edge lookup that reads
  // it.
  if (any) {
    std::vector<GeoPoint> xyz(static_cast<size_t>(n_verts));
    for (int i = 0; i < n_verts; ++i) {
      if (v_list[i] == nullptr) return 0;
      red_vertex_xyz(v_list[i], &xyz[i]);
    }
    GeoPoint centre;
    GeoCentroid(&n_verts, xyz.data(), &centre);
    for (int i = 0; i < n_verts; ++i)
      if (on_crack(i) && red_chk_vmshcrkside(&centre, &v_list[i]) != 1) return 0;
  }
  *n_found_e = 0;
  for (int i = 0; i < n_verts; ++i) {
    const int j = (i + 1) % n_verts;
    // A pair with a missing vertex is passed over, leaving e_list[i] and found_edge[i] as the
    // caller set them.
    if (found_vert[i] == 0 || found_vert[j] == 0) continue;
    Edge* e = nullptr;
    Face* f = nullptr;
    int count = 0;
    red_chk_ev(v_list[i], v_list[j], &e, &count, &f);
    e_list[i] = e;
    found_edge[i] = count > 0 ? 1 : 0;
    if (count > 0) ++*n_found_e;
  }
  return 1;
}

int red_gen_bsplintrface(int n_verts, Vertex** v_list, Edge** e_list, int* found_vert,
                         int* found_edge, int* corner_id, Intrp_pts* edgpts_list, int minsegs,
                         int maxsegs, Tplgy_pts* vts, Intrp_pts* pts) {
  // Clearing first means that every early return leaves empty outputs.
  clear_outputs(vts, pts);
  if (n_verts < 4 || minsegs < 1 || maxsegs < minsegs) return 0;
  for (int k = 0; k < 4; ++k)
    if (corner_id[k] < 0 || corner_id[k] >= n_verts) return 0;
  // Working curves of the point-list edges.
  std::vector<WorkCurve> curves(static_cast<size_t>(n_verts));
  for (int i = 0; i < n_verts; ++i)
    if (found_edge[i] == 0 && edgpts_list != nullptr) curves[i].build(edgpts_list[i]);

  std::vector<GeoPoint> xyz;
  if (!circuit_coords(n_verts, v_list, found_vert, found_edge, edgpts_list, xyz)) return 0;
  // An edge that is not in the model must have given a working curve, because the boundary is
  // sampled from it later.
  for (int i = 0; i < n_verts; ++i)
    if (found_edge[i] == 0 && !curves[i].ok()) return 0;

  std::vector<float> len(static_cast<size_t>(n_verts));
  for (int i = 0; i < n_verts; ++i)
    len[i] = found_edge[i] != 0 ? red_edge_len(e_list[i]) : polyline_len(edgpts_list[i]);

  // Sides from corner 0 on: their lengths, edges and longest edges.
  float side_len[4] = {0, 0, 0, 0};
  std::vector<int> side_edges[4];
  int longest[4] = {-1, -1, -1, -1};
  int k = 0;
  // The side number moves on when an edge ends at the next corner. With five vertices and corners
  // 0, 2, 3, 4 the sides hold edges 0 and 1, then 2, 3 and 4.
  for (int t = 0; t < n_verts; ++t) {
    const int pos = (corner_id[0] + t) % n_verts;
    side_len[k] += len[pos];
    side_edges[k].push_back(pos);
    if (longest[k] < 0 || len[pos] > len[longest[k]]) longest[k] = pos;
    if (k < 3 && (pos + 1) % n_verts == corner_id[k + 1]) ++k;
  }
  // Corners out of circuit order leave a side empty and are refused here. A side of zero length
  // would be a divisor below.
  for (int s = 0; s < 4; ++s)
    if (side_edges[s].empty() || !(side_len[s] > 0.0f)) return 0;

  // m counts the segments along sides 0 and 2, n those along sides 1 and 3. The longer pair gets
  // maxsegs unless the shorter would then drop to minsegs or below; in that case the shorter gets
  // minsegs and the longer is scaled up, to at most 100. With limits 2 and 8, a ratio of 2 gives m
  // = 8, n = 4, and a ratio of 5 gives m = 10, n = 2.
  const float ratio = (side_len[0] + side_len[2]) / (side_len[1] + side_len[3]);
  const float fmin = static_cast<float>(minsegs), fmax = static_cast<float>(maxsegs);
  int n, m;
  if (ratio > 1.0f) {
    if (fmax / fmin > ratio) {
      n = static_cast<int>(std::floor(fmax / ratio + 0.5f));
      m = maxsegs;
    } else {
      n = minsegs;
      m = std::min(100, static_cast<int>(std::floor(fmin * ratio + 0.5f)));
    }
  } else {
    if (ratio > fmin / fmax) {
      m = static_cast<int>(std::floor(fmax * ratio + 0.5f));
      n = maxsegs;
    } else {
      m = minsegs;
      n = std::min(100, static_cast<int>(std::floor(fmin / ratio + 0.5f)));
    }
  }

  // Segments per edge.
  std::vector<int> segs(static_cast<size_t>(n_verts), 1);
  int side_segs[4] = {0, 0, 0, 0};
  for (int s = 0; s < 4; ++s) {
    const int count = (s % 2 == 0) ? m : n;
    for (int pos : side_edges[s]) {
      // Each edge takes its share of the side by length. Rounding can miss the total: 5 segments
      // over two equal edges give 3 each, so 6.
      int c = static_cast<int>(std::floor(static_cast<float>(count) * len[pos] / side_len[s] + 0.55f));
      c = std::max(c, 1);
      if (found_edge[pos] != 0) {
        int least = 1;
        // An existing edge is not divided more coarsely than its own minimum.
        if (red_edge_minsubdv(e_list[pos], &least) == 1) c = std::max(c, least);
      }
      segs[pos] = c;
      side_segs[s] += c;
    }
  }
  // Opposite sides get equal counts: the shorter takes the difference.
  for (int a = 0; a < 2; ++a) {
    const int b = a + 2;
    if (side_segs[a] == side_segs[b]) continue;
    const int low = side_segs[a] < side_segs[b] ? a : b;
    const int high = low == a ? b : a;
    const int diff = side_segs[high] - side_segs[low];
    const int per = diff / static_cast<int>(side_edges[low].size());
    for (int pos : side_edges[low]) segs[pos] += per;
    segs[longest[low]] += diff - per * static_cast<int>(side_edges[low].size());
    side_segs[low] = side_segs[high];
  }
  // The counts are read back from the sides, as rounding and minimums may have moved them from the
  // values chosen above.
  n = side_segs[1];
  m = side_segs[0];

  // The boundary ring from corner 0.
  std::vector<GeoPoint> ring;
  ring.reserve(static_cast<size_t>(2 * (n + m)));
  // Each edge adds its start vertex and its inner points but not its end, so no corner is entered
  // twice. For n = 2 and m = 3 the ring has 10 points.
  for (int t = 0; t < n_verts; ++t) {
    const int pos = (corner_id[0] + t) % n_verts;
    ring.push_back(xyz[pos]);
    if (found_edge[pos] != 0) {
      if (!edge_interior(e_list[pos], v_list[pos], segs[pos], ring)) return 0;
    } else {
      const WorkCurve& c = curves[pos];
      for (int j = 1; j < segs[pos]; ++j)
        ring.push_back(c.at(static_cast<float>(j) / static_cast<float>(segs[pos]) *
                            static_cast<float>(c.segs)));
    }
  }
  // spl_gen_bimap is told n and m but not the length of the ring, so the number of points must
  // match exactly.
  if (static_cast<int>(ring.size()) != 2 * (n + m)) return 0;

  std::vector<GeoPoint> grid(static_cast<size_t>((n + 1) * (m + 1)), GeoPoint{0, 0, 0});
  spl_gen_bimap(&n, &m, ring.data(), grid.data());

  vts->points = heap_points(n_verts, xyz.data());
  pts->points = heap_points((n + 1) * (m + 1), grid.data());
  // One of the two allocations may have succeeded, so both are released together.
  if (vts->points == nullptr || pts->points == nullptr) {
    release_outputs(vts, pts);
    return 0;
  }
  vts->n_verts = n_verts;
  pts->n = n;
  pts->m = m;
  return 1;
}

int red_gen_bzieintrface(Vertex** v_list, int nv, Edge** e_list, int ne, int* found_vert,
                         int* found_edge, int ncv, Vertex** v_corners, Intrp_pts* edgpts_list,
                         Tplgy_pts* vts, Intrp_pts* pts) {
  clear_outputs(vts, pts);
  // ne serves for this check alone; the edges are addressed by vertex position.
  if (nv < 3 || ne < nv) return 0;
  std::vector<WorkCurve> curves(static_cast<size_t>(nv));
  for (int i = 0; i < nv; ++i)
    if (found_edge[i] == 0 && edgpts_list != nullptr) curves[i].build(edgpts_list[i]);
  std::vector<GeoPoint> xyz;
  if (!circuit_coords(nv, v_list, found_vert, found_edge, edgpts_list, xyz)) return 0;

  // The two interior points at thirds of the edge at position pos, in the
  // direction leaving position pos (or the other way round when reversed).
  auto one_edge_side = [&](int pos, Vertex* from_v, std::vector<GeoPoint>& out) -> bool {
    if (found_edge[pos] != 0) {
      if (!edge_interior(e_list[pos], from_v, 3, out)) {
        raise("BAD_BZIEINTRFC_E");
        return false;
      }
      return true;
    }
    // The curve parameter counts segments, so a list of 6 segments is sampled at 2 and 4.
    const WorkCurve& c = curves[pos];
    if (!c.ok()) return false;
    const float s = static_cast<float>(c.segs);
    out.push_back(c.at(s / 3.0f));
    out.push_back(c.at(2.0f * s / 3.0f));
    return true;
  };

  std::vector<GeoPoint> bdry;
  bdry.reserve(9);
  // The corners are given as vertices and their positions are searched among the found ones, so
  // the circuit may have more than three vertices.
  if (ncv == 3) {
    for (int i = 0; i < 3; ++i) {
      Vertex* a = v_corners[i];
      Vertex* b = v_corners[(i + 1) % 3];
      int pa = -1;
      for (int p = 0; p < nv && pa < 0; ++p)
        if (found_vert[p] != 0 && v_list[p] == a) pa = p;
      if (pa < 0) return 0;
      int dist = 0;
      // Counts the edges from this corner to the next, wrapping past the end of the list.
      for (int d = 1; d <= nv && dist == 0; ++d) {
        const int p = (pa + d) % nv;
        if (found_vert[p] != 0 && v_list[p] == b) dist = d;
      }
      GeoPoint ca;
      red_vertex_xyz(a, &ca);
      bdry.push_back(ca);
      // A side needs two inner points. A single edge is sampled at its thirds, while a side of
      // three edges supplies its two middle vertices. With five vertices and corners at 0, 1 and
      // 2, the last side uses vertices 3 and 4. Other lengths are refused.
      if (dist == 1) {
        if (!one_edge_side(pa, a, bdry)) return 0;
      } else if (dist == 3) {
        bdry.push_back(xyz[(pa + 1) % nv]);
        bdry.push_back(xyz[(pa + 2) % nv]);
      } else {
        return 0;
      }
    }
  } else {
    // Without given corners the three vertices are the corners themselves.
    if (nv != 3) return 0;
    for (int i = 0; i < 3; ++i) {
      bdry.push_back(xyz[i]);
      if (!one_edge_side(i, v_list[i], bdry)) return 0;
    }
  }

  // Nine boundary points, three corners and two per side, go in, and the ten control points of a
  // cubic triangle come out.
  GeoPoint net[10];
  spl_gen_trimap(bdry.data(), net);
  vts->points = heap_points(nv, xyz.data());
  pts->points = heap_points(10, net);
  if (vts->points == nullptr || pts->points == nullptr) {
    release_outputs(vts, pts);
    return 0;
  }
  vts->n_verts = nv;
  // Here n is the number of points and m is zero, whereas the four-sided grid stores segment
  // counts in both.
  pts->n = 10;
  pts->m = 0;
  return 1;
}
