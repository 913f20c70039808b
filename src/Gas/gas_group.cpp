// Groups: named sets of regions, faces, edges and vertices of the
// geometry-level model; the group and cohesive-surface records and their
// file forms.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Att/rec_io.h"
#include "Gas/gas_local.h"
#include "Red/red.h"
#include "Utl/utl_mem.h"

// ---------------------------------------------------------------------------
// Records

namespace {

// Reads, writes and keeps two kinds of named record: groups of model entities, and cohesive
// surfaces made of faces plus material values. In a file an entity is just its id; reading looks
// the ids up in the geometry-level model, which must therefore be loaded first. Both kinds use one
// set of table functions, steered by a Kind that names the table and the functions for the owned
// handle. An entry owns its handle, and the handle owns its arrays but not the entities they point
// to.
template <class D>
void put_ids(RecIo& io, int n, D** list) {
  // Every entity type is read through Region, so cnt must lie at the same offset in all of them.
  // Null entries, or a null list, are written as 0 so that the number of values still matches the
  // count.
  for (int i = 0; i < n; ++i) recio_put_int(io, list && list[i] ? reinterpret_cast<Region*>(list[i])->cnt : 0);
}

// A count, refused when negative or beyond what the bytes left can hold
// (4 bytes a value in binary, 2 characters in ASCII).
bool get_count(RecIo& io, int* n) {
  if (!recio_get_int(io, n)) return false;
  // A negative count would turn into a huge size when the id vector is allocated.
  if (*n < 0) return recio_refuse(io, "negative count %d", *n);
  long left = AttStreamLeft(io.fp);
  // In binary a count of 100 needs 400 bytes, so it is refused when only 300 are left. The product
  // is taken in long long so that a large count cannot overflow. A negative left skips this test.
  if (left >= 0 && static_cast<long long>(*n) * (io.ascii ? 2 : 4) > left)
    return recio_refuse(io, "count %d beyond the end of the file", *n);
  return true;
}

// Sizes the vector from n, so n must have passed get_count first. The loop ends at the first
// failed read.
bool get_ids(RecIo& io, int n, std::vector<int>& ids) {
  ids.assign(n, 0);
  for (int i = 0; i < n && !io.failed; ++i) recio_get_int(io, &ids[i]);
  return !io.failed;
}

// The geometry-level entities of a kind with these ids (null where none
// has the id), into a new heap array.
template <class D>
D** resolve(Desc_type kind, const std::vector<int>& ids) {
  // An empty list is stored as a null pointer, which the free functions accept.
  if (ids.empty()) return nullptr;
  auto** out = static_cast<D**>(utl_calloc(ids.size(), sizeof(D*)));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // 0 is what put_ids writes for a null entry, so the slot keeps the null from utl_calloc.
    if (ids[i] == 0) continue;
    void* first = red_g_b(FIRST, kind);
    // Searches the current model from its first entity for each id. The walk ends on a match, on
    // null, or on coming back to the first entity, as the list may be a ring. An id that is not
    // found leaves its slot null, so users of the array must expect nulls.
    for (void* e = first; e;) {
      if (static_cast<Region*>(e)->cnt == ids[i]) {
        out[i] = static_cast<D*>(e);
        break;
      }
      e = red_g_b(NEXT, kind);
      if (e == first) break;
    }
  }
  return out;
}

}  // namespace

int groupWrite(FILE* fp, int ascii, groupHandle* g) {
  // All four counts come before the id lists, and groupRead depends on that order.
  RecIo io = recio_begin_write(fp, ascii, "groupWrite");
  recio_put_header(io, "%+ Creator: groupWrite()");
  recio_put_int(io, g->num_reg);
  recio_put_int(io, g->num_face);
  recio_put_int(io, g->num_edge);
  recio_put_int(io, g->num_vert);
  put_ids(io, g->num_reg, g->regions);
  put_ids(io, g->num_face, g->faces);
  put_ids(io, g->num_edge, g->edges);
  put_ids(io, g->num_vert, g->verts);
  // Flushing brings out errors that buffered output would otherwise hide until later, so a full
  // disk makes the call return 0.
  if (!io.failed && (std::fflush(fp) != 0 || std::ferror(fp)))
    return recio_refuse(io, "output error"), 0;
  return io.failed ? 0 : 1;
}

