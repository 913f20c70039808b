// Crack codes of a new vertex pair on the two faces of a crack, on one
// level and down the five levels.
#include "Red/red_supcrk.h"

#include <cstdint>
#include <vector>

#include "Red/red_clear.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

// Until a crack table installs real tests, these answer 0, so red_del_hier_crkcode passes over
// every vertex and edge even when its word is set.
int (*red_edge_in_crack_obj)(Edge* e, OdcObject obj) = [](Edge*, OdcObject) { return 0; };
int (*red_vertex_in_crack_obj)(Vertex* v, OdcObject obj) = [](Vertex*, OdcObject) { return 0; };
void (*red_face_set_crack_obj)(Face* f, OdcObject obj) = [](Face*, OdcObject) {};
void (*red_edge_set_crack_obj)(Edge* e, OdcObject obj) = [](Edge*, OdcObject) {};

namespace crk {

using red_crk::kMainByte;
using red_crk::kOtherByte;
using red_crk::msg;
using red_crk::set_category;
using red_crk::set_side;
using red_crk::set_word;
using red_crk::word;
// The side values (none, main, other, symmetry) as the definition commands
// pass them.
enum { kNot = red_crk::kSNot, kMain = red_crk::kSMain, kOther = red_crk::kSOther, kSymm = red_crk::kSSymm };

// An entity without an attribute block gets no message and reads as 0.
intptr_t geo_msg(Desc_type kind, void* x, int message, intptr_t a2 = 0) {
  Attr_ptr a = red_crk::block(kind, x);
  return a != nullptr ? red_sas_msg(kind, GEO_MODEL, message, a, a2, 0, 0) : 0;
}
void* mate_of(Desc_type kind, void* x) { return red_crk::mate(kind, x); }
// Writes one direction only; a pair needs a call for each end.
void set_mate(Desc_type kind, void* x, void* m) { msg(kind, x, SET_MATE, reinterpret_cast<intptr_t>(m)); }

// The value -1, meaning keep the side, falls to the default and comes back as -1, so the mate
// keeps its side too.
int mate_side(int side) {
  switch (side) {
    case kMain: return kOther;
    case kOther: return kMain;
    case kNot: return kNot;
    case kSymm: return kSymm;  // a symmetry crack has one sheet: no side on either
    default: return -1;
  }
}

void set_codes(Desc_type kind, void* x, void* m, int category, int side, int m_side) {
  set_category(kind, x, category);
  set_side(kind, x, side);
  if (m != nullptr) {
    set_category(kind, m, category);
    set_side(kind, m, m_side);
  }
}

// Goes down the entity and its mate in step: the mate on each lower level is the child of the mate
// above, not the one named by the child's own link. A null entity counts as done and answers 1.
int define(Desc_type kind, void* x, int category, int side) {
  if (x == nullptr) return 1;
  const int m_side = mate_side(side);
  red_setmodel(GEO_MODEL);
  if (kind == EDGE) red_sqz_hge(static_cast<Edge*>(x));
  if (kind == FACE) red_d_sdmarea(static_cast<Face*>(x));
  // Selects GEO again so that the mate lookup does not depend on the model the calls above leave
  // current.
  red_setmodel(GEO_MODEL);
  void* m = mate_of(kind, x);
  set_codes(kind, x, m, category, side, m_side);
  void* c = x;
  void* cm = m;
  // Four steps, GEO to MSH, each selecting the lower model before the codes are written there. The
  // first level without a child of x ends the descent.
  for (int level = GEO_MODEL; level < MSH_MODEL; ++level) {
    red_setmodel(static_cast<M_sub_type>(level + 1));
    c = red_child_of(kind, c, level);
    cm = m != nullptr ? red_child_of(kind, cm, level) : nullptr;
    if (c == nullptr) break;
    set_codes(kind, c, cm, category, side, m_side);
  }
  red_setmodel(GEO_MODEL);
  if (kind == EDGE) red_SubdivGeoEdge(static_cast<Edge*>(x));
  if (kind == FACE) {
    // Reads the word back after the update, because -1 arguments may have kept part of it. The
    // surface mark goes only when neither category nor side is left: 0x0000 or 0x2000 loses it,
    // while 0x0001 (symmetry) and 0x0100 (main side without category) keep it.
    const int w = word(FACE, x);
    const int byte = w & 0xff00;
    const bool no_side = w == 0 || (byte != kMainByte && byte != kOtherByte && byte != 0);
    if (red_crk_category(w, 1) == 0 && no_side) msg(FACE, x, CLR_CRK_SURF);
  }
  return 1;
}

// Works on the current model and takes the mate from the caller. The link is gone afterwards, so a
// caller that needs the mate must read it first.
void clear(Desc_type kind, void* x, void* m) {
  if (m != nullptr) {
    set_word(kind, m, 0);
    set_mate(kind, m, nullptr);
    set_mate(kind, x, nullptr);
  }
  if (x == nullptr) return;
  set_word(kind, x, 0);
  set_mate(kind, x, nullptr);
}


// Clears one GEO entity of a crack with its mate and the descendants of
// both on the levels below.
void remove_down(Desc_type kind, void* x) {
  // Must be read before clear, which erases the link; the mate is needed again for the levels
  // below and the crack number.
  void* m = mate_of(kind, x);
  clear(kind, x, m);
  geo_msg(kind, x, CLEAR_BC);
  if (m != nullptr) geo_msg(kind, m, CLEAR_BC);
  void* c = x;
  void* cm = m;
  for (int level = GEO_MODEL; level < MSH_MODEL; ++level) {
    const int below = level + 1;
    red_setmodel(static_cast<M_sub_type>(below));
    c = red_child_of(kind, c, level);
    if (c == nullptr) break;
    // With a GEO mate the lower mates are its descendants. Without one, a child on SDM or SRG may
    // still have a mate of its own, which is looked up before clear drops the link.
    if (m != nullptr)
      cm = red_child_of(kind, cm, level);
    else
      cm = below == SDM_MODEL || below == SRG_MODEL ? mate_of(kind, c) : nullptr;
    clear(kind, c, cm);
  }
  // red_del_hier_crkcode goes on to read the words of further GEO entities after this returns, so
  // GEO has to be current again.
  red_setmodel(GEO_MODEL);
  if (kind == EDGE) {
    if (m != nullptr) geo_msg(EDGE, m, SET_CRKNUM, -1);
    geo_msg(EDGE, x, SET_CRKNUM, -1);
  } else if (kind == FACE) {
    msg(FACE, x, CLR_CRK_SURF);
    if (m != nullptr) geo_msg(FACE, m, SET_CRKNUM, -1);
    geo_msg(FACE, x, SET_CRKNUM, -1);
  }
}

}  // namespace crk

