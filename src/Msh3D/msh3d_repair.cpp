// Cavity repair: the remaining front is cut into closed polyhedra, each
// filled with a star of tetrahedra from one new node; a polyhedron that no
// node sees whole is enlarged by deleting the element behind its most
// blocking face.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "Msh3D/msh3d.h"

using namespace msh3d;

namespace {

constexpr int kMaxFailures = 900;

// Each failed search enlarges the cavity by an element and the next search
// tests every vertex against every face of the larger cavity, so a run of
// failures costs about the cube of its length. Main mode gives up a cavity
// still not starred after twice as many failures in a row as the front held
// faces when the repair took over (never before kMinStreakLimit failures,
// never after kMaxFailures): by then it has torn down elements by the
// hundred around a front of a few dozen faces. Repairs that close do so far
// sooner; the longest run seen, 68 failures on a front of 54 faces.
constexpr int kMinStreakLimit = 100;

int streak_limit(int front_faces) {
  return std::min(kMaxFailures, std::max(kMinStreakLimit, 2 * front_faces));
}

bool has_node(const int v[3], int n) { return v[0] == n || v[1] == n || v[2] == n; }

bool same_set(const int a[3], const int b[3]) { return Msh3DEqualFaces(a[0], a[1], a[2], b[0], b[1], b[2]); }

void poly_clear() {
  while (poly_stack) Msh3DPolyDelete(poly_stack->face);
  poly_stack = poly_tail = nullptr;
}

// Takes the face off the front: adjacency, polyhedron list and front.
void front_remove(Msh3DBdryFace f) {
  for (int v : f->verts) {
    Msh3DAdjRemove(v, f);
    if (!node_list[v].faces) node_list[v].active_flag = 0;
  }
  Msh3DPolyDelete(f);
  Msh3DBdryDelete(f);
}

// Every front face and node reached from the seed through shared vertices,
// depth first, in the order a recursive walk would append them.
void collect_component(Msh3DBdryFace seed, std::vector<Msh3DBdryFace>& faces,
                       std::vector<int>& nodes) {
  std::unordered_set<Msh3DBdryFace> seen_face;
  std::unordered_set<int> seen_node;
  struct Frame {
    Msh3DBdryFace face;
    int k;              // vertex being expanded
    Msh3DAdjFace next;  // next entry of that vertex's list
  };
  std::vector<Frame> stack;
  auto enter = [&](Msh3DBdryFace f) {
    if (!seen_face.insert(f).second) return;
    faces.push_back(f);
    stack.push_back({f, -1, nullptr});
  };
  enter(seed);
  while (!stack.empty()) {
    Frame& fr = stack.back();
    if (fr.next) {
      Msh3DBdryFace g = fr.next->face;
      fr.next = fr.next->next;
      enter(g);
      continue;
    }
    // Move to the next vertex not yet collected.
    bool advanced = false;
    while (++fr.k < 3) {
      int v = fr.face->verts[fr.k];
      if (seen_node.insert(v).second) {
        nodes.push_back(v);
        fr.next = node_list[v].faces;
        advanced = true;
        break;
      }
    }
    if (!advanced) stack.pop_back();
  }
}

struct NodeSet {
  std::vector<int> list;
  std::unordered_set<int> in;
  bool add(int n) {
    if (!in.insert(n).second) return false;
    list.push_back(n);
    return true;
  }
  bool has(int n) const { return in.count(n) != 0; }
  bool add_face(const int v[3]) {
    bool a = add(v[0]);
    bool b = add(v[1]);
    bool c = add(v[2]);
    return a || b || c;
  }
};

void fill_poly(const NodeSet& R) {
  for (Msh3DBdryFace f = bdry_stack; f; f = f->next)
    if (R.has(f->verts[0]) && R.has(f->verts[1]) && R.has(f->verts[2])) Msh3DPushPolyFace(f);
}

// The two other vertices of the face, given one of them.
void others(const int v[3], int n, int& a, int& b) {
  int k = v[0] == n ? 0 : v[1] == n ? 1 : 2;
  a = v[(k + 1) % 3];
  b = v[(k + 2) % 3];
}

// The face blocked by the most candidates, charged by the tests.
struct Blocking {
  Msh3DBdryFace face = nullptr;
  bool counting = false;
  Msh3DBdryFace best = nullptr;
  int best_use = 0;
  void start() {
    counting = face == nullptr;
    best = nullptr;
    best_use = 0;
    if (counting)
      for (Msh3DPolyFace e = poly_stack; e; e = e->next) e->face->use = 0;
  }
  void charge(Msh3DBdryFace f) {
    ++f->use;
    if (Msh3DBoundaryFace(f, f->verts[0], f->verts[1], f->verts[2])) return;
    if (f->use > best_use) {
      best_use = f->use;
      best = f;
    }
  }
  void finish(bool failed) {
    if (counting && failed && best) face = best;
  }
};

// The polyhedron's faces in list order with their unit normals
// (GeoCrossNorm of their nodes), each made when first asked for: no node
// moves while a candidate is tested, so a normal is made at most once per
// test, not once per segment or face pair.
class PolyFaces {
 public:
  std::vector<Msh3DBdryFace> face;
  PolyFaces() {
    for (Msh3DPolyFace e = poly_stack; e; e = e->next) face.push_back(e->face);
    normal_.resize(face.size());
    made_.assign(face.size(), 0);
  }
  const double* normal(size_t i) {
    if (!made_[i]) {
      const Msh3DBdryFace F = face[i];
      GeoCrossNorm(node_list[F->verts[0]].coord, node_list[F->verts[1]].coord,
                   node_list[F->verts[2]].coord, normal_[i].data());
      made_[i] = 1;
    }
    return normal_[i].data();
  }