// Reads and checks everything before allocating the group, so a failure leaves nothing to free and
// sets the result to null.
int groupRead(FILE* fp, int ascii, groupHandle** group) {
  *group = nullptr;
  RecIo io = recio_begin_read(fp, ascii, "groupRead");
  if (!recio_get_header(io)) return 0;
  int n[4];
  std::vector<int> ids[4];
  for (int& c : n)
    if (!get_count(io, &c)) return 0;
  for (int i = 0; i < 4; ++i)
    if (!get_ids(io, n[i], ids[i])) return 0;
  auto* g = static_cast<groupHandle*>(utl_calloc(1, sizeof(groupHandle)));
  g->num_reg = n[0];
  g->num_face = n[1];
  g->num_edge = n[2];
  g->num_vert = n[3];
  // The ids belong to the geometry-level model, so it is made current for the lookups, and the pop
  // brings back the caller's model.
  redPushModel();
  red_setmodel(GEO_MODEL);
  g->regions = resolve<region_desc>(REGION, ids[0]);
  g->faces = resolve<face_desc>(FACE, ids[1]);
  g->edges = resolve<edge_desc>(EDGE, ids[2]);
  g->verts = resolve<vertex_desc>(VERTEX, ids[3]);
  redPopModel();
  *group = g;
  return 1;
}

// Releases the arrays and the record; the regions, faces, edges and vertices belong to the model
// and stay.
void groupFree(groupHandle* g) {
  if (!g) return;
  if (g->regions) utl_free(g->regions);
  if (g->faces) utl_free(g->faces);
  if (g->edges) utl_free(g->edges);
  if (g->verts) utl_free(g->verts);
  utl_free(g);
}

int cohsurfWrite(FILE* fp, int ascii, cohsurfHandle* c) {
  RecIo io = recio_begin_write(fp, ascii, "cohsurfWrite");
  recio_put_header(io, "%+ Creator: cohsurfWrite()");
  recio_put_int(io, c->num_face);
  put_ids(io, c->num_face, c->faces);
  recio_put_int(io, c->mat.mat_id);
  recio_put_int(io, c->mat.mat_type);
  // The file holds these values without labels, so their order must match the list in cohsurfRead.
  for (float f : {c->mat.sigma_crit, c->mat.initial_k, c->mat.delta_normal_crit,
                  c->mat.delta_tangent_crit, c->mat.delta_soft_crit, c->mat.beta})
    recio_put_float(io, f);
  if (!io.failed && (std::fflush(fp) != 0 || std::ferror(fp)))
    return recio_refuse(io, "output error"), 0;
  return io.failed ? 0 : 1;
}

int cohsurfRead(FILE* fp, int ascii, cohsurfHandle** cohsurf) {
  *cohsurf = nullptr;
  RecIo io = recio_begin_read(fp, ascii, "cohsurfRead");
  if (!recio_get_header(io)) return 0;
  int n;
  std::vector<int> ids;
  if (!get_count(io, &n) || !get_ids(io, n, ids)) return 0;
  cohsurfMat m = {};
  // The results of these reads are not tested one by one; the failed flag keeps any error, and the
  // test below catches it before anything is allocated.
  recio_get_int(io, &m.mat_id);
  recio_get_int(io, &m.mat_type);
  for (float* f : {&m.sigma_crit, &m.initial_k, &m.delta_normal_crit, &m.delta_tangent_crit,
                   &m.delta_soft_crit, &m.beta})
    recio_get_float(io, f);
  if (io.failed) return 0;
  auto* c = static_cast<cohsurfHandle*>(utl_calloc(1, sizeof(cohsurfHandle)));
  c->num_face = n;
  c->mat = m;
  redPushModel();
  red_setmodel(GEO_MODEL);
  // c->num_face stays at the count from the file even when some faces were not found and are null.
  c->faces = resolve<face_desc>(FACE, ids);
  redPopModel();
  *cohsurf = c;
  return 1;
}

void cohsurfFree(cohsurfHandle* c) {
  if (!c) return;
  if (c->faces) utl_free(c->faces);
  utl_free(c);
}

// ---------------------------------------------------------------------------
// The tables of groups and cohesive surfaces share their form.

namespace {

// A common view of gasGroup and gasCohSurf, reached by casting. Both must keep the handle first
// and the 32-byte name after it.
struct Named {
  void* handle;
  char name[32];
};
// This compares sizes only, so a change in field order in either record would still compile.
static_assert(sizeof(Named) == sizeof(gasGroup) && sizeof(Named) == sizeof(gasCohSurf));

const AttItemDesc handle_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(Named, handle), 1, 0},
    {ATT_STRING_TYPE, offsetof(Named, name), 1, 32},
    {0, 0, 0, 0},
};

