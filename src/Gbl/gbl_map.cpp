// Mapping computed points onto the faces, edges and vertices of a level.
#include "Gbl/gbl_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red.h"
#include "Red/red_ring.h"
#include "Red/red_chk.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Red/red_edge.h"
#include "Red/red_index.h"
#include "Utl/utl_mem.h"

namespace {

// The faces and edges of the current model, in model order.
std::vector<Face*> model_faces() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->mf_ptr, &Face::f_next, &Face::f_last) : std::vector<Face*>{};
}
std::vector<Edge*> model_edges() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->me_ptr, &Edge::e_next, &Edge::e_last) : std::vector<Edge*>{};
}

bool level_ok(int level) { return level >= GEO && level <= MSH; }

void raise(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

Fgeomdesc_attr* surf_of(Face* f) {
  return sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
}

Egeomdesc_attr* egeom_of(Edge* e) {
  return sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
}

void set_maptol(Fgeomdesc_attr* fdesc, Map_pnt* pt) {
  float ratio[2] = {0.0f, 0.0f};
  if (fdesc && fdesc->geo_func && fdesc->geo_func->maptol_func) fdesc->geo_func->maptol_func(fdesc, ratio);
  pt->mu_tol = ratio[0] * pt->c_tol;
  pt->mv_tol = ratio[1] * pt->c_tol;
}

bool in_box(const float box[4], float u, float v, float du, float dv) {
  return u >= box[0] - du && u <= box[1] + du && v >= box[2] - dv && v <= box[3] + dv;
}

// The faces of the current model on fdesc, crack side 2 left out, in
// model order. The faces whose parameter box may hold the point (widened
// by its tolerances) come from the model's face index, which files faces
// by surface and box; every face either pass below could take is among
// them, so the answers are those of the walk over every face, which is
// taken when the index cannot answer.
std::vector<Face*> candidates(Fgeomdesc_attr* fdesc, const Map_pnt* pt) {
  std::vector<Face*> near;
  Model* m = nullptr;
  red_getcurrmodel(&m);
  const bool indexed = m && m->mf_ptr && red_model_level(m) >= GEO_MODEL &&
                       red_model_level(m) <= MSH_MODEL &&
                       red_index_surface_faces(fdesc, pt, &near);
  std::vector<Face*> out;
  for (Face* f : indexed ? near : model_faces()) {
    if (surf_of(f) != fdesc) continue;
    if (sas_GetDSface(f) == sOther) continue;
    out.push_back(f);
  }
  return out;
}

void reeval(Fgeomdesc_attr* fdesc, Map_pnt* pt) {
  if (fdesc && fdesc->geo_func && fdesc->geo_func->eval_func) {
    GeoPoint normal;
    fdesc->geo_func->eval_func(fdesc, pt, 0, &normal);
  }
}

// First pass: inside the box and the loops; second: the widened box and
// near the boundary.
bool face_holds(Face* f, Map_pnt* pt, bool widened) {
  float box[4] = {0, 0, 0, 0};
  red_face_box(f, box);
  if (!widened) return in_box(box, pt->u, pt->v, 0.0f, 0.0f) && red_i_finclsn(pt, f);
  if (!in_box(box, pt->u, pt->v, pt->mu_tol, pt->mv_tol)) return false;
  Edgeuse* eu = nullptr;
  return red_i_proxfbdry(pt, f, &eu) != 0;
}

}  // namespace

int gbl_chk_mapface(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, Face** face) {
  *face = nullptr;
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  std::vector<Face*> cand = candidates(fdesc, coords);
  for (Face* f : cand)
    if (face_holds(f, coords, false)) {
      *face = f;
      return 1;
    }
  for (Face* f : cand)
    if (face_holds(f, coords, true)) {
      reeval(fdesc, coords);
      *face = f;
      return 1;
    }
  return 0;
}