 private:
  std::vector<std::array<double, 3>> normal_;
  std::vector<char> made_;
};

int Msh3DCheckVisib(int q, Blocking& blk) {
  blk.start();
  std::vector<int> verts;
  std::unordered_set<int> seen;
  for (Msh3DPolyFace e = poly_stack; e; e = e->next)
    for (int v : e->face->verts)
      if (seen.insert(v).second) verts.push_back(v);
  PolyFaces poly;
  bool failed = false;
  for (int p : verts) {
    for (size_t i = 0; i < poly.face.size(); ++i) {
      Msh3DBdryFace F = poly.face[i];
      const double* a = node_list[F->verts[0]].coord;
      const double* b = node_list[F->verts[1]].coord;
      const double* c = node_list[F->verts[2]].coord;
      const double* n = poly.normal(i);
      if (!GeoTriSegIntersect(n, a, b, c, node_list[q].coord, node_list[p].coord)) {
        failed = true;
        if (!blk.counting) return 0;
        blk.charge(F);
      }
    }
  }
  blk.finish(failed);
  return failed ? 0 : 1;
}

int Msh3DCheckPoly(int q, Blocking& blk) {
  blk.start();
  bool failed = false;
  const double* pq = node_list[q].coord;
  PolyFaces poly;
  for (Msh3DPolyFace e = poly_stack; e; e = e->next) {
    Msh3DBdryFace F = e->face;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = pq[k] - F->center[k];
    if (!(d[0] * F->r_x_s[0] + d[1] * F->r_x_s[1] + d[2] * F->r_x_s[2] > 0.0)) {
      failed = true;
      if (!blk.counting) return 0;
    }
    double emin[3], emax[3];
    for (int k = 0; k < 3; ++k) {
      emin[k] = std::min(F->min[k], pq[k]);
      emax[k] = std::max(F->max[k], pq[k]);
    }
    // The sides from F's edges to q, made when a face first needs them.
    double nS[3][3];
    bool sides_made = false;
    for (size_t i = 0; i < poly.face.size(); ++i) {
      Msh3DBdryFace G = poly.face[i];
      if (G == F) continue;
      bool apart = false;
      for (int k = 0; k < 3; ++k)
        if (emin[k] > G->max[k] || G->min[k] > emax[k]) apart = true;
      if (apart) continue;
      const double* a = node_list[G->verts[0]].coord;
      const double* b = node_list[G->verts[1]].coord;
      const double* c = node_list[G->verts[2]].coord;
      const double* nG = poly.normal(i);
      if (!sides_made) {
        for (int m = 0; m < 3; ++m)
          GeoCrossNorm(node_list[F->verts[m]].coord, node_list[F->verts[(m + 1) % 3]].coord, pq,
                       nS[m]);
        sides_made = true;
      }
      for (int m = 0; m < 3; ++m) {
        const double* s0 = node_list[F->verts[m]].coord;
        const double* s1 = node_list[F->verts[(m + 1) % 3]].coord;
        if (!Msh3DTmp7(nG, a, b, c, 0, 0, 0, nS[m], s0, s1, pq, 0, 0, 0)) {
          failed = true;
          if (!blk.counting) return 0;
          blk.charge(G);
          break;
        }
      }
    }
  }
  blk.finish(failed);
  return failed ? 0 : 1;
}

bool hook_ok(int q) { return !candidate_hook || candidate_hook(1, q) != 0; }

// A node from which the whole polyhedron can be starred; -1 when none.
int search_node(int* nnode, Msh3DBdryFace head, Blocking& blk) {
  blk.face = nullptr;
  int slot = 1;
  for (int k = 0; k <= 8; ++k) {
    Msh3DInsertNewNodesPol(head, nnode, k, &slot, 0, 0);
    int q = *nnode - 1;
    if (hook_ok(q) && Msh3DCheckVisib(q, blk) && Msh3DCheckPoly(q, blk)) return q;
  }
  --*nnode;
  --nintnode;
  slot = 1;
  for (int k = 1; k <= 8; ++k) {
    int front = Msh3DInsertNewNodesAdj(head, nnode, k, &slot, 0, 0);
    int q = *nnode - 1;
    if (front && hook_ok(q) && Msh3DCheckVisib(q, blk) && Msh3DCheckPoly(q, blk)) return q;
  }
  --*nnode;
  --nintnode;
  return -1;
}

// Faces of element e in the order and orientation that point into it.
void elem_faces(const int* e, int f[4][3]) {
  const int idx[4][3] = {{1, 3, 2}, {2, 3, 0}, {3, 1, 0}, {0, 1, 2}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) f[i][k] = e[idx[i][k]];
}

bool elem_has(const int* e, const int v[3]) {
  for (int k = 0; k < 3; ++k)
    if (e[0] != v[k] && e[1] != v[k] && e[2] != v[k] && e[3] != v[k]) return false;
  return e[0] != -1;
}

// Elements having the three nodes, in element order.
std::vector<int> elems_with(const int v[3], const int* elems, int nelem) {
  std::vector<int> out;
  if (ElemAdjActive()) {
    ElemAdjFind(elems, nelem, v, 3, out);
    return out;
  }
  for (int i = 0; i < nelem; ++i)
    if (elem_has(elems + 4 * i, v)) out.push_back(i);
  return out;
}

Msh3DBdryFace poly_find(const int v[3]) {
  for (Msh3DPolyFace e = poly_stack; e; e = e->next)
    if (same_set(e->face->verts, v)) return e->face;
  return nullptr;
}

}  // namespace

