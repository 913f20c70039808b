// The vertex and face indexes answer every look-up as the walk of the
// model does, through random builds, deletions, moved vertices (onto each
// other, so that the first in ring order decides), changed face boxes and
// tolerances from zero to wider than the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_gensplit.h"
#include "Red/red_index.h"
#include "Red/red_link.h"
#include "Red/red_loopbox.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "support/red_fixtures.h"

namespace {

using IndexedLookups = GeoTest;

template <class T>
std::vector<T*> ring(T* first, T* T::*next) {
  std::vector<T*> out;
  if (T* x = first) {
    do {
      out.push_back(x);
      x = x->*next;
    } while (x != nullptr && x != first);
  }
  return out;
}

GeoPoint xyz(Vertex* v) {
  GeoPoint p;
  red_vertex_xyz(v, &p);
  return p;
}

void set_xyz(Vertex* v, GeoPoint p) {
  float c[3] = {p.x, p.y, p.z};
  red_sas_vertex(SET_XYZ, v->a_ptr, c);
}

std::string point_text(const GeoPoint& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// The inclusion of (u, v) in f counted edge-use by edge-use, each reading
// both of its ends afresh: the reference for the walks that read a shared
// end only once.
int inside_read_one_by_one(Map_pnt at, Face* f) {
  int n = 0;
  for (Loop* l : red_face_loops(f))
    red_each_eu_of_loop(l, [&](Edgeuse* eu) { n += red_eu_intrct(eu, &at); });
  return n % 2;
}

// The parameter box of a face by one walk of every use of its edge loops
// from the start value: the reference for the kept loop boxes.
std::vector<float> face_box_walked(Face* f) {
  std::vector<Loop*> loops = red_face_loops(f);
  float u = 0.0f, v = 0.0f;
  if (!loops.empty())
    red_each_vu_of_loop(loops[0], [&](Vertexuse* vu) {
      red_vu_uv(vu, &u, &v);
      return true;
    });
  std::vector<float> b = {u, u, v, v};
  for (Loop* l : loops) {
    if (l->llu_ptr->downptr != EDGEUSE) continue;
    red_each_vu_of_loop(l, [&](Vertexuse* w) {
      float x, y;
      red_vu_uv(w, &x, &y);
      b[0] = std::min(b[0], x);
      b[1] = std::max(b[1], x);
      b[2] = std::min(b[2], y);
      b[3] = std::max(b[3], y);
      return false;
    });
  }
  return b;
}

std::string bits_text(const float* b, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    unsigned w;
    std::memcpy(&w, &b[i], sizeof w);
    s += std::to_string(b[i]) + "/" + std::to_string(w) + " ";
  }
  return s;
}

// Every loop's kept box (and every face's box) of the model of that level
// is, bit for bit, what a walk gives (the level is left current).
void expect_kept_boxes_walked(const std::string& what, int level) {
  red_setmodel(static_cast<M_sub_type>(level));
  if (curr_model == nullptr || red_model_level(curr_model) != level) return;
  for (Face* f : ring(curr_model->mf_ptr, &Face::f_next)) {
    for (Loop* l : red_face_loops(f)) {
      float kept[4] = {1, 2, 3, 4}, walked[4] = {1, 2, 3, 4};
      ASSERT_EQ(red_lbox_get(l, kept), red_lbox_walk(l, walked)) << what;
      ASSERT_EQ(bits_text(kept, 4), bits_text(walked, 4))
          << what << ", level " << level << ", face " << f->cnt << ", loop " << l->cnt;
    }
    float box[4];
    red_chk_parbndbox(f, box);
    ASSERT_EQ(bits_text(box, 4), bits_text(face_box_walked(f).data(), 4))
        << what << ", level " << level << ", face " << f->cnt;
  }
}

// While alive, loops of at least n uses keep their boxes.
class Kept_from {
 public:
  explicit Kept_from(int n) : was_(red_lbox_min_uses) { red_lbox_min_uses = n; }
  ~Kept_from() { red_lbox_min_uses = was_; }
  Kept_from(const Kept_from&) = delete;
  Kept_from& operator=(const Kept_from&) = delete;

