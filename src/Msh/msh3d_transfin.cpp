// Trilinear transfinite interpolation of a block's interior nodes from the
// nodes on its twelve edges and six faces, and the node nets it works on.
#include "Msh/msh3d.h"
#include "Utl/utl_mem.h"

// Fills a structured block of ns by nt by nu nodes from the nets of its edges and faces. The
// interior nodes are first blended into a temporary net, then all nets are copied into one flat
// array in which t runs fastest, then u, then s. Edge nets hold whole edges, while face and volume
// nets hold interior nodes only, so their indices are one less than the grid indices. The row
// order of the four parallel edges is shared by the blending and the copying and must be changed
// in both together.
int tf_os(GrdPt* g, NumGPts* ngd) { return (g->gs * ngd->nu + g->gu) * ngd->nt + g->gt; }

// Gives null without rows, and a table without row storage when there are no columns. Both occur
// for blocks only two nodes thick, and the free routine accepts both.
Matrix2_xyz msh3d_alloc_matrix2_xyz(int n_rows, int n_cols) {
  if (n_rows < 1) return nullptr;
  auto m = static_cast<Matrix2_xyz>(utl_calloc(static_cast<unsigned>(n_rows), sizeof(Pt_xyz*)));
  if (n_cols < 1) return m;
  for (int i = 0; i < n_rows; ++i)
    m[i] = static_cast<Pt_xyz*>(utl_calloc(static_cast<unsigned>(n_cols), sizeof(Pt_xyz)));
  return m;
}

// n_rows must be the count used for the allocation, as the table does not store it.
void msh3d_free_matrix2_xyz(Matrix2_xyz m, int n_rows) {
  if (m == nullptr) return;
  for (int i = 0; i < n_rows; ++i)
    if (m[i] != nullptr) utl_free(m[i]);
  utl_free(m);
}

Matrix2_xyz msh3d_alloc_edge(int n_points) { return msh3d_alloc_matrix2_xyz(4, n_points); }

void msh3d_free_edge(Matrix2_xyz m) { msh3d_free_matrix2_xyz(m, 4); }

// Two nets, one for each of two opposite faces, without their border nodes: a face of 5 by 4 nodes
// gets 3 by 2 entries.
Matrix3_xyz msh3d_alloc_surf(int npts_m, int npts_n) {
  auto sm = static_cast<Matrix3_xyz>(utl_calloc(2, sizeof(Matrix2_xyz)));
  for (int k = 0; k < 2; ++k) sm[k] = msh3d_alloc_matrix2_xyz(npts_m - 2, npts_n - 2);
  return sm;
}

// Takes the full node count, as the allocation does, and subtracts the two border rows itself.
void msh3d_free_surf(Matrix3_xyz sm_a, int npts_m) {
  if (sm_a == nullptr) return;
  for (int k = 0; k < 2; ++k) msh3d_free_matrix2_xyz(sm_a[k], npts_m - 2);
  utl_free(sm_a);
}

void AddVertex(Pt_xyz* vertex, Pt_xyz* mesh_xyz, int offset) {
  Pt_xyz& d = mesh_xyz[offset];
  d.vt_cnt = vertex->vt_cnt;
  d.x = vertex->x;
  d.y = vertex->y;
  d.z = vertex->z;
}

namespace {

// Coordinate c (0 x, 1 y, 2 z) of a node.
inline float co(const Pt_xyz& p, int c) { return c == 0 ? p.x : (c == 1 ? p.y : p.z); }

}  // namespace

