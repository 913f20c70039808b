// The mesher's entry: input checks, the advancing-front contraction (set-up,
// main loop, front update), the quality phase and the output numbering.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Msh3D/vmx_hash.h"
#include "Msh3D/vomex_tree.h"
#include "Utl/utl_clib.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using namespace msh3d;

namespace {

// Three doubles per point, as the trees take them.
const double (*as_coords(const std::vector<double>& v))[3] {
  return reinterpret_cast<const double(*)[3]>(v.data());
}

// Index of a front face's identifier in the index table, grown by half its
// size (5000 at least). The entries past the last identifier given stay
// null, which every reader takes as no face, as it does an identifier past
// the table's end.
void register_face(Msh3DBdryFace f) {
  f->adtreeindx = adtreeindx++;
  if (f->adtreeindx >= adtreesize) {
    int old = adtreesize;
    adtreesize += std::max(5000, adtreesize / 2);
    adtreehash = static_cast<Msh3DBdryFace*>(
        utl_realloc(adtreehash, sizeof(Msh3DBdryFace) * static_cast<unsigned>(adtreesize)));
    for (int i = old; i < adtreesize; ++i) adtreehash[i] = nullptr;
  }
  adtreehash[f->adtreeindx] = f;
}

// What the range tree holds, kept beside it so that it can be built again
// answering every query as before. Every front face goes in when it is
// made and out when it is closed by a new element; a face made into an
// element's base leaves the front but its entry stays, box and identifier,
// until the tree is next built from the front, and the validity test goes
// on testing whatever record its index slot points to. A face taken off the
// front while the tree is built from the front is not in that tree.
//
// A left entry matters only while no other entry of the tree leads to its
// record: the test skips a record whose box does not meet the candidate's,
// so that the test of the entry is made anyway whenever the record's own
// entry is in the tree with the record's box. That is so while the pool
// has handed the record out to a face the tree holds, and while the record
// is free after its face left the front as an element's base (its entry
// then left too). A compacting build therefore leaves out the left entries
// whose record is led to so, and puts them back into the tree when the
// record stops being led to: when its face closes against an element.
struct RangeLeft {
  int id;
  bool in_tree;
  double min[3], max[3];
};
struct RangeHeld {
  // By identifier: 0 not in the tree, 1 a front face in it, 2 a face that
  // has left the front but whose entry is in it (or held back).
  std::vector<char> state;
  std::vector<RangeLeft> left;
  // Left entries held back, by the record they wait for.
  std::unordered_map<const Msh3DBdryFaceRec*, std::vector<int>> waiting;
  int live = 0;     // entries in the tree
  int changes = 0;  // insertions and removals since the tree was built
  // The face off the front for its turn at the last renewal (see
  // range_renew), by identifier, or -1: the tree does not hold it, and a
  // build from the front would take it in once it is back on the front.
  int unheld = -1;
};
RangeHeld range_held;

char range_state(int id) {
  const std::vector<char>& st = range_held.state;
  return id >= 0 && static_cast<size_t>(id) < st.size() ? st[static_cast<size_t>(id)] : 0;
}

void range_set_state(int id, char v) {
  std::vector<char>& st = range_held.state;
  if (static_cast<size_t>(id) >= st.size())
    st.resize(static_cast<size_t>(std::max(adtreesize, id + 1)), 0);
  st[static_cast<size_t>(id)] = v;
}

// Whether an entry of the tree other than identifier id leads to the
// record with the record's own box: its identifier's, while the record is
// a front face in the tree or the free record of a face left in it.
bool range_leads_to(const Msh3DBdryFaceRec* f, int id) {
  int own = f->adtreeindx;
  if (own == id || own < 0 || own >= adtreesize || adtreehash[own] != f) return false;
  char st = range_state(own);
  return st == 1 || st == 2;
}

// The tree is about to be built from the faces on the front: nothing of the
// old one stays.
void range_held_reset(const std::vector<int>& ids) {
  RangeHeld& h = range_held;
  h.state.assign(static_cast<size_t>(std::max(adtreesize, 0)), 0);
  for (int id : ids) range_set_state(id, 1);
  h.left.clear();
  h.waiting.clear();
  h.unheld = -1;
}

// The record goes back to the pool: the left entries held back for it go
// into the tree again.
void range_release_record(const Msh3DBdryFaceRec* f) {
  RangeHeld& h = range_held;
  if (h.waiting.empty()) return;
  auto it = h.waiting.find(f);
  if (it == h.waiting.end()) return;
  for (int i : it->second) {
    RangeLeft& e = h.left[static_cast<size_t>(i)];
    AddToRangeTree(e.min, e.max, e.id);
    e.in_tree = true;
    ++h.live;
    ++h.changes;
  }
  h.waiting.erase(it);
}

void range_add(Msh3DBdryFace f) {
  AddToRangeTree(f->min, f->max, f->adtreeindx);
  range_set_state(f->adtreeindx, 1);
  ++range_held.live;
  ++range_held.changes;
}

// The face closes against a new element and its record goes back.
void range_remove(Msh3DBdryFace f) {
  RemoveFromRangeTree(f->min, f->max, f->adtreeindx);
  if (range_state(f->adtreeindx) == 1) {
    range_set_state(f->adtreeindx, 0);
    --range_held.live;
  }
  ++range_held.changes;
  range_release_record(f);
}

// The face leaves the front as an element's base and its record goes back;
// its entry stays and leads to the record as before.
void range_retire(Msh3DBdryFace f) {
  if (range_state(f->adtreeindx) != 1) {
    range_release_record(f);
    return;
  }
  RangeLeft e{f->adtreeindx, true, {}, {}};
  std::memcpy(e.min, f->min, sizeof e.min);
  std::memcpy(e.max, f->max, sizeof e.max);
  range_held.left.push_back(e);
  range_set_state(f->adtreeindx, 2);
}

// Entries a query of the closed box would list that are held back.
int held_back_meeting(const double qmin[3], const double qmax[3]) {
  int n = 0;
  for (const RangeLeft& e : range_held.left) {
    if (e.in_tree) continue;
    bool meets = true;
    for (int k = 0; k < 3; ++k)
      if (qmax[k] < e.min[k] || e.max[k] < qmin[k]) meets = false;
    n += meets;
  }
  return n;
}

}  // namespace

