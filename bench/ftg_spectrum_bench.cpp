// Spectrum life integration with the FNK law over the TURBISTAN sequence:
// cycles per second (each cycle one Hermite search, one FNK rate and, in the
// retarded case, one Willenborg step), and the wall time of one prediction
// of about a million cycles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Ftg/ftg_life.h"
#include "Ftg/ftg_spect.h"

namespace {

// The A1AC50AB1 constants (ksi, inches).
_FtgFNKPropsRec props() {
  _FtgFNKPropsRec p{};
  p.uts = 80; p.ys = 58; p.K_Ie = 45; p.K_Ic = 32; p.A_k = 0.75; p.B_k = 0.5;
  p.C = 7e-10; p.n = 2.9; p.p = 0.5; p.q = 0.5; p.DK_0 = 8; p.R_cl = 0.7;
  p.alpha = 2.5; p.S_ratio = 0.3;
  return p;
}

// A centre crack K = S sqrt(pi a) from 0.05 to 1 inch, 20 points.
struct History {
  std::vector<double> a, K;
  _FtgKvsADataRec rec{};
  explicit History(double S) {
    for (int i = 0; i < 20; ++i) {
      a.push_back(0.05 + 0.95 * i / 19.0);
      K.push_back(S * std::sqrt(M_PI * a.back()));
    }
    rec.num_pts = 20;
    rec.a = a.data();
    rec.K = K.data();
  }
};

// One prediction from a0 = 0.1 to the toughness; the stress is chosen so
// that the run lasts about a million cycles.
void BM_SpectrumFNK(benchmark::State& state) {
  const int retard = static_cast<int>(state.range(0));
  static _FtgSpectrum* turbistan = nullptr;
  if (!turbistan) FtgTURBISTANSpectrum(&turbistan);
  if (!turbistan) {  // the site has not installed the sequence
    state.SkipWithError(FtgTURBISTANProblem().c_str());
    return;
  }
  History h(retard ? 31.0 : 30.0);
  _FtgFNKPropsRec f = props();
  _FtgTransferDataRec unit{1.0f, 0.0f};
  double cycles = 0;
  for (auto _ : state) {
    int n = 100, crit = 0;
    float c[100], l[100];
    double th = 0;
    int r = FtgSpectrumFNKLife(&h.rec, &unit, &unit, turbistan, 0, 0.1, &f, 0, 1.0, retard, 0,
                               &n, c, l, &th, &crit);
    if (r != 1) state.SkipWithError("the prediction did not run");
    cycles += c[n - 1];
    benchmark::DoNotOptimize(l);
  }
  state.counters["cycles_per_run"] = cycles / static_cast<double>(state.iterations());
  state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpectrumFNK)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
