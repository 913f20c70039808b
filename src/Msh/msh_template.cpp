// Crack-front templates: rings of quadrilaterals or triangles laid around
// the crack tips of a face before the rest of the face is meshed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Msh/msh_surf.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

tblHandle template_vtTB = nullptr;
mdbMesh template_mesh = nullptr;

namespace {

// Loop vertices taken by the templates of the last AddTemplates call.
std::vector<Vertex*> g_template_vts;

struct P2 {
  double u, v;
};
P2 operator+(P2 a, P2 b) { return {a.u + b.u, a.v + b.v}; }
P2 operator-(P2 a, P2 b) { return {a.u - b.u, a.v - b.v}; }
P2 operator*(double s, P2 a) { return {s * a.u, s * a.v}; }
P2 at(const mdbPt& p) { return {p.u, p.v}; }
double len(P2 a) { return std::sqrt(a.u * a.u + a.v * a.v); }
P2 unit(P2 a) {
  double l = len(a);
  return l > 0.0 ? (1.0 / l) * a : P2{0.0, 0.0};
}
// a turned by +90 degrees.
P2 nrm(P2 a) { return {-a.v, a.u}; }

// The points of one template under construction, by local key.
class Tmpl {
 public:
  explicit Tmpl(int n) : pts_(static_cast<size_t>(n), mdbPt{0.0f, 0.0f, nullptr, 3}) {}
  void set(int key, P2 p, int cls) {
    mdbPt& q = pts_[static_cast<size_t>(key)];
    q.u = static_cast<float>(p.u);
    q.v = static_cast<float>(p.v);
    q.vt = nullptr;
    q.m_type_mdb = cls;
  }
  void copy(int key, const mdbPt& rec) { pts_[static_cast<size_t>(key)] = rec; }
  void set_class(int key, int cls) { pts_[static_cast<size_t>(key)].m_type_mdb = cls; }
  const mdbPt& operator[](int key) const { return pts_[static_cast<size_t>(key)]; }
  // Adds the points to the table and the elements (local keys) to the
  // database.
  void commit(const int (*elems)[4], int nelem, int nv) {
    int base = -1;
    for (const mdbPt& p : pts_) {
      int k = AddTemplateMeshPt(&p);
      if (base < 0) base = k;
    }
    for (int e = 0; e < nelem; ++e) {
      int keys[4];
      for (int i = 0; i < nv; ++i) keys[i] = base + elems[e][i];
      AddTemplateMeshElem(nv, keys);
    }
  }

