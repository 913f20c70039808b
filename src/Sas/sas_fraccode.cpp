// Fracture codes, crack mates, branch rings and crack membership.
#include <vector>

#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_local.h"
#include "Utl/utl_mem.h"

namespace {

// Reads and writes the fracture state of faces, edges and vertices: the packed code, the crack
// mate, the ring of branch members and the crack number. Queries go from the entity to its a_ptr
// block and from there to a message accessor, so nothing is kept here between calls, and the
// entity itself must not be null. Category and side share one code word, so a setter reads the
// code, replaces its own part and writes the result back. Rings are linked by set_branch_mates and
// walked by ring_of, while crack lookups turn a stored number into an object through gas_GetCRK.
template <class D>
Sas_word blk(D* d) {
  return sas_w(d->a_ptr);
}

int code_f(Face* f) { return static_cast<int>(sas_face(GET_FRAC_CODE, blk(f))); }
int code_e(Edge* e) { return static_cast<int>(sas_edge(GET_FRAC_CODE, blk(e))); }
int code_v(Vertex* v) { return static_cast<int>(sas_vertex(GET_FRAC_CODE, blk(v))); }

// A low byte outside 1 to top reads as 0, so the casts in the sas_GetDC getters stay within their
// enums. With 0x1002 an edge (top 4) gives 2, while a face (top 1) gives 0.
int category(int code, int top) {
  int dc = code & 0xff;
  return code != 0 && dc >= 1 && dc <= top ? dc : 0;
}

// Keeps the side byte only; dc must already fit in the low byte, which the range checks in the
// sas_SetDC setters ensure.
int with_category(int code, int dc) { return (code & 0xff00) | dc; }

// The ring of an entity from its first member, every member once.
template <class T>
std::vector<T*> ring_of(Sas_accessor acc, T* x) {
  std::vector<T*> members;
  auto* first = sas_p<T>(acc(GET_BRANCH_MATE_FST, blk(x), 0, 0, 0));
  if (first == nullptr) return members;
  // The walk starts at the stored first member, not at x, so the order is the same whichever
  // member is asked. It ends on a null link or on return to the first member; the size limit of
  // 1048576 stops a chain that loops without passing the first member again.
  T* m = first;
  do {
    members.push_back(m);
    m = m->a_ptr ? sas_p<T>(acc(GET_BRANCH_MATE_PTR, blk(m), 0, 0, 0)) : nullptr;
  } while (m != nullptr && m != first && members.size() < 1u << 20);
  return members;
}

// On entry *n is the capacity of *list, on return the number of entries. The block may move while
// growing, so the caller must go on with the updated *list and must have got it from the heap that
// utl_realloc works on.
template <class T>
void get_branch_mates(Sas_accessor acc, T* x, T* new_x, int* n, T*** list) {
  int cap = *n;
  int count = 0;
  auto append = [&](T* item) {
    // Growth leaves one spare slot: with capacity 2 and two entries, the third append raises the
    // capacity to 4.
    if (count >= cap) {
      cap = count + 2;
      *list = static_cast<T**>(utl_realloc(*list, static_cast<unsigned>(cap * sizeof(T*))));
    }
    (*list)[count++] = item;
  };
  auto listed = [&](T* item) {
    for (int i = 0; i < count; ++i)
      if ((*list)[i] == item) return true;
    return false;
  };
  append(x);
  if (new_x != nullptr) append(new_x);
  // The mate and the ring members are checked against the list because x is itself in its own
  // ring, and the mate or new_x may be there too.
  auto* mate = sas_p<T>(acc(GET_CRK_MATE, blk(x), 0, 0, 0));
  if (mate != nullptr && !listed(mate)) append(mate);
  for (T* m : ring_of(acc, x))
    if (!listed(m)) append(m);
  *n = count;
}

// The order of the list becomes the order of the ring, and list[0] becomes the first member that
// the sas_..IsFirstBranch tests look for. An empty list changes nothing and still returns 1.
template <class T>
int set_branch_mates(Sas_accessor acc, int n, T** list) {
  for (int i = 0; i < n; ++i) {
    Sas_word b = blk(list[i]);
    acc(SET_MATE, b, 0, 0, 0);
    // The modulo closes the ring: with n = 3 the links run 0 to 1, 1 to 2 and 2 to 0, and a single
    // member links to itself.
    acc(SET_BRANCH_MATE_PTR, b, sas_w(list[(i + 1) % n]), 0, 0);
    acc(SET_BRANCH_MATE_FST, b, sas_w(list[0]), 0, 0);
  }
  return 1;
}

// Checks the range before the cast to the enum. On 0 the code is unchanged and the callers skip
// their write.
int num_set(int* code, int ds) {
  if (ds < sNot || ds > sSymm) return 0;
  return SetSide(code, static_cast<DSentity>(ds));
}

}  // namespace

