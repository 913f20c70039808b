// Fitted fronts and straight lines against the model's surfaces, and
// points placed on crack faces.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_utl.h"
#include "Gbl/gbl_pick.h"
#include "Red/red.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The faces and edges of the current model, in model order.
std::vector<Face*> model_faces() {
  // The list is a snapshot of whichever model is current, so a caller that needs GEO faces
  // switches models first. With no current model it is empty.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->mf_ptr, &Face::f_next) : std::vector<Face*>{};
}
[[maybe_unused]] std::vector<Edge*> model_edges() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? red_ring_list(m->me_ptr, &Edge::e_next) : std::vector<Edge*>{};
}

// Width of the march window in curve parameter. The callers of curve_search pass a first window of
// this width and the march shifts it by the same amount, so neighbouring windows join without a
// gap.
constexpr float kStep = 0.05f;
constexpr float kDeg = 3.14159265359f / 180.0f;

Fgeomdesc_attr* surf_of(Face* f) {
  return f ? sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr))) : nullptr;
}

// Guards the later calls through geo_func: a descriptor that passes has a hit_func to call.
// FREE_GEOT is refused even when it has one.
bool can_hit(const Fgeomdesc_attr* d) {
  return d && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->hit_func;
}

// Walks the surface descriptors once, in ring order.
void each_surface(const std::function<void(Fgeomdesc_attr*)>& fn) {
  // sas_g_surf is given no cursor, so its position is shared and fn must not start a walk of its
  // own. The walk ends at null or on coming back to the first descriptor.
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d;) {
    fn(d);
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
}

// The three result arrays of LineIntsctSurf, grown together.
struct Hits {
  int* count;
  Map_pnt** pts;
  Fgeomdesc_attr*** descs;
  float** pars;
  // Entries the three arrays can hold. It must not exceed what was really allocated, since put
  // writes without any other check.
  int room;
  // Appends one hit at the same index in all three arrays. They grow together by ten entries,
  // which keeps point, descriptor and line parameter parallel; the caller's pointers are updated
  // because realloc may move the blocks.
  void put(const Map_pnt& p, Fgeomdesc_attr* d, float par) {
    if (*count >= room) {
      room += 10;
      *pts = static_cast<Map_pnt*>(utl_realloc(*pts, static_cast<unsigned>(room * sizeof(Map_pnt))));
      *descs = static_cast<Fgeomdesc_attr**>(
          utl_realloc(*descs, static_cast<unsigned>(room * sizeof(Fgeomdesc_attr*))));
      *pars = static_cast<float*>(utl_realloc(*pars, static_cast<unsigned>(room * sizeof(float))));
    }
    (*pts)[*count] = p;
    (*descs)[*count] = d;
    (*pars)[*count] = par;
    ++*count;
  }
};

void free_hits(Map_pnt** pts, Fgeomdesc_attr*** descs, float** pars) {
  if (*pts) utl_free(*pts);
  if (*descs) utl_free(*descs);
  if (*pars) utl_free(*pars);
  *pts = nullptr;
  *descs = nullptr;
  *pars = nullptr;
}

float dist3(const GeoPoint& a, float x, float y, float z) {
  return std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + (a.z - z) * (a.z - z));
}

bool in_list(Face* f, int n, Face** list) {
  for (int i = 0; i < n; ++i)
    if (list[i] == f) return true;
  return false;
}

// The march along a curve and the bisection onto the surface it meets,
// shared by the polynomial and the Hermite fronts.
struct CurveSearch {
  std::function<void(float, GeoPoint*)> eval;
  int level;
  float tol;
  int num_faces = 0;
  Face** face_list = nullptr;
  bool hermite = false;
  const char* lost_text = "";
};