 private:
  std::vector<mdbPt> pts_;
};

// Previous k and next k of a near-tip record (k from 1).
const mdbPt& prev_pt(const mdbPt* r, int k) { return r[2 * k - 1]; }
const mdbPt& next_pt(const mdbPt* r, int k) { return r[2 * k]; }

// Quadrilaterals of the full template up to three layers; L layers use the
// first 16, 36 or 64.
const int kQuadElems[64][4] = {
    {1, 0, 3, 2},     {0, 5, 4, 3},     {8, 7, 0, 9},     {7, 6, 5, 0},     {10, 1, 2, 11},
    {11, 2, 13, 12},  {2, 3, 14, 13},   {3, 4, 15, 14},   {4, 17, 16, 15},  {5, 18, 17, 4},
    {6, 19, 18, 5},   {21, 20, 19, 6},  {22, 21, 6, 7},   {23, 22, 7, 8},   {24, 23, 8, 25},
    {25, 8, 9, 26},   {27, 10, 11, 28}, {28, 11, 12, 29}, {29, 12, 31, 30}, {12, 13, 32, 31},
    {13, 14, 33, 32}, {14, 15, 34, 33}, {15, 16, 35, 34}, {16, 37, 36, 35}, {17, 38, 37, 16},
    {18, 39, 38, 17}, {19, 40, 39, 18}, {20, 41, 40, 19}, {43, 42, 41, 20}, {44, 43, 20, 21},
    {45, 44, 21, 22}, {46, 45, 22, 23}, {47, 46, 23, 24}, {48, 47, 24, 49}, {49, 24, 25, 50},
    {50, 25, 26, 51}, {52, 27, 28, 53}, {53, 28, 29, 54}, {54, 29, 30, 55}, {55, 30, 57, 56},
    {30, 31, 58, 57}, {31, 32, 59, 58}, {32, 33, 60, 59}, {33, 34, 61, 60}, {34, 35, 62, 61},
    {35, 36, 63, 62}, {36, 65, 64, 63}, {37, 66, 65, 36}, {38, 67, 66, 37}, {39, 68, 67, 38},
    {40, 69, 68, 39}, {41, 70, 69, 40}, {42, 71, 70, 41}, {73, 72, 71, 42}, {74, 73, 42, 43},
    {75, 74, 43, 44}, {76, 75, 44, 45}, {77, 76, 45, 46}, {78, 77, 46, 47}, {79, 78, 47, 48},
    {80, 79, 48, 81}, {81, 48, 49, 82}, {82, 49, 50, 83}, {83, 50, 51, 84}};

const int kQuadTopElems[8][4] = {{1, 0, 3, 2},    {0, 5, 4, 3},   {10, 1, 2, 11},  {11, 2, 13, 12},
                                 {2, 3, 14, 13},  {3, 4, 15, 14}, {4, 17, 16, 15}, {5, 18, 17, 4}};
const int kQuadBottomElems[8][4] = {{8, 7, 0, 9},    {7, 6, 5, 0},    {6, 19, 18, 5},
                                    {21, 20, 19, 6}, {22, 21, 6, 7},  {23, 22, 7, 8},
                                    {24, 23, 8, 25}, {25, 8, 9, 26}};

const int kTriElems[32][4] = {
    {0, 2, 1, 0},   {0, 3, 2, 0},   {0, 4, 3, 0},    {0, 5, 4, 0},    {0, 6, 5, 0},
    {0, 7, 6, 0},   {0, 8, 7, 0},   {0, 9, 8, 0},    {1, 2, 11, 0},   {1, 11, 10, 0},
    {2, 13, 12, 0}, {2, 12, 11, 0}, {3, 14, 13, 0},  {3, 13, 2, 0},   {4, 15, 14, 0},
    {4, 14, 3, 0},  {4, 17, 16, 0}, {4, 16, 15, 0},  {5, 18, 17, 0},  {5, 17, 4, 0},
    {6, 19, 18, 0}, {6, 18, 5, 0},  {6, 20, 19, 0},  {6, 21, 20, 0},  {7, 22, 21, 0},
    {7, 21, 6, 0},  {8, 23, 22, 0}, {8, 22, 7, 0},   {8, 24, 23, 0},  {8, 25, 24, 0},
    {9, 25, 8, 0},  {9, 26, 25, 0}};
// The top half is the first 16 triangles less the four of the fan's lower
// half, listed here in their own order; the bottom half likewise.
const int kTriTopElems[16][4] = {
    {0, 2, 1, 0},   {0, 3, 2, 0},   {0, 4, 3, 0},   {0, 5, 4, 0},   {1, 2, 11, 0},  {1, 11, 10, 0},
    {2, 13, 12, 0}, {2, 12, 11, 0}, {3, 14, 13, 0}, {3, 13, 2, 0},  {4, 15, 14, 0}, {4, 14, 3, 0},
    {4, 17, 16, 0}, {4, 16, 15, 0}, {5, 18, 17, 0}, {5, 17, 4, 0}};
const int kTriBottomElems[16][4] = {
    {0, 6, 5, 0},   {0, 7, 6, 0},   {0, 8, 7, 0},   {0, 9, 8, 0},   {6, 19, 18, 0}, {6, 18, 5, 0},
    {6, 20, 19, 0}, {6, 21, 20, 0}, {7, 22, 21, 0}, {7, 21, 6, 0},  {8, 23, 22, 0}, {8, 22, 7, 0},
    {8, 24, 23, 0}, {8, 25, 24, 0}, {9, 25, 8, 0},  {9, 26, 25, 0}};

int clamp_layers(int numlay) { return std::clamp(numlay, 1, 3); }

// The flank geometry of one side: tip T, flank points F_1 .. F_(n) (F_0 is
// T), h = |T - F_1|, e the unit vector from F_1 to T, l_k and t_k of each
// flank segment toward the tip, A_k the points ahead of the tip.
struct Flank {
  P2 T{};
  P2 F[5]{};
  double h = 0.0;
  P2 e{};
  double l[5]{};
  P2 t[5]{};
  P2 A[5]{};
};

// Flank from side points side(1..nf); t and l for k = 1 .. nf - 1, with
// t_nf = t_(nf-1).
template <class Side>
Flank make_flank(const mdbPt* r, Side side, int nf) {
  Flank f;
  f.T = at(r[0]);
  for (int k = 1; k <= nf; ++k) f.F[k] = at(side(r, k));
  f.h = len(f.T - f.F[1]);
  f.e = unit(f.T - f.F[1]);
  for (int k = 1; k < nf; ++k) {
    f.l[k] = len(f.F[k] - f.F[k + 1]);
    f.t[k] = unit(f.F[k] - f.F[k + 1]);
  }
  f.t[nf] = f.t[nf - 1];
  f.l[nf] = f.l[nf - 1];
  double d = f.h;
  for (int k = 1; k <= nf; ++k) {
    f.A[k] = f.T + d * f.e;
    d += f.l[k];
  }
  return f;
}

void set_corner(mdbPt* corner_pt, const mdbPt& p, int cls) {
  if (corner_pt == nullptr) return;
  *corner_pt = p;
  corner_pt->m_type_mdb = cls;
}

}  // namespace

