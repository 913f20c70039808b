// The surface-loop crack collector NclSurfLoopCrk: a chain of crack edges,
// open or closed into a loop, and one crack front point for every vertex of
// the chain, proposed along the vertices' surface normals.
//
// The front array has n + 2 points for n edges: one a vertex (n of a loop,
// n + 1 of an open chain), the rest zero. The record's n_frntseg is n + 1,
// which the nucleation command reads as the number of front points; a
// reader taking it for a segment count stays inside the array too.
#include <cmath>
#include <cstring>

#include "Col/col_crack.h"
#include "Col/col_picks.h"
#include "Gbl/gbl_chk.h"
#include "Red/red_chk.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

namespace {

float Dist2(const GeoPoint& a, const GeoPoint& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

bool Closed(const ColCrkNclData* st) { return st->loop_state == 2; }
int Edges(const ColCrkNclData* st) { return st->crkdata.n_crke; }
// The chain's vertices: n of a loop, n + 1 of an open chain.
int Vertices(const ColCrkNclData* st) { return Edges(st) + (Closed(st) ? 0 : 1); }
GeoPoint VertexAt(const ColCrkNclData* st, int i) {
  GeoPoint p{0, 0, 0};
  gbl_chk_vcoords(st->crkdata.v_list[i], &p);
  return p;
}
GeoPoint NormalAt(const ColCrkNclData* st, int i) {
  GeoPoint n{0, 0, 0};
  red_chk_vnormal(st->crkdata.v_list[i], &n);
  return n;
}
GeoPoint Along(const GeoPoint& p, const GeoPoint& n, float depth) {
  return GeoPoint{p.x - n.x * depth, p.y - n.y * depth, p.z - n.z * depth};
}
void SetPoint(float* pts, int i, const GeoPoint& p) {
  pts[3 * i] = p.x;
  pts[3 * i + 1] = p.y;
  pts[3 * i + 2] = p.z;
}

// Every front point moved to its vertex pushed depth into the body.
void FrontAtDepth(ColCrkNclData* st, float depth) {
  const int n = Edges(st);
  if (!st->frntpts.points)
    st->frntpts.points = static_cast<float*>(utl_calloc(unsigned(3 * (n + 2)), sizeof(float)));
  st->frntpts.n = n + 1;
  for (int i = 0; i < Vertices(st); ++i)
    SetPoint(st->frntpts.points, i, Along(VertexAt(st, i), NormalAt(st, i), depth));
}

float MeanEdgeLength(const ColCrkNclData* st) {
  const int n = Edges(st);
  const int nv = Vertices(st);
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    const GeoPoint a = VertexAt(st, i), b = VertexAt(st, (i + 1) % nv);
    sum += GeoDist(&a, &b);
  }
  return sum / float(n);
}

void Draw(ColCrkNclData* st) {
  ColCrkEdges(st->crkdata);
  ColCrkTipMarkers(st->crkdata);
  if (st->has_norm) ColCrkLine(st->norm_line[0], st->norm_line[1], COL_CRK_RED);
  const float* p = st->frntpts.points;
  if (!p) return;
  const int nv = Vertices(st);
  for (int i = 0; i < Edges(st); ++i)
    ColCrkLine(ColCrkPt(p + 3 * i), ColCrkPt(p + 3 * ((i + 1) % nv)), COL_CRK_RED);
  if (!Closed(st)) ColCrkLine(ColCrkPt(p + 3 * (nv - 1)), VertexAt(st, nv - 1), COL_CRK_RED);
}

void FrontPrompts() {
  ColMessage("Indicate a point along the normal to surface, a vertex on the ");
  ColMessage("crack edge or a point on the proposed crack front to accept it.");
}

// The pick against the normal line (1), the front segments (0) and the
// chain's vertices (2, with the vertex's index); -1 for no hit.
int PickTest(ColCrkNclData* st, const TdgPickVector* pick, GeoPoint* pt, int* index) {
  int where = ColCrkFrontHit(st, pick, Edges(st), st->frntpts.points, Closed(st), pt);
  if (where < 0) {
    Pick_pnt ray{pick->p0, pick->p1, pick->t0, pick->t1};
    VtxPnt hit{};
    if (gbl_hit_vertex(ColCurrentLevel(), &ray, &hit) && hit.vertex) {
      for (int i = 0; i < Vertices(st); ++i) {
        if (st->crkdata.v_list[i] != hit.vertex) continue;
        *index = i;
        *pt = ColCrkPt(st->frntpts.points + 3 * i);
        where = 2;
        break;
      }
    }
  }
  if (where >= 0) ColCrkKeyIn(st, pt);
  return where;
}

void IntContinFront(TdgPickVector* pick, void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  GeoPoint pt{0, 0, 0};
  int index = -1;
  const int where = PickTest(st, pick, &pt, &index);
  if (where < 0) {
    ColMessage("Neither the normal, the proposed crack front or");
    ColMessage("a crack edge vertex was hit, Try again or Quit.");
    ColMessage("Indicate a point on the normal, a crack edge vertex,");
    ColMessage("or a point on the proposed crack front to accept.");
    ColArmPick(IntContinFront, st);
    return;
  }
  ColSegRemove(&st->segment);
  if (where == 0) {
    st->contin_func(st);
    return;
  }
  if (where == 1) {
    const GeoPoint start = st->norm_line[0];
    FrontAtDepth(st, GeoDist(&start, &pt));
  } else {
    SetPoint(st->frntpts.points, index, pt);
  }
  ColCrkRedraw(st);
  FrontPrompts();
  ColArmPick(IntContinFront, st);
}

// The index of the chain vertex nearest p (the lowest on a tie).
int NearestVertex(const ColCrkNclData* st, const GeoPoint& p) {
  float best = 1e9f;
  int at = 0;
  for (int i = 0; i < Vertices(st); ++i) {
    const float d = Dist2(VertexAt(st, i), p);
    if (d < best) {
      best = d;
      at = i;
    }
  }
  return at;
}

float Cosine(const GeoPoint& a, const GeoPoint& b) {
  const float la = std::sqrt(Dist2(a, {0, 0, 0})), lb = std::sqrt(Dist2(b, {0, 0, 0}));
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  return (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
}

void Reverse(std::vector<float>* xyz) {
  const size_t n = xyz->size() / 3;
  for (size_t i = 0, j = n - 1; i < j; ++i, --j)
    for (int k = 0; k < 3; ++k) std::swap((*xyz)[3 * i + k], (*xyz)[3 * j + k]);
}

// The file's points made the front: an open chain's point i belongs to
// vertex i; a loop's points start at the vertex nearest the first point
// and run with the loop.
void FrontFromFile(ColCrkNclData* st, std::vector<float>* xyz) {
  const int n = Edges(st);
  const int nv = Vertices(st);
  float* front = st->frntpts.points;
  std::memset(front, 0, size_t(3 * (n + 2)) * sizeof(float));
  const auto P = [&](int k) { return ColCrkPt(xyz->data() + 3 * k); };
  if (!Closed(st)) {
    const GeoPoint v0 = VertexAt(st, 0);
    if (Dist2(P(0), v0) > Dist2(P(nv - 1), v0)) Reverse(xyz);
    std::memcpy(front, xyz->data(), size_t(3 * nv) * sizeof(float));
    return;
  }
  int c = NearestVertex(st, P(0));
  const GeoPoint vc = VertexAt(st, c), vn = VertexAt(st, (c + 1) % n);
  const GeoPoint e{vc.x - vn.x, vc.y - vn.y, vc.z - vn.z};
  const GeoPoint p0 = P(0), p1 = P(1), pl = P(nv - 1);
  const GeoPoint a{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
  const GeoPoint b{p0.x - pl.x, p0.y - pl.y, p0.z - pl.z};
  if (!(Cosine(e, a) > Cosine(e, b))) {
    Reverse(xyz);
    c = NearestVertex(st, P(0));
  }
  for (int k = 0; k < n; ++k) SetPoint(front, (c + k) % n, P(k));
}

void FrontFileCallback(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  if (st->result) return;
  ColDisarmPickOf(st);
  std::vector<float> xyz;
  int lines = 0;
  bool stopped = false;
  if (!ColCrkFileFront(&xyz, &lines, &stopped)) {
    ColArmPick(IntContinFront, st);
    return;
  }
  // A file of another length than the chain is passed over: the proposed
  // front is taken.
  if (lines == Vertices(st)) {
    if (stopped || int(xyz.size() / 3) < lines) {
      uikglobal.gbl_message(UIK_MSG_CAUTION, "Error reading the file");
      ColArmPick(IntContinFront, st);
      return;
    }
    FrontFromFile(st, &xyz);
    st->file_button_flag = 1;
  }
  ColSegRemove(&st->segment);
  st->contin_func(st);
}

void IntContin1(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  ColDisarmPickOf(st);
  ColCancelButton(&st->finish_data);
  CrkNclDsc& d = st->crkdata;
  if (!gbl_chk_crkedgeloop(&d, &st->loop_state)) {
    ColCrkRestartEdges(st, {"Crack edge data is not consistent.",
                            "Collect crack edge lines again or Quit.",
                            "Hit FINISH when all the crack edges are collected."});
    return;
  }
  const float mean = MeanEdgeLength(st);
  const GeoPoint v0 = VertexAt(st, 0);
  st->norm_line[0] = v0;
  st->norm_line[1] = Along(v0, NormalAt(st, 0), mean / 3.0f);
  st->has_norm = 1;
  ColCrkDropFront(st);
  FrontAtDepth(st, mean / 10.0f);
  ColCrkRedraw(st);
  ColCrkFrontButtons(st, FrontFileCallback);
  ColMessage("Indicate a point along the normal to surface, or point to the");
  ColMessage("proposed crack front to accept it, or pick vertices on the crack");
  ColMessage("edge line to key-in the crack front coordinates.");
  ColArmPick(IntContinFront, st);
}

void ContinFunc(void* arg_data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(arg_data);
  if (!st || st->result || !st->frntpts.points) return;
  const int n = Edges(st);
  if (Closed(st)) st->crkdata.v_list[n] = nullptr;
  ColCrkDeliver(st, n + 1, n + 1, st->frntpts.points, n + 2);
}

const ColCrkKind kLoop = {IntContin1,
                          IntContinFront,
                          Draw,
                          "This edge was already selected.  Try again or Quit",
                          "An edge was not found at this location.  Try again or Quit",
                          "First hit a vertex on the set of crack edges.",
                          "Then key in coordinates for the crack front at that location."};

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  *arg_data =
      ColCrkNew(col_contin, closure, &kLoop, 1, false, "First specify the edges that form the crack.");
}

void EchoDraw(void* argument) {
  const CrkNclDsc* r = static_cast<const CrkNclDsc*>(argument);
  ColCrkEdges(*r);
  // An open chain ends at another vertex than it starts.
  const bool closed = r->v_begin.vertex == r->v_end.vertex;
  const int nv = r->n_crke + (closed ? 0 : 1);
  ColCrkPolyline(nv, r->frntpts, COL_CRK_GREEN);
  GeoPoint v{0, 0, 0};
  if (nv > 0 && r->v_list) {
    gbl_chk_vcoords(r->v_list[0], &v);
    ColCrkLine(ColCrkPt(r->frntpts), v, COL_CRK_GREEN);
    if (!closed) {
      gbl_chk_vcoords(r->v_list[nv - 1], &v);
      ColCrkLine(ColCrkPt(r->frntpts + 3 * (nv - 1)), v, COL_CRK_GREEN);
    }
  }
  ColCrkTipMarkers(*r);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, EchoDraw, argument);
}

}  // namespace

ColObjRec NclSurfLoopCrk =
    ColTemplate(" Specify the non-symmetry surface crack edges and crack front.",
                "Surface Loop Crack Nucleation Collector", "", SetupFunc, ContinFunc,
                ColCrkDisarm, ColCrkDestroy, Echo, ColCrkOffEcho);