 private:
  int was_;
};

// Runs a look-up once on the indexes and once walking; the texts of what
// each answered must agree.
template <class Lookup>
void expect_same(Lookup lookup, const std::string& what) {
  std::string indexed = lookup();
  red_index_walk_only = 1;
  std::string walked = lookup();
  red_index_walk_only = 0;
  ASSERT_EQ(indexed, walked) << what;
}

// What one look-up of all the points answers: for each point the vertex,
// the found flag and the coordinates written back, then the notes of the
// faces that hold a point with no vertex near it.
std::string mapped_text(std::vector<Map_pnt> c) {
  const int n = static_cast<int>(c.size());
  std::vector<Vertex*> v(c.size());
  std::vector<int> found(c.size());
  std::vector<Red_incl_note> notes;
  red_chk_mapverts_noting(n, c.data(), v.data(), found.data(), &notes);
  std::string s;
  for (int i = 0; i < n; ++i)
    s += std::to_string(found[i]) + ":" + std::to_string(v[i] ? v[i]->cnt : 0) + "@" +
         bits_text(&c[i].u, 1) + "," + bits_text(&c[i].v, 1) + "," +
         point_text({c[i].x, c[i].y, c[i].z}) + " ";
  for (const Red_incl_note& k : notes)
    s += "note f" + std::to_string(k.face->cnt) + " " + bits_text(&k.u, 1) + "," +
         bits_text(&k.v, 1) + " " + std::to_string(k.inside) + " ";
  return s;
}

// Points at each use of the loops of f, and at distances from them that
// decide: half way to the next use (two at one distance), exactly the
// tolerance off, four tolerances off, far off; each
// with tolerances in the given order. The look-up of every point
// answers as the walk does.
void expect_points_of_face_as_walked(Face* f, const std::vector<float>& tols) {
  std::vector<std::pair<float, float>> uses;
  for (Loop* l : red_face_loops(f))
    red_each_vu_of_loop(l, [&](Vertexuse* vu) {
      float u, v;
      red_vu_uv(vu, &u, &v);
      uses.emplace_back(u, v);
      return false;
    });
  for (float tol : tols)
    for (size_t i = 0; i < uses.size(); ++i) {
      const auto [u, v] = uses[i];
      const auto [nu, nv] = uses[(i + 1) % uses.size()];
      const float at[][2] = {{u, v},           {0.5f * (u + nu), 0.5f * (v + nv)},
                             {u + tol, v},     {u, v - tol},
                             {u + 4 * tol, v}, {u - 4 * tol, v + 4 * tol},
                             {u + 1e3f, v}};
      std::vector<Map_pnt> pts;
      for (const auto& a : at) {
        Map_pnt c{};
        c.face = f;
        c.c_tol = 1e-4f;
        c.mu_tol = c.mv_tol = tol;
        c.u = a[0];
        c.v = a[1];
        pts.push_back(c);
      }
      expect_same([&] { return mapped_text(pts); }, "points of face " + std::to_string(f->cnt) +
                                                        ", tolerance " + std::to_string(tol));
      if (::testing::Test::HasFatalFailure()) return;
    }
}

class EditRun {
 public:
  explicit EditRun(unsigned seed) : rng_(seed), uv_rng_(seed + 1000u) {}
  EditRun(const EditRun&) = delete;
  EditRun& operator=(const EditRun&) = delete;

  // A square at z = -1 whose mesh face takes elements on a 6 x 6 grid of
  // its parameters: many faces of one surface, touching at their edges.
  void make_mesh_face() {
    Face* geo = nullptr;
    if (kt::red_plane_face({{0, 0, -1}, {4, 0, -1}, {4, 4, -1}, {0, 4, -1}}, &geo) != 1) return;
    sdv_ = geo;
    for (int k = 0; k < 3; ++k) sdv_ = kt::red_face_child(sdv_, k);
    mesh_ = kt::red_face_child(sdv_, 3);
    Edgeuse* eu = mesh_->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    for (int i = 0; i < 4; ++i, eu = eu->fwd.lueu_cw) {
      corner_[i] = Map_pnt{};
      red_GetUVCoords_VonF(eu->euvu_ptr->vuv_ptr, mesh_, &corner_[i]);
    }
  }

