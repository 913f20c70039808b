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
  return *static_cast<const mdbVt*>(record) == *static_cast<const mdbVt*>(entry) ? lstTrue
                                                                                 : lstFalse;
}

lstBoolean CompareTail(const void* record, const void* entry) {
  return *static_cast<const mdbVt*>(record) == static_cast<const mdbFaceStruct*>(entry)->tail
             ? lstTrue
             : lstFalse;
}

lstBoolean CompareSlotVt(const void* record, const void* entry) {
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
lstHandle face_list(mdbMesh mesh, mdbFace face) {
  if (!tblVALIDKEY(mesh->faceTB, face)) return nullptr;
  tblPtr data;
  tblGET(mesh->faceTB, face, &data);
  return static_cast<mdbFTBEntry*>(data)->face_info;
}

// The vertex keys of a face in record order.
void face_vertices(lstHandle info, std::vector<mdbVt>& out) {
  out.clear();
  for (lstPos p = lstFIRST(info); p != lstEND(info); p = lstNEXT(info, p))
    out.push_back(at<mdbFaceStruct>(info, p)->tail);
}

// Finds a vertex's entry in its bucket.
mdbBoolean mdbVtSlotPos(mdbMesh mesh, mdbVt vert, lstPos* pos) {
  return lstINLIST(bucket_of(mesh, vert), &vert, CompareSlotVt, pos) ? mdbTrue : mdbFalse;
}

mdbSlotData* vertex_entry(mdbMesh mesh, mdbVt vert) {
  return mesh->vt_index->find(vert);
}

// Sets rt_face of the first entry of face whose tail is vt.
void mdbSetAdjFace(mdbMesh mesh, mdbFace face, mdbVt vt, mdbFace adj) {
  lstHandle info = face_list(mesh, face);
  lstPos pos;
  if (info && lstINLIST(info, &vt, CompareTail, &pos)) at<mdbFaceStruct>(info, pos)->rt_face = adj;
}

// Replaces every rt_face equal to old_face in the record of face.
void mdbReplaceAdjFace(mdbMesh mesh, mdbFace face, mdbFace old_face, mdbFace new_face) {
  lstHandle info = face_list(mesh, face);
  if (!info) return;
  for (lstPos p = lstFIRST(info); p != lstEND(info); p = lstNEXT(info, p)) {
    mdbFaceStruct* e = at<mdbFaceStruct>(info, p);
    if (e->rt_face == old_face) e->rt_face = new_face;
  }
}

// The position of the first entry of the record whose rt_face is adj.
bool mdbLOCATE_rtface(lstHandle info, mdbFace adj, lstPos* pos) {
  for (lstPos p = lstFIRST(info); p != lstEND(info); p = lstNEXT(info, p)) {
    if (at<mdbFaceStruct>(info, p)->rt_face == adj) {
      *pos = p;
      return true;
    }
  }
  return false;
}

// The index of the first occurrence of v among n keys, or -1.
int mdbVtINLIST(const mdbVt* list, int n, mdbVt v) {
  for (int i = 0; i < n; ++i)
    if (list[i] == v) return i;
  return -1;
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
  mdbVt few[16];
  std::vector<mdbVt> many;
  for (int i = 0; i < n; ++i) {
    const mdbVt v = vts[i];
    const mdbVt after = vts[(i + 1) % n];
    const bool first = mdbVtINLIST(vts, n, v) == i;
    across[i] = -1;
    mdbSlotData* slot = vertex_entry(mesh, v);
    if (!slot) continue;
    lstHandle faces = slot->adj_faces;
    for (lstPos p = lstFIRST(faces); p != lstEND(faces); p = lstNEXT(faces, p)) {
      const mdbFace f = *at<mdbFace>(faces, p);
      lstHandle info = face_list(mesh, f);
      if (!info) continue;
      const int k = lstSIZE(info);
      if (k > 16) many.resize(k);
      mdbVt* tails = k > 16 ? many.data() : few;
      int j = 0;
      for (lstPos r = lstFIRST(info); r != lstEND(info); r = lstNEXT(info, r))
        tails[j++] = at<mdbFaceStruct>(info, r)->tail;
      if (first) {
        const int own = mdbVtINLIST(tails, k, v);
        if (own >= 0 && tails[(own + 1) % k] == after) return true;
      }
      if (across[i] != -1) continue;
      for (j = 0; j < k; ++j) {
        if (tails[j] == after && tails[(j + 1) % k] == v) {
          across[i] = f;
          break;
        }
      }
    }
  }
  return false;
}

// Whether the vertex entry lists the face, and where.
bool mdbFPresent(mdbSlotData* slot, mdbFace face, lstPos* pos) {
  return lstINLIST(slot->adj_faces, &face, CompareVt, pos) == lstTrue;
}

// Adds the face to the vertex's list of faces, making the entry if needed.
void mdbUpdateFadjV(mdbMesh mesh, mdbVt vt, mdbFace face) {
  mdbSlotData* slot = vertex_entry(mesh, vt);
  if (slot) {
    lstPos pos;
    if (!mdbFPresent(slot, face, &pos)) lstINSERT(slot->adj_faces, &face, lstEND(slot->adj_faces));
    return;
  }
  mdbSlotData fresh{vt, -1, nullptr};
  lstINIT(&fresh.adj_faces, sizeof(mdbFace));
  lstINSERT(fresh.adj_faces, &face, lstFIRST(fresh.adj_faces));
  lstHandle b = bucket_of(mesh, vt);
  lstINSERT(b, &fresh, lstEND(b));
  mesh->vt_index->set(vt, static_cast<mdbSlotData*>(b->last_entry->data));
}

// Removes the vertex entry and its list of faces.
void mdbDeleteVt(mdbMesh mesh, mdbVt vt) {
  lstPos pos;
  if (!mdbVtSlotPos(mesh, vt, &pos)) return;
  lstHandle b = bucket_of(mesh, vt);
  lstFREE(&at<mdbSlotData>(b, pos)->adj_faces);
  lstDELETE(b, pos);
  mesh->vt_index->erase(vt);
}

void free_bucket_entries(lstHandle bucket) {
  for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p))
    lstFREE(&at<mdbSlotData>(bucket, p)->adj_faces);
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
  lstHandle faces = slot->adj_faces;
  for (lstPos p = lstFIRST(faces); p != lstEND(faces); p = lstNEXT(faces, p)) {
    lstHandle info = face_list(mesh, *at<mdbFace>(faces, p));
    lstPos own;
    if (!info || !lstINLIST(info, &slot->vt, CompareTail, &own)) continue;
    for (lstPos q = lstCIRC_NEXT(info, own); q != own; q = lstCIRC_NEXT(info, q)) {
      mdbVt v = at<mdbFaceStruct>(info, q)->tail;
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
    lstFREE(&static_cast<mdbFTBEntry*>(data)->face_info);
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

mdbBoolean mdbAddFace(mdbMesh mesh, int num_vts, const mdbVt* vt_key, mdbFace* newf_key) {
  if (num_vts < 0) num_vts = 0;
  // Faces across the new sides; most faces have few vertices.
  mdbFace few[8];
  std::vector<mdbFace> many;
  if (num_vts > 8) many.resize(num_vts);
  mdbFace* across = num_vts > 8 ? many.data() : few;
  if (mdbVtsInAFace(mesh, num_vts, vt_key, across))
    return mdbError("mdbAddFace", "Adding inconsistently oriented face.");

  mdbFTBEntry record;
  lstINIT(&record.face_info, sizeof(mdbFaceStruct));
  for (int i = 0; i < num_vts; ++i) {
    mdbFaceStruct e{vt_key[i], across[i]};
    lstINSERT(record.face_info, &e, lstEND(record.face_info));
  }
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
  lstHandle info = static_cast<mdbFTBEntry*>(data)->face_info;

  std::vector<mdbFace> nbrs;
  std::vector<mdbVt> vts;
  for (lstPos p = lstFIRST(info); p != lstEND(info); p = lstNEXT(info, p)) {
    nbrs.push_back(at<mdbFaceStruct>(info, p)->rt_face);
    vts.push_back(at<mdbFaceStruct>(info, p)->tail);
  }
  for (mdbFace f : nbrs)
    if (f != -1) mdbReplaceAdjFace(mesh, f, del_face, -1);
  for (mdbVt v : vts) {
    mdbSlotData* slot = vertex_entry(mesh, v);
    lstPos pos;
    if (!slot || !mdbFPresent(slot, del_face, &pos)) continue;
    lstDELETE(slot->adj_faces, pos);
    if (lstSIZE(slot->adj_faces) == 0) mdbDeleteVt(mesh, v);
  }
  lstFREE(&info);
  tblDELETE(mesh->faceTB, del_face);
}

mdbBoolean mdbMerge2Faces(mdbMesh mesh, mdbFace f1, mdbFace f2, mdbFace* newf_key) {
  lstHandle info1 = face_list(mesh, f1), info2 = face_list(mesh, f2);
  if (!info1 || !info2) return mdbError("mdbMerge2Faces", "Given faces not both in fTB.");
  lstPos at1, at2;
  if (!mdbLOCATE_rtface(info1, f2, &at1) || !mdbLOCATE_rtface(info2, f1, &at2))
    return mdbError("mdbMerge2Faces", "Given faces not adjacent.");

  std::vector<mdbVt> merged;
  for (auto [info, start] : {std::pair{info1, at1}, std::pair{info2, at2}})
    for (lstPos q = lstCIRC_NEXT(info, start); q != start; q = lstCIRC_NEXT(info, q))
      merged.push_back(at<mdbFaceStruct>(info, q)->tail);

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
    face_vertices(static_cast<mdbFTBEntry*>(data)->face_info, vts);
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

mdbBoolean mdbVtAdjFace(mdbMesh mesh, mdbVt vt, mdbFace face, lstPos* fnd_pos) {
  lstHandle info = face_list(mesh, face);
  if (!info) return mdbFalse;
  return lstINLIST(info, &vt, CompareTail, fnd_pos) ? mdbTrue : mdbFalse;
}

mdbBoolean mdbVtPresent(mdbMesh mesh, mdbVt vert, lstHandle* adjFList) {
  mdbSlotData* slot = vertex_entry(mesh, vert);
  if (!slot) return mdbFalse;
  *adjFList = slot->adj_faces;
  return mdbTrue;
}

int mdbNumFaces(mdbMesh mesh) { return tblSIZE(mesh->faceTB); }

int mdbNumVts(mdbMesh mesh) {
  int n = 0;
  for (int i = 0; i < mesh->num_slots; ++i) n += lstSIZE(mesh->adjFace[i]);
  return n;
}

int mdbNumVtsOnFace(mdbMesh mesh, mdbFace face) {
  lstHandle info = face_list(mesh, face);
  return info ? lstSIZE(info) : 0;
}
