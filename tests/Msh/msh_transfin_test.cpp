// The two-dimensional mapped generators: connectivity of the small cases,
// element counts against the formulas over a table of sizes and types,
// boundary nodes kept exactly, bilinear and linear maps reproduced inside,
// and every element of a convex patch counterclockwise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Msh/msh_transfin.h"

namespace {

struct Patch {
  std::vector<GeoPnt> bdry;
  std::vector<GeoPnt> pt;
  std::vector<int> conn;
};

// A distinct fake vertex handle per boundary index.
vertex_desc* tag(size_t k) { return reinterpret_cast<vertex_desc*>(static_cast<uintptr_t>(0x1000 + 16 * k)); }

// The bilinear map of the unit square used for the boundary samples.
void bilinear(double s, double t, float* x, float* y) {
  const double P[4][2] = {{0, 0}, {4, 0.5}, {3.5, 3}, {-0.5, 2.5}};
  *x = static_cast<float>((1 - s) * (1 - t) * P[0][0] + s * (1 - t) * P[1][0] + s * t * P[2][0] + (1 - s) * t * P[3][0]);
  *y = static_cast<float>((1 - s) * (1 - t) * P[0][1] + s * (1 - t) * P[1][1] + s * t * P[2][1] + (1 - s) * t * P[3][1]);
}

// The four-sided chain of nn x nm nodes sampled from the bilinear map.
std::vector<GeoPnt> quad_chain(int nn, int nm) {
  std::vector<GeoPnt> c;
  auto add = [&](int i, int j) {
    GeoPnt p{};
    bilinear(static_cast<double>(i) / (nn - 1), static_cast<double>(j) / (nm - 1), &p.x, &p.y);
    p.vt = tag(c.size());
    c.push_back(p);
  };
  for (int i = 0; i < nn - 1; ++i) add(i, 0);
  for (int j = 0; j < nm - 1; ++j) add(nn - 1, j);
  for (int i = nn - 1; i > 0; --i) add(i, nm - 1);
  for (int j = nm - 1; j > 0; --j) add(0, j);
  return c;
}

Patch run_transfin(int nn, int nm, int type, int opt, std::vector<GeoPnt> chain = {}) {
  Patch p;
  p.bdry = chain.empty() ? quad_chain(nn, nm) : chain;
  p.pt.assign(static_cast<size_t>(nn * nm), GeoPnt{-99.0f, -99.0f, tag(9999)});
  p.conn.assign(static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_BIMAP, nn, nm, type)) + 8, -7);
  msh_transfin(p.bdry.data(), nn, nm, type, opt, p.pt.data(), p.conn.data());
  return p;
}

// The records of a connectivity buffer.
std::vector<std::vector<int>> records(const std::vector<int>& conn, int n_elems) {
  std::vector<std::vector<int>> out;
  size_t at = 0;
  for (int e = 0; e < n_elems; ++e) {
    int n = conn[at];
    out.emplace_back(conn.begin() + static_cast<long>(at) + 1, conn.begin() + static_cast<long>(at) + 1 + n);
    at += static_cast<size_t>(n) + 1;
  }
  return out;
}

// Signed area of a record's corner polygon (all its nodes, in order).
double area(const std::vector<GeoPnt>& pt, const std::vector<int>& rec) {
  double a = 0;
  for (size_t i = 0; i < rec.size(); ++i) {
    const GeoPnt& p = pt[static_cast<size_t>(rec[i])];
    const GeoPnt& q = pt[static_cast<size_t>(rec[(i + 1) % rec.size()])];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return a / 2;
}

TEST(MshTransfin, SingleCellRecordsForEachDiagonal) {
  struct Case {
    int opt;
    std::vector<int> conn;
  } cases[] = {{1, {3, 0, 3, 2, 3, 0, 1, 3}}, {2, {3, 0, 1, 2, 3, 1, 3, 2}}, {4, {3, 0, 3, 2, 3, 0, 1, 3}}};
  // A unit square: equal diagonals, so the shorter-diagonal option takes D = 1.
  std::vector<GeoPnt> sq = {{0, 0, tag(0)}, {1, 0, tag(1)}, {1, 1, tag(2)}, {0, 1, tag(3)}};
  for (const Case& c : cases) {
    Patch p = run_transfin(2, 2, 3, c.opt, sq);
    EXPECT_EQ(std::vector<int>(p.conn.begin(), p.conn.begin() + 8), c.conn) << "option " << c.opt;
    EXPECT_EQ(p.conn[8], -7) << "nothing written past the records";
  }
}

TEST(MshTransfin, AlternatingOptionIsAChessboard) {
  Patch p = run_transfin(3, 3, 3, 3);
  auto recs = records(p.conn, 8);
  // Cells in column order: (0,0), (0,1), (1,0), (1,1); D = 1 starts with LL, UR.
  auto diag = [&](int cell) {
    const std::vector<int>& r = recs[static_cast<size_t>(2 * cell)];
    return r[1] == r[0] + 4 ? 1 : 2;  // UR = LL + 1 + nn
  };
  EXPECT_EQ(diag(0), 1);
  EXPECT_EQ(diag(1), 2);
  EXPECT_EQ(diag(2), 2);
  EXPECT_EQ(diag(3), 1);
}

TEST(MshTransfin, CollapsedTwoRowsAreTriangles) {
  const int nn = 4, nm = 2;
  std::vector<GeoPnt> chain = {{0, 0, tag(0)}, {3, 1, tag(1)}, {2, 1, tag(2)}, {1, 1, tag(3)}, {0, 1, tag(4)}};
  ASSERT_EQ(chain.size(), static_cast<size_t>(nn + 2 * nm - 3));
  std::vector<GeoPnt> pt(nn * nm);
  std::vector<int> conn(static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_COLL, nn, nm, 4)));
  ASSERT_EQ(msh_gen2d_num_elems(MSH_GEN2D_COLL, nn, nm, 4), nn - 1);
  msh_trsfncoll(chain.data(), nn, nm, 4, 0, pt.data(), conn.data());
  for (const auto& r : records(conn, nn - 1)) {
    EXPECT_EQ(r.size(), 3u);
    EXPECT_GT(area(pt, r), 0);
  }
  for (int i = 0; i < nn; ++i) EXPECT_EQ(pt[static_cast<size_t>(i)].vt, tag(0)) << "collapsed row";
}

