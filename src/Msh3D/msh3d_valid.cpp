// Validity test of a candidate element (a front face and a node) and the
// octree-cube test of a node. Neither changes any record, list or tree.
#include <cmath>

#include "Msh3D/msh3d.h"
#include "Msh3D/vomex_tree.h"
#include "Utl/utl_clib.h"

using namespace msh3d;

namespace {

using vec::cross;
using vec::dot;
using vec::len;
using vec::sub;

// Signed half length of (b - p) x (c - p): negative unless the cross
// product points along n.
double signed_area(const double p[3], const double b[3], const double c[3], const double n[3]) {
  double u[3], v[3], x[3];
  sub(b, p, u);
  sub(c, p, v);
  cross(u, v, x);
  double a = len(x) / 2.0;
  return dot(x, n) > 0.0 ? a : -a;
}

}  // namespace

int Msh3DTmp3(Msh3DBdryFace F, Msh3DBdryNodeList nodes, int q, int debug) {
  if (debug == -1) return 1;
  const double A = F->area;
  const double* N = F->r_x_s;
  const double* x = nodes[q].coord;
  double e = std::sqrt(4.0 * A / 1.7320508076);
  double h = e * 3.6055512755 / 4.0;
  double d = h / 5.0;
  double nN = len(N);
  double xm[3];
  sub(x, F->center, xm);
  if (nN == 0.0) return 0;
  double dist = std::fabs(dot(xm, N)) / nN;
  if (dist > d) return 1;
  double nh[3] = {N[0] / nN, N[1] / nN, N[2] / nN};
  double t = dot(xm, nh);
  double P[3];
  for (int k = 0; k < 3; ++k) P[k] = x[k] - t * nh[k];
  const double* c1 = nodes[F->verts[0]].coord;
  const double* c2 = nodes[F->verts[1]].coord;
  const double* c3 = nodes[F->verts[2]].coord;
  double l1 = signed_area(P, c2, c3, N) / A;
  double l2 = signed_area(P, c3, c1, N) / A;
  double l3 = 1.0 - l1 - l2;
  double v[3], ds;
  if (l1 < 0 && l2 > 0 && l3 > 0) {
    sub(c2, c3, v);
    ds = std::fabs(l1) * 2.0 * A / len(v);
  } else if (l1 > 0 && l2 < 0 && l3 > 0) {
    sub(c1, c3, v);
    ds = std::fabs(l2) * 2.0 * A / len(v);
  } else if (l1 > 0 && l2 > 0 && l3 < 0) {
    sub(c1, c2, v);
    ds = std::fabs(l3) * 2.0 * A / len(v);
  } else if (l1 < 0 && l2 < 0 && l3 > 0) {
    sub(x, c3, v);
    ds = len(v);
  } else if (l1 < 0 && l2 > 0 && l3 < 0) {
    sub(x, c2, v);
    ds = len(v);
  } else if (l1 > 0 && l2 < 0 && l3 < 0) {
    sub(x, c1, v);
    ds = len(v);
  } else {
    return 0;
  }
  return ds > d ? 1 : 0;
}

int Msh3DTmp4(Msh3DBdryFace face, int q) {
  for (int i = 0; i < 3; ++i) {
    int a = face->verts[i], b = face->verts[(i + 1) % 3];
    const double* opp = node_list[face->verts[(i + 2) % 3]].coord;
    for (Msh3DAdjFace e = node_list[a].faces; e; e = e->next) {
      Msh3DBdryFace G = e->face;
      for (int j = 0; j < 3; ++j) {
        if (G->verts[j] != b || G->verts[(j + 1) % 3] != a) continue;
        int g = G->verts[(j + 2) % 3];
        if (g == q) continue;
        const double* pg = node_list[g].coord;
        if (pg[0] == opp[0] && pg[1] == opp[1] && pg[2] == opp[2]) continue;
        if (PtInsideElement(face, q, pg)) return 0;
      }
    }
  }
  return 1;
}