// dir: +1 marching up from sp, -1 down. stop: the march gives up once fp
// passes it. 1 with *out and *par.
int curve_search(const CurveSearch& cs, float sp, float fp, float dir, float stop, Map_pnt* out,
                 float* par) {
  // The march slides a chord of the curve until it meets an admissible surface; the bisection then
  // shrinks the chord's parameter window around the hit nearest the curve. The hit arrays belong
  // to this function, so each way out frees them, and *out and *par are written only when it
  // returns 1.
  int count = 0;
  Map_pnt* pts = nullptr;
  Fgeomdesc_attr** descs = nullptr;
  float* pars = nullptr;
  float tol = cs.tol;
  GeoPoint a, b;
  GeoLine chord;
  auto rebuild = [&] {
    cs.eval(sp, &a);
    cs.eval(fp, &b);
    GeoGenLine(&a, &b, &chord);
  };
  // March.
  for (;;) {
    rebuild();
    // LineIntsctSurf takes the arrays' room from this count, so zero makes its first hit
    // reallocate them to ten entries; the previous window's hits are discarded.
    count = 0;
    LineIntsctSurf(cs.level, &tol, &a, &chord, &count, &pts, &descs, &pars, cs.num_faces,
                   cs.face_list);
    // Chord parameter 0 is the point at sp and 1 the point at fp; a hit up to half a chord beyond
    // either end still counts. With a face list, the hit must also lie on a listed face, so one
    // whose face is still null does not stop the march.
    bool admissible = false;
    for (int i = 0; i < count && !admissible; ++i)
      if (pars[i] >= -0.5f && pars[i] <= 1.5f &&
          (cs.num_faces <= 0 || in_list(pts[i].face, cs.num_faces, cs.face_list)))
        admissible = true;
    if (admissible) break;
    sp += dir * kStep;
    fp += dir * kStep;
    // The window may overshoot stop by one step before the march gives up. Marching down from 1.0
    // with stop 0.5, it goes on until fp falls below 0.45.
    if ((dir < 0 && fp < stop - kStep) || (dir > 0 && fp > stop + kStep)) {
      free_hits(&pts, &descs, &pars);
      return 0;
    }
  }
  // Bisection.
  float ref = 1e30f;
  // The march ends only on an admissible hit, so pts[0] exists here.
  Map_pnt result = pts[0];
  float result_par = (sp + fp) / 2.0f;
  for (int iter = 0; iter < 200; ++iter) {
    float mp = (sp + fp) / 2.0f;
    GeoPoint c;
    cs.eval(mp, &c);
    if (cs.hermite) result = pts[0];
    // Picks the hit nearest the curve point at mid-window. Its surface is the one the next,
    // shorter chord is tested against.
    int near = 0;
    float d = 1e30f;
    for (int i = 0; i < count; ++i) {
      float di = dist3(c, pts[i].x, pts[i].y, pts[i].z);
      if (di < d) {
        d = di;
        near = i;
      }
    }
    // The Hermite search accepts the nearest hit as soon as it is within tol, or within ten times
    // tol once the window has all but closed.
    if (cs.hermite) {
      if (d <= tol || (d <= 10.0f * tol && std::fabs(fp - sp) < 0.01f * tol)) {
        *out = pts[near];
        *par = mp;
        free_hits(&pts, &descs, &pars);
        return 1;
      }
    } else {
      // The polynomial search compares with the previous pass: a closer hit is recorded, while one
      // that is no closer but within ten times tol ends the search with the hit recorded before.
      // In the first pass ref is 1e30, so that hit is recorded.
      bool done = false;
      if (d < ref) {
        result_par = mp;
        result = pts[near];
      } else if (d <= 10.0f * tol) {
        done = true;
      }
      if (!done && (d <= tol || (d <= 10.0f * tol && std::fabs(fp - sp) < 0.01f * tol)))
        done = true;
      if (done) {
        *out = result;
        *par = result_par;
        free_hits(&pts, &descs, &pars);
        return 1;
      }
    }
    // The window has closed without the curve coming near enough to the surface, which counts as
    // no intersection.
    if (std::fabs(fp - sp) < 0.001f * tol) {
      free_hits(&pts, &descs, &pars);
      return 0;
    }
    const float old_sp = sp, old_fp = fp, old_par = pars[near];
    ref = d;
    if (old_par > 1.0f || old_par < 0.0f) {
      // The surface lies beyond an end of the chord: halving towards that
      // end never reaches it, so the chord moves on by its own width.
      const float w = fp - sp;
      // With sp 1.0 and fp 0.95, a hit at chord parameter 1.2 moves the window to 0.95 and 0.90,
      // and one at -0.2 moves it to 1.05 and 1.0. The window can therefore leave the range the
      // caller gave.
      if (old_par > 1.0f) {
        sp = fp;
        fp += w;
      } else {
        fp = sp;
        sp -= w;
      }
    } else if (old_par > 0.5f) {
      // The hit lies in the chord's second half, so that half is kept: 1.0 and 0.95 with a hit at
      // 0.7 become 0.975 and 0.95.
      sp = mp;
    } else {
      fp = mp;
    }
    mp = (sp + fp) / 2.0f;
    rebuild();
    bool lost = false;
    // Shoots the new chord at the nearest hit's surface alone and refreshes that hit's point and
    // parameter. A chord whose e has vanished is refused before hit_func sees it.
    auto test = [&]() {
      if (std::fabs(chord.e.x) < 1e-8f && std::fabs(chord.e.y) < 1e-8f &&
          std::fabs(chord.e.z) < 1e-8f)
        return false;
      float lp = 0.0f;
      Fgeomdesc_attr* dd = descs[near];
      if (!can_hit(dd) || dd->geo_func->hit_func(dd, &chord, &lp, &pts[near]) != 1) return false;
      pars[near] = lp;
      return true;
    };
    if (!test()) {
      // The surface was missed, so the window is taken back to its old far end and reaches to the
      // middle of the new one. After 1.0 and 0.95 became 0.975 and 0.95, the retry runs from 1.0
      // to 0.9625.
      if (old_par > 0.5f) {
        sp = old_sp;
        fp = mp;
      } else {
        fp = old_fp;
        sp = mp;
      }
      rebuild();
      if (!test()) lost = true;
    }
    // Losing the surface after a first hit is still a success: the last recorded point is returned
    // with a message.
    if (lost) {
      utl_echo("%s", cs.lost_text);
      utl_echo("Returning last found intersection point. \n");
      *out = result;
      *par = result_par;
      free_hits(&pts, &descs, &pars);
      return 1;
    }
  }
  *out = result;
  *par = result_par;
  free_hits(&pts, &descs, &pars);
  return 1;
}

}  // namespace

