// Face-vertex mesh database.
#include "Att/mdb.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Geo/geo2d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// The buckets keep the vertices in the order the smoothing visits them;
// the index finds a vertex's entry without walking its bucket. Keys are
// as a rule small and dense (the meshers number their points from 0), so
// they are looked up in an array; a key far beyond the vertices held goes
// to a hash map instead, so that a stray large key costs no memory.
struct mdbVtIndex {
  std::vector<mdbSlotData*> dense;  // entry of key k at k, null when none
  std::unordered_map<mdbVt, mdbSlotData*> sparse;
  std::size_t held = 0;

  mdbSlotData* find(mdbVt vt) const {
    if (vt >= 0 && static_cast<std::size_t>(vt) < dense.size() && dense[vt]) return dense[vt];
    if (sparse.empty()) return nullptr;
    auto it = sparse.find(vt);
    return it == sparse.end() ? nullptr : it->second;
  }
  void set(mdbVt vt, mdbSlotData* slot) {
    erase(vt);
    ++held;
    if (vt >= 0 && static_cast<std::size_t>(vt) >= dense.size() &&
        static_cast<std::size_t>(vt) < 4 * held + 1024)
      grow_dense(std::max<std::size_t>(static_cast<std::size_t>(vt) + 1, dense.size() + dense.size() / 2));
    if (vt >= 0 && static_cast<std::size_t>(vt) < dense.size())
      dense[vt] = slot;
    else
      sparse[vt] = slot;
  }
  void erase(mdbVt vt) {
    if (vt >= 0 && static_cast<std::size_t>(vt) < dense.size() && dense[vt]) {
      dense[vt] = nullptr;
      --held;
    } else if (sparse.erase(vt)) {
      --held;
    }
  }
  // Widens the array; keys it now covers leave the map, so that a mesher
  // whose first keys run ahead of the vertices held still finds them all
  // in the array once it has caught up.
  void grow_dense(std::size_t size) {
    dense.resize(size, nullptr);
    for (auto it = sparse.begin(); it != sparse.end();) {
      if (it->first >= 0 && static_cast<std::size_t>(it->first) < size) {
        dense[it->first] = it->second;
        it = sparse.erase(it);
      } else {
        ++it;
      }
    }
  }
  void clear() {
    dense.clear();
    sparse.clear();
    held = 0;
  }
};