int Msh3DEqualFaces(int a0, int a1, int a2, int b0, int b1, int b2) {
  int a[3] = {a0, a1, a2}, b[3] = {b0, b1, b2}, eq = 0;
  for (int i : a)
    for (int j : b)
      if (i == j) ++eq;
  return eq == 3 ? 1 : 0;
}

int Msh3DBoundaryFace(Msh3DBdryFace, int a, int b, int c) {
  if (a < 0 || a >= nbdrynode) return 0;
  int v[3] = {a, b, c};
  for (Msh3DAdjIniFace e = node_list[a].ifaces; e; e = e->next)
    if (same_set(e->verts, v)) return 1;
  return 0;
}

int Msh3DNoElemFace(Msh3DBdryFace, int a, int b, int c, const int* elems, int nelem) {
  int v[3] = {a, b, c};
  return elems_with(v, elems, nelem).empty() ? 1 : 0;
}

int Msh3DCreationFace(int a, int b, int c, const int* elems, int nelem) {
  int v[3] = {a, b, c};
  for (int i : elems_with(v, elems, nelem)) {
    const int* e = elems + 4 * i;
    int f[4][3];
    elem_faces(e, f);
    for (auto& g : f) {
      if (same_set(g, v)) continue;
      if (!poly_find(g) && Msh3DBoundaryFace(nullptr, g[0], g[1], g[2])) return 1;
    }
  }
  return 0;
}