int gbl_chk_allmapfaces(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, int* n_faces,
                        Face** list) {
  int room = *n_faces;
  *n_faces = 0;
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  std::vector<Face*> cand = candidates(fdesc, coords);
  auto add = [&](Face* f) {
    for (int i = 0; i < *n_faces; ++i)
      if (list[i] == f) return true;
    if (*n_faces >= room) return false;
    list[(*n_faces)++] = f;
    return true;
  };
  bool found = false;
  for (Face* f : cand)
    if (face_holds(f, coords, false)) {
      found = true;
      if (!add(f)) return 0;
    }
  if (found) return 1;
  for (Face* f : cand)
    if (face_holds(f, coords, true)) {
      reeval(fdesc, coords);
      if (!add(f)) return 0;
    }
  return 1;
}

int gbl_clstpt_face(int level, float* tol, GeoPoint* pt, Map_pnt* out, int flag) {
  out->c_tol = *tol;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->face = nullptr;
  out->vt = nullptr;
  if (!level_ok(level)) {
    if (flag) raise("WRONG_MODEL");
    return 0;
  }
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  // Geometry surfaces first: the first near one decides.
  for (Fgeomdesc_attr* d = first; d;) {
    if (d->level == 0 && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->proxmty_func &&
        d->geo_func->proxmty_func(d, out)) {
      out->f_type = level;
      set_maptol(d, out);
      if (gbl_chk_mapface(level, out, d, &out->face)) return 1;
      if (flag) raise("NOT_CLOSE_TO_FACE");
      return 0;
    }
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  if (level != GEO && first) {
    sas_g_surf(FIRST);
    for (Fgeomdesc_attr* d = first; d;) {
      if (d->level != 0 && d->geo_type != FREE_GEOT && d->geo_func &&
          d->geo_func->proxmty_func && d->geo_func->proxmty_func(d, out)) {
        out->f_type = level;
        set_maptol(d, out);
        if (gbl_chk_mapface(level, out, d, &out->face)) return 1;
      }
      d = sas_g_surf(NEXT);
      if (d == first) break;
    }
  }
  if (flag) raise("NOT_CLOSE_TO_FACE");
  return 0;
}

int gbl_i_clstpt_face(int level, float* tol, Face* face, GeoPoint* pt, Map_pnt* out, int flag) {
  out->c_tol = *tol;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->face = nullptr;
  out->vt = nullptr;
  Fgeomdesc_attr* d = face ? surf_of(face) : nullptr;
  if (d && d->geo_func && d->geo_func->proxmty_func && d->geo_func->proxmty_func(d, out)) {
    set_maptol(d, out);
    bool ok = face_holds(face, out, false);
    if (!ok && face_holds(face, out, true)) {
      reeval(d, out);
      ok = true;
    }
    if (ok) {
      out->face = face;
      out->f_type = level;
      return 1;
    }
  }
  if (flag) raise("NOT_CLOSE_TO_FACE");
  return 0;
}

namespace {

int edge_near(float* tol, Edge* e, GeoPoint* pt, EdgPnt* out) {
  Egeomdesc_attr* d = egeom_of(e);
  if (!d || !d->geo_func || !d->geo_func->proxmty_func) return 0;
  GeoPoint p = *pt, tang;
  float ratio = 0.0f;
  if (!d->geo_func->proxmty_func(tol, e->a_ptr, &p, &ratio, &tang)) return 0;
  out->edge = e;
  out->x = p.x;
  out->y = p.y;
  out->z = p.z;
  out->ratio = ratio;
  return 1;
}

}  // namespace

namespace {

// The first of the edges within *tol of pt (the point copied into out and
// the level's model made current first).
int clstpt_edge(int level, float* tol, const std::vector<Edge*>& edges, GeoPoint* pt, EdgPnt* out,
                int flag) {
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->edge = nullptr;
  if (!level_ok(level)) {
    if (flag) raise("WRONG_MODEL");
    return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level + 1));
  out->e_type = static_cast<M_sub_type>(level);
  for (Edge* e : edges.empty() ? model_edges() : edges) {
    if (!e || (edges.empty() && sas_GetDSedge(e) == sOther)) continue;
    if (edge_near(tol, e, pt, out)) return 1;
  }
  if (flag) raise("NOT_CLOSE_TO_EDGE");
  return 0;
}

}  // namespace

int gbl_clstpt_edge(int level, float* tol, GeoPoint* pt, EdgPnt* out, int flag) {
  return clstpt_edge(level, tol, {}, pt, out, flag);
}