namespace {

constexpr int SMOOTH_PASSES = 5;

lstBoolean CompareVt(const void* record, const void* entry) {
  return *static_cast<const mdbVt*>(record) == static_cast<const mdbSlotData*>(entry)->vt
             ? lstTrue
             : lstFalse;
}

template <typename T>
T* at(lstHandle list, lstPos pos) {
  lstPtr e;
  lstRETRIEVE(list, pos, &e);
  return static_cast<T*>(e);
}

// The bucket of a vertex key; negative keys are folded into range too.
lstHandle bucket_of(mdbMesh mesh, mdbVt vt) {
  int b = vt % mesh->num_slots;
  if (b < 0) b += mesh->num_slots;
  return mesh->adjFace[b];
}

// The face record of a valid key, null otherwise (no message).
mdbFTBEntry* face_record(mdbMesh mesh, mdbFace face) {
  if (!tblVALIDKEY(mesh->faceTB, face)) return nullptr;
  tblPtr data;
  tblGET(mesh->faceTB, face, &data);
  return static_cast<mdbFTBEntry*>(data);
}

// The index of the first entry of the record whose tail is vt, or -1.
int tail_index(const mdbFTBEntry* rec, mdbVt vt) {
  const mdbFaceStruct* c = mdbCorners(rec);
  for (int i = 0; i < rec->num_vts; ++i)
    if (c[i].tail == vt) return i;
  return -1;
}

// The vertex keys of a face in record order.
void face_vertices(const mdbFTBEntry* rec, std::vector<mdbVt>& out) {
  out.clear();
  const mdbFaceStruct* c = mdbCorners(rec);
  for (int i = 0; i < rec->num_vts; ++i) out.push_back(c[i].tail);
}

void free_face_record(mdbFTBEntry* rec) {
  if (rec->num_vts > MDB_FEW_CORNERS) utl_free(rec->face_info.more);
  rec->num_vts = 0;
}

// Finds a vertex's entry in its bucket.
mdbBoolean mdbVtSlotPos(mdbMesh mesh, mdbVt vert, lstPos* pos) {
  return lstINLIST(bucket_of(mesh, vert), &vert, CompareVt, pos) ? mdbTrue : mdbFalse;
}

mdbSlotData* vertex_entry(mdbMesh mesh, mdbVt vert) {
  return mesh->vt_index->find(vert);
}

// Sets rt_face of the first entry of face whose tail is vt.
void mdbSetAdjFace(mdbMesh mesh, mdbFace face, mdbVt vt, mdbFace adj) {
  mdbFTBEntry* rec = face_record(mesh, face);
  if (!rec) return;
  const int i = tail_index(rec, vt);
  if (i >= 0) mdbCorners(rec)[i].rt_face = adj;
}

// Replaces every rt_face equal to old_face in the record of face.
void mdbReplaceAdjFace(mdbMesh mesh, mdbFace face, mdbFace old_face, mdbFace new_face) {
  mdbFTBEntry* rec = face_record(mesh, face);
  if (!rec) return;
  mdbFaceStruct* c = mdbCorners(rec);
  for (int i = 0; i < rec->num_vts; ++i)
    if (c[i].rt_face == old_face) c[i].rt_face = new_face;
}

// The index of the first entry of the record whose rt_face is adj, or -1.
int mdbLOCATE_rtface(const mdbFTBEntry* rec, mdbFace adj) {
  const mdbFaceStruct* c = mdbCorners(rec);
  for (int i = 0; i < rec->num_vts; ++i)
    if (c[i].rt_face == adj) return i;
  return -1;
}

// The index of the first occurrence of v among n keys, or -1.
int mdbVtINLIST(const mdbVt* list, int n, mdbVt v) {
  for (int i = 0; i < n; ++i)
    if (list[i] == v) return i;
  return -1;
}

// Whether v's first entry in the face record is followed by after.
bool mdbConsecutiveEntries(const mdbFTBEntry* rec, mdbVt v, mdbVt after) {
  const int own = tail_index(rec, v);
  return own >= 0 && mdbCorners(rec)[(own + 1) % rec->num_vts].tail == after;
}

// Whether the face record holds the directed edge b -> a, that is, lies
// across the edge a -> b.
bool mdbGetAdjFace(const mdbFTBEntry* rec, mdbVt a, mdbVt b) {
  const int k = rec->num_vts;
  const mdbFaceStruct* c = mdbCorners(rec);
  for (int j = 0; j < k; ++j)
    if (c[j].tail == b && c[(j + 1) % k].tail == a) return true;
  return false;
}

// Whether an existing face already has a directed edge of the new face
// vts[0..n-1]: a vertex v of both whose first occurrences are followed by
// the same vertex. When none has, across[i] gets the face on the other
// side of the new edge vts[i] -> vts[i+1]: the first face around vts[i]
// that holds the edge vts[i+1] -> vts[i], or -1. Every face is listed under
// each of its vertices, so the faces around vts[i] are the only ones that
// can share an edge from or to it; each of them is read once for both
// questions.
bool mdbVtsInAFace(mdbMesh mesh, int n, const mdbVt* vts, mdbFace* across) {
  for (int i = 0; i < n; ++i) {
    const mdbVt v = vts[i];
    const mdbVt after = vts[(i + 1) % n];
    const bool first = mdbVtINLIST(vts, n, v) == i;
    across[i] = -1;
    mdbSlotData* slot = vertex_entry(mesh, v);
    if (!slot) continue;
    const mdbFace* faces = mdbSlotFaces(slot);
    for (int p = 0; p < slot->num_faces; ++p) {
      // A vertex entry lists faces of the table only: the face is added to
      // the table before its vertices list it and leaves their lists
      // before the table.
      const mdbFace f = faces[p];
      const auto* rec = static_cast<const mdbFTBEntry*>(tblAT(mesh->faceTB, f));
      if (first && mdbConsecutiveEntries(rec, v, after)) return true;
      if (across[i] != -1) continue;
      if (mdbGetAdjFace(rec, v, after)) across[i] = f;
    }
  }
  return false;
}

// The index of the face among the vertex entry's faces, or -1.
int mdbFPresent(const mdbSlotData* slot, mdbFace face) {
  const mdbFace* faces = mdbSlotFaces(slot);
  for (int i = 0; i < slot->num_faces; ++i)
    if (faces[i] == face) return i;
  return -1;
}

void free_slot_faces(mdbSlotData* slot) {
  if (slot->room > MDB_FEW_FACES) utl_free(slot->adj_faces.more);
  slot->room = MDB_FEW_FACES;
  slot->num_faces = 0;
}

// Appends a face to the vertex entry's faces; past the room inside the
// entry they move to a heap block that doubles as it fills.
void append_slot_face(mdbSlotData* slot, mdbFace face) {
  if (slot->num_faces == slot->room) {
    const int room = 2 * slot->room;
    auto* block = static_cast<mdbFace*>(utl_malloc(static_cast<unsigned>(room) * sizeof(mdbFace)));
    std::copy_n(mdbSlotFaces(slot), slot->num_faces, block);
    if (slot->room > MDB_FEW_FACES) utl_free(slot->adj_faces.more);
    slot->adj_faces.more = block;
    slot->room = room;
  }
  const_cast<mdbFace*>(mdbSlotFaces(slot))[slot->num_faces++] = face;
}

// Removes the i-th face of the vertex entry; the others keep their order.
void remove_slot_face(mdbSlotData* slot, int i) {
  auto* faces = const_cast<mdbFace*>(mdbSlotFaces(slot));
  std::copy(faces + i + 1, faces + slot->num_faces, faces + i);
  --slot->num_faces;
}

// Adds the face to the vertex's list of faces, making the entry if needed.
void mdbUpdateFadjV(mdbMesh mesh, mdbVt vt, mdbFace face) {
  mdbSlotData* slot = vertex_entry(mesh, vt);
  if (slot) {
    if (mdbFPresent(slot, face) < 0) append_slot_face(slot, face);
    return;
  }
  mdbSlotData fresh{};
  fresh.vt = vt;
  fresh.private_number = -1;
  fresh.num_faces = 1;
  fresh.room = MDB_FEW_FACES;
  fresh.adj_faces.few[0] = face;
  lstHandle b = bucket_of(mesh, vt);
  lstINSERT(b, &fresh, lstEND(b));
  mesh->vt_index->set(vt, static_cast<mdbSlotData*>(b->last_entry->data));
}

// Removes the vertex entry and its faces.
void mdbDeleteVt(mdbMesh mesh, mdbVt vt) {
  lstPos pos;
  if (!mdbVtSlotPos(mesh, vt, &pos)) return;
  lstHandle b = bucket_of(mesh, vt);
  free_slot_faces(at<mdbSlotData>(b, pos));
  lstDELETE(b, pos);
  mesh->vt_index->erase(vt);
}

void free_bucket_entries(lstHandle bucket) {
  for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p))
    free_slot_faces(at<mdbSlotData>(bucket, p));
  lstCLEAR(bucket);
}