int msh3d::RangeHeldBackLedTo() {
  for (const RangeLeft& e : range_held.left) {
    if (e.in_tree) continue;
    const Msh3DBdryFaceRec* r =
        e.id >= 0 && e.id < adtreesize ? adtreehash[e.id] : nullptr;
    if (!r || !range_leads_to(r, e.id)) return 0;
  }
  return 1;
}

namespace {

// The range tree's rebuilds walk the front once, into arrays that keep
// their room from one rebuild to the next; a run gives them back at its end.
std::vector<double> range_mins, range_maxs;
std::vector<int> range_ids;
// Left entries a compacting build holds back (see RangeHeld).
std::vector<int> range_back;
// The point tree's rebuilds likewise.
std::vector<double> point_coords;
std::vector<int> point_ids;

void push3(std::vector<double>& v, const double* x) {
  v.push_back(x[0]);
  v.push_back(x[1]);
  v.push_back(x[2]);
}

void build_range_from(std::vector<double>& mins, std::vector<double>& maxs,
                      std::vector<int>& ids) {
  CleanRangeTree();
  InitRangeTree(static_cast<int>(ids.size()), as_coords(mins), as_coords(maxs), ids.data());
  range_held.live = static_cast<int>(ids.size());
  range_held.changes = 0;
}

// The boxes and identifiers of the faces on the front (only those the
// tree holds, with in_tree) into the build arrays. The order they come in
// shapes the tree but not what a query of it finds, only the order it
// finds it in, which the validity test does not depend on; so they are
// read from the front's array, each record asked for a few faces ahead,
// rather than along the list, where each record is found only once the
// one before has come from memory.
void front_boxes(bool in_tree) {
  range_mins.clear();
  range_maxs.clear();
  range_ids.clear();
  int n = 0;
  Msh3DBdryFace const* front = Msh3DFrontFaces(&n);
  constexpr int kAhead = 32;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) UtlPrefetchBytes(front[i + kAhead], offsetof(Msh3DBdryFaceRec, area));
    const Msh3DBdryFaceRec* f = front[i];
    if (in_tree && range_state(f->adtreeindx) != 1) continue;
    push3(range_mins, f->min);
    push3(range_maxs, f->max);
    range_ids.push_back(f->adtreeindx);
  }
}

// The front has no face to build the range tree from: said, and 0.
int no_front_faces() {
  std::fputs("\n\t Error: no faces on stack - refine surface mesh. \n", stdout);
  std::fflush(stdout);
  return 0;
}