// Collects hits in up to three passes: the listed faces, then the level 0 surfaces if no hit is in
// range yet, then the surfaces of other levels if level is not 0. The caller owns the three arrays
// and frees them with utl_free. They start null, or come in with room for at least *count entries.
int LineIntsctSurf(int level, float* tol, GeoPoint* start, GeoLine* line, int* count,
                   Map_pnt** pts, Fgeomdesc_attr*** descs, float** pars, int num_faces,
                   Face** face_list) {
  (void)start;
  Hits h{count, pts, descs, pars, *pts ? *count : 0};
  *count = 0;
  if (!*pts) {
    h.room = 0;
    *descs = nullptr;
    *pars = nullptr;
  }
  bool hit = false;
  // Rejects hits at or before -0.5 but sets no upper limit, so callers check the far end
  // themselves. The face stays null for surfaces found without one.
  auto accept = [&](Fgeomdesc_attr* d, Face* f, int f_type) {
    float lp = 0.0f;
    Map_pnt mp{};
    if (d->geo_func->hit_func(d, line, &lp, &mp) != 1 || !(lp > -0.5f)) return false;
    mp.face = f;
    mp.f_type = f_type;
    mp.c_tol = *tol;
    mp.vt = nullptr;
    h.put(mp, d, lp);
    return true;
  };
  for (int i = 0; i < num_faces; ++i) {
    Face* f = face_list[i];
    if (!f || sas_GetDCface(f) != 0) continue;
    Fgeomdesc_attr* d = surf_of(f);
    if (!can_hit(d) || d->level != 0) continue;
    // A listed face's hit outside -0.5 to 1.5 stays in the arrays but does not make the call
    // succeed.
    if (accept(d, f, 0) && (*pars)[*count - 1] >= -0.5f && (*pars)[*count - 1] <= 1.5f) hit = true;
  }
  bool in_range = false;
  for (int i = 0; i < *count; ++i)
    if ((*pars)[i] >= -0.5f && (*pars)[i] <= 1.5f) in_range = true;
  if (!in_range) {
    each_surface([&](Fgeomdesc_attr* d) {
      if (d->level != 0 || !can_hit(d)) return;
      // A surface already hit through a listed face is not entered twice.
      for (int i = 0; i < *count; ++i)
        if ((*descs)[i] == d) return;
      if (accept(d, nullptr, 0)) hit = true;
    });
  }
  if (level != 0) {
    each_surface([&](Fgeomdesc_attr* d) {
      if (d->level == 0 || !can_hit(d)) return;
      if (accept(d, nullptr, level)) hit = true;
    });
  }
  // Finds the model face under each hit. The work is done on a copy, so a hit for which
  // gbl_chk_mapface finds nothing keeps the face and tolerances it had.
  if (hit && *count > 0) {
    for (int i = 0; i < *count; ++i) {
      Fgeomdesc_attr* d = (*descs)[i];
      if (!d || d->geo_type == FREE_GEOT) continue;
      Map_pnt mp = (*pts)[i];
      float ratio[2] = {0.0f, 0.0f};
      if (d->geo_func->maptol_func) d->geo_func->maptol_func(d, ratio);
      mp.mu_tol = ratio[0] * mp.c_tol;
      mp.mv_tol = ratio[1] * mp.c_tol;
      Face* f = nullptr;
      if (gbl_chk_mapface(level, &mp, d, &f)) {
        mp.face = f;
        (*pts)[i] = mp;
      }
    }
  }
  return hit ? 1 : 0;
}

