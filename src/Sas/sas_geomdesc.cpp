// Geometry descriptors of faces and edges, their data, the operation
// tables of the geometry kinds and the list of all face descriptors.
#include "Gsw/gsw_dsp.h"
#include "Red/red_edge.h"
#include "Red/red_geomdata.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_local.h"

// Builds, shares, releases and converts the geometry descriptors that give a face or edge its
// shape data and its table of operations. Requests enter through sas_geomdesc, which hands them to
// the helpers above it. Face descriptors also sit in a ring that starts at surf_head and is walked
// with the cursor surf_curr by sas_g_surf. Descriptors keep only the address of a table, so
// sas_init_geomfunc must have filled the tables before an operation is called through them. When
// blocks are read, the conversion sets the ring head, the crack flag and the table addresses
// again, after sas_surf_reset has cleared the shared state.
facegeomfunc planeface_func;
facegeomfunc bsplineface_func;
facegeomfunc bezierface_func;
edgegeomfunc lineedge_func;
edgegeomfunc bsplineedge_func;

namespace {

// Start of a closed ring: surf_head->last is the tail and the tail's next is the head. Null means
// the ring is empty.
Fgeomdesc_attr* surf_head = nullptr;
Fgeomdesc_attr* surf_curr = nullptr;
// Stays 1 once raised, even when the descriptor that raised it is cleared or deleted; only
// sas_surf_reset lowers it.
int crack_surf = 0;

const Red_geom_kinds geom_kinds{PLAN_SURF_ATTR, SPL_QUA_ATTR, SPL_TRI_ATTR, SPL_CRV_ATTR,
                                GENERIC_ATTR};

const facegeomfunc* face_table(int geo_type) {
  switch (geo_type) {
    case PLAN_FACE: return &planeface_func;
    case BSPL_FACE: return &bsplineface_func;
    case BZIE_FACE: return &bezierface_func;
    default: return nullptr;
  }
}

// Puts d between the tail and the old head and makes it the head, so FIRST gives the newest one.
// With a ring A, B, inserting C gives C, A, B, and B->next is C.
void insert_surface(Fgeomdesc_attr* d) {
  if (surf_head == nullptr) {
    d->next = d->last = d;
  } else {
    d->next = surf_head;
    d->last = surf_head->last;
    // The tail is reached through surf_head->last, so this must come before the next line
    // overwrites that link.
    surf_head->last->next = d;
    surf_head->last = d;
  }
  surf_head = d;
}

void remove_surface(Fgeomdesc_attr* d) {
  // Null links mark a descriptor outside the ring; the last line sets them, so a second removal
  // does nothing.
  if (d->next == nullptr) return;
  bool alone = d->next == d;
  // The cursor steps back, so a following NEXT still reaches the neighbour after d. With A, B, C
  // and the cursor on B, removing B leaves it on A, and NEXT gives C.
  if (surf_curr == d) surf_curr = alone ? nullptr : d->last;
  if (surf_head == d) surf_head = alone ? nullptr : d->next;
  d->last->next = d->next;
  d->next->last = d->last;
  d->next = d->last = nullptr;
}

// Returns the new descriptor with one reference, or 0 for an unknown kind. The range test relies
// on the face kinds being numbered without other kinds between them.
Sas_word instance(int kind, Intrp_pts* net, Tplgy_pts* poly) {
  if (kind >= PLAN_FACE && kind <= BZIE_FACE) {
    auto* d = static_cast<Fgeomdesc_attr*>(att_alloc(F_GEOM_DESC_ATTR, sizeof(Fgeomdesc_attr)));
    d->geo_type = static_cast<Geo_type>(kind);
    d->geo_func = face_table(kind);
    d->ref_cnt = 1;
    insert_surface(d);
    if (kind == PLAN_FACE)
      d->data = red_gd_polygon(geom_kinds, poly);
    else if (kind == BSPL_FACE)
      d->data = red_gd_bspline(geom_kinds, net, poly);
    else
      d->data = red_gd_triangle(geom_kinds, net);
    return sas_w(d);
  }
  if (kind == LINE_EDGE || kind == BSPL_EDGE) {
    auto* d = static_cast<Egeomdesc_attr*>(att_alloc(E_GEOM_DESC_ATTR, sizeof(Egeomdesc_attr)));
    d->geo_type = kind;
    if (kind == LINE_EDGE) {
      d->geo_func = &lineedge_func;
      return sas_w(d);
    }
    d->geo_func = &bsplineedge_func;
    d->data = red_gd_curve(geom_kinds, net);
    return sas_w(d);
  }
  return 0;
}

// Drops one reference. Faces are counted in ref_cnt of the descriptor, edges in the count of the
// block store, so the two kinds take different paths.
void delete_desc(void* desc) {
  if (att_get_type(desc) == F_GEOM_DESC_ATTR) {
    auto* d = static_cast<Fgeomdesc_attr*>(desc);
    if (--d->ref_cnt > 0) return;
    // The neighbours still point at d, so it has to leave the ring before its block is freed.
    remove_surface(d);
    red_gd_free_face_data(geom_kinds, d->data);
    att_free(d);
    return;
  }
  auto* d = static_cast<Egeomdesc_attr*>(desc);
  // Taken before att_free, since d may not be read afterwards.
  Spl_crv* c = d->geo_type == BSPL_EDGE ? d->data : nullptr;
  att_free(d);
  red_gd_free_curve(c);
}

// Shares instead of duplicating: the same address comes back with its count raised, and each call
// needs its own DELETE.
Sas_word copy_desc(void* desc) {
  if (desc == nullptr) return 0;
  if (att_get_type(desc) == F_GEOM_DESC_ATTR) {
    ++static_cast<Fgeomdesc_attr*>(desc)->ref_cnt;
    return sas_w(desc);
  }
  auto* d = static_cast<Egeomdesc_attr*>(desc);
  att_inc_ref(d);
  // The curve is counted along with its descriptor, because delete_desc gives up one reference of
  // both on each call. The reference check after a read also expects the two counts to agree.
  if (d->geo_type == BSPL_EDGE) red_gd_share_curve(d->data);
  return sas_w(desc);
}

// An array of at least count floats (none allowed when count is 0).
void need_floats(const void* block, const void* array, long count, const char* name) {
  if (count < 0) {
    sas_read_bad(block, name, "negative count", count);
    return;
  }
  if (array == nullptr) {
    if (count > 0) sas_read_bad(block, name, "missing array of floats:", count);
    return;
  }
  // Sizes are in bytes and a float takes four: 12 floats need a block of at least 48 bytes.
  if (att_get_size(const_cast<void*>(array)) / 4 < count)
    sas_read_bad(block, name, "array shorter than the floats it must hold:", count);
}

// Turns links into serial numbers for CTXT_FREE and back into addresses for CTXT_FULL. The values
// are checked only on input; after output the block merely gets its own links back.
void convert(int message, void* block, int kind, int io) {
  Sas_cvt c{message == CTXT_FREE, io, block};
  bool input = !c.free && io == DOING_INPUT;
  switch (kind) {
    case F_GEOM_DESC_ATTR: {
      auto* d = static_cast<Fgeomdesc_attr*>(block);
      sas_cvt_block(c, sas_f(&d->next), F_GEOM_DESC_ATTR, F_GEOM_DESC_ATTR, "next");
      sas_cvt_block(c, sas_f(&d->last), F_GEOM_DESC_ATTR, F_GEOM_DESC_ATTR, "last");
      // The data kinds follow the order of the face kinds, so the distance from PLAN_FACE picks
      // the data kind as well. An unknown kind gives -1, which fits no block.
      int want = d->geo_type >= PLAN_FACE && d->geo_type <= BZIE_FACE
                     ? PLAN_SURF_ATTR + (static_cast<int>(d->geo_type) - PLAN_FACE)
                     : -1;
      sas_cvt_block(c, sas_f(&d->data), want, want, "data");
      if (c.free) return;
      if (input && (want < 0 || d->data == nullptr))
        sas_read_bad(block, "geo_type", "face descriptor without its data, kind", d->geo_type);
      if (input && d->ref_cnt < 1) sas_read_bad(block, "ref_cnt", "below 1:", d->ref_cnt);
      // Any member can serve as the start of a ring, so the descriptor converted last simply
      // remains the head.
      surf_head = d;
      if (d->crk_flag == 1) crack_surf = 1;
      // A table address from the file means nothing in this run, so it is looked up again by kind.
      if (input) d->geo_func = face_table(d->geo_type);
      return;
    }
    case E_GEOM_DESC_ATTR: {
      auto* d = static_cast<Egeomdesc_attr*>(block);
      sas_cvt_block(c, sas_f(&d->data), SPL_CRV_ATTR, SPL_CRV_ATTR, "data");
      if (!input) return;
      if (d->geo_type == LINE_EDGE && d->data == nullptr)
        d->geo_func = &lineedge_func;
      else if (d->geo_type == BSPL_EDGE && d->data != nullptr)
        d->geo_func = &bsplineedge_func;
      else
        sas_read_bad(block, "geo_type", "edge descriptor of kind", d->geo_type);
      return;
    }
    case PLAN_SURF_ATTR: {
      auto* g = static_cast<GeoPoly*>(block);
      sas_cvt_block(c, sas_f(&g->verts), GENERIC_ATTR, GENERIC_ATTR, "verts");
      if (input) need_floats(block, g->verts, 3L * g->n_verts, "verts");
      return;
    }
    case SPL_QUA_ATTR: {
      auto* q = static_cast<Spl_qua*>(block);
      sas_cvt_block(c, sas_f(&q->u), GENERIC_ATTR, GENERIC_ATTR, "u");
      sas_cvt_block(c, sas_f(&q->v), GENERIC_ATTR, GENERIC_ATTR, "v");
      sas_cvt_block(c, sas_f(&q->coords), GENERIC_ATTR, GENERIC_ATTR, "coords");
      if (!input) return;
      if (q->bound_cond < FREE_END_NET || q->bound_cond > MULTIPLE_END_NET)
        sas_read_bad(block, "bound_cond", "end condition", q->bound_cond);
      // The bounds keep the size sums below within range, and the return avoids sizing arrays from
      // a bad count.
      if (q->n < 1 || q->m < 1 || q->n > 1 << 20 || q->m > 1 << 20) {
        sas_read_bad(block, "n", "net size", q->n);
        return;
      }
      // With n = 4, m = 2 and free ends, u needs 7 floats, v needs 5 and coords needs 3 * 5 * 3 =
      // 45.
      int extra = q->bound_cond == FREE_END_NET ? 3 : 1;
      need_floats(block, q->u, q->n + extra, "u");
      need_floats(block, q->v, q->m + extra, "v");
      need_floats(block, q->coords, 3L * (q->n + 1) * (q->m + 1), "coords");
      return;
    }
    case SPL_TRI_ATTR: {
      auto* t = static_cast<Spl_tri*>(block);
      sas_cvt_block(c, sas_f(&t->coords), GENERIC_ATTR, GENERIC_ATTR, "coords");
      if (input) need_floats(block, t->coords, 30, "coords");
      return;
    }
    case SPL_CRV_ATTR: {
      auto* cv = static_cast<Spl_crv*>(block);
      sas_cvt_block(c, sas_f(&cv->u), GENERIC_ATTR, GENERIC_ATTR, "u");
      sas_cvt_block(c, sas_f(&cv->coords), GENERIC_ATTR, GENERIC_ATTR, "coords");
      if (!input) return;
      if (cv->bound_cond < FREE_END_NET || cv->bound_cond > MULTIPLE_END_NET)
        sas_read_bad(block, "bound_cond", "end condition", cv->bound_cond);
      if (cv->n < 1 || cv->n > 1 << 24) {
        sas_read_bad(block, "n", "curve size", cv->n);
        return;
      }
      // With n = 5 and free ends, u needs 8 floats and coords needs 18; with other end conditions
      // u needs 6.
      need_floats(block, cv->u, cv->n + (cv->bound_cond == FREE_END_NET ? 3 : 1), "u");
      need_floats(block, cv->coords, 3L * (cv->n + 1), "coords");
      return;
    }
    default: return;
  }
}

}  // namespace