  void step(int n) {
    SCOPED_TRACE(testing::Message() << "step " << n);
    int what = pick(10);
    if (what < 4) add_face();
    else if (what < 5) delete_face();
    else if (what < 8) add_element();
    check_kept_boxes();
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<std::pair<Vertex*, GeoPoint>> moved;
    std::vector<std::pair<Face*, std::vector<float>>> boxed;
    for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
      red_setmodel(static_cast<M_sub_type>(level));
      if (curr_model == nullptr || red_model_level(curr_model) != level) continue;
      std::vector<Vertex*> vs = ring(curr_model->mv_ptr, &Vertex::v_next);
      std::vector<Face*> fs = ring(curr_model->mf_ptr, &Face::f_next);
      // Some vertices onto others or elsewhere, some face boxes shifted;
      // all put back after the look-ups.
      for (int k = 0; k < 3 && !vs.empty(); ++k) {
        Vertex* v = vs[pick(static_cast<int>(vs.size()))];
        moved.emplace_back(v, xyz(v));
        GeoPoint to = pick(2) ? xyz(vs[pick(static_cast<int>(vs.size()))])
                              : GeoPoint{coord(), coord(), coord()};
        set_xyz(v, to);
      }
      if (!fs.empty() && pick(2)) {
        Face* f = fs[pick(static_cast<int>(fs.size()))];
        std::vector<float> box(4);
        red_face_box(f, box.data());
        boxed.emplace_back(f, box);
        float d = static_cast<float>(pick(3)) * 2.0f - 2.0f;
        float shifted[4] = {box[0] + d, box[1] + d, box[2] - 0.25f, box[3] + 0.25f};
        red_sas_face(SET_FACE_BOX, f->a_ptr, shifted);
        look_up_faces(fs, f);
      }
      look_up_vertices(vs);
      look_up_faces(fs, nullptr);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) set_xyz(it->first, it->second);
    for (auto it = boxed.rbegin(); it != boxed.rend(); ++it)
      red_sas_face(SET_FACE_BOX, it->first->a_ptr, it->second.data());
  }

