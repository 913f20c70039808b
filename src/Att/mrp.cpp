// Mesh-response records in their binary and ASCII file forms.
#include "Att/mrp.h"

#include <climits>
#include <cstring>
#include <vector>

#include "Att/rec_io.h"
#include "Elc/elc_types.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Every message of the readers names mrpRead, also in the version-2.1
// reader.
constexpr const char* read_fn = "mrpRead";

// Runs of n ints or floats (connectivity, the values of a node) as one
// descriptor item; the file holds them one value after the other.
AttItemDesc run_desc(AttType type, int n) { return AttItemDesc{type, 0, n, 4}; }

bool put_run(RecIo& io, const void* values, AttType type, int n) {
  if (n <= 0) return !io.failed;
  const AttItemDesc desc[] = {run_desc(type, n), {ATT_END_TYPE, 0, 0, 0}};
  return recio_put(io, values, desc);
}

bool get_run(RecIo& io, void* values, AttType type, int n) {
  if (n <= 0) return !io.failed;
  const AttItemDesc desc[] = {run_desc(type, n), {ATT_END_TYPE, 0, 0, 0}};
  return recio_get(io, values, desc);
}

// A zeroed heap array of n entries; null for n <= 0.
template <typename T>
T* new_array(int n) {
  if (n <= 0) return nullptr;
  return static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T)));
}

// The largest count of entries of T an array may have: its bytes fit the
// heap's sizes and, for runs of values, the descriptors' int offsets.
template <typename T>
constexpr int max_count() {
  return static_cast<int>(INT_MAX / sizeof(T));
}

// Grows a zeroed heap array, by doubling but never past limit, so that it
// holds at least need entries. Arrays whose count comes from a file grow
// as their entries are read: a count the file does not back ends at the
// end of the file, not in one huge allocation.
template <typename T>
void grow(T*& a, int& cap, int need, int limit) {
  if (need <= cap) return;
  long long n = cap > 0 ? 2LL * cap : 1024;
  if (n < need) n = need;
  if (n > limit) n = limit;
  a = static_cast<T*>(utl_realloc(a, static_cast<unsigned>(n * sizeof(T))));
  cap = static_cast<int>(n);
}

void release(void* p) {
  if (p) utl_free(p);
}

// ---------------------------------------------------------------------------
// Writing

bool node_left_out(const elcHandle* m, int i) {
  return m->node_info[i].node_num == -1 ||
         (m->num_fvs_per_node > 0 && m->node_resp[i].node_num == -1);
}

bool elem_left_out(const elcHandle* m, int i) {
  return m->elem_info[i].elem_num == -1 ||
         (m->num_fvs_per_elem > 0 && m->elem_resp[i].elem_num == -1);
}

// What mrpWrite writes: the counts of the entries kept, and the new
// position of every element (-1 for one left out).
struct Plan {
  int num_nodes = 0;
  int num_elems = 0;
  int num_fvs_per_node = 0;
  int num_fvs_per_elem = 0;
  int num_crk_elems = 0;
  std::vector<int> elem_pos;

  bool groups() const { return num_nodes > 0 && num_elems > 0; }
  bool crack_kept(const elcHandle* m, int c) const {
    int p = m->crk_elems[c];
    return p >= 0 && p < static_cast<int>(elem_pos.size()) && elem_pos[p] >= 0;
  }
};

bool node_count_ok(RecIo& io, const char* what, int i, int n) {
  if (n >= 0 && n <= ELC_MAX_ELEM_NODES) return true;
  return recio_refuse(io, "%s %d has %d nodes (0 to %d allowed)", what, i + 1, n,
                      ELC_MAX_ELEM_NODES);
}