void GenerateVolumeMesh(int ns, int nt, int nu, Matrix2_xyz S, Matrix2_xyz T, Matrix2_xyz U,
                        Matrix3_xyz SF, Matrix3_xyz TF, Matrix3_xyz UF, Matrix3_xyz vol) {
  // With two nodes in a direction there is no interior, and vol may be null.
  if (ns <= 2 || nt <= 2 || nu <= 2) return;
  // The eight corners C(a, b, c), from the s edges.
  const Pt_xyz* C[2][2][2];
  // The s edges are numbered around the block, with (t, u) at (0,0), (1,0), (1,1) and (0,1). S[3]
  // therefore belongs to t = 0, u = 1.
  for (int a = 0; a < 2; ++a) {
    int i = a == 0 ? 0 : ns - 1;
    C[a][0][0] = &S[0][i];
    C[a][1][0] = &S[1][i];
    C[a][1][1] = &S[2][i];
    C[a][0][1] = &S[3][i];
  }
  for (int gs = 1; gs <= ns - 2; ++gs)
    for (int gt = 1; gt <= nt - 2; ++gt)
      for (int gu = 1; gu <= nu - 2; ++gu) {
        // The parameters are evenly spaced by index, whatever the spacing on the edges: with ns =
        // 5, gs = 1 gives s = 0.25.
        const float s = static_cast<float>(gs) / static_cast<float>(ns - 1);
        const float t = static_cast<float>(gt) / static_cast<float>(nt - 1);
        const float u = static_cast<float>(gu) / static_cast<float>(nu - 1);
        const float sb = 1.0f - s, tb = 1.0f - t, ub = 1.0f - u;
        const float ws[2] = {sb, s}, wt[2] = {tb, t}, wu[2] = {ub, u};
        // The face nets are indexed cyclically: s faces by (t, u), t faces by (u, s) and u faces
        // by (s, t).
        const Pt_xyz& S0 = SF[0][gt - 1][gu - 1];
        const Pt_xyz& S1 = SF[1][gt - 1][gu - 1];
        const Pt_xyz& T0 = TF[0][gu - 1][gs - 1];
        const Pt_xyz& T1 = TF[1][gu - 1][gs - 1];
        const Pt_xyz& U0 = UF[0][gs - 1][gt - 1];
        const Pt_xyz& U1 = UF[1][gs - 1][gt - 1];
        float r[3];
        for (int c = 0; c < 3; ++c) {
          float faces = sb * co(S0, c) + s * co(S1, c) + tb * co(T0, c) + t * co(T1, c) +
                        ub * co(U0, c) + u * co(U1, c);
          float uedges = sb * tb * co(U[0][gu], c) + sb * t * co(U[3][gu], c) +
                         s * tb * co(U[1][gu], c) + s * t * co(U[2][gu], c);
          float tedges = sb * ub * co(T[0][gt], c) + sb * u * co(T[1][gt], c) +
                         s * ub * co(T[3][gt], c) + s * u * co(T[2][gt], c);
          float sedges = tb * ub * co(S[0][gs], c) + tb * u * co(S[3][gs], c) +
                         t * ub * co(S[1][gs], c) + t * u * co(S[2][gs], c);
          float corners = 0.0f;
          for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
              for (int cc = 0; cc < 2; ++cc) corners += ws[a] * wt[b] * wu[cc] * co(*C[a][b][cc], c);
          // The face sum counts the edges twice, so the edge terms are taken off, and the corners,
          // then removed once too often, are added back. The weights total 3 - 3 + 1 = 1: if all
          // inputs have the coordinate 2, the result is 6 - 2 - 2 - 2 + 2 = 2.
          r[c] = faces - uedges - tedges - sedges + corners;
        }
        Pt_xyz& p = vol[gs - 1][gt - 1][gu - 1];
        // Blended nodes get -1, whereas boundary nodes keep the vt_cnt of their nets when copied.
        p.vt_cnt = -1;
        p.x = r[0];
        p.y = r[1];
        p.z = r[2];
      }
}

