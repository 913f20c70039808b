// Response sets: mesh-response records held in indexed form (node data at
// dense indices from a hash of the node numbers, connectivity by index,
// element boxes, and on request a k-d tree of the boxes).
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Gas/gas_local.h"
#include "Utl/utl_mem.h"

namespace {

tblHandle& T() { return gas_live.mrpTB; }

// The mrp column holds a bare handle; the set itself follows the table in the file, and
// gas_read_mrp puts the new pointer in its place.
const AttItemDesc mrpTB_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(gasMRPTB, mrp), 1, 0},
    {ATT_STRING_TYPE, offsetof(gasMRPTB, fname), 1, 32},
    {0, 0, 0, 0},
};

bool first_call = true;

template <class T>
T* alloc(long n) {
  // A count of zero or less gives null, so empty arrays need no special case in the callers.
  // gas_HashMRP leaves some fields unset and relies on the memory being cleared.
  return n > 0 ? static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T))) : nullptr;
}

template <class T>
T* copy_of(const T* src, long n) {
  // A null source still yields a fresh array of n items, left as allocated.
  T* out = alloc<T>(n);
  if (out && src) std::memcpy(out, src, n * sizeof(T));
  return out;
}

}  // namespace

// Releases the sets but not the table; the pointer is cleared so that no record refers to a freed
// set.
void gas_free_mrp_owned(tblHandle t) {
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(t, &p, &k); more; more = tblNEXT(t, &p, &k)) {
    auto* e = static_cast<gasMRPTB*>(p);
    mrpFreeRep(e->mrp);
    e->mrp = nullptr;
  }
}

void gas_InitMRP() {
  if (!first_call) gas_free_table(gas_live, &GasTables::mrpTB);
  first_call = false;
  tblINIT(&T(), sizeof(gasMRPTB), 10);
}