DSentity GetSide(sasFracCode code) {
  // The whole side byte has to match, so a mixed value such as 0x1100 gives sNot. A code of 0
  // gives sSymm here, which is why the sas_GetDS getters test for 0 first.
  switch (code & 0xff00) {
    case 0x100: return sMain;
    case 0x1000: return sOther;
    case 0: return sSymm;
    default: return sNot;
  }
}

sasBoolean SetSide(sasFracCode* code, DSentity ds) {
  switch (ds) {
    case sMain: *code = (*code & 0xff) | 0x100; return 1;
    case sOther: *code = (*code & 0xff) | 0x1000; return 1;
    // Both cases store an empty side byte, so 0x102 becomes 0x002 and sas_GetDSedge then reads it
    // back as sSymm.
    case sSymm:
    case sNot: *code &= 0xff; return 1;
    default: return 0;
  }
}

sasBoolean sas_FaceIsPartOfCrk(Face* f) { return code_f(f) != 0; }
sasBoolean sas_EdgeIsPartOfCrk(Edge* e) { return code_e(e) != 0; }
sasBoolean sas_VtIsPartOfCrk(Vertex* v) { return code_v(v) != 0; }
sasBoolean sas_FaceHasMate(Face* f) { return sas_face(GET_CRK_MATE, blk(f)) != 0; }
sasBoolean sas_EdgeHasMate(Edge* e) { return sas_edge(GET_CRK_MATE, blk(e)) != 0; }
// Stricter than the face and edge tests: a mate whose cnt is 0 does not count, so sas_GetMateVt
// can return a vertex even when this gives 0.
sasBoolean sas_VtHasMate(Vertex* v) {
  auto* m = sas_p<Vertex>(sas_vertex(GET_CRK_MATE, blk(v)));
  return m != nullptr && m->cnt != 0;
}
sasBoolean sas_EdgeHasBranchMate(Edge* e) { return sas_edge(GET_BRANCH_MATE_FST, blk(e)) != 0; }
sasBoolean sas_VtHasBranchMate(Vertex* v) { return sas_vertex(GET_BRANCH_MATE_FST, blk(v)) != 0; }
// False for an edge without a ring, since its first member is then null.
sasBoolean sas_EdgeIsFirstBranch(Edge* e) { return sas_GetFirstBranchEdge(e) == e; }
sasBoolean sas_VtIsFirstBranch(Vertex* v) { return sas_GetFirstBranchVt(v) == v; }
sasBoolean sas_VtIsTip(Vertex* v) { return sas_GetDCvt(v) == vMixedBdry; }

DCface sas_GetDCface(Face* f) { return static_cast<DCface>(category(code_f(f), 1)); }
DCedge sas_GetDCedge(Edge* e) { return static_cast<DCedge>(category(code_e(e), 4)); }
DCvt sas_GetDCvt(Vertex* v) { return static_cast<DCvt>(category(code_v(v), 6)); }

// An out-of-range category is ignored without a report. Category 0 keeps the side, so 0x101
// becomes 0x100, which still counts as part of a crack.
void sas_SetDCface(Face* f, int dc) {
  if (dc >= 0 && dc <= 1) sas_face(SET_FRAC_CODE, blk(f), with_category(code_f(f), dc));
}
void sas_SetDCedge(Edge* e, int dc) {
  if (dc >= 0 && dc <= 4) sas_edge(SET_FRAC_CODE, blk(e), with_category(code_e(e), dc));
}
void sas_SetDCvt(Vertex* v, int dc) {
  if (dc >= 0 && dc <= 6) sas_vertex(SET_FRAC_CODE, blk(v), with_category(code_v(v), dc));
}

