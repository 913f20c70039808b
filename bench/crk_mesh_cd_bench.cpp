// setMeshCdPoints over mesh levels of about 10^4, 10^5 and 10^6 entities
// (an n x n quadrilateral mesh in the unit square whose GEO face is a crack
// face, the mesh row at y = 0.1 its front). The time per mesh entity
// ("per_entity") should stay within 2x across the sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "red_bench_models.h"

namespace {

template <class T>
std::vector<T*> ring(T* head, T* T::*next) {
  std::vector<T*> out;
  for (T* x = head; x; x = x->*next) {
    out.push_back(x);
    if (x->*next == head) break;
  }
  return out;
}

bool on_front(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return std::fabs(p.y - 0.1f) < 1e-4f;
}

// A fresh program with the n x n mesh coded as the main side of a crack
// whose front is the mesh row at y = 0.1; the crack, or 0.
OdcObject cracked_mesh(int n, long* entities) {
  batch_run = 1;
  print_echo = 0;
  gbl_kalvinit();
  if (!red_bench::quad_mesh_square(n)) return 0;
  auto crk = static_cast<OdcObject>(OdcSendFactoryMsg(&ThreeDCrkClassRec, "new", CRK_TYPE_THREED, 0));
  red_setmodel(GEO_MODEL);
  Face* geo = curr_model->mf_ptr;
  sas_SetDCface(geo, 1);
  sas_SetDSface(geo, sMain);
  sas_SetCrkGeoFace(geo, crk);
  red_setmodel(MSH_MODEL);
  long count = 0;
  for (Vertex* v : ring(curr_model->mv_ptr, &Vertex::v_next)) {
    sas_SetDCvt(v, on_front(v) ? vFrntBdry : vSurf);
    sas_SetDSvt(v, sMain);
    ++count;
  }
  for (Edge* e : ring(curr_model->me_ptr, &Edge::e_next)) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    sas_SetDCedge(e, on_front(a) && on_front(b) ? eFrntBdry : eSurf);
    sas_SetDSedge(e, sMain);
    ++count;
  }
  for (Face* f : ring(curr_model->mf_ptr, &Face::f_next)) {
    sas_SetDCface(f, 1);
    sas_SetDSface(f, sMain);
    ++count;
  }
  *entities = count;
  return crk;
}

void BM_SetMeshCdPoints(benchmark::State& state) {
  const long wanted = state.range(0);
  const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(wanted) / 4.0)));
  long entities = 0;
  const OdcObject crk = cracked_mesh(n, &entities);
  if (!crk) {
    state.SkipWithError("the mesh was refused");
    return;
  }
  for (auto _ : state) OdcSendMsg(crk, "setMeshCdPoints");
  const ThreeDCrkRec* c = crk_3d(crk);
  if (c->num_edges != n || c->num_verts != n + 1) state.SkipWithError("unexpected caches");
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["cd_verts"] = c->num_verts;
  state.counters["per_entity"] =
      benchmark::Counter(static_cast<double>(entities),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SetMeshCdPoints)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