  // Points at the vertex-uses of the loops of some faces on each level
  // (some nudged, some repeated, some far off): one call for all of them
  // answers what a call per point does, on the indexes and walking.
  void look_up_points_together() {
    for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
      red_setmodel(static_cast<M_sub_type>(level));
      if (curr_model == nullptr || red_model_level(curr_model) != level) continue;
      std::vector<Face*> fs = ring(curr_model->mf_ptr, &Face::f_next);
      if (fs.empty()) continue;
      std::vector<Map_pnt> pts;
      static const float tols[] = {0.0f, 1e-5f, 1e-3f, 0.3f, 2.0f};
      for (int k = 0; k < 8; ++k) {
        Face* on = fs[pick(static_cast<int>(fs.size()))];
        Map_pnt c{};
        c.face = on;
        c.c_tol = 1e-4f;
        c.mu_tol = tols[pick(5)];
        c.mv_tol = tols[pick(5)];
        std::vector<Vertexuse*> uses;
        Loop* l = nullptr;
        red_g_lf(on, FIRST, &l);
        for (Loop* first = l; l != nullptr;) {
          Vertexuse* vu = nullptr;
          red_g_vul(l, FIRST, &vu);
          for (Vertexuse* vfirst = vu; vu != nullptr;) {
            uses.push_back(vu);
            red_g_vul(l, NEXT, &vu);
            if (vu == vfirst) break;
          }
          red_g_lf(on, NEXT, &l);
          if (l == first) break;
        }
        if (!uses.empty() && pick(4) != 0) {
          const int at = pick(static_cast<int>(uses.size()));
          red_vu_uv(uses[at], &c.u, &c.v);
          if (pick(2)) c.u += 0.5f * c.mu_tol;
          if (pick(3) == 0) {  // half way to another use: two at one distance
            float u, v;
            red_vu_uv(uses[(at + 1) % uses.size()], &u, &v);
            c.u = 0.5f * (c.u + u);
            c.v = 0.5f * (c.v + v);
          }
        } else {
          c.u = coord();
          c.v = coord();
        }
        pts.push_back(c);
        if (pick(3) == 0) pts.push_back(c);
      }
      const int n = static_cast<int>(pts.size());
      auto text = [&](bool together) {
        std::vector<Map_pnt> c = pts;
        std::vector<Vertex*> v(n);
        std::vector<int> found(n);
        if (together) {
          red_chk_mapverts(n, c.data(), v.data(), found.data());
        } else {
          for (int i = 0; i < n; ++i) red_chk_mapverts(1, &c[i], &v[i], &found[i]);
        }
        std::string s;
        for (int i = 0; i < n; ++i)
          s += std::to_string(found[i]) + ":" + std::to_string(v[i] ? v[i]->cnt : 0) + "@" +
               std::to_string(c[i].u) + "," + std::to_string(c[i].v) + "," +
               point_text({c[i].x, c[i].y, c[i].z}) + " ";
        return s;
      };
      std::string alone = text(false);
      ASSERT_EQ(text(true), alone) << "level " << level;
      expect_same([&] { return text(true); }, "mapped points together");
      expect_same([&] { return mapped_text(pts); }, "mapped points with notes");
    }
  }

  // An n x n mesh made element by element, row by row (the mesh face's
  // inner loop grows to 4n uses), the kept boxes checked after each; only
  // the first count elements when count is given.
  void mesh_rows(int n, int count = -1) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (count >= 0 && j * n + i >= count) return;
        SCOPED_TRACE(testing::Message() << "element " << i << "," << j);
        ASSERT_EQ(add_element_at(i, j, n), 1);
        expect_kept_boxes_walked("mesh element", MSH_MODEL);
        if (::testing::Test::HasFatalFailure()) return;
      }
  }

  // The element at grid cell (i, j) of an n x n grid on the mesh face.
  int add_element_at(int i, int j, int n) {
    red_setmodel(MSH_MODEL);
    Map_pnt pts[4] = {mesh_point(i, j, n), mesh_point(i + 1, j, n), mesh_point(i + 1, j + 1, n),
                      mesh_point(i, j + 1, n)};
    Vertex* bdry[4] = {};
    return red_a_mf(4, pts, bdry, sdv_);
  }

  Face* mesh_face() const { return mesh_; }

  // Moves the parameters of a few vertex-uses of the mesh face (through
  // blocks other uses share, in other loops too) onto values that decide a
  // ray's crossings: level with another use (a horizontal segment, a ray
  // through a vertex), onto another use, -0 and +0, far off, not finite;
  // after each move and after all are put back, points at and near the
  // uses of the mesh face and another face are looked up as the walk does.
  void look_up_with_parameters_moved() {
    red_setmodel(MSH_MODEL);
    if (curr_model == nullptr || mesh_ == nullptr) return;
    std::vector<Vertexuse*> uses;
    for (Loop* l : red_face_loops(mesh_))
      red_each_vu_of_loop(l, [&](Vertexuse* vu) {
        if (vu->a_ptr != nullptr) uses.push_back(vu);
        return false;
      });
    if (uses.size() < 2) return;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<Vertexuse*, std::vector<float>>> was;
    for (int k = 0; k < 4; ++k) {
      Vertexuse* vu = uses[uv_rng_() % uses.size()];
      Vertexuse* other = uses[uv_rng_() % uses.size()];
      float uv[2], to[2];
      red_vu_uv(vu, &uv[0], &uv[1]);
      red_vu_uv(other, &to[0], &to[1]);
      was.push_back({vu, {uv[0], uv[1]}});
      const float at[][2] = {{uv[0] + 0.01f, to[1]}, {to[0], to[1]},  {-0.0f, uv[1]},
                             {uv[0], 0.0f},          {uv[0], 50.0f},  {uv[0], inf},
                             {nan, uv[1]},           {uv[0], nan}};
      red_vu_set_uv(vu, at[uv_rng_() % 8]);
      look_up_points_of_mesh_model({1e-5f, 0.3f});
      if (::testing::Test::HasFatalFailure()) return;
    }
    for (auto it = was.rbegin(); it != was.rend(); ++it) red_vu_set_uv(it->first, it->second.data());
    look_up_points_of_mesh_model({1e-5f});
  }

  // Points of the mesh face and of another face of the mesh model.
  void look_up_points_of_mesh_model(const std::vector<float>& tols) {
    red_setmodel(MSH_MODEL);
    std::vector<Face*> fs = ring(curr_model->mf_ptr, &Face::f_next);
    for (Face* f : {mesh_, fs[uv_rng_() % fs.size()]}) {
      expect_points_of_face_as_walked(f, tols);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  // How many face notes the look-ups of faces checked.
  int notes_seen() const { return notes_seen_; }

  // The kept loop boxes against the walk; then the parameters of a few
  // vertex-uses (their blocks shared by other uses, in other loops too)
  // moved outward, inward, onto a bound, to -0 and +0, each compared, and
  // put back, compared again.
  void check_kept_boxes() {
    for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) {
      expect_kept_boxes_walked("after the edit", level);
      if (::testing::Test::HasFatalFailure()) return;
      if (curr_model == nullptr || red_model_level(curr_model) != level) continue;
      std::vector<Face*> fs = ring(curr_model->mf_ptr, &Face::f_next);
      if (fs.empty()) continue;
      std::vector<std::pair<Vertexuse*, std::vector<float>>> was;
      for (int k = 0; k < 3; ++k) {
        Face* f = fs[uv_rng_() % fs.size()];
        std::vector<Vertexuse*> uses;
        for (Loop* l : red_face_loops(f))
          red_each_vu_of_loop(l, [&](Vertexuse* vu) {
            uses.push_back(vu);
            return false;
          });
        if (uses.empty()) continue;
        Vertexuse* vu = uses[uv_rng_() % uses.size()];
        if (vu->a_ptr == nullptr) continue;
        float uv[2];
        red_vu_uv(vu, &uv[0], &uv[1]);
        was.push_back({vu, {uv[0], uv[1]}});
        float box[4];
        red_chk_parbndbox(f, box);
        const float to[][2] = {{box[0] - 1.0f, uv[1]}, {0.5f * (box[0] + box[1]), 0.5f * (box[2] + box[3])},
                               {box[1], box[2]},        {-0.0f, uv[1]},
                               {0.0f, -0.0f},           {uv[0], box[3] + 0.5f}};
        red_vu_set_uv(vu, to[uv_rng_() % 6]);
        expect_kept_boxes_walked("parameters moved", level);
        if (::testing::Test::HasFatalFailure()) return;
      }
      for (auto it = was.rbegin(); it != was.rend(); ++it) red_vu_set_uv(it->first, it->second.data());
      expect_kept_boxes_walked("parameters put back", level);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

 private:
  Kept_from all_kept_{1};  // every edge loop keeps its box through the run
  std::mt19937 rng_;
  std::mt19937 uv_rng_;  // the parameter moves, apart from the edits' draws
  int notes_seen_ = 0;
  Face* sdv_ = nullptr;
  Face* mesh_ = nullptr;
  Map_pnt corner_[4];

  Map_pnt mesh_point(int i, int j, int n = 6) {
    float a = 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(n),
          b = 0.1f + 0.8f * static_cast<float>(j) / static_cast<float>(n);
    Map_pnt p{};
    p.face = mesh_;
    p.f_type = 4;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-5f;
    const Map_pnt* c = corner_;
    p.u = (1 - a) * (1 - b) * c[0].u + a * (1 - b) * c[1].u + a * b * c[2].u + (1 - a) * b * c[3].u;
    p.v = (1 - a) * (1 - b) * c[0].v + a * (1 - b) * c[1].v + a * b * c[2].v + (1 - a) * b * c[3].v;
    Fgeomdesc_attr* d = red_face_geomdesc(mesh_);
    GeoPoint nrm;
    d->geo_func->eval_func(d, &p, 0, &nrm);
    return p;
  }

  void add_element() {
    if (mesh_ == nullptr) return;
    int i = pick(6), j = pick(6);
    red_setmodel(MSH_MODEL);
    Map_pnt pts[4] = {mesh_point(i, j), mesh_point(i + 1, j), mesh_point(i + 1, j + 1),
                      mesh_point(i, j + 1)};
    Vertex* bdry[4] = {};
    red_a_mf(4, pts, bdry, sdv_);
    err_reset();
  }

  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  float coord() { return static_cast<float>(pick(9)) * 0.5f; }

  // A unit square on a grid of planes z = 0, 1, 2: neighbours share edges
  // and vertices, the same square twice is refused.
  void add_face() {
    float x = static_cast<float>(pick(5)), y = static_cast<float>(pick(5)),
          z = static_cast<float>(pick(3));
    kt::red_plane_face({{x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z}, {x, y + 1, z}}, nullptr,
                       pick(2) ? 1e-4 : 1e-3);
    err_reset();
  }

  void delete_face() {
    red_setmodel(GEO_MODEL);
    if (curr_model == nullptr) return;
    std::vector<Face*> fs = ring(curr_model->mf_ptr, &Face::f_next);
    if (fs.empty()) return;
    red_d_genf(fs[pick(static_cast<int>(fs.size()))], pick(2));
    err_reset();
  }

  double tolerance() {
    static const double tols[] = {0.0, 1e-5, 1e-4, 0.3, 0.7, 3.0};
    return tols[pick(6)];
  }

  void look_up_vertices(const std::vector<Vertex*>& vs) {
    int n = 1 + pick(4);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i) {
      GeoPoint p = !vs.empty() && pick(3) ? xyz(vs[pick(static_cast<int>(vs.size()))])
                                          : GeoPoint{coord(), coord(), coord()};
      if (pick(2)) p.x += 0.5e-4f;
      pts.push_back(p);
    }
    double tol = tolerance();
    auto text = [&](bool walk) {
      std::vector<GeoPoint> c = pts;
      std::vector<Vertex*> v(n);
      std::vector<int> found(n);
      if (walk) red_chk_verts_walk(tol, n, c.data(), v.data(), found.data());
      else red_chk_verts(tol, n, c.data(), v.data(), found.data());
      std::string s;
      for (int i = 0; i < n; ++i)
        s += std::to_string(found[i]) + ":" + std::to_string(v[i] ? v[i]->cnt : 0) + "@" +
             point_text(c[i]) + " ";
      return s;
    };
    ASSERT_EQ(text(false), text(true)) << "tolerance " << tol;
    expect_same([&] { return text(false); }, "vertices");
  }

  // At a vertex of a face (or in the box of face shifted), give or take.
  void look_up_faces(const std::vector<Face*>& fs, Face* shifted) {
    if (fs.empty()) return;
    Face* on = shifted != nullptr ? shifted : fs[pick(static_cast<int>(fs.size()))];
    Map_pnt c{};
    c.face = on;
    if (shifted != nullptr) {
      float box[4];
      red_face_box(on, box);
      c.u = (box[0] + box[1]) / 2;
      c.v = (box[2] + box[3]) / 2;
    } else {
      Loop* l = nullptr;
      Vertexuse* vu = nullptr;
      red_g_lf(on, FIRST, &l);
      if (l != nullptr) red_g_vul(l, FIRST, &vu);
      if (vu != nullptr) red_vu_uv(vu, &c.u, &c.v);
      if (pick(2)) {
        c.u += static_cast<float>(pick(5)) * 0.25f - 0.5f;
        c.v += static_cast<float>(pick(5)) * 0.25f - 0.5f;
      }
    }
    static const float tols[] = {0.0f, 1e-5f, 1e-3f, 0.3f, 2.0f};
    c.mu_tol = tols[pick(5)];
    c.mv_tol = tols[pick(5)];
    c.c_tol = 1e-4f;
    expect_same(
        [&] {
          Map_pnt p = c;
          Face* f = nullptr;
          int ok = red_chk_face(&p, &f);
          err_reset();
          Edge* e = nullptr;
          int found_edge = 0;
          Face* g = nullptr;
          Map_pnt q = c;
          red_chk_ef(&q, &e, &found_edge, &g);
          err_reset();
          Vertex* v = nullptr;
          int found = 0;
          Map_pnt r = c;
          red_chk_mapverts(1, &r, &v, &found);
          return std::to_string(ok) + " f" + std::to_string(f ? f->cnt : 0) + " e" +
                 std::to_string(e ? e->cnt : 0) + " " + std::to_string(found_edge) + " g" +
                 std::to_string(g ? g->cnt : 0) + " v" + std::to_string(v ? v->cnt : 0) + " " +
                 std::to_string(found) + " " + std::to_string(r.u) + "," + std::to_string(r.v) +
                 " " + std::to_string(r.x);
        },
        "faces, tolerances " + std::to_string(c.mu_tol) + " " + std::to_string(c.mv_tol));
    // The look-up's notes of which faces hold the point: each as the
    // inclusion test answers, and the face found with them the one found
    // without.
    Map_pnt p = c;
    std::vector<Red_incl_note> notes;
    Vertex* v = nullptr;
    int found = 0;
    red_chk_mapverts_noting(1, &p, &v, &found, &notes);
    notes_seen_ += static_cast<int>(notes.size());
    for (const Red_incl_note& k : notes) {
      Map_pnt at = p;
      at.u = k.u;
      at.v = k.v;
      EXPECT_EQ(k.inside, red_i_finclsn(&at, k.face)) << "face " << k.face->cnt;
      EXPECT_EQ(k.inside, inside_read_one_by_one(at, k.face)) << "face " << k.face->cnt;
    }
    Map_pnt q = p;
    Face* plain = nullptr;
    int plain_ok = red_chk_face(&q, &plain);
    err_reset();
    Face* noted = nullptr;
    EXPECT_EQ(red_chk_face_noted(&p, &noted, notes), plain_ok);
    err_reset();
    EXPECT_EQ(noted, plain);
  }
};

TEST_F(IndexedLookups, AnswerAsTheWalkThroughRandomEdits) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    kt::geo_clear();
    kt::geo_init();
    EditRun run(seed);
    run.make_mesh_face();
    for (int n = 0; n < 150; ++n) {
      run.step(n);
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(run.notes_seen(), 0);
  }
}