DSentity sas_GetDSface(Face* f) { return code_f(f) ? GetSide(code_f(f)) : sNot; }
DSentity sas_GetDSedge(Edge* e) { return code_e(e) ? GetSide(code_e(e)) : sNot; }
DSentity sas_GetDSvt(Vertex* v) { return code_v(v) ? GetSide(code_v(v)) : sNot; }

void sas_SetDSface(Face* f, int ds) {
  int code = code_f(f);
  if (num_set(&code, ds)) sas_face(SET_FRAC_CODE, blk(f), code);
}
void sas_SetDSedge(Edge* e, int ds) {
  int code = code_e(e);
  if (num_set(&code, ds)) sas_edge(SET_FRAC_CODE, blk(e), code);
}
void sas_SetDSvt(Vertex* v, int ds) {
  int code = code_v(v);
  if (num_set(&code, ds)) sas_vertex(SET_FRAC_CODE, blk(v), code);
}

Face* sas_GetMateFace(Face* f) { return sas_p<Face>(sas_face(GET_CRK_MATE, blk(f))); }
Edge* sas_GetMateEdge(Edge* e) { return sas_p<Edge>(sas_edge(GET_CRK_MATE, blk(e))); }
Vertex* sas_GetMateVt(Vertex* v) { return sas_p<Vertex>(sas_vertex(GET_CRK_MATE, blk(v))); }
void sas_SetMateEdge(Edge* e, Edge* mate) { sas_edge(SET_CRK_MATE, blk(e), sas_w(mate)); }
void sas_SetMateVt(Vertex* v, Vertex* mate) { sas_vertex(SET_CRK_MATE, blk(v), sas_w(mate)); }
void sas_RemoveMateFace(Face* f) { sas_face(SET_MATE, blk(f), 0); }
void sas_RemoveMateEdge(Edge* e) { sas_edge(SET_MATE, blk(e), 0); }
void sas_RemoveMateVt(Vertex* v) { sas_vertex(SET_MATE, blk(v), 0); }

Edge* sas_GetFirstBranchEdge(Edge* e) { return sas_p<Edge>(sas_edge(GET_BRANCH_MATE_FST, blk(e))); }
Vertex* sas_GetFirstBranchVt(Vertex* v) {
  return sas_p<Vertex>(sas_vertex(GET_BRANCH_MATE_FST, blk(v)));
}
int sas_NumEdgeBranchMates(Edge* e) { return static_cast<int>(ring_of(sas_edge, e).size()); }
int sas_NumVtBranchMates(Vertex* v) { return static_cast<int>(ring_of(sas_vertex, v).size()); }

void sas_EdgeGetBranchMates(Edge* e, Edge* new_e, int* n_edges, Edge*** e_list) {
  get_branch_mates(sas_edge, e, new_e, n_edges, e_list);
}
void sas_VtGetBranchMates(Vertex* v, Vertex* new_v, int* n_vts, Vertex*** v_list) {
  get_branch_mates(sas_vertex, v, new_v, n_vts, v_list);
}
int sas_EdgeSetBranchMates(int n_edges, Edge** e_list) {
  return set_branch_mates(sas_edge, n_edges, e_list);
}
int sas_VtSetBranchMates(int n_vts, Vertex** v_list) {
  return set_branch_mates(sas_vertex, n_vts, v_list);
}

// Returns the first member in ring order that also bounds the face, which may be e itself; null
// when e has no ring or no member lies on the face.
Edge* sas_GetBranchEdgeOnFace(Edge* e, Face* f) {
  std::vector<Edge*> ring = ring_of(sas_edge, e);
  if (ring.empty()) return nullptr;
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> edges(static_cast<size_t>(n));
  if (n > 0) red_g_eflist(f, edges.data(), n);
  for (Edge* m : ring)
    for (Edge* x : edges)
      if (x == m) return m;
  return nullptr;
}

Vertex* sas_GetBranchVtOnFace(Vertex* v, Face* f) {
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex*> verts(static_cast<size_t>(n));
  if (n > 0) red_g_vflist(f, verts.data(), n);
  // A ring takes precedence: if none of its members is on the face the answer is null, and the
  // crack mate is not tried.
  if (sas_VtHasBranchMate(v)) {
    for (Vertex* m : ring_of(sas_vertex, v))
      for (Vertex* x : verts)
        if (x == m) return m;
    return nullptr;
  }
  if (sas_VtHasMate(v)) {
    Vertex* mate = sas_GetMateVt(v);
    // Here the order of the face's vertex list decides between v and its mate. A vertex with
    // neither ring nor mate gives null even if it lies on the face.
    for (Vertex* x : verts)
      if (x == v || x == mate) return x;
  }
  return nullptr;
}