int gbl_i_clstpt_edge(int level, float* tol, Edge* edge, GeoPoint* pt, EdgPnt* out, int flag) {
  return clstpt_edge(level, tol, {edge}, pt, out, flag);
}

int gbl_clstpt_vertex(int level, float* tol, GeoPoint* pt, VtxPnt* out, int flag) {
  out->v_type = level;
  out->x = pt->x;
  out->y = pt->y;
  out->z = pt->z;
  out->vertex = nullptr;
  if (level_ok(level)) red_setmodel(static_cast<M_sub_type>(level + 1));
  Vertex* v = nullptr;
  int found = 0;
  GeoPoint p = *pt;
  red_chk_verts(*tol, 1, &p, &v, &found);
  if (found && v) {
    GeoPoint at;
    red_vertex_xyz(v, &at);
    out->vertex = v;
    out->x = at.x;
    out->y = at.y;
    out->z = at.z;
    return 1;
  }
  if (flag) raise("NOT_CLOSE_TO_VERT");
  return 0;
}

int gbl_clstpt_allgeofaces(float* tol, GeoPoint* pt, Face** list, int* len) {
  int room = *len;
  *len = 0;
  Map_pnt work{};
  work.c_tol = *tol;
  work.x = pt->x;
  work.y = pt->y;
  work.z = pt->z;
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  std::vector<Face*> scratch(room > 0 ? room : 1);
  for (Fgeomdesc_attr* d = first; d;) {
    if (d->level == 0 && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->proxmty_func &&
        d->geo_func->proxmty_func(d, &work)) {
      work.f_type = GEO;
      set_maptol(d, &work);
      int n = room;
      if (!gbl_chk_allmapfaces(GEO, &work, d, &n, scratch.data())) return 0;
      if (*len + n > room) return 0;
      for (int i = 0; i < n; ++i) list[(*len)++] = scratch[i];
    }
    // gbl_chk_allmapfaces walks faces only; the surface cursor is ours.
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Picking along a ray and within a box

namespace {

// One surface the pick ray met.
struct HitPts {
  Fgeomdesc_attr* fdesc;
  Map_pnt map_pt;
  float par;
};

// The nearest depth starts just behind the far clipping plane.
constexpr float kFarDepth = 1.05f;
// Surfaces this close to the nearest (in ray parameter) count as hit too.
constexpr float kCoincident = 0.02f;

float pick_tol(const Pick_pnt* pick, float t) {
  return (1.0f - t) * pick->front_tol + t * pick->back_tol;
}

GeoLine pick_line(Pick_pnt* pick) {
  GeoLine line;
  GeoGenLine(&pick->front, &pick->back, &line);
  return line;
}

// Calls fn for every surface descriptor in ring order. The ring is
// followed through the descriptors' own links, so the schema's cursor is
// left alone and no list of a model's surfaces is built per pick.
template <class Fn>
void each_surface(Fn fn) {
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d;) {
    Fgeomdesc_attr* next = d->next;
    fn(d);
    if (next == first) break;
    d = next;
  }
}

bool can_hit(Fgeomdesc_attr* d) {
  return d && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->hit_func;
}

// Tests the surfaces that pass keep: a new nearest sets f_type and c_tol
// of the working point; every hit in front of the eye is recorded with
// the working point as it then is.
template <class Keep>
void hit_surfaces(Pick_pnt* pick, GeoLine* line, int f_type, Keep keep, Map_pnt* work,
                  float* nearest, Fgeomdesc_attr** best, std::vector<HitPts>* hits) {
  each_surface([&](Fgeomdesc_attr* d) {
    if (!keep(d) || !can_hit(d)) return;
    float t = 0.0f;
    if (d->geo_func->hit_func(d, line, &t, work) != 1 || !(t > 0.0f)) return;
    if (t < *nearest) {
      *nearest = t;
      *best = d;
      work->f_type = f_type;
      work->c_tol = pick_tol(pick, t);
    }
    if (hits) hits->push_back(HitPts{d, *work, t});
  });
}

}  // namespace

int gbl_hit_face(int level, Pick_pnt* pick, Map_pnt** list, int* count) {
  *count = 0;
  *list = nullptr;
  if (!level_ok(level)) {
    raise("WRONG_MODEL");
    return 0;
  }
  GeoLine line = pick_line(pick);
  float nearest = kFarDepth;
  Fgeomdesc_attr* best = nullptr;
  Map_pnt work{};
  std::vector<HitPts> hits;
  hit_surfaces(pick, &line, GEO, [](Fgeomdesc_attr* d) { return d->level == 0; }, &work,
               &nearest, &best, &hits);
  if (level != GEO)
    hit_surfaces(pick, &line, level, [](Fgeomdesc_attr* d) { return d->level != 0; }, &work,
                 &nearest, &best, &hits);
  if (!best || hits.empty()) {
    raise("NO_FACE_HIT");
    return 0;
  }
  std::vector<HitPts*> kept;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    if (it->par >= nearest - kCoincident && it->par <= nearest + kCoincident) kept.push_back(&*it);
  std::vector<Map_pnt> found;
  for (HitPts* h : kept) {
    set_maptol(h->fdesc, &h->map_pt);
    if (gbl_chk_mapface(level, &h->map_pt, h->fdesc, &h->map_pt.face)) found.push_back(h->map_pt);
  }
  // The list has room for every kept hit even when fewer located a face.
  *list = static_cast<Map_pnt*>(utl_calloc(static_cast<unsigned>(kept.size()), sizeof(Map_pnt)));
  std::copy(found.begin(), found.end(), *list);
  *count = static_cast<int>(found.size());
  return 1;
}

int gbl_i_hit_face(int level, Pick_pnt* pick, Map_pnt* pt) {
  Face* face = pt->face;
  Fgeomdesc_attr* d = face ? surf_of(face) : nullptr;
  GeoLine line = pick_line(pick);
  Map_pnt work = *pt;
  float t = 0.0f;
  if (can_hit(d) && d->geo_func->hit_func(d, &line, &t, &work) == 1 && t > 0.0f && t < 1.0f) {
    work.c_tol = pick_tol(pick, t);
    set_maptol(d, &work);
    bool ok = face_holds(face, &work, false);
    if (!ok && face_holds(face, &work, true)) {
      reeval(d, &work);
      ok = true;
    }
    if (ok) {
      *pt = work;
      pt->face = face;
      pt->f_type = level;
      pt->vt = nullptr;
      return 1;
    }
  }
  raise("FACE_NOT_HIT");
  return 0;
}

int gbl_hit_crk_face(Pick_pnt* pick, Map_pnt* pt) {
  GeoLine line = pick_line(pick);
  float nearest = kFarDepth;
  Fgeomdesc_attr* best = nullptr;
  Map_pnt work{};
  std::vector<HitPts> hits;
  hit_surfaces(pick, &line, GEO,
               [](Fgeomdesc_attr* d) { return d->level == 0 && d->crk_flag == 1; }, &work,
               &nearest, &best, &hits);
  if (!best) return 0;
  for (const HitPts& h : hits)
    if (h.fdesc == best && h.par == nearest) *pt = h.map_pt;
  set_maptol(best, pt);
  return gbl_chk_mapface(GEO, pt, best, &pt->face) ? 1 : 0;
}

int gbl_hit_edge(int level, Pick_pnt* pick, EdgPnt* out) {
  if (!level_ok(level)) {
    raise("WRONG_MODEL");
    return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level + 1));
  out->e_type = static_cast<M_sub_type>(level);
  GeoLine line = pick_line(pick);
  float tols[2] = {pick->front_tol, pick->back_tol};
  float nearest = kFarDepth;
  bool hit = false;
  for (Edge* e : model_edges()) {
    if (sas_GetDSedge(e) == sOther) continue;
    float t = 0.0f, ratio = 0.0f;
    GeoPoint at{};
    int r = 0;
    if (level <= SRG) {
      Egeomdesc_attr* d = egeom_of(e);
      if (!d || !d->geo_func || !d->geo_func->hit_func) continue;
      r = d->geo_func->hit_func(e->a_ptr, &line, tols, &t, &at, &ratio);
    } else {
      r = red_hittestline(e->a_ptr, &line, tols, &t, &at, &ratio);
    }
    if (r != 1 || !(t > 0.0f) || !(t < nearest)) continue;
    nearest = t;
    hit = true;
    out->edge = e;
    out->x = at.x;
    out->y = at.y;
    out->z = at.z;
    out->ratio = ratio;
  }
  if (!hit) raise("NO_EDGE_HIT");
  return hit ? 1 : 0;
}