void InitTemplateMesh() {
  if (template_vtTB == nullptr) {
    tblINIT(&template_vtTB, static_cast<int>(sizeof(mdbPt)), 100);
    mdbNewMesh(&template_mesh, 75, 100);
    return;
  }
  tblCLEAR(template_vtTB);
  mdbClearMesh(template_mesh);
}

int AddTemplateMeshPt(const mdbPt* pt) {
  tblKey key = -1;
  tblADD(template_vtTB, pt, &key);
  return key;
}

int AddTemplateMeshElem(int n, const int* keys) {
  if (n != 3 && n != 4) return 0;
  mdbFace f = -1;
  return mdbAddFace(template_mesh, n, keys, &f) == mdbTrue ? 1 : 0;
}

int CreateQuadTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt) {
  const int L = clamp_layers(numlay);
  const Flank f = make_flank(tip_pts, next_pt, L + 1);
  const double h = f.h;
  const P2 ne = nrm(f.e);
  P2 nt[5];
  for (int k = 1; k <= L + 1; ++k) nt[k] = nrm(f.t[k]);
  const int npts = 1 + 4 * (L + 1) * (L + 2) + (L + 1);  // T and rings of 8k + 1
  Tmpl t(npts);
  t.copy(0, tip_pts[0]);
  int key = 1;
  for (int k = 1; k <= L + 1; ++k) {
    const int cls = k <= L ? 3 : 2;
    const double kh = k * h;
    auto put = [&](P2 p) { t.set(key++, p, cls); };
    t.copy(key++, next_pt(tip_pts, k));
    for (int j = 1; j <= k; ++j) put(f.F[k] + (j * h) * nt[k]);
    for (int i = k - 1; i >= 1; --i) put(f.F[i] + kh * nt[i]);
    put(f.T + kh * ne);
    for (int i = 1; i <= k; ++i) put(f.A[i] + kh * nt[i]);
    for (int j = k - 1; j >= -k; --j) put(f.A[k] + (j * h) * nt[k]);
    for (int i = k - 1; i >= 1; --i) put(f.A[i] - kh * nt[i]);
    put(f.T - kh * ne);
    for (int i = 1; i <= k; ++i) put(f.F[i] - kh * nt[i]);
    for (int j = k - 1; j >= 1; --j) put(f.F[k] - (j * h) * nt[k]);
    t.copy(key++, prev_pt(tip_pts, k));
  }
  static const int kElems[3] = {16, 36, 64};
  t.commit(kQuadElems, kElems[L - 1], 4);
  mdbPt c{};
  const P2 cp = f.F[L + 1] + ((L + 1) * h) * nt[L];
  c.u = static_cast<float>(cp.u);
  c.v = static_cast<float>(cp.v);
  set_corner(corner_pt, c, 2);
  return 1;
}