namespace {

// The faces and nodes of the front component of the seed face.
void Msh3DFindPolyNodes(Msh3DBdryFace seed, std::vector<Msh3DBdryFace>& faces,
                        std::vector<int>& nodes) {
  collect_component(seed, faces, nodes);
}
void Msh3DRecoPolyNodes(Msh3DBdryFace seed, std::vector<Msh3DBdryFace>& faces,
                        std::vector<int>& nodes) {
  collect_component(seed, faces, nodes);
}

// The small polyhedron around the seed face, from the component's nodes.
void Msh3DFindPolyBuild(Msh3DBdryFace seed, const std::vector<int>& nodes) {
  NodeSet R;
  R.add_face(seed->verts);
  for (int i = 0; i < 3; ++i) {
    int a = seed->verts[i], b = seed->verts[(i + 1) % 3];
    int count = 0;
    for (Msh3DAdjFace ea = node_list[a].faces; ea; ea = ea->next)
      for (Msh3DAdjFace eb = node_list[b].faces; eb; eb = eb->next) {
        if (ea->face == eb->face) ++count;
        else if (same_set(ea->face->verts, eb->face->verts)) --count;
      }
    if (count > 2) continue;
    for (Msh3DAdjFace ea = node_list[a].faces; ea; ea = ea->next)
      if (has_node(ea->face->verts, b)) R.add_face(ea->face->verts);
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (int n : nodes) {
      int cnt = 0;
      for (Msh3DAdjFace e = node_list[n].faces; e; e = e->next) {
        int a, b;
        others(e->face->verts, n, a, b);
        if (R.has(a) && R.has(b)) ++cnt;
      }
      if (cnt < 2) continue;
      for (Msh3DAdjFace e = node_list[n].faces; e; e = e->next) {
        int a, b;
        others(e->face->verts, n, a, b);
        if (R.has(a) && R.has(b) && R.add_face(e->face->verts)) grew = true;
      }
    }
  }
  fill_poly(R);
  // Close the surface: an edge used by one polyhedron face brings in the
  // front faces across it. A front that is open there adds nothing, which
  // ends the step.
  for (;;) {
    std::vector<std::array<int, 3>> edges;
    for (Msh3DPolyFace e = poly_stack; e; e = e->next)
      for (int k = 0; k < 3; ++k) {
        int a = e->face->verts[k], b = e->face->verts[(k + 1) % 3];
        bool found = false;
        for (auto& ed : edges)
          if ((ed[0] == a && ed[1] == b) || (ed[0] == b && ed[1] == a)) {
            ++ed[2];
            found = true;
            break;
          }
        if (!found) edges.push_back({a, b, 1});
      }
    bool open = false, grew = false;
    for (auto& ed : edges) {
      if (ed[2] != 1) continue;
      open = true;
      for (Msh3DAdjFace e = node_list[ed[0]].faces; e; e = e->next)
        if (has_node(e->face->verts, ed[1]) && R.add_face(e->face->verts)) grew = true;
    }
    if (!open || !grew) break;
    poly_clear();
    fill_poly(R);
  }
}

// The polyhedron of the whole surface the seed face's component bounds.
void Msh3DRecoPolyBuild(Msh3DBdryFace seed, const std::vector<int>& nodes) {
  NodeSet R;
  R.add_face(seed->verts);
  for (bool grew = true; grew;) {
    grew = false;
    for (int n : nodes)
      for (Msh3DAdjFace e = node_list[n].faces; e; e = e->next) {
        int a, b;
        others(e->face->verts, n, a, b);
        if (R.has(a) && R.has(b) && R.add_face(e->face->verts)) grew = true;
      }
  }
  fill_poly(R);
}

}  // namespace

void Msh3DFindPoly(Msh3DBdryFace seed) {
  std::vector<Msh3DBdryFace> faces;
  std::vector<int> nodes;
  Msh3DFindPolyNodes(seed, faces, nodes);
  Msh3DFindPolyBuild(seed, nodes);
}

void Msh3DRecoPoly(Msh3DBdryFace seed) {
  std::vector<Msh3DBdryFace> faces;
  std::vector<int> nodes;
  Msh3DRecoPolyNodes(seed, faces, nodes);
  Msh3DRecoPolyBuild(seed, nodes);
}

// Removes coincident faces of the polyhedron and rebuilds it; 0 when every
// face was coincident and no seed remains.
int Msh3DDelRepeatedFace() {
  std::vector<Msh3DBdryFace> list;
  bool marked = false;
  for (Msh3DPolyFace e = poly_stack; e; e = e->next)
    for (Msh3DPolyFace g = e->next; g; g = g->next) {
      if (!same_set(e->face->verts, g->face->verts)) continue;
      marked = true;
      for (Msh3DBdryFace f : {e->face, g->face})
        if (!Msh3DBoundaryFace(f, f->verts[0], f->verts[1], f->verts[2]) &&
            std::find(list.begin(), list.end(), f) == list.end())
          list.push_back(f);
    }
  if (!marked) return 1;
  Msh3DBdryFace seed = nullptr;
  for (Msh3DPolyFace e = poly_stack; e && !seed; e = e->next)
    if (std::find(list.begin(), list.end(), e->face) == list.end()) seed = e->face;
  for (Msh3DBdryFace f : list) front_remove(f);
  poly_clear();
  if (!seed) return bdry_stack == nullptr ? 1 : 0;
  Msh3DRecoPoly(seed);
  return 1;
}