int gbl_hit_vertex(int level, Pick_pnt* pick, VtxPnt* out) {
  if (!level_ok(level)) {
    raise("WRONG_MODEL");
    return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level + 1));
  out->v_type = level;
  GeoLine line = pick_line(pick);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  float nearest = kFarDepth;
  bool hit = false;
  for (Vertex* v : m ? red_ring_list(m->mv_ptr, &Vertex::v_next) : std::vector<Vertex*>{}) {
    if (sas_GetDSvt(v) == sOther) continue;
    GeoPoint p, clst;
    red_vertex_xyz(v, &p);
    GeoPointPar t = 0.0f;
    GeoClstPtLine(&line, &p, &clst, &t);
    if (!(t > 0.0f) || !(t < nearest)) continue;
    const float tol = pick_tol(pick, t);
    if (std::fabs(p.x - clst.x) > tol || std::fabs(p.y - clst.y) > tol ||
        std::fabs(p.z - clst.z) > tol)
      continue;
    nearest = t;
    hit = true;
    out->vertex = v;
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
  }
  if (!hit) raise("NO_VERTEX_HIT");
  return hit ? 1 : 0;
}

void PlaneEqn(GeoPoint* pt0, GeoPoint* pt1, GeoPoint* pt2, float eqn[4]) {
  const float ax = pt1->x - pt0->x, ay = pt1->y - pt0->y, az = pt1->z - pt0->z;
  const float bx = pt2->x - pt0->x, by = pt2->y - pt0->y, bz = pt2->z - pt0->z;
  eqn[0] = ay * bz - az * by;
  eqn[1] = az * bx - ax * bz;
  eqn[2] = ax * by - ay * bx;
  eqn[3] = -(eqn[0] * pt0->x + eqn[1] * pt0->y + eqn[2] * pt0->z);
}

