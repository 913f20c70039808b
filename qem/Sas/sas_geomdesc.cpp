// Geometry descriptors of the modeller's faces and edges: their data, the
// operation tables of the five geometry types and the circular list of all
// face descriptors.
#include <cstdio>
#include <cstring>

#include "Red/red_edge.h"
#include "Red/red_geomdata.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "qem/Sas/sas.h"

namespace {

// Creates, shares, releases and converts the descriptors that tie a face or edge to its geometry
// data and to the routines for its type. Messages arrive at sas_geomdesc, and the helpers behind
// it tell faces from edges by the store's block type. Faces are counted in their own ref_cnt and
// linked in a circular list behind surf_head; edges rely on the store's counts and join no list. A
// descriptor's geo_func must agree with its geo_type, so both are set together at creation and the
// table is looked up again after input.
const facegeomfunc plane_funcs{nullptr,           red_planmaptol,     red_planbox,
                               red_intsctlineplan, red_evalplan,      red_i_planprox,
                               red_hittestplan,    red_planedgedesc,  red_planfacenorm,
                               red_intsctplanplan, red_splitplan,     red_squeezeplan,
                               red_reverseplan};
// The slots are filled by position, so the three face tables must keep the same order, with the
// first slot null in each.
const facegeomfunc bspline_funcs{nullptr,           red_bsplmaptol,   red_bsplbox,
                                 red_intsctlinebspl, red_evalbspl,     red_i_bsplprox,
                                 red_hittestbspl,    red_bspledgedesc, red_bsplfacenorm,
                                 red_intsctplanbspl, red_splitbspl,    red_squeezebspl,
                                 red_reversebspl};
const facegeomfunc bezier_funcs{nullptr,           red_bziemaptol,   red_bziebox,
                                red_intsctlinebzie, red_evalbzie,     red_i_bzieprox,
                                red_hittestbzie,    red_bzieedgedesc, red_bziefacenorm,
                                red_intsctplanbzie, red_splitbzie,    red_squeezebzie,
                                red_reversebzie};
const edgegeomfunc line_funcs{red_hittestline,    red_i_lineprox,     red_splitline,
                              red_squeezeline,    red_intsctplanline, red_lineminsubdv,
                              red_subdvdline,     red_linelen,        red_reverseline};
const edgegeomfunc sple_funcs{red_hittestsple,    red_i_spleprox,     red_splitsple,
                              red_squeezesple,    red_intsctplansple, red_spleminsubdv,
                              red_subdvdsple,     red_splelen,        red_reversesple};

// Points at the newest face descriptor and is null when the list is empty.
Fgeomdesc_attr* surf_head = nullptr;

const Red_geom_kinds geom_kinds{PLAN_SURF_ATTR, SPL_QUA_ATTR, SPL_TRI_ATTR, SPL_CRV_ATTR,
                                GENERIC_ATTR};

// The count is in floats, not bytes: 12 asks for 48 bytes. The block is of the generic kind, which
// convert leaves alone because it holds no pointers.
float* float_array(int count) {
  return static_cast<float*>(att_alloc(GENERIC_ATTR, count * static_cast<int>(sizeof(float))));
}

// Puts d in front of the head. With A alone, inserting B gives B.next = B.last = A and A.next =
// A.last = B, and B becomes the head.
void insert_surface(Fgeomdesc_attr* d) {
  if (surf_head == nullptr) {
    d->next = d->last = d;
  } else {
    d->next = surf_head;
    d->last = surf_head->last;
    // Must run before the head's last is overwritten, since it reaches the old tail through that
    // field.
    surf_head->last->next = d;
    surf_head->last = d;
  }
  surf_head = d;
}

// Unlinks d; a null next means it is in no list, so a second call does nothing.
void remove_surface(Fgeomdesc_attr* d) {
  if (d->next == nullptr) return;
  // Decided before the links change: a sole member is its own neighbour, and the head must then
  // become null instead of pointing back at d.
  bool alone = d->next == d;
  if (surf_head == d) surf_head = alone ? nullptr : d->next;
  d->last->next = d->next;
  d->next->last = d->last;
  d->next = d->last = nullptr;
}

bool is_face(void* desc) { return att_get_type(desc) == F_GEOM_DESC_ATTR; }

// Leaves data for the caller to fill; for a line nothing is filled in here.
Egeomdesc_attr* new_edge_desc(int type) {
  auto* d = static_cast<Egeomdesc_attr*>(att_alloc(E_GEOM_DESC_ATTR, sizeof(Egeomdesc_attr)));
  d->geo_type = type;
  d->geo_func = sas_edge_funcs(type);
  return d;
}

// Builds a descriptor for a face or edge type and returns 0 for an unknown one. A plane takes its
// data from poly alone, a triangle from net alone, a B-spline face from both.
Sas_word instance(int type, Intrp_pts* net, Tplgy_pts* poly) {
  if (type >= PLAN_FACE && type <= BZIE_FACE) {
    auto* d = static_cast<Fgeomdesc_attr*>(att_alloc(F_GEOM_DESC_ATTR, sizeof(Fgeomdesc_attr)));
    d->geo_type = static_cast<Geo_type>(type);
    d->geo_func = sas_face_funcs(type);
    // The creator holds the first count. After one copy_desc it is 2, so the first delete_desc
    // only lowers it and the second frees the face.
    d->ref_cnt = 1;
    d->level = 0;
    d->crk_flag = 0;
    insert_surface(d);
    if (type == PLAN_FACE)
      d->data = red_gd_polygon(geom_kinds, poly);
    else if (type == BSPL_FACE)
      d->data = red_gd_bspline(geom_kinds, net, poly);
    else
      d->data = red_gd_triangle(geom_kinds, net);
    return sas_w(d);
  }
  if (type == LINE_EDGE) return sas_w(new_edge_desc(LINE_EDGE));
  if (type == BSPL_EDGE) {
    Egeomdesc_attr* d = new_edge_desc(BSPL_EDGE);
    d->data = red_gd_curve(geom_kinds, net);
    return sas_w(d);
  }
  return 0;
}

// The edge descriptor of boundary 0-3 of a face's surface.
Sas_word boundary_edge(Fgeomdesc_attr* f, int side) {
  if (f == nullptr) return 0;
  if (f->geo_type == PLAN_FACE) return sas_w(new_edge_desc(LINE_EDGE));
  if (f->geo_type != BSPL_FACE && f->geo_type != BZIE_FACE) return 0;
  // Boundaries of both curved face types become spline edges, so later code needs no separate
  // Bezier edge type.
  Egeomdesc_attr* d = new_edge_desc(BSPL_EDGE);
  auto* c = static_cast<Spl_crv*>(att_alloc(SPL_CRV_ATTR, sizeof(Spl_crv)));
  // A triangle's boundary always has p = 3, which gives 6 knots and 4 points, or 12 floats.
  int p = 3;
  if (f->geo_type == BSPL_FACE) {
    auto* q = static_cast<Spl_qua*>(f->data);
    // Sides 0 and 2 run along m, sides 1 and 3 along n. With m = 5, side 0 gets 8 knots and 6
    // points.
    p = side == 0 || side == 2 ? q->m : q->n;
  }
  c->u = float_array(p + 3);
  c->coords = reinterpret_cast<GeoPoint*>(float_array(3 * (p + 1)));
  if (f->geo_type == BSPL_FACE)
    spl_get_qua_bdy(static_cast<Spl_qua*>(f->data), &side, c);
  else
    spl_get_tri_bdy(static_cast<Spl_tri*>(f->data), &side, c);
  d->data = c;
  return sas_w(d);
}

void delete_desc(void* desc) {
  if (is_face(desc)) {
    auto* d = static_cast<Fgeomdesc_attr*>(desc);
    if (--d->ref_cnt > 0) return;
    // Unlinking comes before the free, because it reads d's own links and the neighbours still
    // point at d.
    remove_surface(d);
    red_gd_free_face_data(geom_kinds, d->data);
    att_free(d);
    return;
  }
  // An edge descriptor and its curve are shared through the store's
  // counts; a line's descriptor is released like a spline's.
  auto* d = static_cast<Egeomdesc_attr*>(desc);
  red_gd_free_curve(d->geo_type == BSPL_EDGE ? d->data : nullptr);
  att_free(d);
}

// Returns the same pointer with one more holder, not a duplicate, so a change made through one
// holder is seen by the others.
Sas_word copy_desc(void* desc) {
  if (desc == nullptr) return 0;
  if (is_face(desc)) {
    ++static_cast<Fgeomdesc_attr*>(desc)->ref_cnt;
    return sas_w(desc);
  }
  auto* d = static_cast<Egeomdesc_attr*>(desc);
  att_inc_ref(d);
  // The curve gains a holder together with its descriptor, to balance delete_desc, which releases
  // both.
  if (d->geo_type == BSPL_EDGE) red_gd_share_curve(d->data);
  return sas_w(desc);
}

// Swaps a pointer for the store's integer mark, or back, in the same field. Null stays null both
// ways. While it holds a mark the field must not be dereferenced.
template <class T>
void cvt(bool to_mark, T** field) {
  if (*field == nullptr) return;
  if (to_mark)
    *field = reinterpret_cast<T*>(static_cast<intptr_t>(att_get_mark(*field)));
  else
    *field = static_cast<T*>(att_get_address(static_cast<int>(reinterpret_cast<intptr_t>(*field))));
}

void convert(bool to_mark, void* block, int kind, int io) {
  switch (kind) {
    case F_GEOM_DESC_ATTR: {
      auto* d = static_cast<Fgeomdesc_attr*>(block);
      cvt(to_mark, &d->next);
      cvt(to_mark, &d->last);
      cvt(to_mark, &d->data);
      // A table address read from input means nothing in this process, so it is found again from
      // geo_type. In other directions the stored address is kept.
      if (!to_mark && io == DOING_INPUT) d->geo_func = sas_face_funcs(d->geo_type);
      return;
    }
    case E_GEOM_DESC_ATTR: {
      auto* d = static_cast<Egeomdesc_attr*>(block);
      cvt(to_mark, &d->data);
      if (!to_mark && io == DOING_INPUT) d->geo_func = sas_edge_funcs(d->geo_type);
      return;
    }
    case PLAN_SURF_ATTR: cvt(to_mark, &static_cast<GeoPoly*>(block)->verts); return;
    case SPL_QUA_ATTR: {
      auto* q = static_cast<Spl_qua*>(block);
      cvt(to_mark, &q->u);
      cvt(to_mark, &q->v);
      cvt(to_mark, &q->coords);
      return;
    }
    case SPL_TRI_ATTR: cvt(to_mark, &static_cast<Spl_tri*>(block)->coords); return;
    case SPL_CRV_ATTR: {
      auto* c = static_cast<Spl_crv*>(block);
      cvt(to_mark, &c->u);
      cvt(to_mark, &c->coords);
      return;
    }
    default: return;
  }
}

// Faces with two parameters use b[0] and b[1]; triangles and curves use b[0] only. Planes and
// lines leave b as it was, so a reader should preset it.
void step_sizes(int message, void* desc, float* b) {
  if (desc == nullptr) return;
  bool set = message == SET_STEPSIZE;
  if (is_face(desc)) {
    auto* d = static_cast<Fgeomdesc_attr*>(desc);
    if (d->geo_type == BSPL_FACE) {
      auto* q = static_cast<Spl_qua*>(d->data);
      if (set) {
        q->step_size_u = b[0];
        q->step_size_v = b[1];
      } else {
        b[0] = q->step_size_u;
        b[1] = q->step_size_v;
      }
    } else if (d->geo_type == BZIE_FACE) {
      auto* t = static_cast<Spl_tri*>(d->data);
      if (set)
        t->step_size = b[0];
      else
        b[0] = t->step_size;
    }
    return;
  }
  auto* d = static_cast<Egeomdesc_attr*>(desc);
  if (d->geo_type == BSPL_EDGE && d->data != nullptr) {
    if (set)
      d->data->step_size = b[0];
    else
      b[0] = d->data->step_size;
  }
}

}  // namespace