int CreateQuadTopTemplate(const mdbPt* tip_pts, int, mdbPt* corner_pt) {
  // The next side is the crack flank; the previous vertices lie on the face
  // boundary ahead of the tip and stand in for A_1 and A_2.
  const Flank f = make_flank(tip_pts, next_pt, 2);
  const double h = f.h;
  const P2 ne = nrm(f.e);
  const P2 n1 = nrm(f.t[1]);
  const P2 A1 = at(prev_pt(tip_pts, 1)), A2 = at(prev_pt(tip_pts, 2));
  Tmpl t(27);
  t.copy(0, tip_pts[0]);
  t.copy(1, next_pt(tip_pts, 1));
  t.set(2, f.F[1] + h * n1, 3);
  t.set(3, f.T + h * ne, 3);
  t.set(4, A1 + h * n1, 3);
  t.copy(5, prev_pt(tip_pts, 1));
  t.copy(10, next_pt(tip_pts, 2));
  t.set(11, f.F[2] + h * n1, 2);
  t.set(12, f.F[2] + (2 * h) * n1, 2);
  t.set(13, f.F[1] + (2 * h) * n1, 2);
  t.set(14, f.T + (2 * h) * ne, 2);
  t.set(15, A1 + (2 * h) * n1, 2);
  t.set(16, A2 + (2 * h) * n1, 2);
  t.set(17, A2 + h * n1, 2);
  t.copy(18, prev_pt(tip_pts, 2));
  t.set_class(18, 2);
  t.commit(kQuadTopElems, 8, 4);
  set_corner(corner_pt, t[12], 2);
  return 1;
}

int CreateQuadBottomTemplate(const mdbPt* tip_pts, int, mdbPt* corner_pt) {
  // The previous side is the crack flank; the next vertices lie on the
  // face boundary ahead of the tip and stand in for A_1 and A_2.
  const Flank f = make_flank(tip_pts, prev_pt, 2);
  const double h = f.h;
  const P2 ne = nrm(f.e);
  const P2 n1 = nrm(f.t[1]);
  const P2 A1 = at(next_pt(tip_pts, 1)), A2 = at(next_pt(tip_pts, 2));
  Tmpl t(27);
  t.copy(0, tip_pts[0]);
  t.copy(5, next_pt(tip_pts, 1));
  t.set(6, A1 - h * n1, 3);
  t.set(7, f.T - h * ne, 3);
  t.set(8, f.F[1] - h * n1, 3);
  t.copy(9, prev_pt(tip_pts, 1));
  t.copy(18, next_pt(tip_pts, 2));
  t.set_class(18, 2);
  t.set(19, A2 - h * n1, 2);
  t.set(20, A2 - (2 * h) * n1, 2);
  t.set(21, A1 - (2 * h) * n1, 2);
  t.set(22, f.T - (2 * h) * ne, 2);
  t.set(23, f.F[1] - (2 * h) * n1, 2);
  t.set(24, f.F[2] - (2 * h) * n1, 2);
  t.set(25, f.F[2] - h * n1, 2);
  t.copy(26, prev_pt(tip_pts, 2));
  t.commit(kQuadBottomElems, 8, 4);
  set_corner(corner_pt, t[24], 2);
  return 1;
}