// Holds what differs between the two kinds. The functions take void pointers so that the code
// below need not know the handle type.
struct Kind {
  tblHandle GasTables::* table;
  void* (*new_handle)();
  void (*free_handle)(void*);
  int (*write)(FILE*, int, void*);
  int (*read)(FILE*, int, void**);
  const char* exists_msg;
};

const Kind group_kind = {
    &GasTables::groupTB,
    [] { return utl_calloc(1, sizeof(groupHandle)); },
    [](void* h) { groupFree(static_cast<groupHandle*>(h)); },
    [](FILE* fp, int a, void* h) { return groupWrite(fp, a, static_cast<groupHandle*>(h)); },
    [](FILE* fp, int a, void** h) {
      return groupRead(fp, a, reinterpret_cast<groupHandle**>(h));
    },
    "Group name already exists\n",
};
const Kind cohsurf_kind = {
    &GasTables::cohsurfTB,
    [] { return utl_calloc(1, sizeof(cohsurfHandle)); },
    [](void* h) { cohsurfFree(static_cast<cohsurfHandle*>(h)); },
    [](FILE* fp, int a, void* h) { return cohsurfWrite(fp, a, static_cast<cohsurfHandle*>(h)); },
    [](FILE* fp, int a, void** h) {
      return cohsurfRead(fp, a, reinterpret_cast<cohsurfHandle**>(h));
    },
    "Cohesive surface name already exists\n",
};

// Gives a reference into the live set, so tblINIT through it sets the live table.
tblHandle& table_of(const Kind& k) { return gas_live.*k.table; }

// Frees the handles but leaves the entries, as gas_free_table releases the table next.
void free_owned(const Kind& k, tblHandle t) {
  tblPtr p;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &p, &key); more; more = tblNEXT(t, &p, &key)) {
    auto* e = static_cast<Named*>(p);
    if (e->handle) k.free_handle(e->handle);
    e->handle = nullptr;
  }
}

// The flag belongs to one kind, so setting up groups does not affect cohesive surfaces.
void init(const Kind& k, bool& first) {
  if (!first) gas_free_table(gas_live, k.table);
  first = false;
  tblINIT(&table_of(k), sizeof(Named), 10);
}

int new_entry(const Kind& k, const char* name, Named* rec, int* num) {
  gas_changes_made();
  tblHandle t = table_of(k);
  int count = gas_count(t);
  int key = -1;
  gas_first(t, &key);
  // Bounded by the count because gas_next leaves key unchanged at the end. For three entries it
  // makes three comparisons; for an empty table it makes none, and key stays at -1.
  for (int pos = 1; pos <= count; ++pos) {
    Named* e = gas_entry<Named>(t, key);
    // A key that leads to no entry is treated like a duplicate name, so nothing is added and 0 is
    // returned.
    if (!e || std::strcmp(e->name, name) == 0) {
      std::printf("%s", k.exists_msg);
      return 0;
    }
    gas_next(t, &key);
  }
  gas_CopyName(rec->name, name);
  // Created only after the name check, so a refused name allocates nothing. The caller's rec and
  // the new entry then share this handle, and the entry owns it.
  rec->handle = k.new_handle();
  gas_tbl_add(t, rec, sizeof *rec, num);
  return 1;
}

void delete_entry(const Kind& k, int num) {
  gas_changes_made();
  Named* e = gas_entry<Named>(table_of(k), num);
  if (!e) return;
  // Unlike gas_DeleteCS, this frees the owned data, so records fetched earlier with gas_GetGroup
  // or gas_GetCohSurf must not use their handle afterwards.
  if (e->handle) k.free_handle(e->handle);
  tblDELETE(table_of(k), num);
}

int num_at(const Kind& k, int slot, int* num) {
  // Slots count from 0 here while gas_key_at counts from 1. With keys 0 and 4, slot 1 gives 4;
  // slot 2 gives the first key, 0, and returns 0.
  int key = gas_key_at(table_of(k), slot + 1);
  if (key >= 0) {
    *num = key;
    return 1;
  }
  *num = gas_valid_num(table_of(k));
  return 0;
}

gasBoolean write_kind(FILE* fp, int ascii, const Kind& k) {
  tblHandle t = table_of(k);
  // Writes names with blanked handles; the handle contents follow in the same order, one record
  // per entry.
  if (!gas_tbl_write(fp, t, ascii, handle_desc)) return gasFalse;
  tblPtr p;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &p, &key); more; more = tblNEXT(t, &p, &key)) {
    auto* e = static_cast<Named*>(p);
    void* h = e->handle;
    groupHandle empty = {};  // large enough for an empty record of either kind
    // An entry without a handle still writes an empty record, because read_kind expects one for
    // each entry.
    if (!k.write(fp, ascii, h ? h : &empty)) return gasFalse;
  }
  return gasTrue;
}

