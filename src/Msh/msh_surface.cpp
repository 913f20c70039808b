// Unstructured surface mesher: module state, input, generation (interior
// points, triangulation, merging and splitting into quadrilaterals,
// smoothing), the output record and the release of one mesh.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Msh/msh2d.h"
#include "Msh/msh_face.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Keys run from 0 in the order of adding: boundary points, interior boundary points, the caller's
// interior points, then the quadtree's. Edges and elements name points by these keys, so nothing
// may be added out of turn.
tblHandle vertTB = nullptr;
lstHandle rgn_bdry = nullptr;
// Made in ALL_QUADS mode only. Each edge here spans two consecutive edges of rgn_bdry, and the
// mesher then works on this list instead of the fine one.
lstHandle coarse_rgn_bdry = nullptr;
// Indexed by boundary vertex key. Each record is a list handle whose entries give, for a coarse
// edge filed under its lower end, the higher end and the vertex skipped between them.
tblHandle seTB = nullptr;
// Receives the triangulation in every mode. In ALL_QUADS mode its faces are merged into polygons
// and then split into quad_mesh, which becomes the output instead.
mdbMesh mixed_mesh = nullptr;
mdbMesh quad_mesh = nullptr;

int orig_bdry_pts = 0;
int num_intbdry_pts = 0;
// Counts every point that is not an original boundary point, so it includes those of
// num_intbdry_pts. Together with orig_bdry_pts it gives the point total handed to the polygon
// splitter.
int num_internal_pts = 0;

bool IntPtsAddedByUser = false;
bool IntPtsUserOnly = false;
mshGenType gen_type = ALL_TRIS;
mshBoolean map_func = mshFalse;
mshIntFunc CartesianPtFunc = nullptr;
// Starts true so that a msh_Free before the first msh_Init does nothing. msh_Init clears it and
// the first msh_Free sets it again.
bool mshFreeCalled = true;
// True while the output arrays of a mesh were allocated here and are still to be released by
// msh_Free.
bool mesh_alloc = false;

mshQtreeParams qtree_params{};
mshMergeParams merge_params{};
mshDisplayParams display_params{};

void free_list(lstHandle* l) {
  if (*l) lstFREE(l);
  *l = nullptr;
}

void free_seTB() {
  if (!seTB) return;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(seTB, &data, &key); more; more = tblNEXT(seTB, &data, &key)) {
    // The records are list handles, so every list has to go before the table that holds the only
    // reference to it.
    lstHandle* l = static_cast<lstHandle*>(data);
    free_list(l);
  }
  tblFREE(&seTB);
  seTB = nullptr;
}

// The input tables (those msh_Free frees as well).
void free_tables() {
  if (vertTB) tblFREE(&vertTB);
  vertTB = nullptr;
  if (mixed_mesh) mdbFreeMesh(&mixed_mesh);
  free_seTB();
  free_list(&rgn_bdry);
  // Mirrors the condition in msh_Init: the coarse boundary and the quadrilateral database are made
  // in this mode only, so gen_type must not change between the two calls.
  if (gen_type == ALL_QUADS) {
    free_list(&coarse_rgn_bdry);
    if (quad_mesh) mdbFreeMesh(&quad_mesh);
  }
}

// The cast is unchecked: T must be the record type the list was initialised with.
template <typename T>
T* entry_at(lstHandle list, lstPos pos) {
  lstPtr e;
  lstRETRIEVE(list, pos, &e);
  return static_cast<T*>(e);
}

// Smoothing that is undone when it turns an element inside out. Smoothing
// moves points and changes nothing else, so the positions alone are kept
// for the undo, in table order.
void smooth_and_check(mdbMesh mesh) {
  struct Kept {
    tblKey key;
    float u, v;
  };
  std::vector<Kept> kept;
  kept.reserve(static_cast<std::size_t>(std::max(tblSIZE(vertTB), 0)));
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(vertTB, &data, &key); more; more = tblNEXT(vertTB, &data, &key)) {
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    kept.push_back({key, p.u, p.v});
  }
  msh_centroid_smooth(mesh, vertTB);
  // The check needs the moved points in the table, which is why smoothing writes there first and
  // the old positions are put back only on failure.
  if (mdbConsistent(mesh, vertTB)) return;
  for (const Kept& k : kept) {
    // The result needs no test, because the keys were read from this same table and smoothing
    // neither adds nor removes records.
    tblGET(vertTB, k.key, &data);
    mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    p.u = k.u;
    p.v = k.v;
  }
}

}  // namespace

