// Quadtree interior points of the unstructured surface mesher: a square
// quadtree over the region is refined to the boundary edge sizes, capped
// at the largest boundary cell, balanced to one level between neighbours,
// and gives one point per leaf (centre) or its corners, kept when inside
// the region and far enough from the boundary.
//
// The inside test and the boundary distance of a candidate are answered
// from a grid of the boundary edges: the crossing parity from the edges of
// the candidate's row, the distance from the edges near it, compared with
// the acceptance distance (the same per-edge arithmetic as mgmInRegion).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Geo/qtree.h"
#include "Msh/msh2d.h"

namespace {

constexpr float chk_tol = 0.001f;

lstHandle edgeLIST = nullptr;
tblHandle vtTB = nullptr;
bool UserIPPlusAuto = false;
std::vector<mshVtTBEntry> UPvtLST;
qtCell rootCell = nullptr;
g2dPt rootOrigin{0, 0};
float rootSize = 0;

std::vector<g2dSeg> segs;

// Grid of the boundary edges by their boxes.
struct EdgeGrid {
  float ox = 0, oy = 0, cell = 1;
  int nx = 1, ny = 1;
  std::vector<std::vector<int>> cells;
  // Edges by the rows their y range meets, rows about as many as edges so
  // that a row holds few edges however long the boundary; horizontal edges
  // are left out, since a horizontal edge never counts as a crossing.
  float row_h = 1;
  int nrows = 1;
  std::vector<std::vector<int>> rows;

  int ix(float x) const { return std::clamp(static_cast<int>(std::floor((x - ox) / cell)), 0, nx - 1); }
  int iy(float y) const { return std::clamp(static_cast<int>(std::floor((y - oy) / cell)), 0, ny - 1); }
  int row(float y) const { return std::clamp(static_cast<int>(std::floor((y - oy) / row_h)), 0, nrows - 1); }

  void build(const std::vector<g2dSeg>& s, float x0, float y0, float side) {
    int n = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(s.size()))));
    n = std::min(n, 2048);
    nx = ny = n;
    ox = x0;
    oy = y0;
    cell = side > 0 ? side / n : 1.0f;
    nrows = static_cast<int>(std::clamp<std::size_t>(s.size(), 1, 1 << 20));
    row_h = side > 0 ? side / nrows : 1.0f;
    cells.assign(static_cast<std::size_t>(nx) * ny, {});
    rows.assign(nrows, {});
    for (int k = 0; k < static_cast<int>(s.size()); ++k) {
      float ex0 = std::min(s[k].p0.x, s[k].p1.x), ex1 = std::max(s[k].p0.x, s[k].p1.x);
      float ey0 = std::min(s[k].p0.y, s[k].p1.y), ey1 = std::max(s[k].p0.y, s[k].p1.y);
      for (int j = iy(ey0); j <= iy(ey1); ++j)
        for (int i = ix(ex0); i <= ix(ex1); ++i) cells[static_cast<std::size_t>(j) * nx + i].push_back(k);
      if (ey0 != ey1)
        for (int j = row(ey0); j <= row(ey1); ++j) rows[j].push_back(k);
    }
  }
};

EdgeGrid grid;

// Inside and at least min_dist from every edge: the answer of mgmInRegion
// followed by the distance test.
bool accept_point(const g2dPt& pt, float min_dist) {
  int crossings = 0;
  for (int k : grid.rows[grid.row(pt.y)]) crossings += mgmNumIntersect(&pt, &segs[k]);
  if (crossings % 2 == 0) return false;
  if (!(min_dist > 0.0f)) return true;
  // Every edge within min_dist has its box in the searched cells.
  int i0 = grid.ix(pt.x - min_dist), i1 = grid.ix(pt.x + min_dist);
  int j0 = grid.iy(pt.y - min_dist), j1 = grid.iy(pt.y + min_dist);
  for (int jj = j0; jj <= j1; ++jj)
    for (int ii = i0; ii <= i1; ++ii)
      for (int k : grid.cells[static_cast<std::size_t>(jj) * grid.nx + ii])
        if (mgmDistToSeg(&pt, &segs[k]) < min_dist) return false;
  return true;
}

const mshPt* table_point(int key) {
  tblPtr data;
  if (!tblGET(vtTB, key, &data)) return nullptr;
  return &static_cast<mshVtTBEntry*>(data)->vt;
}