// The meaning of a1 depends on the message: a geometry kind for INSTANCE, otherwise the address of
// a block. An unknown message ends the program.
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
      convert(message, desc, static_cast<int>(a2), static_cast<int>(a3));
      return a1;
    case CPY_GEOMDESC: return copy_desc(desc);
    // The shared flag is raised even without a face descriptor to mark.
    case SET_CRK_SURF:
      crack_surf = 1;
      if (desc != nullptr && att_get_type(desc) == F_GEOM_DESC_ATTR)
        static_cast<Fgeomdesc_attr*>(desc)->crk_flag = 1;
      return a1;
    case CLR_CRK_SURF:
      if (desc != nullptr && att_get_type(desc) == F_GEOM_DESC_ATTR)
        static_cast<Fgeomdesc_attr*>(desc)->crk_flag = 0;
      return a1;
    default: sas_unanswered("sas_geomdesc");
  }
}

// The entries are matched by position, so each list must keep the member order of its struct.
void sas_init_geomfunc() {
  planeface_func = facegeomfunc{gsw_dsp_plansurf,   red_planmaptol,    red_planbox,
                                red_intsctlineplan, red_evalplan,      red_i_planprox,
                                red_hittestplan,    red_planedgedesc,  red_planfacenorm,
                                red_intsctplanplan, red_splitplan,     red_squeezeplan,
                                red_reverseplan};
  bsplineface_func = facegeomfunc{gsw_dsp_splqua,     red_bsplmaptol,   red_bsplbox,
                                   red_intsctlinebspl, red_evalbspl,     red_i_bsplprox,
                                   red_hittestbspl,    red_bspledgedesc, red_bsplfacenorm,
                                   red_intsctplanbspl, red_splitbspl,    red_squeezebspl,
                                   red_reversebspl};
  bezierface_func = facegeomfunc{gsw_dsp_spltri,     red_bziemaptol,   red_bziebox,
                                  red_intsctlinebzie, red_evalbzie,     red_i_bzieprox,
                                  red_hittestbzie,    red_bzieedgedesc, red_bziefacenorm,
                                  red_intsctplanbzie, red_splitbzie,    red_squeezebzie,
                                  red_reversebzie};
  lineedge_func = edgegeomfunc{red_hittestline,    red_i_lineprox,   red_splitline,
                               red_squeezeline,    red_intsctplanline, red_lineminsubdv,
                               red_subdvdline,     red_linelen,      red_reverseline};
  bsplineedge_func = edgegeomfunc{red_hittestsple,    red_i_spleprox,   red_splitsple,
                                  red_squeezesple,    red_intsctplansple, red_spleminsubdv,
                                  red_subdvdsple,     red_splelen,      red_reversesple};
}