// Counts what will be written and refuses, before anything is written, a
// record whose file the reader would not take back.
bool make_plan(RecIo& io, const elcHandle* m, Plan* p) {
  p->num_fvs_per_node = m->num_fvs_per_node > 0 ? m->num_fvs_per_node : 0;
  p->num_fvs_per_elem = m->num_fvs_per_elem > 0 ? m->num_fvs_per_elem : 0;
  for (int i = 0; i < m->num_nodes; ++i)
    if (!node_left_out(m, i)) ++p->num_nodes;
  for (int i = 0; i < m->num_elems; ++i)
    p->elem_pos.push_back(elem_left_out(m, i) ? -1 : p->num_elems++);
  for (int c = 0; c < m->num_crk_elems; ++c)
    if (p->crack_kept(m, c)) ++p->num_crk_elems;
  if (!p->groups()) return true;
  if (p->num_fvs_per_node > MRP_MAX_NODE_VALUES)
    return recio_refuse(io, "%d values per node (0 to %d allowed)", p->num_fvs_per_node,
                        MRP_MAX_NODE_VALUES);
  for (int i = 0; i < m->num_elems; ++i) {
    if (p->elem_pos[i] < 0) continue;
    if (!node_count_ok(io, "element", i, m->elem_info[i].num_nodes)) return false;
    if (p->num_fvs_per_elem > 0 &&
        !node_count_ok(io, "element value group", i, m->elem_resp[i].num_nodes))
      return false;
  }
  return true;
}

void put_groups(RecIo& io, const elcHandle* m, const Plan& p) {
  for (int i = 0; i < m->num_elems && !io.failed; ++i) {
    if (p.elem_pos[i] < 0) continue;
    const elcElemInfo& e = m->elem_info[i];
    recio_put_int(io, e.elem_num);
    recio_put_int(io, e.mat_num);
    recio_put_int(io, e.elem_type);
    recio_put_int(io, e.num_nodes);
    put_run(io, e.connectivity, ATT_INT_TYPE, e.num_nodes);
  }
  for (int i = 0; i < m->num_nodes && !io.failed; ++i) {
    if (node_left_out(m, i)) continue;
    recio_put_int(io, m->node_info[i].node_num);
    recio_put(io, &m->node_info[i].coords, AttFloatV3_desc);
  }
  if (p.num_fvs_per_node > 0) {
    put_run(io, m->node_resp_code, ATT_INT_TYPE, p.num_fvs_per_node);
    for (int i = 0; i < m->num_nodes && !io.failed; ++i) {
      if (node_left_out(m, i)) continue;
      const elcNodeResp& r = m->node_resp[i];
      recio_put_int(io, r.node_num);
      recio_put_int(io, r.real_resp);
      put_run(io, r.resp_value, ATT_FLOAT_TYPE, p.num_fvs_per_node);
    }
  }
  if (p.num_fvs_per_elem > 0) {
    put_run(io, m->elem_resp_code, ATT_INT_TYPE, p.num_fvs_per_elem);
    for (int i = 0; i < m->num_elems && !io.failed; ++i) {
      if (p.elem_pos[i] < 0) continue;
      const elcElemResp& r = m->elem_resp[i];
      recio_put_int(io, r.elem_num);
      recio_put_int(io, r.num_nodes);
      recio_put_int(io, r.real_resp);
      for (int k = 0; k < r.num_nodes; ++k)
        put_run(io, r.resp_value[k], ATT_FLOAT_TYPE, p.num_fvs_per_elem);
    }
  }
  for (int c = 0; c < m->num_crk_elems && !io.failed; ++c) {
    if (!p.crack_kept(m, c)) continue;
    recio_put_int(io, p.elem_pos[m->crk_elems[c]]);
    recio_put_int(io, m->crk_elem_flags[c]);
  }
}

// ---------------------------------------------------------------------------
// Reading

// The counts at the start of a record.
struct Counts {
  int num_elems = 0, num_nodes = 0, num_fvs_per_node = 0, num_fvs_per_elem = 0;
  int num_crk_elems = 0, extrapolate = 0;
};

