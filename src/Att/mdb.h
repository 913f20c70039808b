#pragma once
// Face-vertex mesh database: the working structure of the surface mesher.
//
// Faces are polygons over vertices that the caller keeps in its own point
// table (records mdbPt keyed by vertex key). For every face the database
// holds its vertices in order and, across each edge, the neighbouring face;
// for every vertex the faces around it. Faces are accepted only in an
// orientation consistent with their neighbours: no two faces may traverse
// the same directed edge.
//
// Face keys are the keys the face table hands out; vertex keys are the
// caller's (non-negative). The face key -1 means no face.
//
// The operations keep no state between calls beyond the database itself,
// but they are not meant to be called from several threads.
#include "Att/tbl.h"
#include "Utl/lst.h"

typedef tblKey mdbFace;
typedef tblKey mdbVt;

typedef enum : int { mdbFalse = 0, mdbTrue = 1 } mdbBoolean;

// One vertex of a face record, in the face's vertex order: rt_face is the
// face across the edge from this tail to the next entry's tail
// (circularly), -1 on the boundary.
typedef struct _mdbFaceStruct {
  mdbVt tail;
  mdbFace rt_face;
} mdbFaceStruct;

// The face record held in the face table: the face's vertex count and its
// entries in order, inside the record for faces of up to MDB_FEW_CORNERS
// vertices, in a heap block of the database's own for larger ones. Read
// the entries through mdbCorners.
enum { MDB_FEW_CORNERS = 4 };
typedef struct _mdbFTBEntry {
  int num_vts;
  union {
    mdbFaceStruct few[MDB_FEW_CORNERS];
    mdbFaceStruct* more;
  } face_info;
} mdbFTBEntry;

inline mdbFaceStruct* mdbCorners(mdbFTBEntry* face) {
  return face->num_vts > MDB_FEW_CORNERS ? face->face_info.more : face->face_info.few;
}
inline const mdbFaceStruct* mdbCorners(const mdbFTBEntry* face) {
  return face->num_vts > MDB_FEW_CORNERS ? face->face_info.more : face->face_info.few;
}

// A vertex entry, kept in bucket vt modulo num_slots while at least one
// face contains the vertex. Its faces, in the order they came, sit inside
// the entry while there are at most MDB_FEW_FACES of them, in a heap block
// of the database's own beyond; read them through mdbSlotFaces.
enum { MDB_FEW_FACES = 8 };
typedef struct _mdbSlotData {
  mdbVt vt;
  int private_number;  // -1 when the entry is made
  int num_faces;
  int room;            // faces the storage holds: MDB_FEW_FACES or the block's
  union {
    mdbFace few[MDB_FEW_FACES];
    mdbFace* more;
  } adj_faces;
} mdbSlotData;

inline const mdbFace* mdbSlotFaces(const mdbSlotData* slot) {
  return slot->room > MDB_FEW_FACES ? slot->adj_faces.more : slot->adj_faces.few;
}

// The caller's point record: position in the parametric plane, an address
// the caller keeps with it, and the vertex class for smoothing (0 free,
// 1 fixed, 2 semi-free, 3 fixed).
typedef struct _mdbPt {
  float u, v;
  void* vt;
  int m_type_mdb;
} mdbPt;

struct mdbVtIndex;

typedef struct _mdbState {
  tblHandle faceTB;    // one mdbFTBEntry per face
  int num_slots;       // number of vertex buckets
  lstHandle* adjFace;  // num_slots lists of mdbSlotData
  struct mdbVtIndex* vt_index;  // vertex key -> its entry in the buckets
} mdbState;
typedef mdbState* mdbMesh;

// A new empty database: the face table grows by est_num_elems slots and the
// vertices are spread over est_num_nodes buckets (at least one).
void mdbNewMesh(mdbMesh* mesh, int est_num_elems, int est_num_nodes);
// Releases everything and sets *mesh to null.
void mdbFreeMesh(mdbMesh* mesh);
// Removes all faces and vertices; the bucket count stays.
void mdbClearMesh(mdbMesh mesh);

// Vertex keys from 0 up to num_keys - 1 are about to be used: the lookup
// of a vertex's entry gets room for all of them at once. Changes nothing
// that can be read back.
void mdbExpectVts(mdbMesh mesh, int num_keys);

// Adds the face vt_key[0..num_vts-1] and links it with its neighbours.
// mdbFalse (after a message, database unchanged) when an existing face
// already has one of its directed edges.
mdbBoolean mdbAddFace(mdbMesh mesh, int num_vts, const mdbVt* vt_key, mdbFace* newf_key);
// Replaces the adjacent faces f1 and f2 by one face, in newf_key.
// mdbFalse (after a message) when they are not both faces or not adjacent.
mdbBoolean mdbMerge2Faces(mdbMesh mesh, mdbFace f1, mdbFace f2, mdbFace* newf_key);
// Removes a face, unlinks its neighbours and drops vertices left without
// faces.
void mdbDeleteFace(mdbMesh mesh, mdbFace del_face);

// mdbTrue when every triangle is counter-clockwise in the (u, v) plane and
// every quadrilateral is split into two counter-clockwise triangles by one
// of its diagonals; larger faces are not examined. A face whose vertex has
// no point in vtTB fails.
mdbBoolean mdbConsistent(mdbMesh mesh, tblHandle vtTB);
// Five passes of centroid smoothing over the vertices in bucket order: a
// free vertex (class 0, and class 2 when semiflag is nonzero) moves to the
// mean of the other vertices of its faces. A class outside 0..3 stops the
// smoothing at once.
void mdbCentroidSmooth(mdbMesh mesh, tblHandle vtTB, int semiflag);

// Whether face contains vt; fnd_pos gets the index of vt's first entry in
// the face record.
mdbBoolean mdbVtAdjFace(mdbMesh mesh, mdbVt vt, mdbFace face, int* fnd_pos);
// Whether vert belongs to a face; *adjFList gets its faces (the database's
// own, valid until the next change) and *num_faces their number.
mdbBoolean mdbVtPresent(mdbMesh mesh, mdbVt vert, const mdbFace** adjFList, int* num_faces);
// The face's entries in order (the database's own, valid until the next
// change) and their number; null for -1 or a key that names no face.
const mdbFaceStruct* mdbFaceCorners(mdbMesh mesh, mdbFace face, int* num_vts);
int mdbNumFaces(mdbMesh mesh);
int mdbNumVts(mdbMesh mesh);
// The face's vertex count; 0 for -1 or a key that names no face.
int mdbNumVtsOnFace(mdbMesh mesh, mdbFace face);

// Counter-clockwise test of the triangle a, b, c: strictly positive cross
// product of a->b and a->c.
mdbBoolean mdbCCW(const mdbPt* a, const mdbPt* b, const mdbPt* c);
// Writes the two-line error report under the console-echo rule; mdbFalse.
mdbBoolean mdbError(const char* routine, const char* message);