// Centroid smoothing of the database's free vertices (class 0): five
// passes in the database's vertex order, each vertex moved at once to the
// mean of the other vertices of its faces. The neighbours of every vertex
// are gathered once, in the order the database walks them, and the passes
// run over plain arrays: the sums are formed in the same order, so the
// points end where mdbCentroidSmooth puts them.
//
// The database's order visits the vertex keys bucket by bucket (keys
// modulo the bucket count), so by key the passes would jump through the
// points. The arrays hold the vertices by their place in that order
// instead: the next vertex of a bucket is the next place, and the
// neighbours of consecutive vertices, which lie in the neighbouring
// buckets, are consecutive places there too.
void msh_centroid_smooth(mdbMesh mesh, tblHandle table) {
  // In this mode the database routine does the whole job. The array version below has to end with
  // the same points, so a change to its order of summing or visiting would make the two modes
  // differ.
  if (mgmPlainScans()) {
    mdbCentroidSmooth(mesh, table, 0);
    return;
  }
  // The vertices in the database's order and the faces of each.
  std::vector<int> order, face_start{0}, faces;
  for (int b = 0; b < mesh->num_slots; ++b) {
    lstHandle bucket = mesh->adjFace[b];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
      const mdbSlotData* slot = entry_at<mdbSlotData>(bucket, p);
      order.push_back(slot->vt);
      const mdbFace* f = mdbSlotFaces(slot);
      faces.insert(faces.end(), f, f + slot->num_faces);
      // Running offsets: the faces of order[i] are faces[face_start[i]] up to but not including
      // faces[face_start[i + 1]]. Two vertices with 3 and 5 faces give 0, 3, 8.
      face_start.push_back(static_cast<int>(faces.size()));
    }
  }
  // Places: the vertices in order, then the keys that only occur as
  // neighbours (none in a well-formed database). By key: the place of a
  // key with a point, -1 for a key without one, -2 for a key not met yet.
  int max_key = -1;
  for (int v : order) max_key = std::max(max_key, v);
  std::vector<int> place_of(static_cast<std::size_t>(max_key) + 1, -2);

  // Points and classes by place.
  struct Uv {
    float u, v;
  };
  std::vector<Uv> uv(order.size());
  std::vector<int> cls(order.size(), 0);
  std::vector<char> present(order.size(), 0);
  // Leaves the defaults in place (class 0, not present) when the key is invalid or has no record,
  // so callers must look at present before using the point.
  auto load = [&](int key, std::size_t at) {
    tblPtr data;
    if (!tblVALIDKEY(table, key) || !tblGET(table, key, &data)) return;
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    uv[at] = {p.u, p.v};
    cls[at] = p.m_type_msh;
    present[at] = 1;
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    load(order[i], i);
    place_of[order[i]] = present[i] ? static_cast<int>(i) : -1;
  }
  // The place of a neighbour with a point, -1 for one without.
  auto place_for = [&](int key) {
    if (key >= 0 && key <= max_key && place_of[key] != -2) return place_of[key];
    // A key beyond the map extends it, and the keys in between are marked as not met yet.
    if (key > max_key) {
      place_of.resize(static_cast<std::size_t>(key) + 1, -2);
      max_key = key;
    }
    // New places go after all existing ones, so the places of the ordered vertices, which index
    // order and face_start as well, never shift.
    int at = static_cast<int>(uv.size());
    uv.push_back({0.0f, 0.0f});
    cls.push_back(0);
    present.push_back(0);
    load(key, static_cast<std::size_t>(at));
    if (!present[at]) at = -1;
    // A negative key cannot index the map, so its answer is not remembered and it is looked up
    // afresh each time.
    if (key >= 0) place_of[key] = at;
    return at;
  };

  // The vertices that move: free ones with a point, up to the first one
  // of a class outside 0..3, where the smoothing stops within its first
  // pass.
  std::size_t stop = order.size();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (present[i] && (cls[i] < 0 || cls[i] > 3)) {
      stop = i;
      break;
    }
  // With a class 7 vertex at place 4, for example, only free vertices at places 0 to 3 move, and
  // they move once instead of five times.
  const int passes = stop < order.size() ? 1 : 5;

  // The corners of every face by key, four entries to a face: a
  // triangle's fourth is -1; a face of more corners holds -2 - its offset
  // in `more` (count, then corners) first; a key of no face holds -1.
  const int num_face_keys = std::max(mesh->faceTB->cur_alloc, 0);
  // Face key 3 owns entries 12 to 15. Starting everything at -1 makes unused keys recognisable by
  // their first entry.
  std::vector<int> corners(4 * static_cast<std::size_t>(num_face_keys), -1), more;
  {
    tblPtr data;
    tblKey key;
    for (tblBoolean go = tblFIRST(mesh->faceTB, &data, &key); go; go = tblNEXT(mesh->faceTB, &data, &key)) {
      const auto* rec = static_cast<const mdbFTBEntry*>(data);
      const mdbFaceStruct* c = mdbCorners(rec);
      int* out = &corners[4 * static_cast<std::size_t>(key)];
      bool short_face = rec->num_vts == 3 || rec->num_vts == 4;
      // A negative corner key would be mistaken for one of the markers, so a face holding one goes
      // to the long form even if it has only 3 or 4 corners.
      for (int r = 0; r < rec->num_vts && short_face; ++r) short_face = c[r].tail >= 0;
      if (short_face) {
        for (int r = 0; r < rec->num_vts; ++r) out[r] = c[r].tail;
      } else {
        // The marker is taken before the face is appended. A first face of five corners sits at
        // offset 0 and gets -2; it fills six entries, so the next one sits at offset 6 and gets
        // -8, which decodes as -2 - (-8) = 6.
        out[0] = -2 - static_cast<int>(more.size());
        more.push_back(rec->num_vts);
        for (int r = 0; r < rec->num_vts; ++r) more.push_back(c[r].tail);
      }
    }
  }

  // Neighbours by place, of the moving vertices only.
  std::vector<int> moving, start{0}, nbrs;
  constexpr std::size_t ahead = 16;  // faces read ahead of their use
  for (std::size_t i = 0; i < stop; ++i) {
    // Vertices of classes 1 to 3 get no neighbour list and stay put, but they still count as
    // neighbours in the means of the free ones.
    if (!present[i] || cls[i] != 0) continue;
    moving.push_back(static_cast<int>(i));
    const int vt = order[i];
    const std::size_t first = nbrs.size();
    for (int q = face_start[i]; q < face_start[i + 1]; ++q) {
      if (static_cast<std::size_t>(q) + ahead < faces.size()) {
        const int g = faces[q + ahead];
        // Only a hint to the processor, with no effect on the result. The range test keeps the
        // address inside corners, since the face keys have not been checked yet at this point.
        if (g >= 0 && g < num_face_keys) __builtin_prefetch(&corners[4 * static_cast<std::size_t>(g)]);
      }
      const int f = faces[q];
      if (f < 0 || f >= num_face_keys) continue;
      const int* c = &corners[4 * static_cast<std::size_t>(f)];
      int n;
      if (c[0] <= -2) {
        c = &more[static_cast<std::size_t>(-2 - c[0])];
        // Reads the count and leaves c on the first corner, so both storage forms are walked alike
        // from here on.
        n = *c++;
      } else if (c[0] == -1) {
        continue;
      } else {
        n = c[3] < 0 ? 3 : 4;
      }
      int own = -1;
      for (int k = 0; k < n && own < 0; ++k)
        if (c[k] == vt) own = k;
      // A listed face that does not contain the vertex contributes no neighbours.
      if (own < 0) continue;
      // Goes round the face from the corner after the vertex itself: with n = 4 and own = 2 it
      // visits corners 3, 0, 1. The order decides the rounding of the float sums, so it matters
      // for the result.
      for (int k = 1; k < n; ++k) {
        const int v = c[(own + k) % n];
        if (v == vt) continue;
        const int at = place_for(v);
        if (at < 0) continue;
        bool seen = false;
        // A neighbour shared by two faces must weigh once in the mean. The search starts at first,
        // so it covers this vertex's own neighbours only.
        for (std::size_t j = first; j < nbrs.size() && !seen; ++j) seen = nbrs[j] == at;
        if (!seen) nbrs.push_back(at);
      }
    }
    // Pushed once per moving vertex, even without neighbours, so start always has one entry more
    // than moving and start[m + 1] is valid.
    start.push_back(static_cast<int>(nbrs.size()));
  }

  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t m = 0; m < moving.size(); ++m) {
      float su = 0.0f, sv = 0.0f;
      int count = 0;
      for (int j = start[m]; j < start[m + 1]; ++j) {
        const Uv& w = uv[nbrs[j]];
        su += w.u;
        sv += w.v;
        ++count;
      }
      // Without neighbours there is no mean and the division would be by zero, so the point keeps
      // its place.
      if (count == 0) continue;
      // Written straight into uv, so vertices later in the same pass already see the new position.
      // Neighbours at (0,0), (2,0) and (1,3) put the vertex at (1,1).
      uv[moving[m]] = {su / count, sv / count};
    }
  }
  // The table is untouched until all passes are done. Moving places lie within order and had a
  // point when loaded, so each lookup finds its record.
  for (int i : moving) {
    tblPtr data;
    tblGET(table, order[i], &data);
    mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    p.u = uv[i].u;
    p.v = uv[i].v;
  }
}

