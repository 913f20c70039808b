// The mesh record of one region and its file form.
#include "Att/msh_mesh.h"

#include <climits>
#include <cstring>
#include <vector>

#include "Att/rec_io.h"
#include "Utl/utl_mem.h"

namespace {

constexpr const char* msh_header = "%+ Creator: mshWrite()";

// A zeroed array of n records with one spare entry at the end, or null
// for n <= 0.
template <typename T>
T* new_array(int n) {
  if (n <= 0) return nullptr;
  return static_cast<T*>(utl_calloc(static_cast<unsigned>(n) + 1u, sizeof(T)));
}

// The largest count whose array (with its spare entry) the heap can give.
template <typename T>
constexpr int max_count() {
  return static_cast<int>(UINT_MAX / sizeof(T) - 1);
}

bool put_element(RecIo& io, const _mshEl3d& e) {
  recio_put_int(io, e.elm_type);
  recio_put_int(io, e.msh_num);
  recio_put_int(io, e.num_nodes);
  for (int k = 0; k < e.num_nodes; ++k) recio_put_int(io, e.vec_nodes[k]);
  return !io.failed;
}

bool put_node(RecIo& io, const _mshMesh3dPt& p) {
  recio_put_int(io, p.vt_cnt);
  recio_put_float(io, p.x);
  recio_put_float(io, p.y);
  recio_put_float(io, p.z);
  return !io.failed;
}

bool get_element(RecIo& io, _mshEl3d& e, int index, int num_elems, int num_nodes) {
  recio_get_int(io, &e.elm_type);
  recio_get_int(io, &e.msh_num);
  if (!recio_get_int(io, &e.num_nodes))
    return recio_refuse(io, "cannot read element %d of %d", index + 1, num_elems);
  if (e.num_nodes < 0 || e.num_nodes > MSH_MAX_ELEM_NODES)
    return recio_refuse(io, "element %d has %d nodes (0 to %d allowed)", index + 1, e.num_nodes,
                        MSH_MAX_ELEM_NODES);
  for (int k = 0; k < e.num_nodes; ++k) {
    if (!recio_get_int(io, &e.vec_nodes[k]))
      return recio_refuse(io, "cannot read element %d of %d", index + 1, num_elems);
    // The node array has num_nodes + 1 entries, so 0 .. num_nodes are safe.
    if (e.vec_nodes[k] < 0 || e.vec_nodes[k] > num_nodes)
      return recio_refuse(io, "element %d refers to node %d of %d", index + 1, e.vec_nodes[k],
                          num_nodes);
  }
  return true;
}

bool get_node(RecIo& io, _mshMesh3dPt& p, int index, int num_nodes) {
  recio_get_int(io, &p.vt_cnt);
  recio_get_float(io, &p.x);
  recio_get_float(io, &p.y);
  if (!recio_get_float(io, &p.z))
    return recio_refuse(io, "cannot read node %d of %d", index + 1, num_nodes);
  return true;
}

// Reads n groups into a new array of n + 1 entries. The groups are read
// into a growing buffer first, so that a count the file does not back
// fails at the end of the file instead of asking the heap for the whole
// array at once.
template <typename T, typename Get>
T* get_array(int n, Get get) {
  std::vector<T> buf;
  for (int k = 0; k < n; ++k) {
    T item{};
    if (!get(item, k)) return nullptr;
    buf.push_back(item);
  }
  T* a = new_array<T>(n);
  std::memcpy(a, buf.data(), buf.size() * sizeof(T));
  return a;
}

}  // namespace

mshMesh3dHandle mshNewRep(int nd, int el) {
  auto* m = static_cast<mshMesh3dHandle>(utl_calloc(1, sizeof(_mshMesh3d)));
  m->num_nodes = nd > 0 ? nd : 0;
  m->num_elems = el > 0 ? el : 0;
  m->coo_nodes = new_array<_mshMesh3dPt>(nd);
  m->con_elems = new_array<_mshEl3d>(el);
  return m;
}

void mshFreeRep(mshMesh3dHandle msh) {
  if (!msh) return;
  if (msh->num_nodes > 0 && msh->coo_nodes) utl_free(msh->coo_nodes);
  if (msh->num_elems > 0 && msh->con_elems) utl_free(msh->con_elems);
  utl_free(msh);
}

int mshWrite(FILE* fp, int ascii, mshMesh3dHandle msh) {
  RecIo io = recio_begin_write(fp, ascii, "mshWrite");
  bool groups = msh->num_elems > 0 && msh->num_nodes > 0;
  if (groups) {
    // Refuse before anything is written, so that no partial record is left.
    for (int i = 0; i < msh->num_elems; ++i) {
      int n = msh->con_elems[i].num_nodes;
      if (n < 0 || n > MSH_MAX_ELEM_NODES) {
        recio_refuse(io, "element %d has %d nodes (0 to %d allowed)", i + 1, n,
                     MSH_MAX_ELEM_NODES);
        return 0;
      }
      // The reader takes references 0 .. num_nodes only.
      for (int k = 0; k < n; ++k) {
        int ref = msh->con_elems[i].vec_nodes[k];
        if (ref < 0 || ref > msh->num_nodes) {
          recio_refuse(io, "element %d refers to node %d of %d", i + 1, ref, msh->num_nodes);
          return 0;
        }
      }
    }
  }
  recio_put_header(io, msh_header);
  recio_put_int(io, msh->num_elems);
  recio_put_int(io, msh->num_nodes);
  if (groups) {
    for (int i = 0; i < msh->num_elems && put_element(io, msh->con_elems[i]); ++i) {
    }
    for (int i = 0; i < msh->num_nodes && put_node(io, msh->coo_nodes[i]); ++i) {
    }
  }
  return io.failed ? 0 : 1;
}

int mshRead(FILE* fp, int ascii, mshMesh3dHandle* msh) {
  *msh = nullptr;
  RecIo io = recio_begin_read(fp, ascii, "mshRead");
  if (!recio_get_header(io)) return 0;
  int num_elems = 0, num_nodes = 0;
  recio_get_int(io, &num_elems);
  if (!recio_get_int(io, &num_nodes)) return recio_refuse(io, "cannot read the counts");
  if (num_elems < 0 || num_elems > max_count<_mshEl3d>())
    return recio_refuse(io, "element count %d out of range", num_elems);
  if (num_nodes < 0 || num_nodes > max_count<_mshMesh3dPt>())
    return recio_refuse(io, "node count %d out of range", num_nodes);

  auto* m = static_cast<mshMesh3dHandle>(utl_calloc(1, sizeof(_mshMesh3d)));
  m->num_elems = num_elems;
  m->num_nodes = num_nodes;
  if (num_elems > 0 && num_nodes > 0) {
    m->con_elems = get_array<_mshEl3d>(num_elems, [&](_mshEl3d& e, int k) {
      return get_element(io, e, k, num_elems, num_nodes);
    });
    if (m->con_elems)
      m->coo_nodes = get_array<_mshMesh3dPt>(
          num_nodes, [&](_mshMesh3dPt& p, int k) { return get_node(io, p, k, num_nodes); });
    if (!m->coo_nodes) {
      mshFreeRep(m);
      return 0;
    }
  }
  *msh = m;
  return 1;
}