bool get_counts(RecIo& io, Counts* c, bool v21) {
  recio_get_int(io, &c->num_elems);
  recio_get_int(io, &c->num_nodes);
  recio_get_int(io, &c->num_fvs_per_node);
  recio_get_int(io, &c->num_fvs_per_elem);
  if (!v21) {
    recio_get_int(io, &c->num_crk_elems);
    recio_get_int(io, &c->extrapolate);
  }
  if (io.failed) return recio_refuse(io, "cannot read the counts");
  struct Limit {
    const char* what;
    int count, most;
  };
  const Limit limits[] = {
      {"element count", c->num_elems, max_count<elcElemInfo>()},
      {"node count", c->num_nodes, max_count<elcNodeInfo>()},
      {"values per node", c->num_fvs_per_node, MRP_MAX_NODE_VALUES},
      {"values per element node", c->num_fvs_per_elem, max_count<float>()},
      {"crack element count", c->num_crk_elems, max_count<int>()},
  };
  for (const Limit& l : limits)
    if (l.count < 0 || l.count > l.most)
      return recio_refuse(io, "%s %d out of range (0 to %d allowed)", l.what, l.count, l.most);
  if (c->num_nodes == 0 || c->num_elems == 0)
    return recio_refuse(io, "the record has no nodes or no elements");
  return true;
}

// Refuses counts whose groups need more bytes than the file has left (when
// the stream can tell): every value takes 4 bytes in binary form and at
// least 2 characters in ASCII form.
bool counts_fit(RecIo& io, const Counts& c, bool v21) {
  long left = AttStreamLeft(io.fp);
  if (left < 0) return true;
  long long ne = c.num_elems, nn = c.num_nodes, fn = c.num_fvs_per_node, fe = c.num_fvs_per_elem;
  struct Part {
    const char* what;
    int count;
    long long values;
  };
  const Part parts[] = {
      {"element count", c.num_elems, 4 * ne},
      {"node count", c.num_nodes, 4 * nn},
      {"values per node", c.num_fvs_per_node,
       fn == 0 ? 0
       : v21   ? nn * (2 + 2 * fn)
               : fn + nn * (2 + fn)},
      {"values per element node", c.num_fvs_per_elem,
       fe == 0 ? 0
       : v21   ? ne * (2 + fe)
               : fe + ne * 3},
      {"crack element count", c.num_crk_elems, 2LL * c.num_crk_elems},
  };
  long long need = 0;
  for (const Part& p : parts) {
    need += p.values * (io.ascii ? 2 : 4);
    if (need > left) return recio_refuse(io, "%s %d does not fit the file", p.what, p.count);
  }
  return true;
}

// Each reader fills entry i only after entries 0 .. i-1 and keeps the
// record's counts at the entries it holds, so that mrpFreeRep releases a
// record left half-read.

bool get_elements(RecIo& io, elcHandle* m, int n) {
  int cap = 0;
  for (int i = 0; i < n; ++i) {
    grow(m->elem_info, cap, i + 1, n);
    elcElemInfo& e = m->elem_info[i];
    m->num_elems = i + 1;
    recio_get_int(io, &e.elem_num);
    recio_get_int(io, &e.mat_num);
    recio_get_int(io, &e.elem_type);
    int nodes = 0;
    if (!recio_get_int(io, &nodes))
      return recio_refuse(io, "cannot read element %d of %d", i + 1, n);
    if (!node_count_ok(io, "element", i, nodes)) return false;
    e.num_nodes = nodes;
    e.connectivity = new_array<int>(nodes);
    if (!get_run(io, e.connectivity, ATT_INT_TYPE, nodes))
      return recio_refuse(io, "cannot read element %d of %d", i + 1, n);
  }
  return true;
}