void refine_cell(qtCell cell, g2dPt origin, float side, const g2dPt& mid, float tol, float limit) {
  while (true) {
    if (qtLeaf(cell)) {
      if (side > limit) {
        qtDivide(cell);
        continue;
      }
      return;
    }
    float h = side / 2;
    bool w = true, e = true, s = true, n = true;
    if (mid.x >= origin.x + h + tol)
      w = false;
    else if (origin.x + h - tol >= mid.x)
      e = false;
    if (mid.y >= origin.y + h + tol)
      s = false;
    else if (origin.y + h - tol >= mid.y)
      n = false;
    if (n && w) refine_cell(cell->NW, {origin.x, origin.y + h}, h, mid, tol, limit);
    if (n && e) refine_cell(cell->NE, {origin.x + h, origin.y + h}, h, mid, tol, limit);
    if (s && w) refine_cell(cell->SW, {origin.x, origin.y}, h, mid, tol, limit);
    if (s && e) refine_cell(cell->SE, {origin.x + h, origin.y}, h, mid, tol, limit);
    return;
  }
}

bool matches_user(const mshVtTBEntry& cand) {
  for (const mshVtTBEntry& u : UPvtLST)
    if (CompareVtEntry(&cand, &u)) return true;
  return false;
}

struct Placer {
  float bdry_factor;
  bool corners;
  std::vector<mshVtTBEntry> out;
};

// Placed corners hashed by a coarse cell of chk_tol.
struct CornerSet {
  std::vector<std::vector<int>> buckets;
  std::size_t mask = 0;
  const std::vector<mshVtTBEntry>* pts = nullptr;
  void init(std::size_t n, const std::vector<mshVtTBEntry>* p) {
    std::size_t b = 1024;
    while (b < 2 * n) b <<= 1;
    buckets.assign(b, {});
    mask = b - 1;
    pts = p;
  }
  static long long cellof(float x) { return static_cast<long long>(std::floor(x / chk_tol)); }
  std::size_t hash(long long i, long long j) const {
    return static_cast<std::size_t>((i * 73856093LL) ^ (j * 19349663LL)) & mask;
  }
  bool contains(const mshVtTBEntry& c) const {
    long long ci = cellof(c.vt.u), cj = cellof(c.vt.v);
    for (long long i = ci - 1; i <= ci + 1; ++i)
      for (long long j = cj - 1; j <= cj + 1; ++j)
        for (int k : buckets[hash(i, j)])
          if (CompareVtEntry(&c, &(*pts)[k])) return true;
    return false;
  }
  void add(int k) {
    const mshVtTBEntry& c = (*pts)[k];
    buckets[hash(cellof(c.vt.u), cellof(c.vt.v))].push_back(k);
  }
};

CornerSet corner_set;

void place(Placer& pl, qtCell cell, g2dPt origin, float s) {
  if (!qtLeaf(cell)) {
    float h = s / 2;
    place(pl, cell->NW, {origin.x, origin.y + h}, h);
    place(pl, cell->NE, {origin.x + h, origin.y + h}, h);
    place(pl, cell->SW, {origin.x, origin.y}, h);
    place(pl, cell->SE, {origin.x + h, origin.y}, h);
    return;
  }
  auto consider = [&](float x, float y, bool check_list) {
    mshVtTBEntry c{};
    c.vt.u = x;
    c.vt.v = y;
    if (UserIPPlusAuto && matches_user(c)) return;
    if (check_list && corner_set.contains(c)) return;
    if (!accept_point({x, y}, pl.bdry_factor * s)) return;
    pl.out.push_back(c);
    if (check_list) corner_set.add(static_cast<int>(pl.out.size()) - 1);
  };
  if (!pl.corners) {
    consider(origin.x + s / 2, origin.y + s / 2, false);
  } else {
    consider(origin.x, origin.y + s, true);
    consider(origin.x + s, origin.y + s, true);
    consider(origin.x + s, origin.y, true);
    consider(origin.x, origin.y, true);
  }
}

int count_leaves(qtCell c) {
  if (qtLeaf(c)) return 1;
  return count_leaves(c->NW) + count_leaves(c->NE) + count_leaves(c->SW) + count_leaves(c->SE);
}

}  // namespace

lstBoolean CompareVtEntry(const void* a, const void* b) {
  const mshVtTBEntry* p = static_cast<const mshVtTBEntry*>(a);
  const mshVtTBEntry* q = static_cast<const mshVtTBEntry*>(b);
  return (std::fabs(p->vt.u - q->vt.u) < chk_tol && std::fabs(p->vt.v - q->vt.v) < chk_tol) ? lstTrue
                                                                                          : lstFalse;
}