namespace {

// The six planes of a pick box, normals pointing out of it.
struct BoxPlanes {
  float eq[6][4];
  explicit BoxPlanes(Pick_box* b) {
    PlaneEqn(&b->bll, &b->fll, &b->bul, eq[0]);
    PlaneEqn(&b->blr, &b->flr, &b->bll, eq[1]);
    PlaneEqn(&b->bur, &b->fur, &b->blr, eq[2]);
    PlaneEqn(&b->bul, &b->ful, &b->bur, eq[3]);
    PlaneEqn(&b->fll, &b->flr, &b->ful, eq[4]);
    PlaneEqn(&b->bur, &b->blr, &b->bul, eq[5]);
  }
  bool inside(const GeoPoint& p) const {
    for (const auto& e : eq)
      if (e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3] > 0.0f) return false;
    return true;
  }
  bool inside(Vertex* v) const {
    GeoPoint p;
    red_vertex_xyz(v, &p);
    return inside(p);
  }
};

}  // namespace

namespace {

// The entities of the current model that inside() keeps, each as a
// record with only its entity filled, into *list (program heap).
template <class Rec, class Ent, class Keep>
int bound(int level, const std::vector<Ent*>& all, Ent* Rec::*field, Keep inside, Rec** list,
          int* count) {
  *count = 0;
  *list = nullptr;
  if (!level_ok(level)) {
    raise("WRONG_MODEL");
    return 0;
  }
  std::vector<Ent*> found;
  for (Ent* x : all)
    if (inside(x)) found.push_back(x);
  if (found.empty()) return 0;
  // The records are made in place: they are large, the entities many. The
  // heap hands out zeroed blocks, so only the entity is written.
  Rec* out = static_cast<Rec*>(utl_malloc(static_cast<unsigned>(found.size() * sizeof(Rec))));
  for (size_t i = 0; i < found.size(); ++i) out[i].*field = found[i];
  *list = out;
  *count = static_cast<int>(found.size());
  return 1;
}

// What the box pick and SELECT ALL read of a level model's faces, kept from
// one call to the next while the topology does not change
// (red_topo_serial): the faces in ring order and, once a box pick has
// asked, each face's corners as places in a list of its model's distinct
// corner vertices, and copies of what the pick tests: the vertices'
// positions and whether each face is on crack side 2. The copies are made
// again after any store of a position or a crack code (red_attr_serial);
// a read replaces the blocks with the topology. A box pick on a large
// model then reads a few arrays in order instead of walking every face's
// uses down to its vertices and their attribute blocks, which lie
// scattered over the pools.
struct KeptFaces {
  Model* model = nullptr;
  Face* head = nullptr;
  unsigned long serial = 0;
  bool valid = false;
  bool has_corners = false;
  bool has_values = false;
  unsigned long attr_serial = 0;  // red_attr_serial the copies were made at
  std::vector<Face*> faces;
  std::vector<int> first;      // faces' runs in corner: first[i] .. first[i + 1]
  std::vector<int> corner;     // places in verts
  std::vector<Vertex*> verts;  // each vertex once, in the order of first use
  int null_place = -1;         // the place in verts of the uses without a vertex
  std::vector<GeoPoint> xyz;   // verts' positions
  std::vector<unsigned char> other;  // faces on crack side 2
  std::vector<unsigned char> ok;     // a pick's answers for verts
};

// The faces of the current model as kept, brought up to date; null without
// a current model. One record per level, never destroyed (a pick late at
// exit still finds it).
KeptFaces* current_faces() {
  static KeptFaces* per_level = new KeptFaces[MSH_MODEL + 1];
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr) return nullptr;
  const int level = red_model_level(m);
  KeptFaces& k = per_level[level >= GEN_MODEL && level <= MSH_MODEL ? level : GEN_MODEL];
  if (k.valid && k.model == m && k.head == m->mf_ptr && k.serial == red_topo_serial) return &k;
  k.model = m;
  k.head = m->mf_ptr;
  k.serial = red_topo_serial;
  k.valid = true;
  k.has_corners = false;
  k.has_values = false;
  k.faces = model_faces();
  return &k;
}