mdbPt* point_of(tblHandle vtTB, mdbVt vt) {
  tblPtr data;
  if (!tblGET(vtTB, vt, &data)) return nullptr;
  return static_cast<mdbPt*>(data);
}

// Counter-clockwise test of the face's points; false when a point is
// missing. Only triangles and quadrilaterals are examined.
bool face_is_ccw(const std::vector<mdbVt>& vts, tblHandle vtTB) {
  if (vts.size() != 3 && vts.size() != 4) return true;
  const mdbPt* p[4] = {};
  for (std::size_t i = 0; i < vts.size(); ++i)
    if (!(p[i] = point_of(vtTB, vts[i]))) return false;
  if (vts.size() == 3) return mdbCCW(p[0], p[1], p[2]);
  if (mdbCCW(p[0], p[1], p[3]) && mdbCCW(p[1], p[2], p[3])) return true;
  return mdbCCW(p[0], p[1], p[2]) && mdbCCW(p[2], p[3], p[0]);
}

// Moves one free vertex to the mean of the other vertices of its faces.
void smooth_vertex(mdbMesh mesh, tblHandle vtTB, const mdbSlotData* slot, mdbPt* pt) {
  std::vector<mdbVt> around;
  const mdbFace* faces = mdbSlotFaces(slot);
  for (int p = 0; p < slot->num_faces; ++p) {
    const mdbFTBEntry* rec = face_record(mesh, faces[p]);
    if (!rec) continue;
    const int own = tail_index(rec, slot->vt);
    if (own < 0) continue;
    const mdbFaceStruct* c = mdbCorners(rec);
    const int n = rec->num_vts;
    for (int k = 1; k < n; ++k) {
      mdbVt v = c[(own + k) % n].tail;
      if (v != slot->vt && mdbVtINLIST(around.data(), static_cast<int>(around.size()), v) < 0)
        around.push_back(v);
    }
  }
  float su = 0.0f, sv = 0.0f;
  int count = 0;
  for (mdbVt v : around) {
    const mdbPt* q = point_of(vtTB, v);
    if (!q) continue;
    su += q->u;
    sv += q->v;
    ++count;
  }
  if (count == 0) return;
  mdbPt moved = *pt;
  moved.u = su / count;
  moved.v = sv / count;
  tblREPLACE(vtTB, &moved, slot->vt);
}

}  // namespace