// Whether the range tree holds exactly the faces on the front, each once
// (a check for the tests: it lists the whole tree).
bool range_holds_front() {
  std::vector<int> want;
  int n = 0;
  Msh3DBdryFace const* front = Msh3DFrontFaces(&n);
  for (int i = 0; i < n; ++i) want.push_back(front[i]->adtreeindx);
  const double lo[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX}, hi[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  int cnt = 0;
  int* got = QueryRangeTree(lo, hi, &cnt);
  std::vector<int> have(got, got + cnt);
  QueryCleanRangeTree();
  std::sort(want.begin(), want.end());
  std::sort(have.begin(), have.end());
  return want == have;
}

// What building the range tree from the front changes, made in place: the
// entries of faces gone from the front leave (the left entries, held back
// or not, and the entry of the face taken off the front for its turn,
// popped), and the face that was off the front at the last renewal comes
// in when it has been put back since (it is the only face on the front a
// build would hold and the tree may not: every face enters the tree as it
// enters the front, and only a build or renewal takes out the entry of a
// face still to come back). The tree then holds the entries a build from
// the front would hold, so that every query finds what it would find (in
// another order, which no result depends on), and the states, left entries
// and held-back entries are as that build leaves them. Its balance is left to
// compact_range, which builds it again once its changes outnumber its
// entries: a build of the whole front at every renewal took as long as the
// rest of the front's work for the largest models.
void range_renew(Msh3DBdryFace popped) {
  RangeHeld& h = range_held;
  for (const RangeLeft& e : h.left) {
    if (e.in_tree) {
      RemoveFromRangeTree(e.min, e.max, e.id);
      --h.live;
      ++h.changes;
    }
    range_set_state(e.id, 0);
  }
  h.left.clear();
  h.waiting.clear();
  if (const int id = h.unheld; id >= 0 && id < adtreesize) {
    Msh3DBdryFace f = adtreehash[id];
    if (f && f->adtreeindx == id && f->front_place != 0 && range_state(id) != 1) {
      range_add(f);
      ++range_renewal_returns;
    }
  }
  h.unheld = -1;
  if (popped && popped->front_place == 0) {
    if (range_state(popped->adtreeindx) == 1) {
      RemoveFromRangeTree(popped->min, popped->max, popped->adtreeindx);
      range_set_state(popped->adtreeindx, 0);
      --h.live;
      ++h.changes;
    }
    h.unheld = popped->adtreeindx;
  }
  ++range_renewals;
}

// Rebuilds the range tree from the faces on the front (renews it in place
// with the shortcuts; popped is the face taken off the front for its turn,
// or null); 0 when there is none.
int rebuild_range(Msh3DBdryFace popped) {
  ++range_rebuilds;
  if (front_shortcuts) {
    if (bdry_count == 0) return no_front_faces();
    range_renew(popped);
    if (range_check_renewals && !range_holds_front()) ++range_renewal_faults;
    return 1;
  }
  std::vector<double>& mins = range_mins;
  std::vector<double>& maxs = range_maxs;
  std::vector<int>& ids = range_ids;
  front_boxes(false);
  if (ids.empty()) return no_front_faces();
  range_held_reset(ids);
  build_range_from(mins, maxs, ids);
  return 1;
}

// Builds the range tree again once the changes since its last build
// outnumber its entries: removals leave entries behind inactive and
// insertions hang below its leaves. Every query then answers as before,
// save for the left entries held back (see RangeHeld), in another order.
void compact_range() {
  RangeHeld& h = range_held;
  if (!front_shortcuts || h.changes <= h.live) return;
  std::vector<double>& mins = range_mins;
  std::vector<double>& maxs = range_maxs;
  std::vector<int>& ids = range_ids;
  front_boxes(true);
  std::vector<int>& back = range_back;
  back.clear();
  for (size_t i = 0; i < h.left.size(); ++i) {
    const RangeLeft& e = h.left[i];
    if (!e.in_tree) continue;
    const Msh3DBdryFaceRec* r = adtreehash[e.id];
    if (r && range_leads_to(r, e.id)) {
      back.push_back(static_cast<int>(i));
      continue;
    }
    push3(mins, e.min);
    push3(maxs, e.max);
    ids.push_back(e.id);
  }
  if (ids.empty()) return;
  for (int i : back) {
    RangeLeft& e = h.left[static_cast<size_t>(i)];
    e.in_tree = false;
    h.waiting[adtreehash[e.id]].push_back(i);
  }
  ++range_compactions;
  range_held_back += static_cast<int>(back.size());
  build_range_from(mins, maxs, ids);
}

// Rebuilds the point tree from the active nodes; returns their number.
int rebuild_points(int nnode) {
  std::vector<double>& pts = point_coords;
  std::vector<int>& ids = point_ids;
  pts.clear();
  ids.clear();
  pts.reserve(3 * static_cast<size_t>(nnode));
  ids.reserve(static_cast<size_t>(nnode));
  for (int i = 0; i < nnode; ++i) {
    if (!node_list[i].active_flag) continue;
    push3(pts, node_list[i].coord);
    ids.push_back(i);
  }
  CleanPointTree();
  if (!ids.empty()) InitPointTree(static_cast<int>(ids.size()), as_coords(pts), ids.data());
  return static_cast<int>(ids.size());
}

int active_count(int nnode) {
  int n = 0;
  for (int i = 0; i < nnode; ++i)
    if (node_list[i].active_flag) ++n;
  return n;
}

void release_all(VmxHashFaceTable ft, VmxHashEdgeTable et) {
  if (ft) VmxHashFaceFree(ft);
  if (et) VmxHashEdgeFree(et);
  Msh3DFaceFreeAll();
  Msh3DPolyFaceFreeAll();
  Msh3DAdjFreeAll();
  Msh3DAdjIniFreeAll();
  Msh3DAdjElemFreeAll();
  Msh3DNodeFreeAll();
  Msh3DRangeFreeAll();
  Msh3DPointFreeAll();
  Msh3DHeapDelete();
  Msh3DTestFreeAll();
  ReleaseDeleted();
  ElemAdjClear();
  std::vector<double>().swap(range_mins);
  std::vector<double>().swap(range_maxs);
  std::vector<int>().swap(range_ids);
  std::vector<int>().swap(range_back);
  range_held = RangeHeld();
  std::vector<double>().swap(point_coords);
  std::vector<int>().swap(point_ids);
  adtreeindx = 0;
  node_alloc = 0;
}

double tri_area2(const double* a, const double* b, const double* c) {
  double r[3], s[3], n[3];
  vec::sub(b, a, r);
  vec::sub(c, a, s);
  vec::cross(r, s, n);
  return vec::len(n);
}

double dist2(const double* a, const double* b) {
  double d = 0;
  for (int k = 0; k < 3; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
  return d;
}

// Refuses a boundary the front cannot start from; 1 when it is usable.
int check_input(int num_node, int num_face, double** nodes, int** faces, int* num_gen_nodes) {
  if (num_gen_nodes && *num_gen_nodes != 0) {
    utl_echo("Msh3DGeneration: interior nodes cannot be supplied\n");
    return 0;
  }
  for (int n = 0; n < num_node; ++n)
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(nodes[n][k])) {
        utl_echo("Msh3DGeneration: node %d has a coordinate that is not a finite number\n", n);
        return 0;
      }
  for (int f = 0; f < num_face; ++f)
    for (int k = 0; k < 3; ++k)
      if (faces[f][k] < 0 || faces[f][k] >= num_node) {
        utl_echo("Msh3DGeneration: node index out of range in face %d\n", f);
        return 0;
      }
  for (int f = 0; f < num_face; ++f) {
    const double* a = nodes[faces[f][0]];
    const double* b = nodes[faces[f][1]];
    const double* c = nodes[faces[f][2]];
    double l2 = std::max({dist2(a, b), dist2(b, c), dist2(c, a)});
    if (l2 == 0.0 || tri_area2(a, b, c) <= 1e-12 * l2) {
      utl_echo("Msh3DGeneration: face %d has zero area\n", f);
      return 0;
    }
  }
  std::map<std::pair<int, int>, int> count;
  for (int f = 0; f < num_face; ++f)
    for (int k = 0; k < 3; ++k) ++count[{faces[f][k], faces[f][(k + 1) % 3]}];
  for (int f = 0; f < num_face; ++f)
    for (int k = 0; k < 3; ++k) {
      int a = faces[f][k], b = faces[f][(k + 1) % 3];
      auto it = count.find({b, a});
      int rev = it == count.end() ? 0 : it->second;
      if (count[{a, b}] > rev) {
        utl_echo("Msh3DGeneration: boundary not closed at edge %d-%d\n", a, b);
        return 0;
      }
    }
  return 1;
}

}  // namespace