int EvalPolyIntersection(int level, float* tol, int order, GeoPoint* coefs, float* par0,
                         float* par1, int end_flag, Map_pnt* out, float* par, int num_faces,
                         Face** face_list) {
  // end_flag 0 marches down from par1 and any other value marches up from par0, so the crossing
  // met first from that end wins. For the range 0 to 1 the first window is 1.0 to 0.95, or 0 to
  // 0.05.
  CurveSearch cs;
  cs.eval = [&](float u, GeoPoint* p) { EvaluatePoly(order, coefs, &u, p); };
  cs.level = level;
  cs.tol = *tol;
  cs.num_faces = num_faces;
  cs.face_list = face_list;
  cs.lost_text = "Polynomial intersection --> lost the surface. \n";
  if (end_flag == 0) return curve_search(cs, *par1, *par1 - kStep, -1.0f, *par0, out, par);
  return curve_search(cs, *par0, *par0 + kStep, 1.0f, *par1, out, par);
}

int PolyIntsctSurfAtPar(int level, int order, GeoPoint* coefs, float* tol, float* sp, float* fp,
                        int end_flag, Map_pnt* out, float* par, int num_faces, Face** face_list) {
  out->face = nullptr;
  out->vt = nullptr;
  out->f_type = level;
  out->c_tol = *tol;
  float lo = *sp, hi = *fp;
  if (EvalPolyIntersection(level, tol, order, coefs, &lo, &hi, end_flag, out, par, num_faces,
                           face_list))
    return 1;
  // The second try widens the range by two widths on both sides but starts no further in than the
  // curve's middle. With end_flag 0, the range 0 to 0.2 becomes -0.4 to 0.6, and the upper end is
  // cut to 0.5.
  const float w = *fp - *sp;
  lo = *sp - 2.0f * w;
  hi = *fp + 2.0f * w;
  if (end_flag == 0 && hi > 0.5f) hi = 0.5f;
  if (end_flag == 1 && lo < 0.5f) lo = 0.5f;
  if (EvalPolyIntersection(level, tol, order, coefs, &lo, &hi, end_flag, out, par, num_faces,
                           face_list))
    return 1;
  utl_echo("Polynomial did not intersect a surface.\n");
  *par = hi;
  return 0;
}