// Acts only when no freed slot is left (-1) and alloc_size is below cur_alloc: 200 against 800
// becomes 800. It inspects the state the next tblADD will meet, so it has to be called just before
// the add.
void msh_tbl_room(tblHandle table) {
  if (table->first_free_slot == -1 && table->alloc_size < table->cur_alloc)
    table->alloc_size = table->cur_alloc;
}

void msh_tbl_expect(tblHandle table, int records) {
  // Only ever raises the value: with 200 set, 5000 expected records make it 5000, while 50 leave
  // it at 200.
  if (table->alloc_size < records) table->alloc_size = records;
}

// The table stays owned by this module. The handle is null once the tables are freed, so callers
// should fetch it anew for each mesh.
tblHandle msh_vertex_table() { return vertTB; }
int msh_orig_bdry_pts() { return orig_bdry_pts; }
int msh_num_internal_pts() { return num_internal_pts; }

// Returns 0 in every case, so a routine can report and fail in one return statement. Unlike
// mshError it releases nothing.
int mshWarning(const char* failing_routine, const char* warning_msg) {
  utl_echo("\nError occurred in MeshSurface file, routine: %s().\n", failing_routine);
  utl_echo("\tFailing message: %s\n", warning_msg);
  uikglobal.gbl_message(UIK_MSG_INFO, "Error occurred in MeshSurface");
  return 0;
}