int sas_GetCrkGeoFace(Face* face, OdcObject* crk_obj) {
  *crk_obj = static_cast<OdcObject>(-1);
  int key = static_cast<int>(sas_geo_face(GET_CRKNUM, blk(face)));
  return gas_GetCRK(key, crk_obj);
}
int sas_GetCrkGeoEdge(Edge* edge, OdcObject* crk_obj) {
  *crk_obj = static_cast<OdcObject>(-1);
  int key = static_cast<int>(sas_geo_edge(GET_CRKNUM, blk(edge)));
  return gas_GetCRK(key, crk_obj);
}
// Stores the tag of the crack, not the object, so that gas_GetCRK can find it again. SET_CRKNUM is
// not passed on to the crack mate, so each side has to be set by its own call.
void sas_SetCrkGeoFace(Face* face, OdcObject crk_obj) {
  sas_geo_face(SET_CRKNUM, blk(face), gas_GetCRKtag(crk_obj));
}
void sas_SetCrkGeoEdge(Edge* edge, OdcObject crk_obj) {
  sas_geo_edge(SET_CRKNUM, blk(edge), gas_GetCRKtag(crk_obj));
}
// -1 is also the number a new GEO face block starts with.
void sas_RemoveCrkGeoFace(Face* face) { sas_geo_face(SET_CRKNUM, blk(face), -1); }
void sas_RemoveCrkGeoEdge(Edge* edge) { sas_geo_edge(SET_CRKNUM, blk(edge), -1); }

// The GEO vertex accessor has no crack number, so the number is taken from a crack edge at the
// vertex. On failure it returns 0.
int sas_GetCrkGeoVt(Vertex* vt, OdcObject* crk_obj) {
  *crk_obj = static_cast<OdcObject>(-1);
  if (!sas_VtIsPartOfCrk(vt)) return 0;
  // A vertex on the other side is replaced by its mate, so the search starts from the edges around
  // that mate.
  Vertex* v = sas_VtHasMate(vt) && sas_GetDSvt(vt) == sOther ? sas_GetMateVt(vt) : vt;
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> edges(static_cast<size_t>(n));
  if (n > 0) red_g_evlist(v, edges.data(), n);
  int key = -1;
  bool found = false;
  for (Edge* e : edges) {
    DSentity ds = sas_GetDSedge(e);
    // The first main or symmetry edge settles the number, even when that number is -1, and the
    // second pass is then skipped.
    if (sas_GetDCedge(e) != eNot && (ds == sMain || ds == sSymm)) {
      key = static_cast<int>(sas_geo_edge(GET_CRKNUM, blk(e)));
      found = true;
      break;
    }
  }
  if (!found) {
    for (Edge* e : edges) {
      if (sas_GetDCedge(e) != eNot && sas_GetDSedge(e) == sOther) {
        key = static_cast<int>(sas_geo_edge(GET_CRKNUM, blk(e)));
        // Only the first other-side crack edge is looked at, and it counts only if it carries a
        // number.
        found = key != -1;
        break;
      }
    }
  }
  return found ? gas_GetCRK(key, crk_obj) : 0;
}

sasBoolean sas_FaceIsPartOfCrkObj(Face* f, OdcObject crk_obj) {
  OdcObject o;
  // The order of the tests matters: o is compared only after the lookup has succeeded, and a crack
  // number left on a face whose code is 0 is ignored.
  return sas_FaceIsPartOfCrk(f) && sas_GetCrkGeoFace(f, &o) && o == crk_obj;
}
sasBoolean sas_EdgeIsPartOfCrkObj(Edge* e, OdcObject crk_obj) {
  OdcObject o;
  return sas_EdgeIsPartOfCrk(e) && sas_GetCrkGeoEdge(e, &o) && o == crk_obj;
}
sasBoolean sas_VtIsPartOfCrkObj(Vertex* v, OdcObject crk_obj) {
  OdcObject o;
  return sas_VtIsPartOfCrk(v) && sas_GetCrkGeoVt(v, &o) && o == crk_obj;
}