TEST(MshTransfin, TriangleSmallestRecords) {
  std::vector<GeoPnt> t2 = {{0, 0, tag(0)}, {1, 0, tag(1)}, {0, 1, tag(2)}};
  std::vector<GeoPnt> pt(4);
  std::vector<int> conn(4);
  msh_trimap(t2.data(), 2, 3, pt.data(), conn.data());
  EXPECT_EQ(conn, (std::vector<int>{3, 0, 1, 2}));
  std::vector<GeoPnt> t3;
  for (int k = 0; k < 6; ++k) t3.push_back({static_cast<float>(k), 0, tag(static_cast<size_t>(k))});
  std::vector<GeoPnt> pt3(9);
  std::vector<int> conn3(7);
  msh_trimap(t3.data(), 3, 6, pt3.data(), conn3.data());
  EXPECT_EQ(conn3, (std::vector<int>{6, 0, 1, 2, 4, 6, 3}));
}

// Element counts and buffer lengths over sizes and types, against the
// formulas the callers size their buffers with.
TEST(MshTransfin, CountsMatchTheFormulas) {
  for (int type : {3, 4, 6, 8}) {
    const int s = (type == 6 || type == 8) ? 2 : 1;
    for (int nn = 2; nn <= 9; ++nn)
      for (int nm = 2; nm <= 9; ++nm) {
        if (!msh_gen2d_check(MSH_GEN2D_BIMAP, nn, nm, type)) {
          EXPECT_TRUE(s == 2 && (nn % 2 == 0 || nm % 2 == 0));
          continue;
        }
        const int cells = ((nn - 1) / s) * ((nm - 1) / s);
        const int expect = (type == 3 || type == 6) ? 2 * cells : cells;
        ASSERT_EQ(msh_gen2d_num_elems(MSH_GEN2D_BIMAP, nn, nm, type), expect);
        Patch p = run_transfin(nn, nm, type, 1);
        auto recs = records(p.conn, expect);
        size_t used = 0;
        for (const auto& r : recs) {
          EXPECT_EQ(static_cast<int>(r.size()), type);
          used += r.size() + 1;
          EXPECT_GT(area(p.pt, r), 0) << nn << "x" << nm << " type " << type;
        }
        EXPECT_EQ(used, static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_BIMAP, nn, nm, type)));
        EXPECT_EQ(p.conn[used], -7);
        // Collapsed patches of the same counts.
        const int ccells = ((nm - 1) / s - 1) * ((nn - 1) / s);
        const int cexpect = (nn - 1) / s + ((type == 3 || type == 6) ? 2 * ccells : ccells);
        EXPECT_EQ(msh_gen2d_num_elems(MSH_GEN2D_COLL, nn, nm, type), cexpect);
      }
    for (int n = 2; n <= 9; ++n) {
      if (!msh_gen2d_check(MSH_GEN2D_TRIMAP, n, 0, type)) continue;
      const int m = (n - 1) / s;
      const int expect = (type == 3 || type == 6) ? m * m : m * (m + 1) / 2;
      EXPECT_EQ(msh_gen2d_num_elems(MSH_GEN2D_TRIMAP, n, n, type), expect) << n << " type " << type;
    }
  }
}