// Releases the tables and any output arrays, so a new attempt has to start again from msh_Init.
// Nested failures may call it at several levels: the message is repeated, but msh_Free does its
// work only once.
int mshError(const char* failing_routine, mshMesh* mesh) {
  utl_echo("\nMesh generation unsuccessful.  %s() returned error status.\n", failing_routine);
  uikglobal.gbl_message(UIK_MSG_CAUTION, "Mesh generation unsuccessful");
  msh_Free(mesh);
  return 0;
}

// The parameter structures are copied, so the caller's need not outlive the call. New tables
// replace the old handles without freeing them, so the previous mesh must have gone through
// msh_Free first.
void msh_Init(mshGenType gen_flag, const mshQtreeParams* quadtree_params,
              const mshMergeParams* merging_params, const mshDisplayParams* disp_params,
              mshBoolean mapfunc_flag, mshIntFunc mapping_func) {
  gen_type = gen_flag;
  qtree_params = *quadtree_params;
  merge_params = *merging_params;
  display_params = *disp_params;
  // The two detailed displays depend on the major steps being shown and are switched off with
  // them.
  if (display_params.major_steps != mshTrue) {
    display_params.qtree_construction = mshFalse;
    display_params.bdry_contraction = mshFalse;
  }
  map_func = mapfunc_flag;
  CartesianPtFunc = mapfunc_flag == mshTrue ? mapping_func : nullptr;
  mshFreeCalled = false;
  mesh_alloc = false;
  tblINIT(&vertTB, sizeof(mshVtTBEntry), 200);
  mdbNewMesh(&mixed_mesh, 100, 150);
  tblINIT(&seTB, sizeof(lstHandle), 200);
  lstINIT(&rgn_bdry, sizeof(mshEdge));
  if (gen_type == ALL_QUADS) {
    lstINIT(&coarse_rgn_bdry, sizeof(mshEdge));
    mdbNewMesh(&quad_mesh, 400, 600);
  }
  orig_bdry_pts = 0;
  num_intbdry_pts = 0;
  num_internal_pts = 0;
  IntPtsAddedByUser = false;
  IntPtsUserOnly = false;
}