bool get_nodes(RecIo& io, elcHandle* m, int n) {
  int cap = 0;
  for (int i = 0; i < n; ++i) {
    grow(m->node_info, cap, i + 1, n);
    elcNodeInfo& p = m->node_info[i];
    m->num_nodes = i + 1;
    recio_get_int(io, &p.node_num);
    if (!recio_get(io, &p.coords, AttFloatV3_desc))
      return recio_refuse(io, "cannot read node %d of %d", i + 1, n);
  }
  return true;
}

// Node values. The nodes are all read, so the arrays of one entry per node
// are backed by the file.
bool get_node_values(RecIo& io, elcHandle* m, int nfv, bool v21) {
  m->num_fvs_per_node = nfv;
  m->node_resp = new_array<elcNodeResp>(m->num_nodes);
  m->node_resp_code = new_array<int>(nfv);
  if (!v21 && !get_run(io, m->node_resp_code, ATT_INT_TYPE, nfv))
    return recio_refuse(io, "cannot read the node value codes");
  for (int i = 0; i < m->num_nodes; ++i) {
    elcNodeResp& r = m->node_resp[i];
    r.resp_value = new_array<float>(nfv);
    recio_get_int(io, &r.node_num);
    recio_get_int(io, &r.real_resp);
    if (v21) {
      for (int k = 0; k < nfv; ++k) {
        recio_get_int(io, &m->node_resp_code[k]);
        recio_get_float(io, &r.resp_value[k]);
      }
    } else {
      get_run(io, r.resp_value, ATT_FLOAT_TYPE, nfv);
    }
    if (io.failed)
      return recio_refuse(io, "cannot read the values of node %d of %d", i + 1, m->num_nodes);
  }
  return true;
}

// The element value codes. Their count is not yet backed by anything read,
// so they pass through a growing buffer before the record's array is made.
bool get_elem_codes(RecIo& io, elcHandle* m, int nfv) {
  std::vector<int> codes;
  for (int k = 0; k < nfv; ++k) {
    int code;
    if (!recio_get_int(io, &code)) return recio_refuse(io, "cannot read the element value codes");
    codes.push_back(code);
  }
  if (!m->elem_resp_code) m->elem_resp_code = new_array<int>(nfv);
  std::memcpy(m->elem_resp_code, codes.data(), codes.size() * sizeof(int));
  return true;
}

bool get_elem_values(RecIo& io, elcHandle* m, int nfv, bool v21) {
  m->num_fvs_per_elem = nfv;
  m->elem_resp = new_array<elcElemResp>(m->num_elems);
  if (!v21 && !get_elem_codes(io, m, nfv)) return false;
  for (int i = 0; i < m->num_elems; ++i) {
    elcElemResp& r = m->elem_resp[i];
    recio_get_int(io, &r.elem_num);
    int nodes = 0;
    recio_get_int(io, &nodes);
    if (v21)
      r.real_resp = 1;
    else
      recio_get_int(io, &r.real_resp);
    if (io.failed)
      return recio_refuse(io, "cannot read the values of element %d of %d", i + 1, m->num_elems);
    if (!node_count_ok(io, "element value group", i, nodes)) return false;
    if (v21 && !get_elem_codes(io, m, nfv)) return false;
    r.num_nodes = nodes;
    r.resp_value = new_array<float*>(nodes);
    for (int k = 0; k < nodes; ++k) {
      r.resp_value[k] = new_array<float>(nfv);
      if (!get_run(io, r.resp_value[k], ATT_FLOAT_TYPE, nfv))
        return recio_refuse(io, "cannot read the values of element %d of %d", i + 1, m->num_elems);
    }
  }
  return true;
}