namespace {

// The 27 points of the triangular template from the flank F (h, e, d = t_1,
// l = l_1). flank1 and flank2 are the two flank records (keys 1 and 10 of
// the full template), far1 and far2 those on the other side (keys 9 and
// 26).
void tri_points(Tmpl& t, const Flank& f) {
  const double h = f.h, l = f.l[1];
  const P2 T = f.T, e = f.e;
  const P2 ne = nrm(e), nd = nrm(f.t[1]);
  const double c = 0.7071;
  t.set(2, T - (c * h) * e + (c * h) * nd, 1);
  t.set(3, T + h * ne, 1);
  t.set(4, T + (c * h) * e + (c * h) * nd, 1);
  t.set(5, T + h * e, 1);
  t.set(6, T + (c * h) * e - (c * h) * nd, 1);
  t.set(7, T - h * ne, 1);
  t.set(8, T - (c * h) * e - (c * h) * nd, 1);
  t.set(11, f.F[2] + h * nd, 0);
  t.set(12, T - (1.5 * h) * e + (1.5 * h) * nd, 0);
  t.set(13, f.F[1] + (2 * h) * nd, 0);
  t.set(14, T + (2 * h) * ne, 0);
  t.set(15, T + h * e + (2 * h) * nd, 0);
  t.set(16, T + (1.5 * h) * e + (1.5 * h) * nd, 0);
  t.set(17, T + (h + l) * e + h * nd, 0);
  t.set(18, T + (h + l) * e, 0);
  t.set(19, T + (h + l) * e - h * nd, 0);
  t.set(20, T + (1.5 * h) * e - (1.5 * h) * nd, 0);
  t.set(21, T + h * e - (2 * h) * nd, 0);
  t.set(22, T - (2 * h) * ne, 0);
  t.set(23, f.F[1] - (2 * h) * nd, 0);
  t.set(24, T - (1.5 * h) * e - (1.5 * h) * nd, 0);
  t.set(25, f.F[2] - h * nd, 0);
}

}  // namespace

int CreateTriTemplate(const mdbPt* tip_pts, int, mdbPt* corner_pt) {
  const Flank f = make_flank(tip_pts, next_pt, 2);
  Tmpl t(27);
  tri_points(t, f);
  t.copy(0, tip_pts[0]);
  t.copy(1, next_pt(tip_pts, 1));
  t.copy(10, next_pt(tip_pts, 2));
  t.copy(9, prev_pt(tip_pts, 1));
  t.copy(26, prev_pt(tip_pts, 2));
  t.commit(kTriElems, 32, 3);
  set_corner(corner_pt, t[12], 0);
  return 1;
}

int CreateTriTopTemplate(const mdbPt* tip_pts, int, mdbPt* corner_pt) {
  const Flank f = make_flank(tip_pts, next_pt, 2);
  Tmpl t(27);
  tri_points(t, f);
  t.copy(0, tip_pts[0]);
  t.copy(1, next_pt(tip_pts, 1));
  t.copy(10, next_pt(tip_pts, 2));
  t.copy(5, prev_pt(tip_pts, 1));
  t.copy(18, prev_pt(tip_pts, 2));
  t.commit(kTriTopElems, 16, 3);
  set_corner(corner_pt, t[12], 0);
  return 1;
}

int CreateTriBottomTemplate(const mdbPt* tip_pts, int, mdbPt* corner_pt) {
  // Built from the previous side: the formulas' flank points are V_1, V_2.
  const Flank f = make_flank(tip_pts, prev_pt, 2);
  Tmpl t(27);
  tri_points(t, f);
  t.copy(0, tip_pts[0]);
  t.copy(5, next_pt(tip_pts, 1));
  t.copy(18, next_pt(tip_pts, 2));
  t.copy(9, prev_pt(tip_pts, 1));
  t.copy(26, prev_pt(tip_pts, 2));
  t.commit(kTriBottomElems, 16, 3);
  set_corner(corner_pt, t[24], 0);
  return 1;
}