mshBoolean msh_AddBdryPt(const mshPt* bdryPt) {
  // Boundary points must hold the lowest keys, because key < orig_bdry_pts is what marks a point
  // as boundary. One added after interior points would break that.
  if (IntPtsAddedByUser) {
    mshWarning("msh_AddBdryPt", "Call to msh_AddBdryPt() ignored after call to msh_AddInteriorPts().");
    return mshFalse;
  }
  ++orig_bdry_pts;
  mshVtTBEntry e{*bdryPt};
  tblKey key;
  msh_tbl_room(vertTB);
  tblADD(vertTB, &e, &key);
  // The counter has already been raised, so the first point must get key 0, the second key 1, and
  // so on. The caller's edge end numbers rely on it.
  if (key != orig_bdry_pts - 1) {
    mshWarning("msh_AddBdryPt", "Key returned for vertTB not contiguous.");
    return mshFalse;
  }
  return mshTrue;
}

void msh_AddEdge(int endpt0, int endpt1, mshBoolean out_rt) {
  if (out_rt == mshTrue) {
    mshEdge e{endpt0, endpt1};
    lstINSERT(rgn_bdry, &e, lstEND(rgn_bdry));
  } else {
    // Swapping the ends and inserting at the front reverses a whole loop while keeping it
    // contiguous: (0,1), (1,2), (2,0) become (0,2), (2,1), (1,0).
    mshEdge e{endpt1, endpt0};
    lstINSERT(rgn_bdry, &e, lstFIRST(rgn_bdry));
  }
}

mshBoolean msh_AddInteriorBdryPt(const mshPt* bdryPt) {
  IntPtsAddedByUser = true;
  ++num_intbdry_pts;
  ++num_internal_pts;
  mshVtTBEntry e{*bdryPt};
  tblKey key;
  msh_tbl_room(vertTB);
  tblADD(vertTB, &e, &key);
  // With 12 boundary points the first of these must get key 12. The check fails if
  // msh_AddInteriorPts has already taken that key, so these calls belong between the boundary
  // points and the interior points.
  if (key != orig_bdry_pts + num_intbdry_pts - 1) {
    mshWarning("msh_AddInteriorBdryPt", "Key returned for vertTB not contiguous.");
    return mshFalse;
  }
  return mshTrue;
}

mshBoolean msh_AddInteriorPts(mshBoolean just_use_these, const mshPt* intPtList, int num_pts) {
  IntPtsAddedByUser = num_pts > 0;
  // With this set, msh_CreateInternalPts skips the quadtree and the caller's points are the only
  // interior ones.
  IntPtsUserOnly = just_use_these == mshTrue;
  if (num_pts < 0) num_pts = 0;
  num_internal_pts += num_pts;
  for (int i = 0; i < num_pts; ++i) {
    mshVtTBEntry e{intPtList[i]};
    tblKey key;
    msh_tbl_room(vertTB);
    tblADD(vertTB, &e, &key);
    // After 12 boundary and 4 interior boundary points, the third point of the list (i = 2) must
    // get key 18.
    if (key != orig_bdry_pts + num_intbdry_pts + i) {
      mshWarning("msh_AddInteriorPts", "Key returned for vertTB not contiguous.");
      return mshFalse;
    }
  }
  return mshTrue;
}

// Drops the input tables alone; the output arrays of a finished mesh stay until msh_Free.
void msh_FreeBdryPts() { free_tables(); }