void Msh3DCandidateBox(const double P[3], double d, int use, double lo[3], double hi[3]) {
  // A face not yet failed takes only the nodes nearer to P than d, so its
  // box need only hold that ball: a margin of 1e-6 d over d keeps in every
  // node whose rounded distance is below d, as long as the rounding of P's
  // coordinates stays well under the margin. Elsewhere (and for a face
  // failed before, which takes every node of its box) the box is P ± 1.5 d
  // or P ± 3 d. The nodes a box lists come in the tree's order, so the
  // smaller box lists the nodes taken in the same order.
  double f = use == 0 ? 1.5 : 3.0;
  if (use == 0) {
    double big = std::max({std::fabs(P[0]), std::fabs(P[1]), std::fabs(P[2])});
    if (d > 1e-100 && d > 1e-9 * big && std::isfinite(big)) f = 1.0 + 1e-6;
  }
  for (int k = 0; k < 3; ++k) {
    lo[k] = P[k] - f * d;
    hi[k] = P[k] + f * d;
  }
}

namespace {

bool front_hook_ok(int q) { return !candidate_hook || candidate_hook(0, q) != 0; }

// A created node may stay only inside the octree cube. Without an octree
// there is no cube: the wanted size is 0, so the front can place no node of
// its own and would otherwise grow without end against an old cube.
bool inside_cube(int q) { return root && Msh3DCheckInbox(node_list, q); }

// Processor seconds of this process since t, and t moved to now.
double seconds_since(double& t) {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  double now = double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
  double s = now - t;
  t = now;
  return s;
}

}  // namespace

