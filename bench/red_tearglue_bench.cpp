// Tearing and gluing back an interior surface of a five-level model: a slab
// [0, n] x [0, n] x [0, 2] of unit squares made with red_a_gextf, holding a
// patch of p x p interior unit squares at z = 1 made with red_a_gintf
// (clear of the walls). The patch is torn (red_tear_gf on each face, then red_tear_ge
// on each edge between two patch faces, which joins their thin regions)
// and glued back (red_glue_ge on those edges, whose merges cut the joined
// region apart again, then red_glue_gf on each face).
//
// Tearing time per patch face should stay within 2x from the 10^4-face
// model to the 10^5-face one. The glue's shell-split walk (the faces
// connected to the glued face, marked and unmarked on every level) is
// timed apart (walk_s) beside the whole edge glue (glue_edges_s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <type_traits>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_tear.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_bench_models.h"

namespace {

using red_bench::fresh_database;
using red_bench::plane_face;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class T>
T* child(T* x, int k) {
  static const int down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return reinterpret_cast<T*>(red_sas_level(std::is_same_v<T, Face> ? FACE : EDGE, GEO_MODEL + k,
                                            down[k], x->a_ptr, 0));
}

template <class T>
std::vector<T*> down_chain(T* x) {
  std::vector<T*> c{x};
  for (int k = 0; k < 4 && c.back() != nullptr; ++k) c.push_back(child(c.back(), k));
  return c;
}

Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

std::vector<Edgeuse*> loop_uses(Faceuse* fu) {
  std::vector<Edgeuse*> out;
  Edgeuse* h = fu->fulu_ptr->dwn.lueu_ptr;
  for (Edgeuse* x = h;;) {
    out.push_back(x);
    x = x->fwd.lueu_cw;
    if (x == h) return out;
  }
}

// The use of e in the loop of face-use fu.
Edgeuse* use_in(Faceuse* fu, Edge* e) {
  Edgeuse* h = fu->fulu_ptr->dwn.lueu_ptr;
  for (Edgeuse* x = h;;) {
    if (x->eue_ptr == e) return x;
    x = x->fwd.lueu_cw;
    if (x == h) return nullptr;
  }
}

// The region of the wedge between the copy and the face along e.
Region* wedge_region(Edge* e, Face* copy, Face* face) {
  for (Faceuse* fu : {copy->ffu_ptr, copy->ffu_ptr->fufu_mate_ptr}) {
    Edgeuse* x = use_in(fu, e);
    if (x != nullptr && fu_of(x->eueu_radial_ptr)->fuf_ptr == face) return fu->fus_ptr->sr_ptr;
  }
  return nullptr;
}

// The uses of e of the two copies, in the radial order the tear walks
// from the first copy's use in r1.
std::vector<Edgeuse*> moving_uses(Edge* e, Face* c1, Face* c2, Region* r1) {
  Faceuse* fu = c1->ffu_ptr;
  if (fu->fus_ptr->sr_ptr != r1) fu = fu->fufu_mate_ptr;
  Edgeuse* found = use_in(fu, e);
  std::vector<Edgeuse*> out;
  if (found == nullptr) return out;
  int n = 0;
  red_g_nradial_eue(e, &n);
  Edgeuse* l = found->eueu_radial_ptr;
  for (int i = 0; i < n; ++i) {
    Face* f = fu_of(l)->fuf_ptr;
    if (f == c1 || f == c2) out.push_back(l);
    l = l->eueu_mate_ptr->eueu_radial_ptr;
  }
  return out;
}

int interior_face(std::vector<GeoPoint> pts, Region* r, Face** f) {
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  std::vector<int> fe(pts.size(), 0), fv(pts.size(), 0);
  std::vector<Edge*> el(pts.size(), nullptr);
  std::vector<Vertex*> vl(pts.size(), nullptr);
  return red_a_gintf(1e-4, PLAN_FACE, &vts, &net, r, f, 0, fe.data(), el.data(), fv.data(),
                     vl.data());
}

// The slab of side n with the patch of side p; the patch squares by cell
// (i + p j), cell (i, j) spanning [i + 1, i + 2] x [j + 1, j + 2].
bool build_slab(int n, int p, std::vector<Face*>* mid) {
  fresh_database();
  Face* f = nullptr;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      if (plane_face({{x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}, {x + 1, y, 0}}, &f) != 1) return false;
    }
  for (int z = 0; z < 2; ++z)
    for (int i = 0; i < n; ++i) {
      const float a = static_cast<float>(i), z0 = static_cast<float>(z), N = static_cast<float>(n);
      if (plane_face({{a, 0, z0}, {a + 1, 0, z0}, {a + 1, 0, z0 + 1}, {a, 0, z0 + 1}}, &f) != 1 ||
          plane_face({{a, N, z0}, {a, N, z0 + 1}, {a + 1, N, z0 + 1}, {a + 1, N, z0}}, &f) != 1 ||
          plane_face({{0, a, z0}, {0, a, z0 + 1}, {0, a + 1, z0 + 1}, {0, a + 1, z0}}, &f) != 1 ||
          plane_face({{N, a, z0}, {N, a + 1, z0}, {N, a + 1, z0 + 1}, {N, a, z0 + 1}}, &f) != 1)
        return false;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      if (plane_face({{x, y, 2}, {x + 1, y, 2}, {x + 1, y + 1, 2}, {x, y + 1, 2}}, &f) != 1) return false;
    }
  // The slab's solid, the region the interior squares go into (not looked
  // for by position at each square).
  red_setmodel(GEO_MODEL);
  Model* gm = nullptr;
  red_getcurrmodel(&gm);
  Region* solid = gm->mr_ptr->mr_next;
  mid->assign(static_cast<size_t>(p) * p, nullptr);
  for (int j = 0; j < p; ++j)
    for (int i = 0; i < p; ++i) {
      const float x = static_cast<float>(i + 1), y = static_cast<float>(j + 1);
      if (interior_face({{x, y, 1}, {x + 1, y, 1}, {x + 1, y + 1, 1}, {x, y + 1, 1}}, solid,
                        &(*mid)[static_cast<size_t>(j) * p + i]) != 1)
        return false;
    }
  return true;
}

