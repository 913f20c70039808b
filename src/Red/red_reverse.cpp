// Orientation reversal of faces and edges on all five levels and the
// outward marking of the free region's face-uses.
#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"

namespace {

// Overwrites both orientations whatever they were, so the pair always ends as OUTSIDE on fu and
// INSIDE on its mate; the mate must exist.
void set_outside(Faceuse* fu) {
  fu->orientation = OUTSIDE;
  fu->fufu_mate_ptr->orientation = INSIDE;
}

// Calls f on every face-use of every shell of the current model's free
// region.
template <class F>
void free_region_uses(F f) {
  auto* r = static_cast<Region*>(red_g_b(FIRST, REGION));
  if (r == nullptr) return;
  Shell* first_s = nullptr;
  red_g_sr(r, FIRST, &first_s);
  for (Shell* s = first_s; s != nullptr;) {
    if (s->downptr == FACEUSE) {
      Faceuse* first = nullptr;
      red_g_fus(s, FIRST, &first);
      for (Faceuse* fu = first; fu != nullptr;) {
        f(fu);
        // The successor is looked up from fu after f has run, so f must leave fu in its shell and
        // the same model current.
        red_g_fus(s, NEXT, &fu);
        if (fu == first) break;
      }
    }
    red_g_sr(r, NEXT, &s);
    if (s == first_s) break;
  }
}

}  // namespace

void red_reverse_orient(Orient* orient) {
  switch (*orient) {
    case SAME: *orient = OPPOSITE; break;
    case OPPOSITE: *orient = SAME; break;
    case OUTSIDE: *orient = INSIDE; break;
    case INSIDE: *orient = OUTSIDE; break;
    default: *orient = UNSPECIFIED; break;
  }
}

// Flips both uses and makes the mate the face's first use. With fu SAME and its mate OPPOSITE, fu
// becomes OPPOSITE, the mate SAME, and ffu_ptr still leads to a SAME use.
int red_reverse_fu(Face* face) {
  Faceuse* fu = face->ffu_ptr;
  if (fu == nullptr) return 1;
  red_topo_changed();
  Faceuse* m = fu->fufu_mate_ptr;
  red_reverse_orient(&fu->orientation);
  red_reverse_orient(&m->orientation);
  face->ffu_ptr = m;
  // The loop's first use has to lie on the face-use that ffu_ptr now names.
  if (fu->fulu_ptr != nullptr && m->fulu_ptr != nullptr) fu->fulu_ptr->lul_ptr->llu_ptr = m->fulu_ptr;
  return 1;
}

int red_reverse_fu_on_gf(Face* face) {
  red_setmodel(GEO_MODEL);
  red_reverse_fu(face);
  Face* f = face;
  for (int level = GEO_MODEL; level < MSH_MODEL; ++level) {
    // The child is looked up from the level above before the model moves down to the child's own
    // level.
    f = static_cast<Face*>(red_child_of(FACE, f, level));
    red_setmodel(static_cast<M_sub_type>(level + 1));
    if (f != nullptr) red_reverse_fu(f);
  }
  return 1;
}

int red_rev_geoface(Face* ft) {
  red_setmodel(GEO_MODEL);
  // A surface shared with other faces is not reversed, and then nothing is
  // cleared or squeezed either.
  Fgeomdesc_attr* fdesc = red_face_geomdesc(ft);
  Face* mate = red_face_crack_mate(ft);
  if (fdesc == nullptr || fdesc->geo_func == nullptr) return 0;
  // A count of 5 passes for a face alone, 10 only when a crack mate exists; 10 without a mate, or
  // 15, returns 0 with nothing changed.
  const bool single = fdesc->ref_cnt == 5;
  if (!single && !(mate != nullptr && fdesc->ref_cnt == 10)) return 0;

  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(ft, &r1, &r2);
  red_d_locsdmregion(ft, r1);
  red_setmodel(GEO_MODEL);
  if (r2 != r1) {
    red_d_locsdmregion(ft, r2);
    red_setmodel(GEO_MODEL);
  }
  red_d_sdmarea(ft);
  red_setmodel(GEO_MODEL);
  Loop* l = nullptr;
  red_g_lf(ft, FIRST, &l);
  // The loop is walked to its end before any edge is squeezed, so squeezing cannot disturb the
  // walk.
  std::vector<Edge*> edges;
  if (l != nullptr) {
    Edge* first = nullptr;
    red_g_el(l, FIRST, &first);
    for (Edge* e = first; e != nullptr;) {
      edges.push_back(e);
      red_g_el(l, NEXT, &e);
      if (e == first) break;
    }
  }
  for (Edge* e : edges) {
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
  }

  fdesc->geo_func->reverse_func(fdesc);
  if (single) {
    red_reset_hier_uvcoords(ft);
    red_reverse_fu_on_gf(ft);
  } else {
    Face* f1 = red_face_crack_side(ft) == 1 ? ft : mate;
    Face* f2 = f1 == ft ? mate : ft;
    red_reset_hier_uvcoords(f1);
    red_reset_hier_uvcoords(f2);
  }
  return 1;
}

// A refused face does not stop the rest; the result is 0 if at least one was refused, and 1 for an
// empty collection.
int red_rev_face(_gblFaceCollection* face_col) {
  int result = 1;
  for (int i = 0; i < face_col->num_faces; ++i)
    if (red_rev_geoface(face_col->face_data[i].face) == 0) result = 0;
  return result;
}

int red_rev_edge(Edge* edge) {
  red_setmodel(GEO_MODEL);
  // Takes the address of edge, so the later steps work on whatever edge it leaves there.
  if (red_sqz_ge(&edge) == 0) return 0;
  if (red_sqz_hge(edge) == 0) return 0;
  red_edge_reverse(edge);
  red_setmodel(GEO_MODEL);
  red_SubdivGeoEdge(edge);
  return 1;
}

int red_sup_SetOutsideFU() {
  red_setmodel(GEO_MODEL);
  free_region_uses([](Faceuse* fu) {
    if (fu->orientation == SAME) {
      set_outside(fu);
    } else if (fu->orientation == OPPOSITE) {
      red_rev_geoface(fu->fuf_ptr);
      // A reversal that reaches red_reverse_fu_on_gf ends with MSH_MODEL current, while the walk
      // must go on at GEO.
      red_setmodel(GEO_MODEL);
      set_outside(fu);
    }
  });
  for (M_sub_type level : {SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL}) {
    red_setmodel(level);
    red_sup_HierSetOutsideFU(level);
  }
  return 1;
}

int red_sup_HierSetOutsideFU(M_sub_type level) {
  red_setmodel(level);
  free_region_uses([](Faceuse* fu) {
    // No surface is reversed here; uses already OUTSIDE or INSIDE are left alone, so a second run
    // changes nothing.
    if (fu->orientation == SAME || fu->orientation == OPPOSITE) set_outside(fu);
  });
  return 1;
}