mdbBoolean mdbError(const char* routine, const char* message) {
  utl_echo("\nError occurred in mdb file, routine: %s().\n", routine);
  utl_echo("\tFailing message: %s\n", message);
  return mdbFalse;
}

mdbBoolean mdbCCW(const mdbPt* a, const mdbPt* b, const mdbPt* c) {
  g2dSeg ab{{a->u, a->v}, {b->u, b->v}};
  g2dSeg ac{{a->u, a->v}, {c->u, c->v}};
  float cross;
  g2dXProd(&ab, &ac, &cross);
  return cross > 0.0f ? mdbTrue : mdbFalse;
}

void mdbNewMesh(mdbMesh* mesh, int est_num_elems, int est_num_nodes) {
  auto* m = static_cast<mdbState*>(utl_malloc(sizeof(mdbState)));
  tblINIT(&m->faceTB, sizeof(mdbFTBEntry), est_num_elems);
  m->num_slots = est_num_nodes < 1 ? 1 : est_num_nodes;
  m->adjFace = static_cast<lstHandle*>(utl_calloc(m->num_slots, sizeof(lstHandle)));
  for (int i = 0; i < m->num_slots; ++i) lstINIT(&m->adjFace[i], sizeof(mdbSlotData));
  m->vt_index = new mdbVtIndex;
  *mesh = m;
}

void mdbClearMesh(mdbMesh mesh) {
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(mesh->faceTB, &data, &key); more;
       more = tblNEXT(mesh->faceTB, &data, &key))
    free_face_record(static_cast<mdbFTBEntry*>(data));
  tblCLEAR(mesh->faceTB);
  for (int i = 0; i < mesh->num_slots; ++i) free_bucket_entries(mesh->adjFace[i]);
  mesh->vt_index->clear();
}

void mdbFreeMesh(mdbMesh* mesh) {
  mdbMesh m = *mesh;
  if (!m) return;
  mdbClearMesh(m);
  tblFREE(&m->faceTB);
  for (int i = 0; i < m->num_slots; ++i) lstFREE(&m->adjFace[i]);
  utl_free(m->adjFace);
  delete m->vt_index;
  utl_free(m);
  *mesh = nullptr;
}

void mdbExpectVts(mdbMesh mesh, int num_keys) {
  if (num_keys > 0 && static_cast<std::size_t>(num_keys) > mesh->vt_index->dense.size())
    mesh->vt_index->grow_dense(static_cast<std::size_t>(num_keys));
}

mdbBoolean mdbAddFace(mdbMesh mesh, int num_vts, const mdbVt* vt_key, mdbFace* newf_key) {
  if (num_vts < 0) num_vts = 0;
  // Faces across the new sides; most faces have few vertices.
  mdbFace few[8];
  std::vector<mdbFace> many;
  if (num_vts > 8) many.resize(num_vts);
  mdbFace* across = num_vts > 8 ? many.data() : few;
  if (mdbVtsInAFace(mesh, num_vts, vt_key, across))
    return mdbError("mdbAddFace", "Adding inconsistently oriented face.");

  mdbFTBEntry record{};
  record.num_vts = num_vts;
  if (num_vts > MDB_FEW_CORNERS)
    record.face_info.more = static_cast<mdbFaceStruct*>(
        utl_malloc(static_cast<unsigned>(num_vts) * sizeof(mdbFaceStruct)));
  mdbFaceStruct* corners = mdbCorners(&record);
  for (int i = 0; i < num_vts; ++i) corners[i] = mdbFaceStruct{vt_key[i], across[i]};
  mdbFace key;
  tblADD(mesh->faceTB, &record, &key);
  *newf_key = key;

  for (int i = 0; i < num_vts; ++i)
    if (across[i] != -1) mdbSetAdjFace(mesh, across[i], vt_key[(i + 1) % num_vts], key);
  for (int i = 0; i < num_vts; ++i) mdbUpdateFadjV(mesh, vt_key[i], key);
  return mdbTrue;
}