int CreateTemplate(const mdbPt* tip_pts, int quad_template, int numlay, int Half,
                   mdbPt* corner_pt) {
  switch (Half) {
    case MSH_TMPL_FULL:
      return quad_template ? CreateQuadTemplate(tip_pts, numlay, corner_pt)
                           : CreateTriTemplate(tip_pts, numlay, corner_pt);
    case MSH_TMPL_BOTTOM:
      return quad_template ? CreateQuadBottomTemplate(tip_pts, numlay, corner_pt)
                           : CreateTriBottomTemplate(tip_pts, numlay, corner_pt);
    case MSH_TMPL_TOP:
      return quad_template ? CreateQuadTopTemplate(tip_pts, numlay, corner_pt)
                           : CreateTriTopTemplate(tip_pts, numlay, corner_pt);
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Templates on a mesh-level face

namespace {

// The loops of f from the first that runs clockwise in parameter space,
// then the following ones in turn (all loops from the first when none
// does).
std::vector<Loop*> loops_from_cw(Face* f) {
  std::vector<Loop*> all;
  Loopuse* first = f->ffu_ptr != nullptr ? f->ffu_ptr->fulu_ptr : nullptr;
  for (Loopuse* lu = first; lu != nullptr;) {
    all.push_back(lu->lul_ptr);
    lu = lu->fulu_next;
    if (lu == first) break;
  }
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (red_i_cwloop(all[i], f)) {
      start = i;
      break;
    }
  }
  std::rotate(all.begin(), all.begin() + static_cast<long>(start), all.end());
  return all;
}

// Vertex-uses of a loop in loop order from its first; one for a lone
// vertex.
std::vector<Vertexuse*> loop_vertexuses(Loop* l) {
  std::vector<Vertexuse*> out;
  Loopuse* lu = l != nullptr ? l->llu_ptr : nullptr;
  if (lu == nullptr) return out;
  if (lu->downptr == VERTEXUSE) {
    out.push_back(lu->dwn.luvu_ptr);
    return out;
  }
  Edgeuse* first = lu->dwn.lueu_ptr;
  for (Edgeuse* eu = first; eu != nullptr;) {
    out.push_back(eu->euvu_ptr);
    eu = eu->fwd.lueu_cw;
    if (eu == first) break;
  }
  return out;
}

mdbPt record_of(Vertexuse* vu, int cls) {
  mdbPt p{};
  red_vu_uv(vu, &p.u, &p.v);
  p.vt = vu->vuv_ptr;
  p.m_type_mdb = cls;
  return p;
}

}  // namespace

std::vector<Loop*> msh_face_loops_from_cw(Face* f) { return loops_from_cw(f); }
std::vector<Vertexuse*> msh_loop_vertexuses(Loop* l) { return loop_vertexuses(l); }

void CheckTemplates(Face* f_msh, int* tips_fnd, int* numtip) {
  red_setmodel(MSH_MODEL);
  int n = 0;
  for (Loop* l : loops_from_cw(f_msh))
    for (Vertexuse* vu : loop_vertexuses(l))
      if (sas_VtIsTip(vu->vuv_ptr)) ++n;
  *numtip = n;
  *tips_fnd = n != 0 ? 1 : 0;
}

int msh_template_uses_vertex(Vertex* v) {
  return v != nullptr &&
         std::find(g_template_vts.begin(), g_template_vts.end(), v) != g_template_vts.end();
}

int AddTemplates(Face* f_msh, int quad_template, int numlay, int total_tips, Vertex** bdry_vts,
                 int* count) {
  numlay = clamp_layers(numlay);
  g_template_vts.clear();
  InitTemplateMesh();
  red_setmodel(MSH_MODEL);
  *count = 0;

  struct Tip {
    mdbPt rec[MSH_TMPL_NEAR_TIP];
    int half;
  };
  std::vector<Tip> tips;
  for (Loop* l : loops_from_cw(f_msh)) {
    std::vector<Vertex*> tip_vts;
    for (Vertexuse* vu : loop_vertexuses(l)) {
      if (!sas_VtIsTip(vu->vuv_ptr)) continue;
      tip_vts.push_back(vu->vuv_ptr);
      if (static_cast<int>(tip_vts.size()) == MSH_TMPL_MAX_TIPS) break;
    }
    for (Vertex* tv : tip_vts) {
      red_setfirst_vl(tv, l);
      std::vector<Vertexuse*> vus = loop_vertexuses(l);
      const int n = static_cast<int>(vus.size());
      // Each side needs numlay + 1 vertices of its own before the walk
      // comes back to the tip; a shorter loop would build the template from
      // the wrong vertices.
      if (n < 2 * (numlay + 1) + 1) return 0;
      Tip tip{};
      for (mdbPt& p : tip.rec) p = mdbPt{0.0f, 0.0f, nullptr, 3};
      tip.rec[0] = record_of(vus[0], 3);
      g_template_vts.push_back(vus[0]->vuv_ptr);
      bool prev_off = false, next_off = false;
      for (int k = 1; k <= numlay + 1; ++k) {
        const int cls = k == numlay + 1 ? 1 : 3;
        Vertexuse* pv = vus[static_cast<size_t>(n - k)];
        Vertexuse* nv = vus[static_cast<size_t>(k)];
        tip.rec[2 * k - 1] = record_of(pv, cls);
        tip.rec[2 * k] = record_of(nv, cls);
        g_template_vts.push_back(pv->vuv_ptr);
        g_template_vts.push_back(nv->vuv_ptr);
        if (!sas_VtIsPartOfCrk(pv->vuv_ptr)) prev_off = true;
        if (!sas_VtIsPartOfCrk(nv->vuv_ptr)) next_off = true;
      }
      tip.half = next_off ? MSH_TMPL_BOTTOM : prev_off ? MSH_TMPL_TOP : MSH_TMPL_FULL;
      tips.push_back(tip);
    }
  }
  int built = 0;
  for (Tip& t : tips) {
    mdbPt corner{};
    if (!CreateTemplate(t.rec, quad_template, numlay, t.half, &corner)) return 0;
    ++built;
  }
  if (built != total_tips) return 0;

  // Store every element, points in the reverse of the template's order;
  // a vertex made for a point is handed to the later elements that use it.
  const size_t nkeys = static_cast<size_t>(tblSIZE(template_vtTB) + 1);
  std::vector<char> used(nkeys, 0);
  std::vector<Vertex*> made(nkeys, nullptr);
  tblPtr data = nullptr;
  tblKey fk = -1;
  for (tblBoolean ok = tblFIRST(template_mesh->faceTB, &data, &fk); ok == tblTrue;
       ok = tblNEXT(template_mesh->faceTB, &data, &fk)) {
    const auto* rec = static_cast<const mdbFTBEntry*>(data);
    const mdbFaceStruct* corners = mdbCorners(rec);
    std::vector<int> keys;
    for (int p = 0; p < rec->num_vts; ++p) keys.push_back(corners[p].tail);
    int nv = static_cast<int>(keys.size());
    std::vector<float> uv(static_cast<size_t>(2 * nv));
    std::vector<Vertex*> vts(static_cast<size_t>(nv), nullptr);
    for (int i = 0; i < nv; ++i) {
      const size_t k = static_cast<size_t>(keys[static_cast<size_t>(nv - 1 - i)]);
      tblPtr pd = nullptr;
      tblGET(template_vtTB, static_cast<tblKey>(k), &pd);
      const mdbPt* p = static_cast<const mdbPt*>(pd);
      uv[static_cast<size_t>(2 * i)] = p->u;
      uv[static_cast<size_t>(2 * i + 1)] = p->v;
      Vertex* v = static_cast<Vertex*>(p->vt);
      if (k < nkeys) {
        if (made[k] == nullptr && msh_template_uses_vertex(v)) made[k] = v;
        vts[static_cast<size_t>(i)] = made[k];
        used[k] = 1;
      }
    }
    if (!msh_put_elem2d(&nv, uv.data(), vts.data())) return 0;
    for (int i = 0; i < nv; ++i) {
      const size_t k = static_cast<size_t>(keys[static_cast<size_t>(nv - 1 - i)]);
      if (k < nkeys && made[k] == nullptr) made[k] = vts[static_cast<size_t>(i)];
    }
    red_setmodel(MSH_MODEL);
  }

  // Outer points of quadrilateral templates become boundary vertices of
  // the region left to mesh.
  int result = 1;
  for (tblBoolean ok = tblFIRST(template_vtTB, &data, &fk); ok == tblTrue;
       ok = tblNEXT(template_vtTB, &data, &fk)) {
    mdbPt* p = static_cast<mdbPt*>(data);
    if (p->m_type_mdb != 2 || static_cast<size_t>(fk) >= used.size() || !used[static_cast<size_t>(fk)])
      continue;
    float uv[2] = {p->u, p->v};
    Vertex* v = nullptr;
    if (!mshFindVert(uv, &v) || v == nullptr) {
      result = 0;
      continue;
    }
    bdry_vts[*count] = v;
    ++*count;
    p->vt = v;
  }
  return result;
}