// Random edits (faces added and deleted, elements splitting the mesh face's
// loops and joining its holes, vertices and face boxes moved) with every
// edge loop keeping its segments: after each, points at, between and near
// the uses of every mesh face are looked up as the walk looks them up,
// also while parameters sit level with others, on others, at zeros of
// either sign, far off and not finite.
TEST_F(IndexedLookups, KeptSegmentsAnswerAsTheWalkThroughEdits) {
  for (unsigned seed : {21u, 22u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    kt::geo_clear();
    kt::geo_init();
    EditRun run(seed);
    run.make_mesh_face();
    for (int n = 0; n < 40; ++n) {
      SCOPED_TRACE(testing::Message() << "edit " << n);
      run.step(n);
      if (HasFatalFailure()) return;
      run.look_up_with_parameters_moved();
      if (HasFatalFailure()) return;
    }
  }
}

// A mesh made like the mapped mesher's, element after element: the inner
// loop of the mesh face keeps its box (uses at a bound leave it as the next
// row covers them, new uses widen it) and the box is the walk's at every
// step; the same with parameters moved through shared blocks between
// rows.
TEST_F(IndexedLookups, LargeLoopKeepsItsBoxAsTheMeshGrows) {
  kt::geo_clear();
  kt::geo_init();
  EditRun run(7);
  run.make_mesh_face();
  {
    Kept_from large(16);
    run.mesh_rows(9);
    if (HasFatalFailure()) return;
    run.check_kept_boxes();
  }
}

// Points on and near the uses of the mesh face's large inner loop (whose
// box is kept) are looked up as the walk looks them up: at its uses,
// between two uses, one and four tolerances off, with tolerances growing
// and shrinking again; after parameters move through shared blocks and
// back, and after more elements, the same.
TEST_F(IndexedLookups, LargeLoopFindsVerticesAsTheWalk) {
  kt::geo_clear();
  kt::geo_init();
  EditRun run(11);
  run.make_mesh_face();
  Kept_from large(16);
  run.mesh_rows(8, 30);
  if (HasFatalFailure()) return;
  red_setmodel(MSH_MODEL);
  const std::vector<float> tols = {1e-5f, 1e-3f, 0.05f, 0.3f, 1e-5f, 2.0f, 1e-4f};
  expect_points_of_face_as_walked(run.mesh_face(), tols);
  if (HasFatalFailure()) return;
  run.check_kept_boxes();
  if (HasFatalFailure()) return;
  red_setmodel(MSH_MODEL);
  expect_points_of_face_as_walked(run.mesh_face(), tols);
  if (HasFatalFailure()) return;
  for (const auto& cell : {std::pair{6, 3}, std::pair{7, 3}, std::pair{0, 4}})
    ASSERT_EQ(run.add_element_at(cell.first, cell.second, 8), 1);
  red_setmodel(MSH_MODEL);
  expect_points_of_face_as_walked(run.mesh_face(), tols);
}

// Elements apart make holes of the mesh face, each loop keeping its box;
// an element between them joins the holes into one (either hole made
// first): every box is the walk's after every element.
TEST_F(IndexedLookups, JoinedLoopsKeepTheBoxOfBoth) {
  struct Case {
    int cells[3][2];
  };
  const Case cases[] = {
      {{{0, 0}, {2, 0}, {1, 0}}}, {{{2, 0}, {0, 0}, {1, 0}}},
      {{{0, 0}, {2, 2}, {1, 1}}}, {{{1, 0}, {1, 2}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cells " << c.cells[0][0] << "," << c.cells[0][1] << " "
                                    << c.cells[1][0] << "," << c.cells[1][1]);
    kt::geo_clear();
    kt::geo_init();
    EditRun run(9);
    run.make_mesh_face();
    for (const auto& cell : c.cells) {
      ASSERT_EQ(run.add_element_at(cell[0], cell[1], 3), 1);
      expect_kept_boxes_walked("element", MSH_MODEL);
      if (HasFatalFailure()) return;
    }
  }
}

// Meshes built element by element, edited (faces added, deleted, split by
// elements) and looked up with many mapped points at once.
TEST_F(IndexedLookups, MappedPointsTogetherAnswerAsOneByOne) {
  for (unsigned seed : {4u, 5u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    kt::geo_clear();
    kt::geo_init();
    EditRun run(seed);
    run.make_mesh_face();
    for (int n = 0; n < 80; ++n) {
      run.step(n);
      run.look_up_points_together();
      if (HasFatalFailure()) return;
    }
  }
}

// An edge-use whose far end (its mate's use) holds a block of its own,
// apart from the next edge-use's: the crossings take that end, in the
// inclusion test and in the look-up's notes alike. The end is moved far
// along +u, so that a point right of the edge's old place is crossed by
// the old segment and not by the moved one.
TEST_F(IndexedLookups, EdgeEndWithABlockOfItsOwnCountsAsItsMateHolds) {
  Face* f = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &f), 1);
  red_setmodel(GEO_MODEL);
  float box[4];
  red_chk_parbndbox(f, box);
  const float w = box[1] - box[0];
  ASSERT_GT(w, 0.0f);
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  ASSERT_NE(l, nullptr);
  Edgeuse* eu = nullptr;
  float a[2] = {0, 0}, b[2] = {0, 0};
  red_each_eu_of_loop(l, [&](Edgeuse* x) {
    float p[2], q[2];
    red_vu_uv(x->euvu_ptr, &p[0], &p[1]);
    red_vu_uv(x->eueu_mate_ptr->euvu_ptr, &q[0], &q[1]);
    if (eu == nullptr && p[1] != q[1]) {
      eu = x;
      std::copy(p, p + 2, a);
      std::copy(q, q + 2, b);
    }
  });
  ASSERT_NE(eu, nullptr);
  Vertexuse* end = eu->eueu_mate_ptr->euvu_ptr;
  ASSERT_EQ(end->a_ptr, eu->fwd.lueu_cw->euvu_ptr->a_ptr) << "the corner's uses share a block";
  Attr_ptr shared = end->a_ptr;
  end->a_ptr = reinterpret_cast<Attr_ptr>(red_sas_vertexuse(INSTANCE, nullptr, nullptr));
  float moved[2] = {b[0] + 3 * w, b[1]};
  red_sas_vertexuse(SET_UV, end->a_ptr, moved);
  red_sas_vertexuse(DELETE, shared, nullptr);
  red_store_face_box(f);

  auto point = [&](float u, float v) {
    Map_pnt p{};
    p.face = f;
    p.u = u;
    p.v = v;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-5f;
    return p;
  };
  Map_pnt right = point(std::max(a[0], b[0]) + 0.5f * w, 0.5f * (a[1] + b[1]));
  ASSERT_EQ(red_seg_intrct(a[0], a[1], b[0], b[1], &right), 1);
  ASSERT_EQ(red_eu_intrct(eu, &right), 0);
  for (Map_pnt p : {right, point(0.5f * (box[0] + box[1]), 0.5f * (box[2] + box[3]))}) {
    SCOPED_TRACE(testing::Message() << p.u << "," << p.v);
    const int want = inside_read_one_by_one(p, f);
    EXPECT_EQ(red_i_finclsn(&p, f), want);
    std::vector<Red_incl_note> notes;
    Vertex* v = nullptr;
    int found = 0;
    red_chk_mapverts_noting(1, &p, &v, &found, &notes);
    EXPECT_EQ(found, 0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].face, f);
    EXPECT_EQ(notes[0].inside, want);
  }
}