// Builds a new indexed set from *mrp_handle, frees the old one and stores the new pointer. The
// check of the connectivity comes before anything is changed, so on failure the caller still owns
// the original set. Pointers to the old set are stale after success.
gasBoolean gas_HashMRP(elcHandle** mrp_handle) {
  elcHandle* r = *mrp_handle;
  HashTable hash = NewHashTable();
  for (int i = 0; i < r->num_nodes; ++i) HashInsert(hash, r->node_info[i].node_num);
  // Every element refers only to nodes of its own set.
  for (int e = 0; e < r->num_elems; ++e) {
    const elcElemInfo& el = r->elem_info[e];
    for (int j = 0; j < el.num_nodes; ++j)
      if (HashRetrieve(hash, el.connectivity[j]) < 0) {
        std::printf("gas_HashMRP(): element %d refers to node %d, which the set does not hold\n",
                    el.elem_num, el.connectivity[j]);
        HashFree(hash);
        return gasFalse;
      }
  }

  // The k-d tree is not carried over, so gas_KDTreeMRP has to be called again for the new set.
  auto* n = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  n->hash = hash;
  // Marks the connectivity as indices, which gas_UnHashMRP tests before converting.
  n->hash_created = 1;
  n->num_elems = r->num_elems;
  n->num_nodes = r->num_nodes;
  n->num_fvs_per_node = r->num_fvs_per_node;
  n->num_fvs_per_elem = r->num_fvs_per_elem;
  n->extrapolate = r->extrapolate;
  n->num_crk_elems = r->num_crk_elems;
  n->node_info = alloc<elcNodeInfo>(r->num_nodes);
  n->node_resp = alloc<elcNodeResp>(r->num_nodes);
  n->elem_info = alloc<elcElemInfo>(r->num_elems);
  n->elem_resp = alloc<elcElemResp>(r->num_elems);
  n->node_resp_code = copy_of(r->node_resp_code, r->num_fvs_per_node);

  const int nv = r->num_fvs_per_node;
  // Every node gets its value array here, even when the source has no responses to copy.
  for (int i = 0; i < r->num_nodes; ++i) n->node_resp[i].resp_value = alloc<float>(nv);
  for (int i = 0; i < r->num_nodes; ++i) {
    // The position in the new arrays comes from the hash, not from i: if node 70 hashes to index
    // 2, its record goes to node_info[2]. The response at position i is taken to belong to the
    // node at position i.
    int idx = HashRetrieve(hash, r->node_info[i].node_num);
    n->node_info[idx] = r->node_info[i];
    if (nv > 0 && r->node_resp) {
      const elcNodeResp& src = r->node_resp[i];
      elcNodeResp& dst = n->node_resp[idx];
      dst.node_num = src.node_num;
      dst.real_resp = src.real_resp;
      if (src.resp_value) std::memcpy(dst.resp_value, src.resp_value, nv * sizeof(float));
    }
  }

  // Elements keep their positions; the smallest box diagonal sets the
  // tolerance (elements without nodes and boxes of no size are left out).
  double smallest = 1e30;
  for (int e = 0; e < r->num_elems; ++e) {
    const elcElemInfo& src = r->elem_info[e];
    elcElemInfo& dst = n->elem_info[e];
    // The skipped slot keeps num_nodes at zero, which is how later loops, such as the one in
    // gas_KDTreeMRP, pass over it.
    if (src.num_nodes <= 0) continue;
    dst.elem_num = src.elem_num;
    dst.elem_type = src.elem_type;
    dst.mat_num = src.mat_num;
    dst.num_nodes = src.num_nodes;
    dst.connectivity = alloc<int>(src.num_nodes);
    for (int j = 0; j < src.num_nodes; ++j) {
      int idx = HashRetrieve(hash, src.connectivity[j]);
      dst.connectivity[j] = idx;
      const Elc3DVect& c = n->node_info[idx].coords;
      // The first node starts the box, so no artificial limits are needed; the others widen it.
      if (j == 0) {
        dst.max = dst.min = c;
      } else {
        dst.max.x = std::fmax(dst.max.x, c.x);
        dst.max.y = std::fmax(dst.max.y, c.y);
        dst.max.z = std::fmax(dst.max.z, c.z);
        dst.min.x = std::fmin(dst.min.x, c.x);
        dst.min.y = std::fmin(dst.min.y, c.y);
        dst.min.z = std::fmin(dst.min.z, c.z);
      }
    }
    double dx = dst.max.x - dst.min.x, dy = dst.max.y - dst.min.y, dz = dst.max.z - dst.min.z;
    // A box of 3 by 4 by 0 gives a diagonal of 5, and if that is the smallest the tolerance
    // becomes 0.5.
    double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d > 0.0 && d < smallest) smallest = d;
  }
  // A tolerance already set is kept, so indexing a set again after a write does not alter it.
  n->tol = r->tol != 0.0f ? r->tol : static_cast<float>(0.1 * smallest);

  const int ev = r->num_fvs_per_elem;
  if (r->num_elems > 0 && ev > 0) {
    n->elem_resp_code = copy_of(r->elem_resp_code, ev);
    for (int e = 0; e < r->num_elems && r->elem_resp; ++e) {
      const elcElemResp& src = r->elem_resp[e];
      elcElemResp& dst = n->elem_resp[e];
      dst.elem_num = src.elem_num;
      // A negative node count is stored as zero, so the loop below does nothing for it.
      dst.num_nodes = src.num_nodes > 0 ? src.num_nodes : 0;
      dst.resp_value = alloc<float*>(dst.num_nodes);
      // Each element node gets its own row of ev values, copied where the source has one.
      for (int j = 0; j < dst.num_nodes; ++j)
        dst.resp_value[j] = src.resp_value ? copy_of(src.resp_value[j], ev) : alloc<float>(ev);
    }
  }
  if (r->num_crk_elems > 0) {
    n->crk_elems = copy_of(r->crk_elems, r->num_crk_elems);
    n->crk_elem_flags = copy_of(r->crk_elem_flags, r->num_crk_elems);
  }
  // Freed last, since everything above still reads from r.
  mrpFreeRep(r);
  *mrp_handle = n;
  return gasTrue;
}

// Puts node numbers back into the connectivity in place: index 2 becomes 70 if node_info[2] holds
// node 70. Nodes stay in hash order and hash_created stays 1, so index the set again with
// gas_HashMRP before calling this a second time or using the connectivity as indices.
gasBoolean gas_UnHashMRP(elcHandle** mrp) {
  elcHandle* m = *mrp;
  if (m->hash_created != 1) return gasFalse;
  for (int e = 0; e < m->num_elems; ++e) {
    elcElemInfo& el = m->elem_info[e];
    for (int j = 0; j < el.num_nodes; ++j) {
      int idx = el.connectivity[j];
      // An index outside the node array is left as it stands.
      if (idx >= 0 && idx < m->num_nodes) el.connectivity[j] = m->node_info[idx].node_num;
    }
  }
  return gasTrue;
}

// Builds the tree from the boxes gas_HashMRP computed, so the set must be in indexed form first.
// Each box carries the element number, not its position.
void gas_KDTreeMRP(elcHandle* mrp) {
  auto* boxes = alloc<KDTreeData>(mrp->num_elems);
  for (int e = 0; e < mrp->num_elems; ++e) {
    const elcElemInfo& el = mrp->elem_info[e];
    if (el.num_nodes <= 0) continue;
    boxes[e].id = el.elem_num;
    boxes[e].min = {el.min.x, el.min.y, el.min.z};
    boxes[e].max = {el.max.x, el.max.y, el.max.z};
  }
  // A tree from an earlier call is released before its pointer is overwritten.
  if (mrp->kdtree) kdtree_free(mrp->kdtree);
  mrp->kdtree = nullptr;
  kdtree_create(mrp->num_elems, boxes, 4, &mrp->kdtree);
  mrp->kdtree_created = 1;
  if (boxes) utl_free(boxes);
}