void mshDumpInput() {
  int total = tblSIZE(vertTB);
  std::printf("DUMP of INPUT INFO. FOLLOWS.\n");
  std::printf("   %d total vertices.  (%d on boundary)  (%d in interior)\n", total, orig_bdry_pts,
              total - orig_bdry_pts);
  // The edge total is taken from the point count; the two agree when the boundary consists of
  // closed loops that visit each point once.
  std::printf("   %d total boundary edges.\n", orig_bdry_pts);
  std::printf("Boundary Vertices.\n");
  int count = 0;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(vertTB, &data, &key); more; more = tblNEXT(vertTB, &data, &key)) {
    if (key >= orig_bdry_pts) break;
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    std::printf("\tvert[%d] : (%f,%f)\n", count++, p.u, p.v);
  }
  std::printf("Interior Vertices.\n");
  count = 0;
  for (tblBoolean more = tblFIRST(vertTB, &data, &key); more; more = tblNEXT(vertTB, &data, &key)) {
    if (key < orig_bdry_pts) continue;
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    std::printf("\tvert[%d] : (%f,%f)\n", count++, p.u, p.v);
  }
  std::printf("\tThere are %d edges, which follow:\n", orig_bdry_pts);
  int i = 0;
  for (lstPos p = lstFIRST(rgn_bdry); p != lstEND(rgn_bdry); p = lstNEXT(rgn_bdry, p)) {
    lstPtr e;
    lstRETRIEVE(rgn_bdry, p, &e);
    const mshEdge* edge = static_cast<mshEdge*>(e);
    std::printf("edge: %d  (%ld,%ld)\n", i++, static_cast<long>(edge->nd0), static_cast<long>(edge->nd1));
  }
  std::fflush(stdout);
}

void mshPause() {
  std::printf("\nmshPause():  Type <return> to continue. . .");
  std::fflush(stdout);
  (void)std::getchar();
  std::printf("\n\n");
  std::fflush(stdout);
}

// Replaces each pair of consecutive boundary edges by one coarse edge and files the skipped vertex
// in seTB, from where mtpSplitPolygons gets it. Returns 0 when the boundary cannot be paired.
int mshInitAllQuads() {
  if (orig_bdry_pts % 2 != 0)
    return mshWarning("mshInitAllQuads", "There are not an even number of boundary points.");
  // One list per boundary vertex, empty ones included, so that a vertex key can be used directly
  // as the key into seTB.
  for (int i = 0; i < orig_bdry_pts; ++i) {
    lstHandle l;
    lstINIT(&l, sizeof(mshseEntry));
    tblKey key;
    msh_tbl_room(seTB);
    tblADD(seTB, &l, &key);
    if (key != i) return mshWarning("mshInitAllQuads", "Key returned for seTB not contiguous.");
  }
  int count = 0;
  for (lstPos p = lstFIRST(rgn_bdry); p != lstEND(rgn_bdry); p = lstNEXT(rgn_bdry, p)) {
    ++count;
    // Odd-numbered edges open a pair and the following edge closes it.
    if (count % 2 == 0) continue;
    lstPtr d0, d1;
    lstRETRIEVE(rgn_bdry, p, &d0);
    lstPos q = lstNEXT(rgn_bdry, p);
    if (q == lstEND(rgn_bdry)) q = lstFIRST(rgn_bdry);
    lstRETRIEVE(rgn_bdry, q, &d1);
    const mshEdge* e0 = static_cast<mshEdge*>(d0);
    const mshEdge* e1 = static_cast<mshEdge*>(d1);
    // An even total is not enough when there are several loops. With loops of 5 and 7 edges, the
    // fifth edge would pair with the first of the other loop, and their ends do not meet.
    if (!e1 || e0->nd1 != e1->nd0)
      return mshWarning("mshInitAllQuads", "Region boundary (rgn_bdry) is not contiguous.");
    mshEdge coarse{e0->nd0, e1->nd1};
    lstINSERT(coarse_rgn_bdry, &coarse, lstFIRST(coarse_rgn_bdry));
    // Filing under the lower key lets a coarse edge be found whatever its direction. Edges (4,5)
    // and (5,6) give the coarse edge (4,6), stored under 4 as higher end 6 with vertex 5 between.
    int lo = e0->nd0 < e1->nd1 ? e0->nd0 : e1->nd1;
    int hi = e0->nd0 < e1->nd1 ? e1->nd1 : e0->nd0;
    tblPtr data;
    if (!tblGET(seTB, lo, &data)) return mshWarning("mshInitAllQuads", "Key returned for seTB not contiguous.");
    lstHandle l = *static_cast<lstHandle*>(data);
    mshseEntry se{hi, e0->nd1};
    lstINSERT(l, &se, lstEND(l));
  }
  return 1;
}