// Enlarges the cavity behind the blocking face. 0 when the repair cannot go
// on: in main mode no seed is left for the rebuild, in shape mode no face
// of the rebuilt polyhedron has an element behind it.
int Msh3DCrtnFDelF(Msh3DBdryFace block, int* elems, int nelem, int, int mode) {
  if (!block) block = poly_stack ? poly_stack->face : nullptr;
  if (!block) return 0;
  int v[3] = {block->verts[0], block->verts[1], block->verts[2]};
  if (mode == 0 && Msh3DCreationFace(v[0], v[1], v[2], elems, nelem)) {
    for (Msh3DPolyFace e = poly_stack; e; e = e->next) {
      Msh3DBdryFace F = e->face;
      if (F->use > 0 && F != block && !Msh3DBoundaryFace(F, F->verts[0], F->verts[1], F->verts[2]) &&
          !Msh3DNoElemFace(F, F->verts[0], F->verts[1], F->verts[2], elems, nelem) &&
          !Msh3DCreationFace(F->verts[0], F->verts[1], F->verts[2], elems, nelem)) {
        block = F;
        for (int k = 0; k < 3; ++k) v[k] = F->verts[k];
        break;
      }
    }
  }
  while (Msh3DNoElemFace(block, v[0], v[1], v[2], elems, nelem)) {
    poly_clear();
    Msh3DRecoPoly(block);
    if (mode == 0) return Msh3DDelRepeatedFace();
    Msh3DBdryFace next = nullptr;
    for (Msh3DPolyFace e = poly_stack; e && !next; e = e->next) {
      Msh3DBdryFace F = e->face;
      if (!Msh3DNoElemFace(F, F->verts[0], F->verts[1], F->verts[2], elems, nelem) &&
          !Msh3DBoundaryFace(F, F->verts[0], F->verts[1], F->verts[2]))
        next = F;
    }
    if (!next) return 0;
    block = next;
    for (int k = 0; k < 3; ++k) v[k] = block->verts[k];
  }
  front_remove(block);
  for (int i : elems_with(v, elems, nelem)) {
    int* e = elems + 4 * i;
    int f[4][3];
    elem_faces(e, f);
    for (auto& g : f) {
      if (same_set(g, v)) continue;
      Msh3DBdryFace old = poly_find(g);
      if (old) {
        if (!Msh3DBoundaryFace(old, g[0], g[1], g[2])) front_remove(old);
        continue;
      }
      Msh3DBdryFace nf = Msh3DPushBdryFace(node_list, g[0], g[1], g[2], 2, 1);
      Msh3DPushPolyFace(nf);
      for (int n : g) {
        Msh3DAdjAdd(n, nf);
        node_list[n].active_flag = 1;
      }
    }
    if (mode != 0) {
      // Every deletion is recorded, so that a give-up restores them all.
      RecordDeleted(i, e);
      ++num_elem_created;
    }
    e[0] = e[1] = e[2] = e[3] = -1;
  }
  int r = mode == 0 ? Msh3DDelRepeatedFace() : 1;
  for (int n : v)
    if (!node_list[n].faces) node_list[n].active_flag = 0;
  return r;
}

void Msh3DAddPolyFaces(Msh3DBdryFace face, int n) {
  const int A = face->verts[0], B = face->verts[1], C = face->verts[2];
  const int ab[3][2] = {{B, A}, {C, B}, {A, C}};
  for (auto& e : ab) {
    int a = e[0], b = e[1];
    Msh3DBdryFace found = Msh3DAdjFaceFrom(node_list, a, b, n);
    if (found) {
      Msh3DAdjRemove(a, found);
      Msh3DAdjRemove(b, found);
      Msh3DAdjRemove(n, found);
      found->rgn[0] = found->rgn[1] = -1;
      Msh3DPolyDelete(found);
      Msh3DBdryDelete(found);
    } else {
      Msh3DBdryFace g = Msh3DPushBdryFace(node_list, b, a, n, face->use, 1);
      Msh3DPushPolyFace(g);
      g->rgn[0] = g->rgn[1] = -1;
      Msh3DAdjAdd(a, g);
      Msh3DAdjAdd(b, g);
      Msh3DAdjAdd(n, g);
    }
  }
  for (int v : face->verts) {
    Msh3DAdjRemove(v, face);
    if (!node_list[v].faces) node_list[v].active_flag = 0;
  }
  node_list[n].active_flag = node_list[n].faces ? 1 : 0;
  face->rgn[0] = face->rgn[1] = -1;
  Msh3DPolyDelete(face);
  Msh3DBdryDelete(face);
}