const facegeomfunc* sas_face_funcs(int geo_type) {
  switch (geo_type) {
    case PLAN_FACE: return &plane_funcs;
    case BSPL_FACE: return &bspline_funcs;
    case BZIE_FACE: return &bezier_funcs;
    default: return nullptr;
  }
}

const edgegeomfunc* sas_edge_funcs(int geo_type) {
  switch (geo_type) {
    case LINE_EDGE: return &line_funcs;
    case BSPL_EDGE: return &sple_funcs;
    default: return nullptr;
  }
}

// The meaning of a1 depends on the message: it is a type number for INSTANCE and a descriptor or
// block address otherwise, so desc must not be followed before the message is known.
Sas_word sas_geomdesc(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  void* desc = sas_p<void>(a1);
  switch (message) {
    case INSTANCE:
      return instance(static_cast<int>(a1), sas_p<Intrp_pts>(a2), sas_p<Tplgy_pts>(a3));
    case DELETE:
      if (desc != nullptr) delete_desc(desc);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL:
      convert(message == CTXT_FREE, desc, static_cast<int>(a2), static_cast<int>(a3));
      return a1;
    case SET_REVFUNC:
      if (desc != nullptr) {
        if (is_face(desc)) {
          auto* d = static_cast<Fgeomdesc_attr*>(desc);
          d->geo_func = sas_face_funcs(d->geo_type);
        } else {
          auto* d = static_cast<Egeomdesc_attr*>(desc);
          d->geo_func = sas_edge_funcs(d->geo_type);
        }
      }
      return a1;
    case INST_BDRY_EDGE: return boundary_edge(sas_p<Fgeomdesc_attr>(a1), static_cast<int>(a2));
    case CPY_GEOMDESC: return copy_desc(desc);
    case SET_CRK_SURF:
    case CLR_CRK_SURF:
      if (desc != nullptr && is_face(desc))
        static_cast<Fgeomdesc_attr*>(desc)->crk_flag = message == SET_CRK_SURF ? 1 : 0;
      return a1;
    case TST_CRK_SURF:
      // Null and edge descriptors answer 0, the same as an unmarked face.
      return desc != nullptr && is_face(desc) ? static_cast<Fgeomdesc_attr*>(desc)->crk_flag : 0;
    case SET_STEPSIZE:
    case GET_STEPSIZE: step_sizes(message, desc, sas_p<float>(a2)); return a1;
    default: sas_unanswered("sas_geomdesc");
  }
}

Fgeomdesc_attr* sas_surf_head() { return surf_head; }

// Only forgets the head; the descriptors are neither visited nor freed.
void sas_surf_reset() { surf_head = nullptr; }