int msh_CreateInternalPts(mshMesh* mesh) {
  (void)mesh;
  if (display_params.major_steps == mshTrue) {
    mshDumpInput();
    mshPause();
  }
  lstHandle bdry = rgn_bdry;
  if (gen_type == ALL_QUADS) {
    if (!mshInitAllQuads()) return mshError("mshInitAllQuads", mesh);
    bdry = coarse_rgn_bdry;
  }
  // From here on the triangulator and the quadtree share the same boundary, the coarse one in
  // ALL_QUADS mode.
  mgmInit(vertTB, bdry, orig_bdry_pts, merge_params.quad_cutoff, merge_params.polygon_cutoff, map_func,
          CartesianPtFunc, display_params.bdry_contraction);
  if (IntPtsUserOnly) return 1;
  // When the caller supplied points, the quadtree reads them from key orig_bdry_pts on and drops
  // its own candidates that lie within the 0.001 comparison tolerance of one of them.
  mqtInit(bdry, vertTB, (IntPtsAddedByUser && !IntPtsUserOnly) ? 1 : 0, orig_bdry_pts);
  int count = 0;
  // The generated points are added to vertTB by the call itself and only their number comes back.
  // It fails on an empty boundary, a refinement factor below 0.01 or an edge shorter than 1e-06.
  if (!mqtInteriorPts(&qtree_params.ref_fac, &qtree_params.bdry_fac, 1, qtree_params.pts_at_corners,
                      display_params.major_steps, &count, display_params.qtree_construction))
    return 0;
  num_internal_pts += count;
  return 1;
}

int mshBuildOutput(mshMesh* mesh) {
  mdbMesh fin = gen_type == ALL_QUADS ? quad_mesh : mixed_mesh;
  int num_nodes = mdbNumVts(fin);
  int num_elems = mdbNumFaces(fin);
  int size = tblSIZE(vertTB);
  // Elements name their corners by table key, while coordinates are stored in the order the table
  // is walked. The two agree only if keys run 0, 1, 2 and so on without gaps and every point
  // belongs to the final database.
  if (size != num_nodes) return mshWarning("mshBuildOutput", "Number of mesh vertices inconsistent.");
  mesh->num_nodes = num_nodes;
  mesh->num_elems = num_elems;
  mesh->nodal_coord = static_cast<mshPt*>(utl_calloc(size > 0 ? size : 1, sizeof(mshPt)));
  mesh->elemconn = static_cast<mshElemConn*>(utl_calloc(num_elems > 0 ? num_elems : 1, sizeof(mshElemConn)));
  // Set as soon as both arrays exist, so that a failure further down still gets them released
  // through mshError and msh_Free.
  mesh_alloc = true;
  tblPtr data;
  tblKey key;
  int i = 0;
  for (tblBoolean more = tblFIRST(vertTB, &data, &key); more && i < size;
       more = tblNEXT(vertTB, &data, &key))
    mesh->nodal_coord[i++] = static_cast<mshVtTBEntry*>(data)->vt;
  int e = 0;
  for (tblBoolean more = tblFIRST(fin->faceTB, &data, &key); more && e < num_elems;
       more = tblNEXT(fin->faceTB, &data, &key), ++e) {
    const auto* rec = static_cast<const mdbFTBEntry*>(data);
    int n = rec->num_vts;
    // Checked before the copy, since an element record is filled with at most four node numbers.
    if (n > 4) return mshWarning("mshBuildOutput", "More than 4 nodes on an element.");
    mesh->elemconn[e].num_nodes = n;
    const mdbFaceStruct* corners = mdbCorners(rec);
    for (int k = 0; k < n; ++k) mesh->elemconn[e].nodenum[k] = corners[k].tail;
  }
  return 1;
}

int msh_CreateElements(mshMesh* mesh) {
  if (!mgmTriangulation(mixed_mesh, gen_type == ALL_QUADS ? 1 : 0))
    return mshError("mgmTriangulation", mesh);
  // The triangles are smoothed before any merging, so the polygons are formed from the final
  // triangle positions. The quadrilaterals get their own pass after the split.
  smooth_and_check(mixed_mesh);
  if (gen_type == ALL_QUADS) {
    mtpMergePolygons(vertTB, mixed_mesh);
    // The third argument is the number of points before the split: 12 boundary and 7 interior
    // points give 19.
    if (!mtpSplitPolygons(vertTB, seTB, num_internal_pts + orig_bdry_pts, mixed_mesh, quad_mesh))
      return 0;
    smooth_and_check(quad_mesh);
  }
  if (!mshBuildOutput(mesh)) return mshError("mshBuildOutput", mesh);
  return 1;
}