void mdbDeleteFace(mdbMesh mesh, mdbFace del_face) {
  tblPtr data;
  if (!tblGET(mesh->faceTB, del_face, &data)) return;
  auto* rec = static_cast<mdbFTBEntry*>(data);
  const mdbFaceStruct* c = mdbCorners(rec);
  for (int i = 0; i < rec->num_vts; ++i)
    if (c[i].rt_face != -1) mdbReplaceAdjFace(mesh, c[i].rt_face, del_face, -1);
  for (int i = 0; i < rec->num_vts; ++i) {
    const mdbVt v = c[i].tail;
    mdbSlotData* slot = vertex_entry(mesh, v);
    if (!slot) continue;
    const int pos = mdbFPresent(slot, del_face);
    if (pos < 0) continue;
    remove_slot_face(slot, pos);
    if (slot->num_faces == 0) mdbDeleteVt(mesh, v);
  }
  free_face_record(rec);
  tblDELETE(mesh->faceTB, del_face);
}

mdbBoolean mdbMerge2Faces(mdbMesh mesh, mdbFace f1, mdbFace f2, mdbFace* newf_key) {
  const mdbFTBEntry* rec1 = face_record(mesh, f1);
  const mdbFTBEntry* rec2 = face_record(mesh, f2);
  if (!rec1 || !rec2) return mdbError("mdbMerge2Faces", "Given faces not both in fTB.");
  const int at1 = mdbLOCATE_rtface(rec1, f2), at2 = mdbLOCATE_rtface(rec2, f1);
  if (at1 < 0 || at2 < 0) return mdbError("mdbMerge2Faces", "Given faces not adjacent.");

  // Each face from the head of the shared edge round to the vertex before
  // its tail: the tail comes from the other face.
  std::vector<mdbVt> merged;
  for (auto [rec, start] : {std::pair{rec1, at1}, std::pair{rec2, at2}}) {
    const mdbFaceStruct* c = mdbCorners(rec);
    for (int k = 1; k < rec->num_vts; ++k) merged.push_back(c[(start + k) % rec->num_vts].tail);
  }

  mdbDeleteFace(mesh, f1);
  mdbDeleteFace(mesh, f2);
  return mdbAddFace(mesh, static_cast<int>(merged.size()), merged.data(), newf_key);
}

mdbBoolean mdbConsistent(mdbMesh mesh, tblHandle vtTB) {
  mdbBoolean result = mdbTrue;
  std::vector<mdbVt> vts;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(mesh->faceTB, &data, &key); more;
       more = tblNEXT(mesh->faceTB, &data, &key)) {
    face_vertices(static_cast<mdbFTBEntry*>(data), vts);
    if (!face_is_ccw(vts, vtTB)) result = mdbFalse;
  }
  return result;
}

void mdbCentroidSmooth(mdbMesh mesh, tblHandle vtTB, int semiflag) {
  for (int pass = 0; pass < SMOOTH_PASSES; ++pass) {
    for (int b = 0; b < mesh->num_slots; ++b) {
      lstHandle bucket = mesh->adjFace[b];
      for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
        const mdbSlotData* slot = at<mdbSlotData>(bucket, p);
        mdbPt* pt = point_of(vtTB, slot->vt);
        if (!pt) continue;
        int type = pt->m_type_mdb;
        if (type < 0 || type > 3) return;
        if (type == 0 || (type == 2 && semiflag)) smooth_vertex(mesh, vtTB, slot, pt);
      }
    }
  }
}

mdbBoolean mdbVtAdjFace(mdbMesh mesh, mdbVt vt, mdbFace face, int* fnd_pos) {
  const mdbFTBEntry* rec = face_record(mesh, face);
  if (!rec) return mdbFalse;
  const int i = tail_index(rec, vt);
  if (i < 0) return mdbFalse;
  *fnd_pos = i;
  return mdbTrue;
}

mdbBoolean mdbVtPresent(mdbMesh mesh, mdbVt vert, const mdbFace** adjFList, int* num_faces) {
  mdbSlotData* slot = vertex_entry(mesh, vert);
  if (!slot) return mdbFalse;
  *adjFList = mdbSlotFaces(slot);
  *num_faces = slot->num_faces;
  return mdbTrue;
}

const mdbFaceStruct* mdbFaceCorners(mdbMesh mesh, mdbFace face, int* num_vts) {
  const mdbFTBEntry* rec = face_record(mesh, face);
  if (!rec) return nullptr;
  *num_vts = rec->num_vts;
  return mdbCorners(rec);
}

int mdbNumFaces(mdbMesh mesh) { return tblSIZE(mesh->faceTB); }

int mdbNumVts(mdbMesh mesh) {
  int n = 0;
  for (int i = 0; i < mesh->num_slots; ++i) n += lstSIZE(mesh->adjFace[i]);
  return n;
}

int mdbNumVtsOnFace(mdbMesh mesh, mdbFace face) {
  const mdbFTBEntry* rec = face_record(mesh, face);
  return rec ? rec->num_vts : 0;
}
