// Wing searches: where a new edge goes among the edges at a vertex of a
// face, and where a new face goes among the faces at an edge; the faces on
// either side of an edge on one surface; averaged surface normals at a
// vertex and along an edge.
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_planface.h"

namespace {

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

const double two_pi = 2.0 * std::fabs(std::acos(-1.0));
const float two_pi_f = 2.0f * std::fabs(std::acos(-1.0f));

// The face of a loop-use.
Face* face_of(Loopuse* lu) { return lu->lufu_ptr->fuf_ptr; }

// The edge-use a vertex-use starts when it lies in a loop of f.
Edgeuse* loop_eu_on(Vertexuse* vu, Face* f) {
  if (vu->upptr != EDGEUSE) return nullptr;
  Edgeuse* eu = vu->up.vueu_ptr;
  return eu->upptr == LOOPUSE && face_of(eu->up.eulu_ptr) == f ? eu : nullptr;
}

// The head vertex of e seen from tail_v and the edge-use starting there.
Edgeuse* from_head(Edge* e, Vertex* tail_v) {
  Edgeuse* eu = e->eeu_ptr;
  return eu->euvu_ptr->vuv_ptr != tail_v ? eu : eu->eueu_mate_ptr;
}

void negate(GeoPoint* p) {
  p->x = -p->x;
  p->y = -p->y;
  p->z = -p->z;
}

// Adds a face's surface normal at (u, v) to sum; false without geometry.
bool add_normal(Face* f, float u, float v, GeoPoint* sum) {
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  if (d == nullptr) return false;
  Map_pnt mp{};
  mp.face = f;
  mp.u = u;
  mp.v = v;
  GeoPoint n{0, 0, 0};
  d->geo_func->eval_func(d, &mp, 1, &n);
  sum->x += n.x;
  sum->y += n.y;
  sum->z += n.z;
  return true;
}

int unit_or_sum(GeoPoint* normal) {
  float size = GeoVecLen(normal);
  if (size > 0.001f) {
    normal->x /= size;
    normal->y /= size;
    normal->z /= size;
    return 1;
  }
  return 0;
}

// The face-wing search of red_chk_fwing and red_chk_in_fwing; centroid
// selects the second (angles by red_chk_fwing_angle).
int face_wing(Edge* e, Vertex* tail_v, float normal[3], GeoPoint* centroid, Region* r, Face** f,
              Orient* side, Shell** s) {
  *f = nullptr;
  *s = nullptr;
  Edgeuse* eu0 = e->eeu_ptr;
  if (eu0->upptr == SHELL) {
    if (eu0->up.eus_ptr->sr_ptr == r) {
      *side = UNSPECIFIED;
      *s = eu0->up.eus_ptr;
      return 1;
    }
    raise("NOT_CHKFW_SAMEREG");
    return 0;
  }
  Edgeuse* start = from_head(e, tail_v);
  Vertex* head = start->euvu_ptr->vuv_ptr;
  if (head == tail_v) {
    raise("FND_CHKFW_SELFLOOP");
    return 0;
  }
  GeoPoint t, h;
  red_vertex_xyz(tail_v, &t);
  red_vertex_xyz(head, &h);
  GeoLine line;
  GeoGenLine(&t, &h, &line);
  GeoPoint d = line.e;
  GeoPoint nrm{normal[0], normal[1], normal[2]};
  GeoPoint ref;
  GeoCrossProd(&d, &nrm, &ref);
  float tol = 0.001f * GeoVecLen(&d);
  if (GeoNullVec(&ref, &tol)) {
    raise("BAD_CHKFW_CONSTRNOR");
    return 0;
  }
  float least = two_pi_f;
  bool found = false;
  Edgeuse* eu = start;
  do {
    Faceuse* fu = eu->up.eulu_ptr->lufu_ptr;
    if (fu->fus_ptr->sr_ptr == r) {
      found = true;
      Face* face = fu->fuf_ptr;
      GeoPoint n{0, 0, 0};
      if (Fgeomdesc_attr* desc = red_face_geomdesc(face)) {
        desc->geo_func->facenorm_func(face->a_ptr, &n);
      } else {
        if (!red_faceconstrnorm(face, &n)) return 0;
        if (red_face_crack_side(face) == RED_SOTHER) negate(&n);
      }
      if (fu->orientation == SAME || fu->orientation == OUTSIDE) negate(&n);
      float angle = 0.0f;
      if (centroid == nullptr) {
        GeoPoint dn, rf = ref;
        GeoCrossProd(&d, &n, &dn);
        angle = GeoAngVecAboutLine(&line, &rf, &dn);
      } else {
        red_chk_fwing_angle(e, tail_v, normal, centroid, r, face, &angle);
      }
      if (angle <= least) {
        least = angle;
        *f = face;
        *side = fu->orientation;
        *s = fu->fus_ptr;
      }
    }
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != start);
  if (!found) {
    raise("NOT_CHKFW_SAMEREG");
    return 0;
  }
  return 1;
}

// Whether point q lies inside face f, judged in the plane through q spanned
// by the unit vectors a and b: the face's edges, as straight segments between
// their ends, are crossed an odd number of times by the ray from q along a.
bool inside_face_plane(Face* f, const GeoPoint& q, const GeoPoint& a, const GeoPoint& b) {
  int ne = 0;
  red_g_nef(f, &ne);
  std::vector<Edge*> edges(static_cast<size_t>(ne));
  if (ne > 0) red_g_eflist(f, edges.data(), ne);
  auto plane = [&](Vertex* v, double* s, double* t) {
    GeoPoint p, w;
    red_vertex_xyz(v, &p);
    GeoDiffVec(&p, &q, &w);
    *s = GeoDotProd(&w, &a);
    *t = GeoDotProd(&w, &b);
  };
  bool inside = false;
  for (Edge* x : edges) {
    Vertex *v0, *v1;
    red_g_ve(x, &v0, &v1);
    double s0, t0, s1, t1;
    plane(v0, &s0, &t0);
    plane(v1, &s1, &t1);
    if ((t0 > 0.0) == (t1 > 0.0)) continue;
    double s = s0 + (s1 - s0) * (0.0 - t0) / (t1 - t0);
    if (s > 0.0) inside = !inside;
  }
  return inside;
}

// Whether another face on e than f also has edge x: then the far end of x
// cannot tell f from that face.
bool shared_wing_edge(const std::vector<Face*>& faces, Face* f, Edge* x) {
  for (Face* g : faces) {
    if (g == f) continue;
    int ne = 0;
    red_g_nef(g, &ne);
    std::vector<Edge*> edges(static_cast<size_t>(ne));
    if (ne > 0) red_g_eflist(g, edges.data(), ne);
    for (Edge* y : edges)
      if (y == x) return true;
  }
  return false;
}

}  // namespace