namespace {

// Shape mode gives up: the elements deleted for the cavity and by the repair
// go back into their slots, the elements the repair made and the nodes it
// created are dropped, and the cavity's faces leave the front, so the
// element set is exactly the one before the cavity was cut.
void give_up(int* num_nodes, int* num_elems, int* elems, int elems_at_entry, int nodes_at_entry,
             int nint_at_entry) {
  for (int r = 0; r < num_elem_deleted; ++r) {
    const Msh3DAdjElemRec& rec = adj_elem_dele[r];
    std::copy(rec.verts, rec.verts + 4, elems + 4 * rec.elem);
  }
  *num_elems = std::min(*num_elems, elems_at_entry);
  for (int r = 0; r < num_elem_deleted; ++r) {
    const Msh3DAdjElemRec& rec = adj_elem_dele[r];
    if (rec.elem < *num_elems && ElemAdjActive()) ElemAdjAdd(elems, rec.elem);
  }
  while (bdry_stack) {
    Msh3DBdryFace f = bdry_stack;
    for (int v : f->verts) Msh3DAdjRemove(v, f);
    Msh3DPolyDelete(f);
    Msh3DBdryDelete(f);
  }
  poly_stack = poly_tail = nullptr;
  for (int r = 0; r < num_elem_deleted; ++r)
    for (int n : adj_elem_dele[r].verts)
      if (n < nodes_at_entry) node_list[n].active_flag = 1;
  *num_nodes = nodes_at_entry;
  nintnode = nint_at_entry;
  ReleaseDeleted();
}

}  // namespace

int Msh3DCorrePoly(int* num_nodes, int* num_elems, int** elems, int, int, int mode, int) {
  if (!bdry_stack) return 1;
  const bool own_adj = !ElemAdjActive();
  if (own_adj) ElemAdjBuild(*elems, *num_elems);
  const int elems_at_entry = *num_elems, nodes_at_entry = *num_nodes, nint_at_entry = nintnode;
  int front_faces = 0;
  for (Msh3DBdryFace f = bdry_stack; f; f = f->next) ++front_faces;
  const int max_failures = streak_limit(front_faces);
  auto finish = [&](int r) {
    if (own_adj) ElemAdjClear();
    return r;
  };
  while (bdry_stack) {
    Msh3DBdryFace seed = bdry_stack;
    if (mode == 0) Msh3DFindPoly(seed);
    else Msh3DRecoPoly(seed);
    int star = -1, failures = 0;
    while (poly_stack) {
      Msh3DBdryFace head = poly_stack->face;
      if (star < 0) {
        Blocking blk;
        int q = search_node(num_nodes, head, blk);
        if (q >= 0) {
          star = q;
          failures = 0;
          Msh3DAddElem(num_elems, elems, head, star);
          Msh3DAddPolyFaces(head, star);
        } else {
          int alive = Msh3DCrtnFDelF(blk.face, *elems, *num_elems, failures, mode);
          ++failures;
          if (mode == 0) {
            ++repair_failures;
            if (!alive || failures > max_failures) return finish(0);
          } else if (!alive || num_elem_created > 19) {
            give_up(num_nodes, num_elems, *elems, elems_at_entry, nodes_at_entry, nint_at_entry);
            return finish(1);
          }
        }
      } else if (has_node(head->verts, star)) {
        while (poly_stack) {
          Msh3DBdryFace f = poly_stack->face;
          Msh3DPolyDelete(f);
          Msh3DBdryPopCorre(f);
          Msh3DBdryPush(f);
        }
        poly_stack = poly_tail = nullptr;
      } else {
        Msh3DAddElem(num_elems, elems, head, star);
        Msh3DAddPolyFaces(head, star);
      }
    }
  }
  return finish(1);
}