bool get_cracks(RecIo& io, elcHandle* m, int n) {
  int cap = 0, cap_flags = 0;
  for (int c = 0; c < n; ++c) {
    grow(m->crk_elems, cap, c + 1, n);
    grow(m->crk_elem_flags, cap_flags, c + 1, n);
    m->num_crk_elems = c + 1;
    recio_get_int(io, &m->crk_elems[c]);
    if (!recio_get_int(io, &m->crk_elem_flags[c]))
      return recio_refuse(io, "cannot read crack element %d of %d", c + 1, n);
    if (m->crk_elems[c] < 0 || m->crk_elems[c] >= m->num_elems)
      return recio_refuse(io, "crack element %d refers to element position %d of %d", c + 1,
                          m->crk_elems[c], m->num_elems);
  }
  return true;
}

int read_record(FILE* fp, int ascii, elcHandle** out, bool v21) {
  *out = nullptr;
  RecIo io = recio_begin_read(fp, ascii, read_fn);
  Counts c;
  if (!recio_get_header(io) || !get_counts(io, &c, v21) || !counts_fit(io, c, v21)) return 0;
  auto* m = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  m->extrapolate = c.extrapolate;
  bool ok = get_elements(io, m, c.num_elems) && get_nodes(io, m, c.num_nodes) &&
            (c.num_fvs_per_node == 0 || get_node_values(io, m, c.num_fvs_per_node, v21)) &&
            (c.num_fvs_per_elem == 0 || get_elem_values(io, m, c.num_fvs_per_elem, v21)) &&
            (c.num_crk_elems == 0 || get_cracks(io, m, c.num_crk_elems));
  if (!ok) {
    mrpFreeRep(m);
    return 0;
  }
  if (!v21 && c.num_fvs_per_node < 1 && c.num_fvs_per_elem < 1)
    utl_echo("MRP has no response data or field values!\n");
  *out = m;
  return 1;
}

}  // namespace

int mrpWrite(FILE* fp, int ascii, elcHandle* mrp) {
  RecIo io = recio_begin_write(fp, ascii, "mrpWrite");
  Plan p;
  if (!make_plan(io, mrp, &p)) return 0;
  char header[128];
  std::snprintf(header, sizeof header, "%%+ Creator: mrpWrite() [tol=%f]",
                static_cast<double>(mrp->tol));
  recio_put_header(io, header);
  recio_put_int(io, p.num_elems);
  recio_put_int(io, p.num_nodes);
  recio_put_int(io, p.num_fvs_per_node);
  recio_put_int(io, p.num_fvs_per_elem);
  recio_put_int(io, p.num_crk_elems);
  recio_put_int(io, mrp->extrapolate);
  if (p.groups()) put_groups(io, mrp, p);
  return io.failed ? 0 : 1;
}

int mrpRead(FILE* fp, int ascii, elcHandle** mrp) { return read_record(fp, ascii, mrp, false); }

int mrpRead_vers_2_1(FILE* fp, int ascii, elcHandle** mrp) {
  return read_record(fp, ascii, mrp, true);
}

void mrpFreeRep(elcHandle* mrp) {
  if (!mrp) return;
  if (mrp->node_resp)
    for (int i = 0; i < mrp->num_nodes; ++i) release(mrp->node_resp[i].resp_value);
  release(mrp->node_resp);
  release(mrp->node_info);
  release(mrp->node_resp_code);
  if (mrp->elem_info)
    for (int i = 0; i < mrp->num_elems; ++i) release(mrp->elem_info[i].connectivity);
  if (mrp->elem_resp)
    for (int i = 0; i < mrp->num_elems; ++i) {
      elcElemResp& r = mrp->elem_resp[i];
      if (!r.resp_value) continue;
      for (int k = 0; k < r.num_nodes; ++k) release(r.resp_value[k]);
      release(r.resp_value);
    }
  release(mrp->elem_info);
  release(mrp->elem_resp);
  release(mrp->elem_resp_code);
  release(mrp->crk_elems);
  release(mrp->crk_elem_flags);
  if (mrp->hash_created) HashFree(mrp->hash);
  kdtree_free(mrp->kdtree);
  if (mrp->crk_index && mrp->crk_index_free) mrp->crk_index_free(mrp->crk_index);
  utl_free(mrp);
}