double red_chk_par_angle(float pu, float pv, float qu, float qv) {
  double du = static_cast<double>(qu) - pu, dv = static_cast<double>(qv) - pv;
  if (du == 0.0 && dv == 0.0) return 0.0;
  double a = std::atan2(dv, du);
  return a < 0.0 ? a + two_pi : a;
}

int red_chk_ewing(Vertex* v, Face* f, Orient orient, Direction dir, Map_pnt* coords,
                  Edge** e_wing, Edgeuse** eu_wing, Loop** l) {
  *e_wing = nullptr;
  *eu_wing = nullptr;
  Vertexuse* vu0 = v->vvu_ptr;
  if (vu0->upptr == LOOPUSE) {
    if (face_of(vu0->up.vulu_ptr) == f) {
      *l = vu0->up.vulu_ptr->lul_ptr;
      return 1;
    }
    raise("NOT_CHKEW_ONFACE");
    return 0;
  }
  // The pivot: the parameters of v on f.
  float pu = 0, pv = 0;
  bool pivot = false;
  Vertexuse* vu = vu0;
  do {
    if (loop_eu_on(vu, f) != nullptr) {
      red_vu_uv(vu, &pu, &pv);
      pivot = true;
      break;
    }
    if (vu->upptr == LOOPUSE && face_of(vu->up.vulu_ptr) == f) {
      *l = vu->up.vulu_ptr->lul_ptr;
      return 1;
    }
    vu = vu->vu_next;
  } while (vu != vu0);
  if (!pivot) {
    raise("NOT_CHKEW_ONFACE");
    return 0;
  }
  if (std::fabs(coords->u - pu) <= 0.001f * coords->mu_tol &&
      std::fabs(coords->v - pv) <= 0.001f * coords->mv_tol) {
    raise("SAME_CHKEW_POSITION");
    return 0;
  }
  double a_line = red_chk_par_angle(pu, pv, coords->u, coords->v);
  double least = two_pi;
  vu = vu0;
  do {
    Edgeuse* eu = loop_eu_on(vu, f);
    if (eu != nullptr && eu->up.eulu_ptr->lufu_ptr->orientation == orient) {
      Edgeuse* cand;
      Vertexuse* far;
      if (dir == CW) {
        cand = eu;
        far = eu->eueu_mate_ptr->euvu_ptr;
      } else {
        cand = eu->bck.lueu_ccw;
        far = cand->euvu_ptr;
      }
      float qu, qv;
      red_vu_uv(far, &qu, &qv);
      double a_wing = red_chk_par_angle(pu, pv, qu, qv);
      double angle;
      if (dir == CW)
        angle = a_wing > a_line ? a_wing - a_line : two_pi - (a_line - a_wing);
      else
        angle = a_line > a_wing ? a_line - a_wing : two_pi - (a_wing - a_line);
      if (angle <= least) {
        least = angle;
        *eu_wing = cand;
        *e_wing = cand->eue_ptr;
        *l = cand->up.eulu_ptr->lul_ptr;
      }
    }
    vu = vu->vu_next;
  } while (vu != vu0);
  return 1;
}