// The edge shared by two faces.
Edge* shared_edge(Face* a, Face* b) {
  for (Edgeuse* x : loop_uses(a->ffu_ptr))
    if (use_in(b->ffu_ptr, x->eue_ptr) != nullptr) return x->eue_ptr;
  return nullptr;
}

struct Torn {
  Face* f1;
  Face* f2;
  Edge* e;
  Edge* copy = nullptr;
};

void BM_TearGlue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int p = static_cast<int>(state.range(1));
  double t_tear_f = 0, t_tear_e = 0, t_glue_e = 0, t_walk = 0, t_glue_f = 0;
  int faces = 0, counts_back = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Face*> mid;
    if (!build_slab(n, p, &mid)) {
      state.SkipWithError("the slab was refused");
      return;
    }
    red_setmodel(GEO_MODEL);
    faces = 0;
    {
      Model* m = nullptr;
      red_getcurrmodel(&m);
      for (Face* f = m->mf_ptr; f != nullptr;) {
        ++faces;
        f = f->f_next;
        if (f == m->mf_ptr) break;
      }
    }
    std::vector<Face*> patch;
    std::vector<Torn> inner;
    for (int j = 0; j < p; ++j)
      for (int i = 0; i < p; ++i) {
        const size_t c = static_cast<size_t>(j) * p + i;
        patch.push_back(mid[c]);
        if (i + 1 < p) inner.push_back({mid[c], mid[c + 1], nullptr});
        if (j + 1 < p) inner.push_back({mid[c], mid[c + static_cast<size_t>(p)], nullptr});
      }
    for (Torn& t : inner) t.e = shared_edge(t.f1, t.f2);
    std::vector<int> before;
    for (int k = 0; k < 5; ++k) {
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      Model* m = nullptr;
      red_getcurrmodel(&m);
      before.push_back(static_cast<int>(red_ring_list(m->mf_ptr, &Face::f_next).size()));
      before.push_back(static_cast<int>(red_ring_list(m->me_ptr, &Edge::e_next).size()));
      before.push_back(static_cast<int>(red_ring_list(m->mr_ptr, &Region::mr_next).size()));
    }
    state.ResumeTiming();

    std::vector<Face*> copies(patch.size(), nullptr);
    auto t0 = std::chrono::steady_clock::now();
    for (size_t c = 0; c < patch.size(); ++c) {
      Loop* nl = nullptr;
      Shell* ns = nullptr;
      Region* nr = nullptr;
      if (red_tear_gf(patch[c], &copies[c], &nl, &ns, &nr) != 1) {
        state.SkipWithError("a face tear was refused");
        return;
      }
    }
    t_tear_f += seconds_since(t0);
    auto copy_of = [&](Face* f) {
      for (size_t c = 0; c < patch.size(); ++c)
        if (patch[c] == f) return copies[c];
      return static_cast<Face*>(nullptr);
    };

    t0 = std::chrono::steady_clock::now();
    for (Torn& t : inner) {
      Face* c1 = copy_of(t.f1);
      Face* c2 = copy_of(t.f2);
      std::vector<Edge*> ec = down_chain(t.e);
      std::vector<Face*> f1c = down_chain(t.f1), f2c = down_chain(t.f2), c1c = down_chain(c1),
                         c2c = down_chain(c2);
      std::vector<std::vector<Edgeuse*>> lists;
      for (int k = 0; k < 5; ++k) {
        Region* r1 = wedge_region(ec[k], c1c[k], f1c[k]);
        lists.push_back(moving_uses(ec[k], c1c[k], c2c[k], r1));
      }
      red_setmodel(GEO_MODEL);
      Region* r1 = wedge_region(t.e, c1, t.f1);
      Region* r2 = wedge_region(t.e, c2, t.f2);
      int rkill = 0;
      if (red_tear_ge(t.e, c1, r1, r2, 2, lists[0].data(), lists[1].data(), lists[2].data(),
                      lists[3].data(), lists[4].data(), &t.copy, &rkill) != 1) {
        state.SkipWithError("an edge tear was refused");
        return;
      }
    }
    t_tear_e += seconds_since(t0);

    for (Torn& t : inner) {
      Face* c1 = copy_of(t.f1);
      auto w0 = std::chrono::steady_clock::now();
      std::vector<Face*> f1c = down_chain(t.f1);
      for (int k = 0; k < 5; ++k) {
        red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
        red_traverse_fu_shell(f1c[k]->ffu_ptr, nullptr, 1, 0);
        red_traverse_fu_shell(f1c[k]->ffu_ptr, nullptr, 0, 0);
      }
      t_walk += seconds_since(w0);
      t0 = std::chrono::steady_clock::now();
      const int glued = red_glue_ge(t.e, t.copy, t.f1, c1);
      t_glue_e += seconds_since(t0);
      if (glued != 1) {
        state.SkipWithError("an edge glue was refused");
        return;
      }
    }

    t0 = std::chrono::steady_clock::now();
    for (size_t c = 0; c < patch.size(); ++c)
      if (red_glue_gf(patch[c], copies[c]) != 1) {
        state.SkipWithError("a face glue was refused");
        return;
      }
    t_glue_f += seconds_since(t0);

    state.PauseTiming();
    std::vector<int> after;
    for (int k = 0; k < 5; ++k) {
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      Model* m = nullptr;
      red_getcurrmodel(&m);
      after.push_back(static_cast<int>(red_ring_list(m->mf_ptr, &Face::f_next).size()));
      after.push_back(static_cast<int>(red_ring_list(m->me_ptr, &Edge::e_next).size()));
      after.push_back(static_cast<int>(red_ring_list(m->mr_ptr, &Region::mr_next).size()));
    }
    counts_back = after == before ? 1 : 0;
    state.ResumeTiming();
  }
  const double m = static_cast<double>(p) * p;
  state.counters["model_faces"] = faces;
  state.counters["torn_faces"] = m;
  state.counters["tear_faces_s"] = t_tear_f;
  state.counters["tear_edges_s"] = t_tear_e;
  state.counters["tear_us_per_face"] = 1e6 * (t_tear_f + t_tear_e) / m;
  state.counters["glue_edges_s"] = t_glue_e;
  state.counters["walk_s"] = t_walk;
  state.counters["glue_faces_s"] = t_glue_f;
  state.counters["counts_back"] = counts_back;
}
BENCHMARK(BM_TearGlue)
    ->Args({70, 10})
    ->Args({70, 32})
    ->Args({223, 10})
    ->Args({223, 32})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