// Vertices moved one by one onto one spot, from the end of the ring to its
// head: the look-up answers the one nearest the head, whatever order the
// index met them in.
TEST_F(IndexedLookups, FirstOfTheRingAmongCoincidentVertices) {
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 1);
  ASSERT_EQ(kt::red_plane_face({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}), 1);
  red_setmodel(GEO_MODEL);
  std::vector<Vertex*> vs = ring(curr_model->mv_ptr, &Vertex::v_next);
  ASSERT_EQ(vs.size(), 6u);
  const GeoPoint at{0.5f, 0.5f, 0.0f};
  for (size_t k = vs.size(); k-- > 0;) {
    set_xyz(vs[k], at);
    GeoPoint c = at;
    Vertex* v = nullptr;
    int found = 0;
    red_chk_verts(1e-4, 1, &c, &v, &found);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(v, vs[k]) << "after moving " << vs.size() - k;
  }
}

// Faces of different surfaces share parameter ranges, so the face index
// keeps each surface apart; a face that takes another face's surface is
// found on that surface at the next look-up.
TEST_F(IndexedLookups, FaceTakingAnotherSurfaceIsFoundOnIt) {
  Face *a = nullptr, *b = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &a), 1);
  ASSERT_EQ(kt::red_plane_face({{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, &b), 1);
  red_setmodel(GEO_MODEL);
  ASSERT_NE(red_face_geomdesc(a), red_face_geomdesc(b));
  auto found_on_a = [&] {
    float box[4];
    red_face_box(b, box);
    Map_pnt c{};
    c.face = a;
    c.u = (box[0] + box[1]) / 2;
    c.v = (box[2] + box[3]) / 2;
    c.c_tol = 1e-4f;
    Face* f = nullptr;
    red_chk_face(&c, &f);
    err_reset();
    return f;
  };
  expect_same([&] { return std::to_string(found_on_a() ? found_on_a()->cnt : 0); }, "before");
  EXPECT_NE(found_on_a(), b);
  sas_face(CPY_F_GEOTYPE, sas_w(b->a_ptr), sas_w(a->a_ptr));
  ASSERT_EQ(red_face_geomdesc(a), red_face_geomdesc(b));
  EXPECT_EQ(found_on_a(), b);
  expect_same([&] { return std::to_string(found_on_a() ? found_on_a()->cnt : 0); }, "after");
}

}  // namespace