gasBoolean read_kind(FILE* fp, int ascii, const Kind& k, GasTables& into) {
  tblHandle& t = into.*k.table;
  // Leaves all handles null, so entries not reached after a failed record hold no stale address
  // when the caller frees the set.
  if (!gas_tbl_read(fp, &t, sizeof(Named), 10, ascii, handle_desc)) return gasFalse;
  tblPtr p;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &p, &key); more; more = tblNEXT(t, &p, &key))
    if (!k.read(fp, ascii, &static_cast<Named*>(p)->handle)) return gasFalse;
  return gasTrue;
}

bool first_group = true;
bool first_cohsurf = true;

}  // namespace

void gas_free_group_owned(tblHandle t) { free_owned(group_kind, t); }
void gas_free_cohsurf_owned(tblHandle t) { free_owned(cohsurf_kind, t); }

void gas_InitGroup() { init(group_kind, first_group); }
void gas_InitCohSurf() { init(cohsurf_kind, first_cohsurf); }

int gas_NewGroup(const char* name, gasGroup* group, int* num) {
  // The cast relies on the shared layout described at Named. On success the caller's record
  // receives the name and the handle.
  return new_entry(group_kind, name, reinterpret_cast<Named*>(group), num);
}
int gas_NewCohSurf(const char* name, gasCohSurf* cohsurf, int* num) {
  return new_entry(cohsurf_kind, name, reinterpret_cast<Named*>(cohsurf), num);
}

void gas_DeleteGroup(int num) { delete_entry(group_kind, num); }
void gas_DeleteCohSurf(int num) { delete_entry(cohsurf_kind, num); }

void gas_SetCohSurf(gasCohSurf* cohsurf, int num) {
  gas_changes_made();
  // Copies the pointer and not the surface behind it, so the entry shares its handle with the
  // caller's record.
  gasCohSurf c = *cohsurf;
  gas_CopyName(c.name, cohsurf->name);
  gas_tbl_replace(gas_live.cohsurfTB, &c, sizeof c, num);
  gas_changes_made();
}

gasBoolean gas_GetGroup(int num, gasGroup* group) {
  gasGroup* g = gas_entry<gasGroup>(gas_live.groupTB, num);
  if (!g) return gasFalse;
  *group = *g;
  return gasTrue;
}

gasBoolean gas_GetCohSurf(int num, gasCohSurf* cohsurf) {
  gasCohSurf* c = gas_entry<gasCohSurf>(gas_live.cohsurfTB, num);
  if (!c) return gasFalse;
  *cohsurf = *c;
  return gasTrue;
}

int gas_GetGroupnumGroup(int slot, int* num) { return num_at(group_kind, slot, num); }
int gas_GetCohSurfnumCohSurf(int slot, int* num) { return num_at(cohsurf_kind, slot, num); }

void gas_GetFirstGroup(int* num) { gas_first(gas_live.groupTB, num); }
void gas_GetNextGroup(int* num) { gas_next(gas_live.groupTB, num); }
void gas_GetNumGroup(int* num) { *num = gas_count(gas_live.groupTB); }
void gas_GetFirstCohSurf(int* num) { gas_first(gas_live.cohsurfTB, num); }
void gas_GetNextCohSurf(int* num) { gas_next(gas_live.cohsurfTB, num); }
void gas_GetNumCohSurf(int* num) { *num = gas_count(gas_live.cohsurfTB); }

gasBoolean gas_WriteGroup(FILE* fp, gasBoolean ascii) {
  // The optional hook runs before the table is read for writing, so what it changes reaches the
  // file.
  if (gas_services.group_rebuild) gas_services.group_rebuild();
  return write_kind(fp, ascii, group_kind);
}
gasBoolean gas_WriteCohSurf(FILE* fp, gasBoolean ascii) {
  return write_kind(fp, ascii, cohsurf_kind);
}

gasBoolean gas_read_group(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  return read_kind(fp, ascii, group_kind, into);
}
gasBoolean gas_read_cohsurf(FILE* fp, int ascii, const int* /*v*/, GasTables& into) {
  return read_kind(fp, ascii, cohsurf_kind, into);
}

gasBoolean gas_ReadGroup(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  // Live groups are replaced only once the whole section has been read; until then they stay in
  // use.
  return gas_read_one(fp, ascii, file_vers, gas_read_group);
}
gasBoolean gas_ReadCohSurf(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_cohsurf);
}