// The corners of the kept faces, walked once for all of them: the faces'
// loops go in batches to red_g_vfvecs, and every vertex gets its place in
// verts at its first corner (by its id; a vertex without one gets a place
// at each corner), so that a walk of the faces reads the vertices nearly in
// order.
void keep_corners(KeptFaces* k) {
  if (k->has_corners) return;
  constexpr size_t kBatch = 512;
  k->first.assign(1, 0);
  k->corner.clear();
  k->verts.clear();
  k->null_place = -1;
  std::vector<int> place_of_id;  // place + 1 by vertex id, 0 while none
  auto place_of = [&](Vertex* v) {
    if (v == nullptr) {
      if (k->null_place < 0) {
        k->null_place = static_cast<int>(k->verts.size());
        k->verts.push_back(nullptr);
      }
      return k->null_place;
    }
    const int id = red_get_mark(v, VERTEX);
    const size_t at = static_cast<size_t>(id);
    if (id > 0 && at < place_of_id.size() && place_of_id[at] > 0) return place_of_id[at] - 1;
    const int place = static_cast<int>(k->verts.size());
    k->verts.push_back(v);
    if (id > 0) {
      if (at >= place_of_id.size()) place_of_id.resize(std::max(at + 1, 2 * place_of_id.size()), 0);
      place_of_id[at] = place + 1;
    }
    return place;
  };
  std::vector<Vertex*> verts;
  std::vector<int> first, n_verts;
  for (size_t b = 0; b < k->faces.size(); b += kBatch) {
    const size_t n = std::min(kBatch, k->faces.size() - b);
    red_g_vfvecs(k->faces.data() + b, static_cast<int>(n), &verts, &first, &n_verts);
    for (size_t i = 0; i < n; ++i) {
      for (int j = 0; j < n_verts[i]; ++j)
        k->corner.push_back(place_of(verts[static_cast<size_t>(first[i] + j)]));
      k->first.push_back(static_cast<int>(k->corner.size()));
    }
  }
  k->has_corners = true;
}