TEST(MshTransfin, ChecksRefuseWhatTheGeneratorsCannotTake) {
  struct Case {
    MshGen2dKind kind;
    int nn, nm, type, ok;
  } cases[] = {{MSH_GEN2D_BIMAP, 2, 2, 4, 1}, {MSH_GEN2D_BIMAP, 1, 2, 4, 0}, {MSH_GEN2D_BIMAP, 3, 3, 5, 0},
               {MSH_GEN2D_BIMAP, 3, 4, 8, 0}, {MSH_GEN2D_BIMAP, 3, 5, 8, 1}, {MSH_GEN2D_COLL, 3, 1, 3, 0},
               {MSH_GEN2D_TRIMAP, 4, 0, 6, 0}, {MSH_GEN2D_TRIMAP, 5, 0, 6, 1}, {MSH_GEN2D_TRIMAP, 2, 0, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(msh_gen2d_check(c.kind, c.nn, c.nm, c.type), c.ok) << c.nn << " " << c.nm << " " << c.type;
}

// Interior nodes of a Coons patch on a bilinear boundary lie on the
// bilinear map; boundary nodes keep their coordinates and vertices;
// type 8 never writes the centres of its cells.
TEST(MshTransfin, BilinearBoundaryGivesBilinearInterior) {
  for (int type : {3, 4, 6, 8})
    for (int nn : {3, 5, 7})
      for (int nm : {3, 5, 9}) {
        Patch p = run_transfin(nn, nm, type, 4);
        for (int j = 0; j < nm; ++j)
          for (int i = 0; i < nn; ++i) {
            const GeoPnt& q = p.pt[static_cast<size_t>(i + nn * j)];
            const bool odd_centre = type == 8 && i % 2 == 1 && j % 2 == 1;
            if (odd_centre) {
              EXPECT_EQ(q.x, -99.0f);
              EXPECT_EQ(q.vt, tag(9999));
              continue;
            }
            float x = 0, y = 0;
            bilinear(static_cast<double>(i) / (nn - 1), static_cast<double>(j) / (nm - 1), &x, &y);
            const bool on_bdry = i == 0 || j == 0 || i == nn - 1 || j == nm - 1;
            if (type == 6 && i % 2 == 1 && j % 2 == 1) continue;  // centre on the chosen diagonal
            EXPECT_NEAR(q.x, x, 1e-5) << i << "," << j;
            EXPECT_NEAR(q.y, y, 1e-5) << i << "," << j;
            if (on_bdry) EXPECT_NE(q.vt, nullptr);
            else EXPECT_EQ(q.vt, nullptr);
          }
        // Boundary entries exactly as given.
        for (const GeoPnt& b : p.bdry) {
          bool found = false;
          for (const GeoPnt& q : p.pt)
            if (q.vt == b.vt && q.x == b.x && q.y == b.y) found = true;
          EXPECT_TRUE(found);
        }
      }
}

// A triangle sampled from a linear map keeps it inside; elements run
// counterclockwise for every type.
TEST(MshTransfin, TriangleReproducesALinearMap) {
  auto lin = [](double i, double j, int n, float* x, float* y) {
    double s = i / (n - 1), t = j / (n - 1);
    *x = static_cast<float>(1 + 3 * s + 0.5 * t);
    *y = static_cast<float>(-1 + 0.25 * s + 2 * t);
  };
  for (int type : {3, 4, 6, 8})
    for (int n : {3, 5, 7, 9}) {
      if (!msh_gen2d_check(MSH_GEN2D_TRIMAP, n, 0, type)) continue;
      std::vector<GeoPnt> chain;
      auto add = [&](int i, int j) {
        GeoPnt p{};
        lin(i, j, n, &p.x, &p.y);
        p.vt = tag(chain.size());
        chain.push_back(p);
      };
      for (int i = 0; i < n; ++i) add(i, 0);
      for (int i = n - 2; i >= 1; --i) add(i, n - 1 - i);
      for (int j = n - 1; j >= 1; --j) add(0, j);
      std::vector<GeoPnt> pt(static_cast<size_t>(n * n), GeoPnt{-99, -99, nullptr});
      std::vector<int> conn(static_cast<size_t>(msh_gen2d_conn_size(MSH_GEN2D_TRIMAP, n, n, type)));
      msh_trimap(chain.data(), n, type, pt.data(), conn.data());
      for (int j = 0; j < n; ++j)
        for (int i = 0; i + j < n; ++i) {
          float x = 0, y = 0;
          lin(i, j, n, &x, &y);
          EXPECT_NEAR(pt[static_cast<size_t>(i + n * j)].x, x, 1e-5) << type << " n " << n << " " << i << "," << j;
          EXPECT_NEAR(pt[static_cast<size_t>(i + n * j)].y, y, 1e-5);
        }
      for (const auto& r : records(conn, msh_gen2d_num_elems(MSH_GEN2D_TRIMAP, n, n, type)))
        EXPECT_GT(area(pt, r), 0) << "type " << type << " n " << n;
    }
}

}  // namespace