// Stores the pointer without copying the set. The table then owns it: gas_DeleteMRP and
// gas_free_mrp_owned free it.
void gas_AddMRP(const char* fname, elcHandle* handle, int* mrp_num) {
  gasMRPTB e = {};
  e.mrp = handle;
  gas_CopyName(e.fname, fname);
  gas_tbl_add(T(), &e, sizeof e, mrp_num);
}

// Changes an existing record under the same key; an unknown number changes nothing.
gasBoolean gas_SetMRP(const char* name, elcHandle* handle, int mrp_num) {
  gasMRPTB* old = gas_entry_quiet<gasMRPTB>(T(), mrp_num);
  if (!old) return gasFalse;
  old->mrp = handle;
  gas_CopyName(old->fname, name);
  return gasTrue;
}

void gas_DeleteMRP(int mrp_num) {
  gasMRPTB* e = gas_entry_quiet<gasMRPTB>(T(), mrp_num);
  if (!e) return;
  // The set goes before the record, because the record holds the only pointer used to reach it
  // here.
  mrpFreeRep(e->mrp);
  tblDELETE(T(), mrp_num);
}

// Hands out the table's own pointer, not a copy. gas_WriteMRP replaces the stored set, so fetch
// the pointer again after a write.
gasBoolean gas_GetMRP(int mrp_num, elcHandle** handle) {
  gasMRPTB* e = gas_entry_quiet<gasMRPTB>(T(), mrp_num);
  if (!e) return gasFalse;
  *handle = e->mrp;
  return gasTrue;
}

// The name returned is the field inside the record, so it lasts no longer than the record does.
gasBoolean gas_GetMRPfname(int mrp_num, char** pers_fname) {
  gasMRPTB* e = gas_entry_quiet<gasMRPTB>(T(), mrp_num);
  if (!e) return gasFalse;
  *pers_fname = e->fname;
  return gasTrue;
}

// A miss returns 0 and leaves *mrp_num alone.
int gas_ReferenceMRPName(const char* mrp_name, int* mrp_num) {
  int k = gas_find_name(T(), offsetof(gasMRPTB, fname), mrp_name);
  if (k < 0) return 0;
  *mrp_num = k;
  return 1;
}

void gas_GetFirstMRP(int* num) { gas_first(T(), num); }
void gas_GetNextMRP(int* num) { gas_next(T(), num); }
void gas_GetNumMRP(int* num) { *num = gas_count(T()); }
int gas_ValidMRPNum() { return gas_valid_num(T()); }

void gas_GetMRPnumMRP(int slot, int* num) {
  int k = gas_key_at(T(), slot);
  *num = k >= 0 ? k : gas_valid_num(T());
}

// The file holds real node numbers, so each set is taken out of indexed form, written, and indexed
// again before the result of the write is looked at.
gasBoolean gas_WriteMRP(FILE* fp, gasBoolean ascii) {
  if (!gas_tbl_write(fp, T(), ascii, mrpTB_desc)) return gasFalse;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(T(), &p, &k); more; more = tblNEXT(T(), &p, &k)) {
    auto* e = static_cast<gasMRPTB*>(p);
    if (!e->mrp) return gasFalse;
    gas_UnHashMRP(&e->mrp);
    int ok = mrpWrite(fp, ascii, e->mrp);
    // Back to indexed form whatever the write did; the connectivity is
    // the set's own, so indexing cannot refuse it.
    gas_HashMRP(&e->mrp);
    if (!ok) return gasFalse;
  }
  return gasTrue;
}

gasBoolean gas_read_mrp(FILE* fp, int ascii, const int* v, GasTables& into) {
  if (!gas_tbl_read(fp, &into.mrpTB, sizeof(gasMRPTB), 10, ascii, mrpTB_desc)) return gasFalse;
  // Picks the older reader for versions 2.0 and 2.1; 2.2 or 3.0 takes the current one.
  const bool old = v[0] == 2 && v[1] <= 1;
  tblPtr p;
  tblKey k;
  for (tblBoolean more = tblFIRST(into.mrpTB, &p, &k); more; more = tblNEXT(into.mrpTB, &p, &k)) {
    elcHandle* m = nullptr;
    int ok = old ? mrpRead_vers_2_1(fp, ascii, &m) : mrpRead(fp, ascii, &m);
    if (!ok) {
      mrpFreeRep(m);
      return gasFalse;
    }
    // A refused set has not been freed by gas_HashMRP, so it is released here.
    if (!gas_HashMRP(&m)) {
      mrpFreeRep(m);
      return gasFalse;
    }
    // Stored only once the set is read and indexed.
    static_cast<gasMRPTB*>(p)->mrp = m;
  }
  return gasTrue;
}

gasBoolean gas_ReadMRP(FILE* fp, gasBoolean ascii, int* /*cur_vers*/, int* file_vers) {
  return gas_read_one(fp, ascii, file_vers, gas_read_mrp);
}