// Interior points come first because the triangulator is then told their number, and elements come
// last. Any failure releases everything; after success the tables and output stay until the caller
// runs msh_Free.
mshBoolean msh_CreateMesh(mshMesh* mesh) {
  if (!msh_CreateInternalPts(mesh)) {
    mshError("msh_CreateInternalPts", mesh);
    return mshFalse;
  }
  if (!mgmInitAfterIntPts(num_internal_pts)) {
    mshError("mgmInitAfterIntPts", mesh);
    return mshFalse;
  }
  if (!msh_CreateElements(mesh)) {
    mshError("msh_CreateElements", mesh);
    return mshFalse;
  }
  return mshTrue;
}

mshBoolean msh_CreateMesh_PlanarUV(struct face_desc* face, mshMesh* mesh, GeoNormPlane* plane,
                                   int npts, GeoPoint* pt_list, GeoSurfPar* surfpar_list,
                                   mshPt* msh_pt_list, int* n_intpts, mshBoolean just_userpts) {
  // Overrides whatever msh_AddInteriorPts set for this choice.
  IntPtsUserOnly = just_userpts == mshTrue;
  if (!msh_CreateInternalPts(mesh)) {
    mshError("msh_CreateInternalPts", mesh);
    return mshFalse;
  }
  *n_intpts = num_internal_pts;
  int size = tblSIZE(vertTB);
  // Indexed by table key, so the keys must run from 0 without gaps to stay inside the array.
  mshPt3d* xyz = static_cast<mshPt3d*>(utl_calloc(size > 0 ? size : 1, sizeof(mshPt3d)));
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(vertTB, &data, &key); more; more = tblNEXT(vertTB, &data, &key)) {
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    float pair[2] = {p.u, p.v};
    float pos[3];
    // A point recognised here takes the position handed back and needs no projection onto the
    // face.
    if (msh_chkbdrypts(npts, pt_list, surfpar_list, msh_pt_list, pair, pos)) {
      xyz[key] = {pos[0], pos[1], pos[2]};
      continue;
    }
    GeoSurfPar par{p.u, p.v};
    GeoPoint on_plane, beyond;
    GeoEvalPlane(&par, plane, &on_plane);
    // A second point one plane normal away makes the line run perpendicular to the plane through
    // the point, and its hit on the face gives the position in space.
    beyond = {on_plane.x + plane->n.x, on_plane.y + plane->n.y, on_plane.z + plane->n.z};
    GeoLine line;
    GeoGenLine(&on_plane, &beyond, &line);
    float uv[2];
    if (msh_hitface(&line, face, pos, uv) != 1) {
      // Every key needs its point on the face: the triangulation measures
      // angles between them and the output stores them.
      utl_free(xyz);
      mshError("msh_CreateMesh_PlanarUV", mesh);
      return mshFalse;
    }
    xyz[key] = {pos[0], pos[1], pos[2]};
  }
  *n_intpts = num_internal_pts;
  mgmInitWithIntPts(num_internal_pts, xyz, size);
  utl_free(xyz);
  if (!msh_CreateElements(mesh)) {
    mshError("msh_CreateElements", mesh);
    return mshFalse;
  }
  return mshTrue;
}

void msh_Free(mshMesh* mesh) {
  if (mshFreeCalled) return;
  mshFreeCalled = true;
  // The triangulator was handed the vertex table and boundary list, so it is shut down before they
  // are freed.
  mgmFree();
  free_tables();
  // Until mshBuildOutput has filled it, the caller's record may hold arbitrary pointers;
  // mesh_alloc keeps those from being freed.
  if (mesh_alloc && mesh) {
    if (mesh->nodal_coord) utl_free(mesh->nodal_coord);
    if (mesh->elemconn) utl_free(mesh->elemconn);
    mesh->nodal_coord = nullptr;
    mesh->elemconn = nullptr;
    mesh_alloc = false;
  }
}
