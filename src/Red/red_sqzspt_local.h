#pragma once
// What the squeezes and the splits share: the level messages of split
// vertices, the down links, the side and ring substitution of an edge and
// the rings of edges and vertices.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Red/red_upkeep.h"
#include "Utl/utl_mem.h"

namespace red_sqzspt {

inline intptr_t word(const void* p) { return reinterpret_cast<intptr_t>(p); }

inline intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
                     intptr_t a3 = 0, intptr_t a4 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

// The split-vertex messages of the GEO, SDM and SRG levels.
struct Split_msgs {
  int set_split, tst_split, get_e0, get_e1, set_e0, set_e1;
};
inline const Split_msgs& split_msgs(int level) {
  static const Split_msgs geo = {SET_SPLIT_GV, TST_SPLIT_GV, GET_GV_GE0,
                                 GET_GV_GE1,   SET_GV_GE0,   SET_GV_GE1};
  static const Split_msgs sdm = {SET_SPLIT_DV, TST_SPLIT_DV, GET_DV_DE0,
                                 GET_DV_DE1,   SET_DV_DE0,   SET_DV_DE1};
  static const Split_msgs srg = {SET_SPLIT_SV, TST_SPLIT_SV, GET_SV_SE0,
                                 GET_SV_SE1,   SET_SV_SE0,   SET_SV_SE1};
  return level == GEO_MODEL ? geo : level == SDM_MODEL ? sdm : srg;
}

// Whether v is a split vertex of the level.
inline bool is_split(Vertex* v, int level) {
  return v != nullptr && send(VERTEX, level, split_msgs(level).tst_split, v->a_ptr) != 0;
}
inline Edge* split_edge(Vertex* v, int level, int which) {
  const Split_msgs& m = split_msgs(level);
  return reinterpret_cast<Edge*>(send(VERTEX, level, which == 0 ? m.get_e0 : m.get_e1, v->a_ptr));
}
inline void set_split_edge(Vertex* v, int level, int which, Edge* e) {
  const Split_msgs& m = split_msgs(level);
  send(VERTEX, level, which == 0 ? m.set_e0 : m.set_e1, v->a_ptr, word(e));
}

// The child one level below an entity of the level (null for none).
inline Edge* child(Edge* e, int level) {
  return static_cast<Edge*>(red_child_of(EDGE, e, level));
}
inline Vertex* child(Vertex* v, int level) {
  return static_cast<Vertex*>(red_child_of(VERTEX, v, level));
}

inline bool is_wire(Edge* e) { return e->eeu_ptr->upptr == SHELL; }

inline Vertex* start_of(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a;
}
inline Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}
inline int edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  return n;
}
// v joins exactly two edges.
inline bool joins_two(Vertex* v) {
  Edge *e0, *e1;
  return v != nullptr && red_i_homogvert(v, &e0, &e1) == 1;
}
// The edge other than e at a vertex joining two edges; null otherwise.
inline Edge* other_edge_at(Vertex* v, Edge* e) {
  Edge *e0, *e1;
  if (red_i_homogvert(v, &e0, &e1) != 1) return nullptr;
  return e0 == e ? e1 : e0;
}

// The distinct faces around an edge.
inline std::vector<Face*> faces_on(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> f(static_cast<size_t>(n));
  if (n > 0) red_g_f_on_e(e, f.data(), n);
  return f;
}

inline std::vector<Edge*> edge_ring(Edge* e) { return red_edge_branch_ring(e); }
inline std::vector<Vertex*> vertex_ring(Vertex* v) { return red_vertex_branch_ring(v); }
template <class T>
T* at(const std::vector<T*>& list, size_t j) {
  return j < list.size() ? list[j] : nullptr;
}

// The edge an operator works on: the main-side mate of an edge on the
// other side of a crack, else the first member of its branch ring.
inline Edge* normalised(Edge* e) {
  if (red_edge_crack_side(e) == RED_SOTHER) {
    Edge* mate = red_edge_crack_mate(e);
    return mate != nullptr ? mate : e;
  }
  Edge* first = red_edge_branch_first(e);
  return first != nullptr ? first : e;
}

// A polyline of an edge geometry function, freed when it goes out of scope.
struct Points {
  Intrp_pts p{0, 0, nullptr};
  Points() = default;
  ~Points() { release(); }
  void release() {
    if (p.points != nullptr) utl_free(p.points);
    p = Intrp_pts{0, 0, nullptr};
  }
  Points(const Points&) = delete;
  Points& operator=(const Points&) = delete;
};

// Copies the edge geometry of src to dst (both with blocks).
inline void copy_geometry(Edge* dst, Edge* src) {
  if (dst != nullptr && src != nullptr && dst != src && dst->a_ptr != nullptr &&
      src->a_ptr != nullptr)
    red_sas_edge(CPY_E_GEOTYPE, dst->a_ptr, word(src->a_ptr), 0);
}

// Gives the SRG edge its default subdivision: its geometry's minimum
// number of segments, ratio 1.0, flag 1.
int default_subdivision(Edge* e_srg);

// The split of an edge at GEO, SDM or SRG and every level below; the new
// edge and vertex of the level of the split come back through newe and
// newv as soon as that level was split.
int split_level(int level, EdgPnt* edge_pt, Edge** newe, Vertex** newv);

}  // namespace red_sqzspt