int Msh3DCheckTrans(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int node_indx, int, int, int,
                    int*, int) {
  if (face->use != 0) return 1;
  const double* q = nodes[node_indx].coord;
  double side = 0.0;
  for (int k = 0; k < 3; ++k)
    side = std::max(side, 0.5 * tri_area2(nodes[face->verts[k]].coord,
                                          nodes[face->verts[(k + 1) % 3]].coord, q));
  // The largest area only grows along the list (std::max keeps it over a
  // NaN), so the first face that brings it to a fifth of the side's settles
  // the answer: the rest of the list, scattered records, is not read.
  double front = 0.0;
  for (Msh3DAdjFace a = nodes[node_indx].faces; a; a = a->next) {
    front = std::max(front, a->face->area);
    if (!(5.0 * front < side)) return 1;
  }
  return 5.0 * front < side ? 0 : 1;
}

void Msh3DAddFaces(Msh3DBdryFace face, Msh3DBdryNodeList nodes, int n, int) {
  bool on_front[3];
  for (int k = 0; k < 3; ++k) on_front[k] = nodes[face->verts[k]].faces != nullptr;
  bool n_on_front = nodes[n].faces != nullptr;
  for (int k = 0; k < 3; ++k) {
    int a = face->verts[(k + 1) % 3], b = face->verts[k];
    Msh3DBdryFace found = Msh3DAdjFaceFrom(nodes, a, b, n);
    if (found) {
      Msh3DAdjRemove(a, found);
      Msh3DAdjRemove(b, found);
      Msh3DAdjRemove(n, found);
      range_remove(found);
      adtreehash[found->adtreeindx] = nullptr;
      found->rgn[0] = found->rgn[1] = -1;
      Msh3DBdryDelete(found);
    } else {
      Msh3DBdryFace g = Msh3DPushBdryFace(nodes, b, a, n, face->use, 1);
      g->rgn[0] = g->rgn[1] = -1;
      register_face(g);
      range_add(g);
      Msh3DAdjAdd(a, g);
      Msh3DAdjAdd(b, g);
      Msh3DAdjAdd(n, g);
    }
  }
  for (int v : face->verts) Msh3DAdjRemove(v, face);
  for (int k = 0; k < 3; ++k) {
    int v = face->verts[k];
    if (!nodes[v].faces) {
      nodes[v].active_flag = 0;
      if (on_front[k]) RemoveFromPointTree(nodes[v].coord, v);
    }
  }
  if (!nodes[n].faces) {
    nodes[n].active_flag = 0;
    if (n_on_front) RemoveFromPointTree(nodes[n].coord, n);
  } else {
    nodes[n].active_flag = 1;
    if (!n_on_front) AddToPointTree(nodes[n].coord, n);
  }
  face->rgn[0] = face->rgn[1] = -1;
  range_retire(face);
  Msh3DBdryFree(face);
}