int red_chk_fwing(Edge* e, Vertex* tail_v, float normal[3], Region* r, Face** f, Orient* side,
                  Shell** s) {
  return face_wing(e, tail_v, normal, nullptr, r, f, side, s);
}

int red_chk_in_fwing(Edge* e, Vertex* tail_v, float normal[3], GeoPoint* centroid, Region* r,
                     Face** f, Orient* side, Shell** s) {
  for (int i = 0; i < 3; ++i) normal[i] = -normal[i];
  return face_wing(e, tail_v, normal, centroid, r, f, side, s);
}

int red_chk_fwing_angle(Edge* e, Vertex* tail_v, float* /*normal*/, GeoPoint* centroid,
                        Region* /*r*/, Face* f, float* angle) {
  Vertex* head = from_head(e, tail_v)->euvu_ptr->vuv_ptr;
  if (head == tail_v) {
    raise("FND_CHKFW_SELFLOOP");
    return 0;
  }
  GeoPoint t, h;
  red_vertex_xyz(tail_v, &t);
  red_vertex_xyz(head, &h);
  GeoLine line;
  GeoGenLine(&t, &h, &line);
  GeoPoint ref;
  GeoDiffVec(centroid, &h, &ref);
  int nf = 0;
  red_g_nfe_unique(e, &nf);
  std::vector<Face*> faces(static_cast<size_t>(nf));
  if (nf > 0) red_g_f_on_e(e, faces.data(), nf);
  for (Face* face : faces) {
    if (face != f) continue;
    int ne = 0;
    red_g_nef(f, &ne);
    std::vector<Edge*> edges(static_cast<size_t>(ne));
    if (ne > 0) red_g_eflist(f, edges.data(), ne);
    GeoPoint p;
    bool have = false;
    Edge* wing = nullptr;
    for (Edge* x : edges) {
      if (x == e) continue;
      Vertex *a, *b;
      red_g_ve(x, &a, &b);
      if (a != head && b != head) continue;
      red_vertex_xyz(a == head ? b : a, &p);
      have = true;
      wing = x;
      break;
    }
    if (have && shared_wing_edge(faces, f, wing)) {
      // Both faces meet at the same next edge (a loop laid inside a face on
      // one surface): look from e into f itself, across e in the plane of e
      // and that edge, on the side where f lies.
      GeoPoint d, w, n, m;
      GeoDiffVec(&h, &t, &d);
      GeoDiffVec(&p, &h, &w);
      GeoCrossProd(&d, &w, &n);
      GeoCrossProd(&n, &d, &m);
      float len = GeoVecLen(&d), mlen = GeoVecLen(&m);
      if (len > 0.0f && mlen > 1e-6f * len * len * len) {
        GeoPoint a{d.x / len, d.y / len, d.z / len}, b{m.x / mlen, m.y / mlen, m.z / mlen};
        float step = 1e-3f * len;
        GeoPoint q{0.5f * (t.x + h.x) + step * b.x, 0.5f * (t.y + h.y) + step * b.y,
                   0.5f * (t.z + h.z) + step * b.z};
        if (!inside_face_plane(f, q, a, b)) negate(&b);
        *angle = GeoAngVecAboutLine(&line, &ref, &b);
        continue;
      }
    }
    if (!have) {
      // The point of f at the centre of its parameter box.
      float box[4];
      red_face_box(f, box);
      Map_pnt mp{};
      mp.face = f;
      mp.u = (box[0] + box[1]) * 0.5f;
      mp.v = (box[2] + box[3]) * 0.5f;
      GeoPoint n;
      if (Fgeomdesc_attr* d = red_face_geomdesc(f)) d->geo_func->eval_func(d, &mp, 0, &n);
      p = {mp.x, mp.y, mp.z};
    }
    GeoPoint dir;
    GeoDiffVec(&p, &h, &dir);
    *angle = GeoAngVecAboutLine(&line, &ref, &dir);
  }
  return 1;
}