int Msh3DTmp9(Msh3DBdryFace face, int q, int node_bdry) {
  if (face->use != 0) return 1;
  for (int v : face->verts)
    if (v >= node_bdry) return 1;
  return q >= node_bdry ? 1 : 0;
}

int Msh3DTmp10(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q) {
  const double* t0 = nodes[q].coord;
  const int tri[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (auto& t : tri) {
    double u[3], v[3], x[3];
    sub(nodes[face->verts[t[0]]].coord, t0, u);
    sub(nodes[face->verts[t[1]]].coord, t0, v);
    cross(u, v, x);
    if (len(x) / 2.0 < 1e-9) return 0;
  }
  return 1;
}

namespace {

// A candidate element (front face and node) being tested against the front
// faces near it.
struct Candidate {
  Msh3DBdryFace face;
  Msh3DBdryNodeList nodes;
  int q;
  int debug;
  const double* pq;
  double bmin[3], bmax[3];
  SideTris sides;
  SegDir to_q[3], from_q[3];
  int known_clear;  // identifier already found clear of the candidate, or -1
  // Identifiers handed over by the range walk and not yet tested, oldest
  // first (see candidate_visit).
  int waiting[2];
  int n_waiting;
};

// The identifier of the front face that last made a candidate invalid, -1
// when there is none to try. Kept only while the range tree and the face
// records stay as they were when it was found.
int blocker_id = -1;

// candidate_clear_of of an identifier already known to lie in adtreehash's
// range and to differ from C.known_clear.
int candidate_clear_of_listed(int id, Candidate& C) {
  Msh3DBdryFace F = adtreehash[id];
  if (!F) return 1;
  bool apart = false;
  for (int k = 0; k < 3; ++k)
    if (F->max[k] < C.bmin[k] || F->min[k] > C.bmax[k]) apart = true;
  if (apart || F == C.face) return 1;
  const double* a = C.nodes[F->verts[0]].coord;
  const double* b = C.nodes[F->verts[1]].coord;
  const double* c = C.nodes[F->verts[2]].coord;
  const double* nF = FaceUnitNormal(F);
  // Plane distances as the segment tests take them, each computed once.
  const double DF = -GeoDot(nF, a);
  double sF[4];
  for (int i = 0; i < 4; ++i) sF[i] = GeoDot(nF, C.sides.p[i]) + DF;
  // Msh3DTmp3 answers 1 at once when debug is -1, as the plain front
  // passes ask.
  if (GeoTriIntersectSides(F, nF, a, b, c, C.sides, sF) &&
      (C.debug == -1 || Msh3DTmp3(F, C.nodes, C.q, C.debug)))
    return 1;
  blocker_id = id;
  return 0;
}

// 1 when the front face with identifier id does not make the candidate
// invalid.
int candidate_clear_of(int id, Candidate& C) {
  if (id == C.known_clear) return 1;
  if (id < 0 || id >= adtreesize) return 1;
  return candidate_clear_of_listed(id, C);
}

// Asks for every cache line of the record of the face with identifier id
// (one the range walk handed over), without waiting for them.
void fetch_face(int id) {
  if (const Msh3DBdryFaceRec* F = adtreehash[id]) UtlPrefetchBytes(F, sizeof *F);
}

// The range walk's visitor. The faces it hands over lie anywhere in memory,
// and their entries in adtreehash too: a face is tested only once the walk
// has handed over the next two. Its entry is asked for from memory when it
// comes and its record when the next comes, so that the waits overlap the
// walk and the tests of the faces before. The tests are made in the walk's
// order all the same, and the first face in the way is the one found, as
// when each is tested when it comes; the walk only goes on for two more
// faces before it stops.
int candidate_visit(int id, void* data) {
  Candidate& C = *static_cast<Candidate*>(data);
  if (id == C.known_clear || id < 0 || id >= adtreesize) return 1;
  __builtin_prefetch(&adtreehash[id]);
  if (C.n_waiting < 2) {
    if (C.n_waiting == 1) fetch_face(C.waiting[0]);
    C.waiting[C.n_waiting++] = id;
    return 1;
  }
  const int oldest = C.waiting[0];
  C.waiting[0] = C.waiting[1];
  C.waiting[1] = id;
  fetch_face(C.waiting[0]);
  return candidate_clear_of_listed(oldest, C);
}

// Tests the faces candidate_visit still holds once the walk has ended.
int candidate_clear_of_waiting(Candidate& C) {
  for (int i = 0; i < C.n_waiting; ++i)
    if (!candidate_clear_of_listed(C.waiting[i], C)) return 0;
  return 1;
}

// Whether the range walk of the candidate's box would visit identifier id.
// An identifier other than 0 is given to one face record only, and the range
// tree holds it with that record's box for as long as the record keeps it (a
// record taken again from the pool is cleared, and a face made outside the
// front keeps identifier 0). The tree has not changed since id was visited:
// it is still there when its record's box meets the candidate's.
bool walk_visits(const Candidate& C, int id) {
  if (id <= 0 || id >= adtreesize) return false;
  Msh3DBdryFace F = adtreehash[id];
  if (!F || F->adtreeindx != id) return false;
  for (int k = 0; k < 3; ++k)
    if (!(F->max[k] >= C.bmin[k] && F->min[k] <= C.bmax[k])) return false;
  return true;
}

}  // namespace

void Msh3DCheckValidForget() { blocker_id = -1; }

int Msh3DCheckValid(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int q, int node_bdry,
                    int debug) {
  Candidate C{};
  C.face = face;
  C.nodes = nodes;
  C.q = q;
  C.debug = debug;
  C.pq = nodes[q].coord;
  for (int k = 0; k < 3; ++k) {
    C.bmin[k] = std::fmin(face->min[k], C.pq[k]);
    C.bmax[k] = std::fmax(face->max[k], C.pq[k]);
  }
  // The normals and edge directions of the candidate's three side
  // triangles do not depend on the front face they are tested against; the
  // first edge of side m is the face's own edge m.
  for (int m = 0; m < 3; ++m) C.sides.p[m] = nodes[face->verts[m]].coord;
  C.sides.p[3] = C.pq;
  for (int m = 0; m < 3; ++m) {
    GeoCrossNorm(C.sides.p[m], C.sides.p[(m + 1) % 3], C.pq, C.sides.n[m]);
    C.sides.d[m] = -GeoDot(C.sides.n[m], C.sides.p[m]);
    C.sides.dir[m][0] = &face->geom.e[m];
    C.sides.dir[m][1] = &C.to_q[m];
    C.sides.dir[m][2] = &C.from_q[m];
  }
  // The candidate is valid only when every face the walk visits is clear of
  // it, whatever their order: the face that last stood in the way, often in
  // the way again, is tried first. The first face in the way settles it:
  // the rest are not looked for.
  C.known_clear = -1;
  if (walk_visits(C, blocker_id)) {
    const int id = blocker_id;
    if (!candidate_clear_of(id, C)) return 0;
    C.known_clear = id;
  }
  C.n_waiting = 0;
  if (!VisitRangeTree(C.bmin, C.bmax, candidate_visit, &C)) return 0;
  if (!candidate_clear_of_waiting(C)) return 0;
  if (!Msh3DTmp4(face, q)) return 0;
  if (vomex_version == 0 && !Msh3DTmp9(face, q, node_bdry)) return 0;
  if (!Msh3DTmp10(face, nodes, q)) return 0;
  return 1;
}

int Msh3DCheckInbox(Msh3DBdryNodeList nodes, int q) {
  const double* p = nodes[q].coord;
  for (int k = 0; k < 3; ++k)
    if (p[k] < gmin[k] || p[k] > gmax[k]) return 0;
  return 1;
}
