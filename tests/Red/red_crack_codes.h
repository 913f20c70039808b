#pragma once
// Reading the crack codes, mates and crack numbers of entities, as the
// crack insertion tests check them level by level.
#include "Red/red.h"
#include "support/red_fixtures.h"

// The attribute block of a face, edge or vertex.
inline Attr_ptr blk(Desc_type kind, void* x) {
  return kind == FACE ? static_cast<Face*>(x)->a_ptr
         : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                        : static_cast<Vertex*>(x)->a_ptr;
}
// Its crack code, its crack mate and its crack number (read on GEO).
inline int code_of(Desc_type kind, void* x) {
  return static_cast<int>(red_sas_msg(kind, 0, GET_FRAC_CODE, blk(kind, x), 0, 0, 0));
}
inline void* mate_of(Desc_type kind, void* x) {
  return reinterpret_cast<void*>(red_sas_msg(kind, 0, GET_CRK_MATE, blk(kind, x), 0, 0, 0));
}
inline int crknum(Desc_type kind, void* x) {
  return static_cast<int>(kt::red_lv(kind, GEO_MODEL, GET_CRKNUM, blk(kind, x)));
}
// The Euler characteristic V - E + F of a level's counts.
inline int euler(const kt::RedCounts& c) { return c.vertices - c.edges + c.faces; }