// Forgets the ring without freeing its descriptors; their blocks belong to the store.
void sas_surf_reset() {
  surf_head = nullptr;
  surf_curr = nullptr;
  crack_surf = 0;
}

// Moves the cursor and returns it. The ring never ends by itself, so a caller looping with NEXT
// must stop when the first descriptor comes round again.
Fgeomdesc_attr* sas_g_surf(Query_type q) {
  if (surf_head == nullptr) {
    surf_curr = nullptr;
    std::printf("dll_query : empty list\n");
    return nullptr;
  }
  switch (q) {
    case FIRST: surf_curr = surf_head; break;
    case LAST: surf_curr = surf_head->last; break;
    case NEXT: surf_curr = surf_curr ? surf_curr->next : surf_head; break;
    case PREVIOUS: surf_curr = surf_curr ? surf_curr->last : surf_head->last; break;
    default: break;
  }
  return surf_curr;
}

int sas_chk_crksurf() { return crack_surf; }

// Trusts the raised flag first and otherwise searches the edges of the geometry model.
int sas_chk_crksexist() {
  if (crack_surf == 1) return 1;
  // The search switches models, so the caller's model is saved here and restored by the pop on
  // every path after it.
  redPushModel();
  red_setmodel(GEO_MODEL);
  int found = 0;
  if (curr_model != nullptr) {
    auto* first = static_cast<Edge*>(red_g_b(FIRST, EDGE));
    for (Edge* e = first; e != nullptr && !found;) {
      int code = e->a_ptr ? static_cast<int>(sas_edge(GET_FRAC_CODE, sas_w(e->a_ptr))) : 0;
      found = code == 2 || code == 258;
      e = static_cast<Edge*>(red_g_b(NEXT, EDGE));
      // Stepping on from the last edge leads back to the first, which ends the search.
      if (e == first) break;
    }
  }
  redPopModel();
  return found;
}