int red_chk_surffe(Edge* e, Face* surface, Orient orient, Vertex* tail_v, Face** right_f,
                   Face** left_f, Loop** right_l, Loop** left_l) {
  *right_f = *left_f = nullptr;
  *right_l = *left_l = nullptr;
  Edgeuse* eu0 = e->eeu_ptr;
  if (eu0->upptr == SHELL) return 0;
  Fgeomdesc_attr* surf = red_face_geomdesc(surface);
  int count = 0;
  Edgeuse* eu = eu0;
  do {
    Face* face = face_of(eu->up.eulu_ptr);
    if (surf != nullptr && red_face_geomdesc(face) == surf) {
      Faceuse* fu = face->ffu_ptr->orientation == orient ? face->ffu_ptr : face->ffu_ptr->fufu_mate_ptr;
      Edgeuse* side = eu->up.eulu_ptr->lufu_ptr == fu ? eu : eu->eueu_mate_ptr;
      Loop* loop = side->up.eulu_ptr->lul_ptr;
      ++count;
      bool right = tail_v != nullptr ? side->euvu_ptr->vuv_ptr == tail_v : count == 1;
      if (right) {
        *right_f = face;
        *right_l = loop;
      } else {
        *left_f = face;
        *left_l = loop;
      }
    }
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != eu0 && count < 2);
  return count > 0 ? 1 : 0;
}

int red_chk_vnormal(Vertex* v, GeoPoint* normal) {
  if (v->vvu_ptr->upptr == SHELL) return 0;
  *normal = {0, 0, 0};
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> faces(static_cast<size_t>(n));
  if (n > 0) red_g_fvlist(v, faces.data(), n);
  for (Face* f : faces) {
    if (red_face_crack_side(f) == RED_SOTHER || red_face_geomdesc(f) == nullptr) continue;
    Vertexuse* vu = nullptr;
    if (!red_chk_vuonface(v, f, &vu)) continue;
    float u, w;
    red_vu_uv(vu, &u, &w);
    add_normal(f, u, w, normal);
  }
  return unit_or_sum(normal);
}

int red_chk_enormal(Edge* e, double ratio_uv, GeoPoint* normal) {
  Edgeuse* eu0 = e->eeu_ptr;
  if (eu0->upptr == SHELL) return 0;
  *normal = {0, 0, 0};
  float t = static_cast<float>(ratio_uv);
  Edgeuse* eu = eu0;
  do {
    Face* f = face_of(eu->up.eulu_ptr);
    if (red_face_crack_side(f) != RED_SOTHER && red_face_geomdesc(f) != nullptr) {
      float u0, v0, u1, v1;
      red_vu_uv(eu->euvu_ptr, &u0, &v0);
      red_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &u1, &v1);
      add_normal(f, (1 - t) * u0 + t * u1, (1 - t) * v0 + t * v1, normal);
    }
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != eu0);
  return unit_or_sum(normal);
}