// A category above top counts as none: 0x0104 gives 4 with top 6 but 0 with top 1.
int red_crk_category(int code, int top) {
  const int dc = code & 0xff;
  return code != 0 && dc <= top ? dc : 0;
}

// The zero test comes first because a missing side byte means symmetry only in a non-zero word:
// 0x0000 gives none, 0x0003 symmetry, 0x1002 other.
int red_crk_side(int code) {
  if (code == 0) return crk::kNot;
  switch (code & 0xff00) {
    case crk::kMainByte: return crk::kMain;
    case crk::kOtherByte: return crk::kOther;
    case 0: return crk::kSymm;
    default: return crk::kNot;
  }
}

int red_def_crkface(Face* ft, int category, int side) { return crk::define(FACE, ft, category, side); }
int red_def_crkedge(Edge* et, int category, int side) { return crk::define(EDGE, et, category, side); }
int red_def_crkvert(Vertex* vt, int category, int side) {
  return crk::define(VERTEX, vt, category, side);
}

// The word 1 is category 1 without a side byte, which red_crk_side reads as symmetry. The face
// word is overwritten, whereas edges and vertices are coded only where still zero.
int red_SetSymCrackCodes(Face* face, int level, OdcObject crk_obj) {
  if (face == nullptr || face->a_ptr == nullptr) return 1;
  crk::set_word(FACE, face, 1);
  if (level == 0) {
    red_face_set_crack_obj(face, crk_obj);
    crk::msg(FACE, face, SET_CRK_SURF);
  }
  Loop* first_l = nullptr;
  red_g_lf(face, FIRST, &first_l);
  for (Loop* l = first_l; l != nullptr;) {
    Edge* first_e = nullptr;
    red_g_el(l, FIRST, &first_e);
    for (Edge* e = first_e; e != nullptr;) {
      // Keeps codes set earlier, such as 2 for a crack-edge line or 3 for a front. An edge shared
      // with a face already coded is also skipped, so it keeps its first crack object.
      if (crk::word(EDGE, e) == 0) {
        crk::set_word(EDGE, e, 1);
        if (level == 0) red_edge_set_crack_obj(e, crk_obj);
      }
      red_g_el(l, NEXT, &e);
      if (e == first_e) break;
    }
    Vertex* first_v = nullptr;
    red_g_vl(l, FIRST, &first_v);
    for (Vertex* v = first_v; v != nullptr;) {
      if (crk::word(VERTEX, v) == 0) crk::set_word(VERTEX, v, 1);
      red_g_vl(l, NEXT, &v);
      if (v == first_v) break;
    }
    red_g_lf(face, NEXT, &l);
    // The walk is a ring: it ends on coming back to the first loop, or on null.
    if (l == first_l) break;
  }
  return 1;
}

void red_DelFaceCodes(Face* ft, Face* f_mate) { crk::clear(FACE, ft, f_mate); }
void red_DelEdgeCodes(Edge* et, Edge* e_mate) { crk::clear(EDGE, et, e_mate); }
void red_DelVtCodes(Vertex* vt, Vertex* v_mate) { crk::clear(VERTEX, vt, v_mate); }

int red_del_hier_crkcode(OdcObject crkobj) {
  red_setmodel(GEO_MODEL);
  // Vertices first: their membership is read through the edges' numbers.
  for (Vertex* v : red_crk::all_of<Vertex>(VERTEX))
    if (crk::word(VERTEX, v) != 0 && red_vertex_in_crack_obj(v, crkobj)) crk::remove_down(VERTEX, v);
  // Edges lose their crack numbers here, which is why the vertices had to be finished. remove_down
  // clears the mate as well, so the mate's word is already 0 when its turn comes.
  for (Edge* e : red_crk::all_of<Edge>(EDGE))
    if (crk::word(EDGE, e) != 0 && red_edge_in_crack_obj(e, crkobj)) crk::remove_down(EDGE, e);
  for (Face* f : red_crk::all_of<Face>(FACE))
    if (crk::word(FACE, f) != 0 && red_face_in_crack_obj(f, crkobj)) crk::remove_down(FACE, f);
  red_setmodel(GEO_MODEL);
  return 1;
}