int EvalHermIntersection(int level, int intv, HermPoly* poly, float* tol, float* par0,
                         float* par1, Map_pnt* out, float* par) {
  // Here par0 is the upper end: the march runs down from it towards par1.
  CurveSearch cs;
  cs.eval = [&](float u, GeoPoint* p) { EvaluateHermPolyAtPar(intv, poly, &u, p); };
  cs.level = level;
  cs.tol = *tol;
  cs.hermite = true;
  cs.lost_text = "Hermitian intersection --> lost the surface. \n";
  return curve_search(cs, *par0, *par0 - kStep, -1.0f, *par1, out, par);
}

int HermIntsctSurfAtPar(int level, int intv, HermPoly* poly, float* tol, float* sp, float* fp,
                        Map_pnt* out) {
  // The ends are swapped because the march starts at fp. There is no second, wider try, and *out
  // is untouched on failure.
  float p0 = *fp, p1 = *sp, par = 0.0f;
  if (EvalHermIntersection(level, intv, poly, tol, &p0, &p1, out, &par)) return 1;
  utl_echo("Hermitian did not intersect a surface.\n");
  return 0;
}

namespace {

// The angle is in degrees and turns from u towards v; r is the true distance from c only if u and
// v are perpendicular unit vectors.
GeoPoint circle_point(const GeoPoint& c, float r, float deg, const GeoPoint& u, const GeoPoint& v) {
  const float cs = std::cos(deg * kDeg), sn = std::sin(deg * kDeg);
  return GeoPoint{c.x + r * (cs * u.x + sn * v.x), c.y + r * (cs * u.y + sn * v.y),
                  c.z + r * (cs * u.z + sn * v.z)};
}

// The octagon chords about pt in the plane e1-e2 against one face's
// surface: the first hit strictly inside a chord.
bool octagon_hit(Face* f, const GeoPoint& pt, float step, const _locbasis* b, GeoPoint* out) {
  Fgeomdesc_attr* d = surf_of(f);
  if (!can_hit(d)) return false;
  // Chords of 45 degrees, the first running from 22.5 to -22.5 and so centred on e1, which gives
  // the e1 direction precedence. The ninth repeats the first.
  for (int i = 0; i < 9; ++i) {
    const float th = 22.5f - 45.0f * i;
    GeoPoint p0 = circle_point(pt, step, th, b->e1, b->e2);
    GeoPoint p1 = circle_point(pt, step, th - 45.0f, b->e1, b->e2);
    GeoLine l;
    GeoGenLine(&p0, &p1, &l);
    float lp = 0.0f;
    Map_pnt mp{};
    if (d->geo_func->hit_func(d, &l, &lp, &mp) == 1 && lp > 0.0f && lp < 1.0f) {
      *out = GeoPoint{mp.x, mp.y, mp.z};
      return true;
    }
  }
  return false;
}

bool main_side_of(Face* f, OdcObject crack) {
  if (!sas_FaceIsPartOfCrkObj(f, crack)) return false;
  const int side = sas_GetDSface(f);
  return side == sMain || side == sSymm;
}

}  // namespace