void mqtInit(lstHandle bdry_edges, tblHandle verts, int user_auto, int verts_intpts_offset) {
  edgeLIST = bdry_edges;
  vtTB = verts;
  UserIPPlusAuto = user_auto != 0;
  UPvtLST.clear();
  if (UserIPPlusAuto) {
    int n = tblSIZE(vtTB);
    for (int k = verts_intpts_offset; k < n; ++k) {
      tblPtr data;
      if (tblGET(vtTB, k, &data)) UPvtLST.push_back(*static_cast<mshVtTBEntry*>(data));
    }
  }
}

int mqtInteriorPts(float* refinement_factor, float* bdry_factor, int num_lev_diff,
                   int quad_corners, mshBoolean /*disp_flag*/, int* num_int_pts_generated,
                   mshBoolean /*disp_qtree_build*/) {
  *num_int_pts_generated = 0;
  segs.clear();
  for (lstPos p = lstFIRST(edgeLIST); p != lstEND(edgeLIST); p = lstNEXT(edgeLIST, p)) {
    lstPtr e;
    lstRETRIEVE(edgeLIST, p, &e);
    const mshEdge* edge = static_cast<mshEdge*>(e);
    const mshPt* a = table_point(edge->nd0);
    const mshPt* b = table_point(edge->nd1);
    if (!a || !b) return 0;
    segs.push_back({{a->u, a->v}, {b->u, b->v}});
  }
  if (segs.empty()) return 0;
  // A factor that small divides cells until memory runs out.
  if (!(*refinement_factor >= 0.01f)) return 0;

  // Bounding square, centred on the boundary's box.
  float minu = segs[0].p0.x, maxu = minu, minv = segs[0].p0.y, maxv = minv;
  for (const g2dSeg& s : segs)
    for (const g2dPt& p : {s.p0, s.p1}) {
      minu = std::min(minu, p.x);
      maxu = std::max(maxu, p.x);
      minv = std::min(minv, p.y);
      maxv = std::max(maxv, p.y);
    }
  float du = maxu - minu, dv = maxv - minv;
  rootSize = du > dv ? du : dv;
  rootOrigin = {(minu + maxu) / 2 - rootSize / 2, (minv + maxv) / 2 - rootSize / 2};
  rootCell = qtMakeRoot();

  for (const g2dSeg& s : segs) {
    float len;
    g2dLen(&s, &len);
    if (len < 1e-06f) {
      qtFreeSelf(rootCell);
      rootCell = nullptr;
      return 0;
    }
  }
  for (const g2dSeg& s : segs) {
    float len;
    g2dLen(&s, &len);
    g2dPt mid;
    g2dMidPoint(&s, &mid);
    float tol = len > 0.001f ? 0.03f * len : 0.0003f;
    refine_cell(rootCell, rootOrigin, rootSize, mid, tol, *refinement_factor * len);
  }

  float max_size = 0.0f;
  for (const g2dSeg& s : segs) {
    g2dPt mid;
    g2dMidPoint(&s, &mid);
    g2dPt origin = rootOrigin;
    float size = rootSize;
    qtFindCell(&mid, rootCell, &origin, &size);
    max_size = std::max(max_size, size);
  }
  qtEnforceSmallerThanGivenSize(rootCell, &rootSize, &max_size);
  qtRefineToGivenLevelDiff(rootCell, rootCell, 0, num_lev_diff);

  grid.build(segs, rootOrigin.x, rootOrigin.y, rootSize);
  Placer pl{*bdry_factor, quad_corners == 1, {}};
  if (pl.corners) corner_set.init(static_cast<std::size_t>(count_leaves(rootCell)) * 2, &pl.out);
  place(pl, rootCell, rootOrigin, rootSize);

  *num_int_pts_generated = static_cast<int>(pl.out.size());
  msh_tbl_expect(vtTB, static_cast<int>(pl.out.size()));
  for (mshVtTBEntry& e : pl.out) {
    e.vt.vt = nullptr;
    e.vt.m_type_msh = 0;
    tblKey key;
    msh_tbl_room(vtTB);
    tblADD(vtTB, &e, &key);
  }
  UPvtLST.clear();
  corner_set.buckets.clear();
  grid.cells.clear();
  grid.rows.clear();
  qtFreeSelf(rootCell);
  rootCell = nullptr;
  return 1;
}