int Msh3DBdryContraction(int version, int offset, int num_org_nodes, int num_org_faces,
                         double** original_nodes, int* toriginal_nodes, int** original_faces,
                         int* num_int_nodes, double** internal_nodes, int** tinternal_nodes,
                         int* num_gen_elements, int** generated_elements) {
  double clock = 0.0;
  seconds_since(clock);
  for (double& t : phase_seconds) t = 0.0;
  range_compactions = range_held_back = 0;
  range_rebuilds = range_renewals = range_renewal_returns = range_renewal_faults = 0;
  repair_failures = 0;
  utl_echo("\nInitialize Tetrahedral Meshing:\n");
  vomex_version = version;
  *num_gen_elements = 0;
  num_elem_alloced = 0;
  int_offset = offset;
  Msh3DBdryForgetAll();
  push_version = 0;
  adtreeindx = 0;

  nintnode = 0;
  nbdrynode = num_org_nodes;
  int nnode = num_org_nodes;
  node_alloc = std::max(nnode, 1);
  node_list = static_cast<Msh3DBdryNodeList>(
      utl_calloc(static_cast<unsigned>(node_alloc), sizeof(Msh3DBdryNodeRec)));
  for (int i = 0; i < nnode; ++i) {
    Msh3DBdryNode nd = &node_list[i];
    nd->real_id = toriginal_nodes[i];
    std::memcpy(nd->coord, original_nodes[i], sizeof nd->coord);
    nd->active_flag = 1;
    nd->mates[0] = 0;
  }
  VmxHashFaceTable ftable = VmxNewHashFaceTable();
  VmxHashEdgeTable etable = VmxNewHashEdgeTable();
  if (num_org_faces == 0) {
    // Nothing to mesh.
    release_all(ftable, etable);
    *num_int_nodes = 0;
    return 1;
  }
  rebuild_points(nnode);
  adtreesize = num_org_faces;
  adtreehash = static_cast<Msh3DBdryFace*>(
      utl_calloc(static_cast<unsigned>(adtreesize), sizeof(Msh3DBdryFace)));
  VmxHashFaceReserve(ftable, num_org_faces);
  VmxHashEdgeReserve(etable, 3 * num_org_faces);
  {
    std::vector<double> mins, maxs;
    std::vector<int> ids;
    // The faces go onto the front sorted by area, in the order the sorted
    // insertion gives them one by one.
    std::vector<Msh3DBdryFace> made(static_cast<size_t>(num_org_faces));
    for (int i = 0; i < num_org_faces; ++i) {
      const int* v = original_faces[i];
      Msh3DBdryFace f = made[static_cast<size_t>(i)] =
          Msh3DMakeBdryFace(node_list, v[0], v[1], v[2], 0, 0);
      f->adtreeindx = adtreeindx++;
      adtreehash[i] = f;
      mins.insert(mins.end(), f->min, f->min + 3);
      maxs.insert(maxs.end(), f->max, f->max + 3);
      ids.push_back(f->adtreeindx);
      VmxHashFaceInsert(ftable, i, v[0], v[1], v[2]);
      VmxHashEdgeInsert(etable, i, v[0], v[1]);
      VmxHashEdgeInsert(etable, i, v[1], v[2]);
      VmxHashEdgeInsert(etable, i, v[2], v[0]);
    }
    Msh3DBdryPushSmallAll(made.data(), num_org_faces);
    range_held_reset(ids);
    build_range_from(mins, maxs, ids);
  }
  push_version = version;
  if (version == 0) bdry_last = bdry_tail;
  double shortest = 1.0e7;
  for (Msh3DBdryFace f = bdry_stack; f; f = f->next) {
    for (int k = 0; k < 3; ++k) {
      int v = f->verts[k];
      Msh3DAdjAdd(v, f);
      Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
      std::memcpy(ini->verts, f->verts, sizeof ini->verts);
      std::memcpy(ini->r_x_s, f->r_x_s, sizeof ini->r_x_s);
      ini->next = node_list[v].ifaces;
      node_list[v].ifaces = ini;
      shortest = std::min(shortest, std::sqrt(dist2(node_list[v].coord,
                                                    node_list[f->verts[(k + 1) % 3]].coord)));
    }
  }
  tol_inters = 0.001 * shortest;
  utl_echo("\nForming Tetrahedral Elements:\n");
  phase_seconds[0] = seconds_since(clock);

  const int node_bdry = nnode;
  int level = 0;
  int startid = 0;
  bool repaired = false;
  auto fail = [&]() {
    release_all(ftable, etable);
    return 0;
  };
  Msh3DBdryFace face;
  while (!repaired && (face = Msh3DBdryPop()) != nullptr) {
    // The front and its range tree change between faces, never while one
    // face's candidates are tested.
    Msh3DCheckValidForget();
    if (version == 0 && face == bdry_last) bdry_last = nullptr;
    if (face->use == 0 && level == 0) level = 1;
    else if (face->use == 1 && level == 1) {
      level = 2;
      if (!rebuild_range(face)) return fail();
      rebuild_points(nnode);
    } else if (face->use == 2 && level == 2) level = 3;

    double P[3];
    Msh3DTreeNode(face, 1, P);
    double d = std::sqrt(dist2(P, face->center));
    PointCoord lo, hi;
    Msh3DCandidateBox(P, d, face->use, lo, hi);
    int nfound = 0;
    int* found = QueryPointTree(lo, hi, &nfound);
    Msh3DHeapInit(nfound);
    Msh3DSolidAngleFace solid;
    if (face->use == 0)
      Msh3DSolidAngleFaceMake(&solid, face, node_list, face->verts[0], face->verts[1],
                              face->verts[2]);
    for (int i = 0; i < nfound; ++i) {
      int q = found[i];
      if (q >= nnode || !node_list[q].active_flag) continue;
      double v[3];
      for (int k = 0; k < 3; ++k) v[k] = node_list[q].coord[k] - face->center[k];
      double dt = v[0] * face->r_x_s[0] + v[1] * face->r_x_s[1] + v[2] * face->r_x_s[2];
      if (dt <= 0.0) continue;
      if (face->use == 0) {
        if (std::sqrt(dist2(node_list[q].coord, P)) >= d) continue;
        double key = Msh3DSolidAngleFaceKey(&solid, node_list[q].coord);
        if (key == 0.0) continue;
        Msh3DHeapInsert(-key, q);
      } else {
        Msh3DHeapInsert((v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / dt, q);
      }
    }
    QueryCleanPointTree();

    int chosen = -1;
    for (;;) {
      double key;
      int q = Msh3DHeapExtract(&key);
      while (q >= 0 && (q == face->verts[0] || q == face->verts[1] || q == face->verts[2]))
        q = Msh3DHeapExtract(&key);
      if (q < 0) break;
      // The validity test is by far the dearest and none of the tests
      // changes anything, so it is asked last.
      if (!front_hook_ok(q) || !Msh3DCheckVolum(face, node_list, q) ||
          !Msh3DCheckTrans(face, node_list, q, nnode, -1, 0, *generated_elements,
                           *num_gen_elements) ||
          !Msh3DCheckValid(face, node_list, q, node_bdry, -1))
        continue;
      double key2;
      int q2 = Msh3DHeapExtract(&key2);
      if (q2 >= 0 && key2 == key &&
          std::memcmp(node_list[q].coord, node_list[q2].coord, sizeof(double) * 3) == 0)
        chosen = Msh3DDetNode(face, node_list, q, q2);
      else
        chosen = q;
      break;
    }
    if (chosen < 0) {
      int slot = 1;
      if (face->use == 0) {
        int front = Msh3DInsertNewNodesBar(face, &nnode, 1, &slot, 0);
        int q = nnode - 1;
        if (front && front_hook_ok(q) && Msh3DCheckValid(face, node_list, q, -1, -1)) {
          if (!inside_cube(q)) return fail();
          chosen = q;
        } else {
          --nnode;
          --nintnode;
        }
      } else {
        for (int k = 1; k <= 2 && chosen < 0; ++k) {
          int front = Msh3DInsertNewNodesAdj(face, &nnode, k, &slot, 0, 0);
          int q = nnode - 1;
          if (front && front_hook_ok(q) && Msh3DCheckValid(face, node_list, q, -1, k)) {
            if (!inside_cube(q)) return fail();
            chosen = q;
          }
        }
        if (chosen < 0) {
          --nnode;
          --nintnode;
        }
      }
    }
    if (chosen < 0) {
      if (face->use == 2) {
        Msh3DBdryPush(face);
        if (!Msh3DCorrePoly(&nnode, num_gen_elements, generated_elements, 1, 1, 0, 1))
          return fail();
        repaired = true;
        break;
      }
      ++face->use;
      if (face->use == 1 && !bdry_use1) bdry_use1 = face;
      if (face->use == 2 && !bdry_use2) bdry_use2 = face;
      Msh3DBdryPush(face);
      continue;
    }
    ++startid;
    double emin[3], emax[3];
    for (int k = 0; k < 3; ++k) {
      emin[k] = std::min(face->min[k], node_list[chosen].coord[k]);
      emax[k] = std::max(face->max[k], node_list[chosen].coord[k]);
    }
    if (startid % range_rebuild_period == 0) {
      if (!rebuild_range(face)) return fail();
      rebuild_points(nnode);
    } else if (startid % 100 == 0 && face->use > 0) {
      int cnt = 0;
      QueryRangeTree(emin, emax, &cnt);
      QueryCleanRangeTree();
      cnt += held_back_meeting(emin, emax);
      if (cnt > bdry_count && !rebuild_range(face)) return fail();
      Msh3DTreeNode(face, 1, P);
      d = std::sqrt(dist2(P, face->center));
      for (int k = 0; k < 3; ++k) {
        lo[k] = P[k] - 3 * d;
        hi[k] = P[k] + 3 * d;
      }
      QueryPointTree(lo, hi, &cnt);
      QueryCleanPointTree();
      if (cnt > active_count(nnode)) rebuild_points(nnode);
    }
    Msh3DAddElem(num_gen_elements, generated_elements, face, chosen);
    Msh3DAddFaces(face, node_list, chosen, *num_gen_elements);
    compact_range();
  }

  // Quality phase.
  phase_seconds[1] = seconds_since(clock);
  utl_echo("Improving Tetrahedral Element Quality:\n");
  int shape_flag = 0, step = 0, remembered = nbdrynode, limit = nbdrynode;
  do {
    limit = step == 0 ? nbdrynode : remembered;
    remembered = nnode;
    Msh3DSmooth(nnode, limit, *num_gen_elements, *generated_elements);
    Msh3DShapePoly(&nnode, num_gen_elements, generated_elements, &shape_flag, &step, 0, 0);
  } while (shape_flag);
  phase_seconds[2] = seconds_since(clock);
  int cap = std::max(*num_gen_elements, 1);
  auto* shape = static_cast<double*>(utl_calloc(static_cast<unsigned>(cap), sizeof(double)));
  Msh3DTetShape(*num_gen_elements, *generated_elements, shape, 0);
  // Each swap leaves the table as a fresh measure would make it (the
  // elements it makes carry the shapes it measured them with; the ones it
  // removes are skipped by a measure), so it is not measured again.
  Msh3DTetFaceSwap(node_list, ftable, num_gen_elements, generated_elements, &shape);
  Msh3DTetEdgeSwap(node_list, etable, num_gen_elements, generated_elements, &shape);
  Msh3DSmooth(nnode, limit, *num_gen_elements, *generated_elements);
  utl_echo("\nTetrahedral Element Shape Measures (1.0 is best): \n");
  Msh3DTetShape(*num_gen_elements, *generated_elements, shape, 1);
  utl_free(shape);

  // Output: drop deleted elements, renumber the used nodes.
  for (int i = 0; i < nnode; ++i) node_list[i].active_flag = 0;
  int* el = *generated_elements;
  int kept = 0;
  for (int i = 0; i < *num_gen_elements; ++i) {
    const int* e = el + 4 * i;
    if (e[0] == -1 && e[1] == -1 && e[2] == -1 && e[3] == -1) continue;
    if (kept != i) std::memmove(el + 4 * kept, e, sizeof(int) * 4);
    for (int k = 0; k < 4; ++k) node_list[el[4 * kept + k]].active_flag = 1;
    ++kept;
  }
  *num_gen_elements = kept;
  std::vector<int> renum(static_cast<size_t>(nnode), -1);
  int nused = 0;
  for (int i = 0; i < nnode; ++i) {
    if (!node_list[i].active_flag) continue;
    renum[static_cast<size_t>(i)] = nused;
    if (nused != i) std::memcpy(node_list[nused].coord, node_list[i].coord, sizeof(double) * 3);
    ++nused;
  }
  // Boundary nodes all lie on faces of elements, so they keep their indices.
  for (int i = 0; i < 4 * kept; ++i) el[i] = renum[static_cast<size_t>(el[i])];
  nnode = nused;
  const int N = num_org_nodes;
  int created = std::max(nnode - N, 0);
  *internal_nodes = static_cast<double*>(
      utl_malloc(sizeof(double) * 3u * static_cast<unsigned>(created)));
  for (int i = 0; i < created; ++i)
    std::memcpy(*internal_nodes + 3 * i, node_list[N + i].coord, sizeof(double) * 3);
  *num_int_nodes = created;
  if (created > 0)
    *tinternal_nodes =
        static_cast<int*>(utl_calloc(static_cast<unsigned>(created), sizeof(int)));
  for (int i = 0; i < 4 * kept; ++i) {
    int e = el[i];
    if (e < N) {
      el[i] = toriginal_nodes[e];
    } else {
      node_list[e].real_id = offset + e;
      (*tinternal_nodes)[e - N] = offset + e;
      el[i] = offset + e;
    }
  }
  release_all(ftable, etable);
  phase_seconds[3] = seconds_since(clock);
  return 1;
}

int Msh3DGeneration(int ver, int oct, double fac, double tol, int offset, int num_node,
                    int num_face, double** nodes, int* tnodes, int** faces, int* num_gen_nodes,
                    double** generated_nodes, int** tgenerated_nodes, int* num_elems,
                    int** elems) {
  if (!check_input(num_node, num_face, nodes, faces, num_gen_nodes)) return 0;
  int_octree = oct;
  ref_factor = fac;
  tol_factor = tol;
  Msh3DOctFreeAll();
  if (int_octree)
    Msh3DInternalNodes(num_node, num_face, nodes, faces, num_gen_nodes, generated_nodes);
  else {
    // No octree: the cube goes with it, back to the single point of a
    // fresh start.
    for (int k = 0; k < 3; ++k) gmin[k] = gmax[k] = 0.0;
    *num_gen_nodes = 0;
  }
  return Msh3DBdryContraction(ver, offset, num_node, num_face, nodes, tnodes, faces,
                              num_gen_nodes, generated_nodes, tgenerated_nodes, num_elems, elems);
}