int IntsctAnySurf(GeoPoint* pt, float* step, _locbasis* basis, Map_pnt* out) {
  // The point one step along e1; of all the hits found around the circle, the one nearest to it is
  // returned.
  const GeoPoint ext = {pt->x + *step * basis->e1.x, pt->y + *step * basis->e1.y,
                        pt->z + *step * basis->e1.z};
  std::vector<Map_pnt> hits;
  hits.reserve(20);
  for (Face* f : model_faces()) {
    if (sas_FaceIsPartOfCrk(f)) continue;
    Fgeomdesc_attr* d = surf_of(f);
    if (!can_hit(d)) continue;
    // Chords of 20 degrees begin every 10 degrees in the e1-e3 plane, so neighbours overlap by
    // half and a surface crossing near the end of one falls well inside the next. Repeated hits do
    // no harm, since one is chosen by distance.
    for (int i = 0; i < 37; ++i) {
      const float th = 10.0f - 10.0f * i;
      GeoPoint p0 = circle_point(*pt, *step, th, basis->e1, basis->e3);
      GeoPoint p1 = circle_point(*pt, *step, th - 20.0f, basis->e1, basis->e3);
      GeoLine l;
      GeoGenLine(&p0, &p1, &l);
      float lp = 0.0f;
      Map_pnt mp{};
      if (d->geo_func->hit_func(d, &l, &lp, &mp) == 1 && lp > -0.05f && lp < 1.05f) {
        mp.face = f;
        hits.push_back(mp);
      }
    }
  }
  if (hits.empty()) return 0;
  size_t best = 0;
  float bd = 1e30f;
  for (size_t i = 0; i < hits.size(); ++i) {
    const float d = dist3(ext, hits[i].x, hits[i].y, hits[i].z);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  *out = hits[best];
  return 1;
}

int IntsctCrkSurf(OdcObject crack, GeoPoint* pt, float* tol, float* step, Face** face,
                  _locbasis* basis, GeoPoint* out) {
  (void)tol;
  // *step becomes the real distance to the hit. A chord of the octagon runs inside its circle, so
  // a step of 1 comes back between about 0.924 and 1.
  auto found = [&](const GeoPoint& p) {
    *out = p;
    *step = GeoDist(pt, out);
    return 1;
  };
  GeoPoint p;
  // The face from the caller is tried first, which lets a front stay on one face while it can.
  // Otherwise *face follows the search and, after a failure, holds the last face tried.
  if (*face && octagon_hit(*face, *pt, *step, basis, &p)) return found(p);
  std::vector<Face*> faces;
  faces.reserve(10);
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Face* f : model_faces())
    if (main_side_of(f, crack)) faces.push_back(f);
  redPopModel();
  for (Face* f : faces) {
    *face = f;
    if (octagon_hit(f, *pt, *step, basis, &p)) return found(p);
  }
  return 0;
}

int PtOnCrkSurface(OdcObject crack, GeoPoint* ref, float* tol, float* step, Face** face,
                   GeoPoint* pt) {
  (void)crack;
  // Moves *pt onto *face and sets *step to its distance from ref. The face must be set; it is not
  // searched for here.
  Map_pnt mp{};
  if (!*face || !gbl_i_clstpt_face(GEO, tol, *face, pt, &mp, 0)) return 0;
  *pt = GeoPoint{mp.x, mp.y, mp.z};
  *step = GeoDist(ref, pt);
  return 1;
}

int PtOnAnyCrkSurface(OdcObject crack, GeoPoint* pt, float* tol, float* step, Face** face,
                      _locbasis* basis, GeoPoint* test) {
  (void)pt;
  (void)step;
  (void)basis;
  Face* list[20];
  // n goes in as the list's capacity and comes back as the number of faces found.
  int n = 20;
  if (!gbl_clstpt_allgeofaces(tol, test, list, &n)) return 0;
  for (int i = 0; i < n; ++i)
    if (main_side_of(list[i], crack) && (n == 1 || list[i] != *face)) {
      *face = list[i];
      return 1;
    }
  return 0;
}

void GetSurfVector(_locbasis* basis) {
  // Sets e1 to the unit vector of e2 x e3, so both must be set beforehand: e2 (0,1,0) and e3
  // (0,0,1) give (1,0,0). Parallel or zero vectors leave e1 zero.
  const GeoPoint& a = basis->e2;
  const GeoPoint& b = basis->e3;
  GeoPoint c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  if (len > 0.0f) c = GeoPoint{c.x / len, c.y / len, c.z / len};
  basis->e1 = c;
}