// The positions of the kept vertices and the crack sides of the kept
// faces, read through the schema as a walk of the faces would read them.
// Every store of a position is counted in red_attr_serial while the
// vertex accessor is the schema's; with any other the copies are made at
// every pick.
void keep_values(KeptFaces* k) {
  if (k->has_values && k->attr_serial == red_attr_serial && red_index_xyz_reported()) return;
  k->attr_serial = red_attr_serial;
  k->xyz.resize(k->verts.size());
  for (size_t i = 0; i < k->verts.size(); ++i) {
    k->xyz[i] = GeoPoint{0.0f, 0.0f, 0.0f};
    if (k->verts[i] != nullptr) red_vertex_xyz(k->verts[i], &k->xyz[i]);
  }
  k->other.resize(k->faces.size());
  for (size_t i = 0; i < k->faces.size(); ++i) k->other[i] = sas_GetDSface(k->faces[i]) == sOther;
  k->has_values = true;
}

// The faces of the current model wholly inside the box, crack side 2 left
// out, in ring order, into *kept.
void faces_inside(Pick_box* box, std::vector<Face*>* kept) {
  KeptFaces* k = current_faces();
  if (k == nullptr) return;
  keep_corners(k);
  keep_values(k);
  const BoxPlanes planes(box);
  const size_t n_verts = k->xyz.size();
  k->ok.resize(n_verts);
  unsigned char* ok = k->ok.data();
  for (size_t i = 0; i < n_verts; ++i) ok[i] = planes.inside(k->xyz[i]);
  if (k->null_place >= 0) ok[k->null_place] = 0;
  const int* corner = k->corner.data();
  const size_t n = k->faces.size();
  for (size_t i = 0; i < n; ++i) {
    const int* from = corner + k->first[i];
    const int* to = corner + k->first[i + 1];
    if (from == to || k->other[i]) continue;
    if (std::all_of(from, to, [&](int p) { return ok[p] != 0; })) kept->push_back(k->faces[i]);
  }
}

}  // namespace

const std::vector<Face*>& gbl_face_ring() {
  static const std::vector<Face*>* none = new std::vector<Face*>();
  const KeptFaces* k = current_faces();
  return k != nullptr ? k->faces : *none;
}

int gbl_bound_face(int level, Pick_box* box, Map_pnt** list, int* count) {
  std::vector<Face*> kept;
  if (level_ok(level)) faces_inside(box, &kept);
  return bound(level, kept, &Map_pnt::face, [](Face*) { return true; }, list, count);
}

int gbl_bound_faces(int level, Pick_box* box, std::vector<Face*>* faces) {
  faces->clear();
  if (!level_ok(level)) {
    raise("WRONG_MODEL");
    return 0;
  }
  faces_inside(box, faces);
  return faces->empty() ? 0 : 1;
}

int gbl_bound_edge(int level, Pick_box* box, EdgPnt** list, int* count) {
  const BoxPlanes planes(box);
  auto inside = [&](Edge* e) {
    if (sas_GetDSedge(e) == sOther) return false;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    if (!a || !b || !planes.inside(a) || !planes.inside(b)) return false;
    GeoPointPar mid = 0.5f;
    float at[3] = {0, 0, 0};
    segPtAtPar(e, &mid, at);
    return planes.inside(GeoPoint{at[0], at[1], at[2]});
  };
  return bound(level, level_ok(level) ? model_edges() : std::vector<Edge*>{}, &EdgPnt::edge,
               inside, list, count);
}

void gbl_map_line(MapLine* line, int* num_pts, GeoPoint** points) {
  *num_pts = 0;
  *points = nullptr;
  Fgeomdesc_attr* d = line->pt0.face ? surf_of(line->pt0.face) : nullptr;
  if (!d || !d->geo_func || !d->geo_func->edgedesc_func) return;
  Map_pnt ends[2] = {line->pt0, line->pt1};
  Geo_type type = FREE_GEOT;
  Intrp_pts ip{0, 0, nullptr};
  d->geo_func->edgedesc_func(d, ends, &type, &ip);
  *num_pts = ip.points ? ip.n + 1 : 0;
  *points = reinterpret_cast<GeoPoint*>(ip.points);
}
