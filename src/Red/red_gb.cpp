// The database walker: steps through the models, or through the regions,
// faces, edges or vertices of the current model, keeping one position per
// kind and model level between calls.
#include "Err/err.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"

namespace {

// Walker positions: the model cursor, and per walked kind one cursor for
// each level GEO_MODEL .. MSH_MODEL (index level - 1).
enum { WALK_REGION, WALK_FACE, WALK_EDGE, WALK_VERTEX, WALK_KINDS };
void* model_cursor = nullptr;
void* cursors[WALK_KINDS][MSH_MODEL];

// One ring: its head and how to step through it. ahead asks for the cache
// line of a descriptor's forward link: a walker stepping forward reads it at
// its next call, and a large model's descriptors lie mostly out of cache, so
// the read is started as the descriptor is handed out and overlaps whatever
// the caller does with it.
struct Ring {
  void* head;
  void* (*next)(void*);
  void* (*last)(void*);
  void (*ahead)(void*);
};

template <class T, T* T::*Next, T* T::*Last>
Ring ring_of(T* head) {
  return {head, [](void* p) -> void* { return static_cast<T*>(p)->*Next; },
          [](void* p) -> void* { return static_cast<T*>(p)->*Last; },
          [](void* p) { __builtin_prefetch(&(static_cast<T*>(p)->*Next)); }};
}

void report(const char* mnemonic, int value) {
  Param p;
  p.param_i = value;
  err_assert_error(ERR_WARNING, mnemonic, &p, ERR_INT_PARAM);
}

}  // namespace

void red_g_b_reset() {
  model_cursor = nullptr;
  for (auto& kind : cursors)
    for (void*& c : kind) c = nullptr;
}

void* red_g_b(Query_type q_type, Desc_type type) {
  Ring ring;
  void** cursor;
  if (type == MODEL) {
    ring = ring_of<Model, &Model::m_next, &Model::m_last>(red_model_head.model);
    cursor = &model_cursor;
  } else {
    int walk;
    switch (type) {
      case REGION: walk = WALK_REGION; break;
      case FACE: walk = WALK_FACE; break;
      case EDGE: walk = WALK_EDGE; break;
      case VERTEX: walk = WALK_VERTEX; break;
      default:
        report("WRNG_GB_TYPE", type);
        return nullptr;
    }
    int level = red_model_level(curr_model);
    if (level < GEO_MODEL || level > MSH_MODEL) {
      report("WRNG_GB_MODTYPE", level);
      return nullptr;
    }
    cursor = &cursors[walk][level - 1];
    Model* m = curr_model;
    switch (type) {
      case REGION: ring = ring_of<Region, &Region::mr_next, &Region::mr_last>(m->mr_ptr); break;
      case FACE: ring = ring_of<Face, &Face::f_next, &Face::f_last>(m->mf_ptr); break;
      case EDGE: ring = ring_of<Edge, &Edge::e_next, &Edge::e_last>(m->me_ptr); break;
      default: ring = ring_of<Vertex, &Vertex::v_next, &Vertex::v_last>(m->mv_ptr); break;
    }
  }

  if (ring.head == nullptr) {
    *cursor = nullptr;
    utl_echo("dll_query : empty list\n");
    return nullptr;
  }
  switch (q_type) {
    case FIRST: *cursor = ring.head; break;
    case LAST: *cursor = ring.last(ring.head); break;
    case NEXT: *cursor = *cursor != nullptr ? ring.next(*cursor) : ring.head; break;
    case PREVIOUS: *cursor = ring.last(*cursor != nullptr ? *cursor : ring.head); break;
    default: break;
  }
  if (*cursor != nullptr) ring.ahead(*cursor);
  return *cursor;
}