// Writes each node of the block once. For 3 by 3 by 3 nodes that is 12 on the t edges, 4 each on
// the u and s edges, 6 on the faces and 1 inside, 27 in all.
void TranslateIntoVertices(Pt_xyz* mesh_xyz, NumGPts* ngd, Matrix2_xyz S, Matrix2_xyz T,
                           Matrix2_xyz U, Matrix3_xyz SF, Matrix3_xyz TF, Matrix3_xyz UF,
                           Matrix3_xyz vol) {
  const int ns = ngd->ns, nt = ngd->nt, nu = ngd->nu;
  auto put = [&](Pt_xyz* p, int gs, int gt, int gu) {
    GrdPt g{gs, gt, gu};
    // With nt = 4 and nu = 5, the node gs = 1, gt = 2, gu = 3 goes to (1 * 5 + 3) * 4 + 2 = 34.
    AddVertex(p, mesh_xyz, tf_os(&g, ngd));
  };
  // Rows of each edge set by (first fixed index, second fixed index).
  const int t_rows[4][2] = {{0, 0}, {0, nu - 1}, {ns - 1, nu - 1}, {ns - 1, 0}};      // gs, gu
  const int u_rows[4][2] = {{0, 0}, {ns - 1, 0}, {ns - 1, nt - 1}, {0, nt - 1}};      // gs, gt
  const int s_rows[4][2] = {{0, 0}, {nt - 1, 0}, {nt - 1, nu - 1}, {0, nu - 1}};      // gt, gu
  // The t edges are copied with both ends and so supply all eight corners; the u and s edges leave
  // theirs out. The blending reads its corners from the s edges, so the edge nets must agree
  // there.
  for (int k = 0; k < 4; ++k)
    for (int gt = 0; gt < nt; ++gt) put(&T[k][gt], t_rows[k][0], gt, t_rows[k][1]);
  if (nu > 2)
    for (int k = 0; k < 4; ++k)
      for (int gu = 1; gu <= nu - 2; ++gu) put(&U[k][gu], u_rows[k][0], u_rows[k][1], gu);
  if (ns > 2)
    for (int k = 0; k < 4; ++k)
      for (int gs = 1; gs <= ns - 2; ++gs) put(&S[k][gs], gs, s_rows[k][0], s_rows[k][1]);
  if (nt > 2 && nu > 2)
    for (int k = 0; k < 2; ++k)
      for (int gt = 1; gt <= nt - 2; ++gt)
        for (int gu = 1; gu <= nu - 2; ++gu) put(&SF[k][gt - 1][gu - 1], k == 0 ? 0 : ns - 1, gt, gu);
  if (nu > 2 && ns > 2)
    for (int k = 0; k < 2; ++k)
      for (int gu = 1; gu <= nu - 2; ++gu)
        for (int gs = 1; gs <= ns - 2; ++gs) put(&TF[k][gu - 1][gs - 1], gs, k == 0 ? 0 : nt - 1, gu);
  if (ns > 2 && nt > 2)
    for (int k = 0; k < 2; ++k)
      for (int gs = 1; gs <= ns - 2; ++gs)
        for (int gt = 1; gt <= nt - 2; ++gt) put(&UF[k][gs - 1][gt - 1], gs, gt, k == 0 ? 0 : nu - 1);
  if (ns > 2 && nt > 2 && nu > 2)
    for (int gs = 1; gs <= ns - 2; ++gs)
      for (int gt = 1; gt <= nt - 2; ++gt)
        for (int gu = 1; gu <= nu - 2; ++gu) put(&vol[gs - 1][gt - 1][gu - 1], gs, gt, gu);
}

// mesh_xyz must have room for ns * nt * nu nodes. With gen_surf equal to 1 the three face nets are
// freed here and the caller must not use them again; otherwise they stay with the caller, as the
// edge nets do in both cases.
void msh3d_transfin3d(int gen_surf, NumGPts* ngd, Matrix2_xyz s_edge, Matrix2_xyz t_edge,
                      Matrix2_xyz u_edge, Matrix3_xyz s_surf_mesh, Matrix3_xyz t_surf_mesh,
                      Matrix3_xyz u_surf_mesh, Pt_xyz* mesh_xyz) {
  const int ns = ngd->ns, nt = ngd->nt, nu = ngd->nu;
  Matrix3_xyz vol = nullptr;
  // For ns = 2 vol stays null, which both calls below allow for by testing the counts first.
  if (ns > 2) {
    vol = static_cast<Matrix3_xyz>(utl_calloc(static_cast<unsigned>(ns - 2), sizeof(Matrix2_xyz)));
    for (int i = 0; i < ns - 2; ++i) vol[i] = msh3d_alloc_matrix2_xyz(nt - 2, nu - 2);
  }
  GenerateVolumeMesh(ns, nt, nu, s_edge, t_edge, u_edge, s_surf_mesh, t_surf_mesh, u_surf_mesh, vol);
  TranslateIntoVertices(mesh_xyz, ngd, s_edge, t_edge, u_edge, s_surf_mesh, t_surf_mesh,
                        u_surf_mesh, vol);
  if (vol != nullptr) {
    for (int i = 0; i < ns - 2; ++i) msh3d_free_matrix2_xyz(vol[i], nt - 2);
    utl_free(vol);
  }
  if (gen_surf == 1) {
    // Each net is freed by its first index: nt rows for the s faces, nu for the t faces and ns for
    // the u faces.
    msh3d_free_surf(s_surf_mesh, nt);
    msh3d_free_surf(t_surf_mesh, nu);
    msh3d_free_surf(u_surf_mesh, ns);
  }
}
