#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Ftg/ftg_life.h"
#include "Utl/utl_echo.h"

double FtgTransfer(const _FtgTransferDataRec* t, double v) {
  return t ? t->factor * v + t->offset : v;
}

namespace {

std::string last_problem;

// Records why a run is refused, for the caller to show; false.
bool refuse(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool refuse(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  last_problem = buf;
  return false;
}

// The curve of one integration, released when the run ends.
struct Curve {
  _HermiteDataRec* h = nullptr;
  explicit Curve(const _FtgKvsADataRec* hist) { h = HermiteInit(hist->num_pts, hist->a, hist->K); }
  ~Curve() { HermiteFree(h); }
  Curve(const Curve&) = delete;
  Curve& operator=(const Curve&) = delete;
  double last_a() const { return h->x[h->num_segs]; }
  double last_K() const { return h->y[h->num_segs]; }
};

// At least two points, every number finite, lengths positive and rising.
bool history_ok(const _FtgKvsADataRec* hist) {
  if (!hist || !hist->a || !hist->K || hist->num_pts < 2)
    return refuse("The stress intensity history holds %d point%s; at least 2 are needed.",
                  hist && hist->a && hist->K ? hist->num_pts : 0,
                  hist && hist->a && hist->K && hist->num_pts == 1 ? "" : "s");
  for (int i = 0; i < hist->num_pts; ++i) {
    const double a = hist->a[i], K = hist->K[i];
    if (!std::isfinite(a) || !std::isfinite(K))
      return refuse("History point %d is not a number: a = %g, K = %g.", i + 1, a, K);
    if (i == 0 && !(a > 0.0))
      return refuse("History point 1 has the crack length %g; lengths must be positive.", a);
    if (i > 0 && !(a > hist->a[i - 1]))
      return refuse("History lengths must increase: point %d has a = %g after a = %g.", i + 1, a,
                    hist->a[i - 1]);
  }
  return true;
}

// An initial length the history covers: from the origin to its last length.
bool start_ok(const _FtgKvsADataRec* hist, double a0) {
  const double last = hist->a[hist->num_pts - 1];
  if (a0 >= 0.0 && a0 <= last) return true;
  return refuse("The initial crack length %g lies outside the history (0 to %g).", a0, last);
}

bool steps_ok(int steps) {
  return steps >= 2 || refuse("The number of integration steps (%d) must be at least 2.", steps);
}

// Constant amplitude needs a range of stress intensity: R below 1.
bool ratio_ok(double R) {
  return R < 1.0 || refuse("The stress ratio R = %g leaves no range of load; R must be below 1.", R);
}

bool paris_ok(const _FtgParisDataRec* p) {
  if (!p) return refuse("No Paris constants are set.");
  if (!(p->C > 0.0f) || !std::isfinite(p->C))
    return refuse("The Paris constant C = %g must be positive.", (double)p->C);
  if (!(p->n > 0.0f) || !std::isfinite(p->n))
    return refuse("The Paris exponent n = %g must be positive.", (double)p->n);
  return true;
}

bool fnk_ok(const _FtgFNKPropsRec* f) {
  if (!f) return refuse("No FNK material is set.");
  if (!(f->C > 0.0) || !std::isfinite(f->C))
    return refuse("The FNK constant C = %g must be positive.", f->C);
  if (!(f->n > 0.0) || !std::isfinite(f->n))
    return refuse("The FNK exponent n = %g must be positive.", f->n);
  if (!(f->K_Ic > 0.0) || !std::isfinite(f->K_Ic))
    return refuse("The FNK toughness K_Ic = %g must be positive.", f->K_Ic);
  return true;
}

bool yield_ok(int retard_model, double ys) {
  return retard_model != 1 || ys > 0.0 ||
         refuse("Willenborg retardation needs a positive yield stress (ys = %g).", ys);
}

// A spectrum with countable cycles, one of which at least has a range of
// load after the load transfer.
bool spectrum_ok(_FtgSpectrum* spect, const _FtgTransferDataRec* st) {
  const int count = spect ? FtgSpectCountCycles(spect) : 0;
  if (count <= 0) return refuse("The load spectrum holds no cycle.");
  _FtgSpectEvalHandle* h = FtgSpectEvalInit(spect);
  float smin, smax;
  _FtgEvalFlags fl;
  bool range = false;
  for (int i = 0; i < count && !range; ++i) {
    FtgSpectEvalNextCycle(h, &smin, &smax, &fl);
    range = FtgTransfer(st, smax) - FtgTransfer(st, smin) > 0.0;
  }
  FtgSpectEvalFree(h);
  return range || refuse("Every one of the %d cycles of the load spectrum has a range of 0.", count);
}

// K at a crack length through the stress-intensity transfer and, when
// given, the load transfer.
double k_at(Curve& c, double a, const _FtgTransferDataRec* kt, const _FtgTransferDataRec* st) {
  double K = 0.0;
  HermiteFindY(c.h, a, &K);
  K = FtgTransfer(kt, K);
  return st ? FtgTransfer(st, K) : K;
}

// Inverse of both transfers: the history K at which the transferred K is v.
double k_before(double v, const _FtgTransferDataRec* kt, const _FtgTransferDataRec* st) {
  if (st) {
    if (st->factor == 0.0f) return 0.0;
    v = (v - st->offset) / st->factor;
  }
  if (kt) {
    if (kt->factor == 0.0f) return 0.0;
    v = (v - kt->offset) / kt->factor;
  }
  return v;
}

// Stores at most `limit` curve points.
struct Points {
  int limit;
  float* cycles;
  float* length;
  int stored = 0;
  bool add(double N, double a) {
    if (stored >= limit) return false;
    cycles[stored] = (float)N;
    length[stored] = (float)a;
    ++stored;
    return true;
  }
};

// How a constant-amplitude pass ended.
struct Pass {
  double N = 0.0, a = 0.0;
  int result = 1;  // 1 at its end or the toughness, 2 arrested, -1 no growth at a0
};

// One constant-amplitude pass: N = integral of da / (da/dN) on `steps`
// equal steps from a0 to a_f, each step by Simpson's rule (the rate at its
// middle as well as at its ends). `rate` gives da/dN from (K, a); `stop`
// tests K against the toughness. Where the rate falls to 0 the crack
// arrests: the pass ends at the length where growth stops.
template <class Rate, class Stop>
Pass integrate(Curve& c, double a0, double a_f, int steps, const _FtgTransferDataRec* kt,
               const _FtgTransferDataRec* st, Points& pts, Rate rate, Stop stop) {
  double step = (a_f - a0) / (steps - 1);
  int p = pts.limit > 1 ? steps / (pts.limit - 1) : steps;
  if (p < 1) p = 1;
  int next_sample = 0;
  Pass r;
  double N = 0.0, prev_dnda = 0.0, prev_a = a0, a = a0;
  auto dnda_at = [&](double at) {
    double K = k_at(c, at, kt, st);
    if (stop(K)) return 0.0;
    double v = rate(K, at);
    return v > 0.0 && std::isfinite(v) ? 1.0 / v : HUGE_VAL;
  };
  for (int i = 0; i < steps; ++i) {
    double ai = i == steps - 1 ? a_f : a0 + i * step;
    if (ai > a_f) break;
    double mid = i > 0 ? dnda_at(0.5 * (prev_a + ai)) : 0.0;
    double K = k_at(c, ai, kt, st);
    if (stop(K)) {
      std::printf("K exceeds K_c\n");
      if (i > 0) N += prev_dnda / 2.0 * (ai - prev_a);  // the rate grows without bound at K_c
      a = a_f;
      break;
    }
    double dadn = rate(K, ai);
    if (!(dadn > 0.0) || !std::isfinite(dadn)) {
      if (i == 0) {
        r.result = -1;
        break;
      }
      // The crack stops between the last growing length and this one.
      double lo = prev_a, hi = ai;
      for (int k = 0; k < 60; ++k) {
        double m = 0.5 * (lo + hi);
        if (dnda_at(m) < HUGE_VAL) lo = m;
        else hi = m;
      }
      N += prev_dnda * (lo - prev_a);
      a = lo;
      r.result = 2;
      break;
    }
    double dnda = 1.0 / dadn;
    if (i > 0)
      N += mid < HUGE_VAL ? (prev_dnda + 4.0 * mid + dnda) / 6.0 * (ai - prev_a)
                          : (dnda + prev_dnda) / 2.0 * (ai - prev_a);
    prev_dnda = dnda;
    prev_a = a = ai;
    if (i == next_sample) {
      pts.add(N, a);
      next_sample += p;
    }
  }
  if (r.result != -1) pts.add(N, a);  // the final point, when there is room for it
  r.N = N;
  r.a = a;
  return r;
}

}  // namespace

std::string FtgLifeProblem() { return last_problem; }

int FtgConstantAmpFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                          const _FtgTransferDataRec* st, int units, double R, double a0,
                          const _FtgFNKPropsRec* fnk, int prob_type, double thickness, int steps,
                          int* num_plot_steps, float* cycles, float* length, double* DK_th_r,
                          int* crit_flag) {
  last_problem.clear();
  if (!history_ok(hist) || !fnk_ok(fnk) || !start_ok(hist, a0) || !steps_ok(steps) ||
      !ratio_ok(R))
    return 0;
  Curve c(hist);
  double th;
  ThresholdDK(a0, R, units, fnk, &th);
  double K0 = k_at(c, a0, kt, st);
  if (th > (1.0 - R) * K0) {
    *DK_th_r = th;
    return -1;
  }
  double K_last = FtgTransfer(st, FtgTransfer(kt, c.last_K()));
  double Kc;
  CritToughness(thickness, units, prob_type, fnk, &Kc);
  double a_f = c.last_a();
  if (Kc > K_last && Kc > K0) {
    *crit_flag = 0;
  } else {
    // The first length from a0 on where K reaches the toughness.
    double x;
    if (K0 >= Kc) a_f = a0;
    else if (HermiteFindXAfter(c.h, k_before(Kc, kt, st), a0, &x) == 0) a_f = x;
    *crit_flag = 1;
  }
  Points pts{*num_plot_steps, cycles, length};
  // Each length is tested against its own threshold by the law.
  Pass r = integrate(
      c, a0, a_f, steps, kt, st, pts,
      [&](double K, double a) {
        double v = 0.0;
        FtgFNKGrowthRate((1.0 - R) * K, a, R, thickness, units, prob_type, fnk, &v);
        return v;
      },
      [&](double K) { return K >= Kc; });
  if (r.result == 2) ThresholdDK(r.a, R, units, fnk, DK_th_r);
  if (r.result != -1) *num_plot_steps = pts.stored;
  return r.result;
}

int FtgConstantAmpParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                            const _FtgTransferDataRec* st, double R, double a0,
                            const _FtgParisDataRec* paris, int steps, int* num_plot_steps,
                            float* cycles, float* length) {
  last_problem.clear();
  if (!history_ok(hist) || !paris_ok(paris) || !start_ok(hist, a0) || !steps_ok(steps) ||
      !ratio_ok(R))
    return 0;
  Curve c(hist);
  Points pts{*num_plot_steps, cycles, length};
  Pass r = integrate(
      c, a0, c.last_a(), steps, kt, st, pts,
      [&](double K, double) {
        double dK = (1.0 - R) * K;
        return dK > 0.0 ? FtgParisRate(paris, dK) : 0.0;
      },
      [](double) { return false; });
  if (r.result != -1) *num_plot_steps = pts.stored;
  return r.result;
}

int FtgConstantAmpSinhLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                           const _FtgTransferDataRec* st, double R, double a0,
                           const _FtgSinhDataRec* sinh, int steps, int* num_plot_steps,
                           float* cycles, float* length) {
  last_problem.clear();
  if (!history_ok(hist) || !start_ok(hist, a0) || !steps_ok(steps) || !ratio_ok(R)) return 0;
  if (!sinh) {
    refuse("No Sinh constants are set.");
    return 0;
  }
  Curve c(hist);
  int limit = *num_plot_steps;
  double N_prev = 0.0;
  int stored = 0, result = 1;
  // The step count doubles until the life changes by no more than half a
  // percent (a bounded number of times).
  for (int pass = 0; pass < 12; ++pass) {
    c.h->cur_seg_x = c.h->cur_seg_y = 0;
    Points pts{limit, cycles, length};
    Pass r = integrate(
        c, a0, c.last_a(), steps, kt, st, pts,
        [&](double K, double) {
          double dK = (1.0 - R) * K;
          return dK > 0.0 ? FtgSinhRate(sinh, dK) : 0.0;
        },
        [&](double K) { return K >= sinh->Kc && sinh->Kc > 0.0f; });
    stored = pts.stored;
    result = r.result;
    if (result == -1 || r.N == 0.0 || (r.N - N_prev) / r.N <= 0.005) break;
    N_prev = r.N;
    if (steps > INT_MAX / 2) break;
    steps *= 2;
  }
  if (result != -1) *num_plot_steps = stored;
  return result;
}

int FtgConstantAmpLookUpLife() {
  last_problem.clear();
  utl_echo("Lookup table integration not implemented yet!\n");
  utl_echo("Need to redefine the lookup table spreadsheet\n");
  utl_echo("and define the integration scheme in FtgPredict\n");
  return 1;
}

namespace {

struct SpectrumRun {
  const _FtgKvsADataRec* hist;
  const _FtgTransferDataRec* kt;
  const _FtgTransferDataRec* st;
  _FtgSpectrum* spect;
  double a0;
  int retard_model, anal_type;
  double ys;
  int* num_plot_steps;
  float* cycles;
  float* length;
};

// Cycle by cycle from a0 to the last history length. `rate` gives da/dN
// from (dK, a, R), each cycle tested against its own threshold; `stop`
// tests Kmax against the toughness. A whole pass of the spectrum without
// growth repeats for ever: the crack has stopped growing (result 2), or
// never started (result -1, the curve untouched).
template <class Rate, class Stop>
int run_spectrum(const SpectrumRun& r, Curve& c, Rate rate, Stop stop) {
  _FtgSpectEvalHandle* h = FtgSpectEvalInit(r.spect);
  float smin, smax;
  _FtgEvalFlags fl;
  FtgSpectEvalNextCycle(h, &smin, &smax, &fl);
  double cmin = FtgTransfer(r.st, smin), cmax = FtgTransfer(r.st, smax);
  int limit = *r.num_plot_steps;
  std::vector<float> cy((size_t)(limit > 0 ? limit : 1)), le(cy.size());
  Points pts{limit, cy.data(), le.data()};
  double a = r.a0, a_f = c.last_a(), N = 0.0;
  double s = limit > 1 ? (a_f - r.a0) / (limit - 1) : (a_f - r.a0);
  pts.add(0.0, r.a0);
  double next = r.a0 + s, a_recover = 0.0, a_mark = r.a0;
  const long long pass = FtgSpectCountCycles(r.spect);
  long long in_pass = 0;
  int result = 1;
  for (;;) {
    double K = 0.0;
    HermiteFindY(c.h, a, &K);
    K = FtgTransfer(r.kt, K);
    double Kmax = cmax * K, Kmin = cmin * K;
    if (stop(Kmax)) {
      std::printf("Kmax exceeds K_c\n");
      a = a_f;
      break;
    }
    double dK, R;
    if (r.retard_model == 1) {
      FtgWillenborg(Kmax, Kmin, a, r.ys, r.anal_type, &a_recover, &dK, &R);
    } else {
      dK = Kmax - Kmin;
      R = Kmax != 0.0 ? Kmin / Kmax : 1.0;
    }
    double da = dK > 0.0 ? rate(dK, a, R) : 0.0;
    if (da > 0.0 && std::isfinite(da)) a += da;
    N += 1.0;
    bool done = a >= a_f;
    if (a >= next && pts.add(N, a)) next += s;
    if (done) break;
    if (N >= (double)FTG_SPECTRUM_MAX_CYCLES) {
      utl_echo("Spectrum life stopped after %lld cycles\n", FTG_SPECTRUM_MAX_CYCLES);
      break;
    }
    if (++in_pass == pass) {
      in_pass = 0;
      if (a == a_mark) {
        result = a == r.a0 ? -1 : 2;
        break;
      }
      a_mark = a;
    }
    FtgSpectEvalNextCycle(h, &smin, &smax, &fl);
    cmin = FtgTransfer(r.st, smin);
    cmax = FtgTransfer(r.st, smax);
  }
  FtgSpectEvalFree(h);
  if (result == -1) return -1;
  pts.add(N, a);
  for (int i = 0; i < pts.stored; ++i) {
    r.cycles[i] = cy[(size_t)i];
    r.length[i] = le[(size_t)i];
  }
  *r.num_plot_steps = pts.stored;
  return result;
}

}  // namespace

int FtgSpectrumParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                         const _FtgTransferDataRec* st, _FtgSpectrum* spect, double a0,
                         const _FtgParisDataRec* paris, int retard_model, int anal_type,
                         int* num_plot_steps, float* cycles, float* length) {
  last_problem.clear();
  if (!history_ok(hist) || !paris_ok(paris) || !start_ok(hist, a0) ||
      !yield_ok(retard_model, paris->ys) || !spectrum_ok(spect, st))
    return 0;
  Curve c(hist);
  SpectrumRun r{hist, kt, st, spect, a0, retard_model, anal_type, paris->ys,
                num_plot_steps, cycles, length};
  return run_spectrum(
      r, c, [&](double dK, double, double) { return FtgParisRate(paris, dK); },
      [](double) { return false; });
}

int FtgSpectrumFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                       const _FtgTransferDataRec* st, _FtgSpectrum* spect, int units, double a0,
                       const _FtgFNKPropsRec* fnk, int prob_type, double thickness,
                       int retard_model, int anal_type, int* num_plot_steps, float* cycles,
                       float* length, double* DK_th_r, int* crit_flag) {
  last_problem.clear();
  if (!history_ok(hist) || !fnk_ok(fnk) || !start_ok(hist, a0) ||
      !yield_ok(retard_model, fnk->ys) || !spectrum_ok(spect, st))
    return 0;
  Curve c(hist);
  double Kc = 0.0;
  CritToughness(thickness, units, prob_type, fnk, &Kc);
  SpectrumRun r{hist, kt, st, spect, a0, retard_model, anal_type, fnk->ys,
                num_plot_steps, cycles, length};
  int result = run_spectrum(
      r, c,
      [&](double dK, double a, double R) {
        double v = 0.0;
        FtgFNKGrowthRate(dK, a, R, thickness, units, prob_type, fnk, &v);
        return v;
      },
      [&](double Kmax) { return Kmax >= Kc; });
  if (result == -1 || result == 2) {
    // The threshold where growth stopped, at the ratio of the pass's first cycle.
    _FtgSpectEvalHandle* h = FtgSpectEvalInit(spect);
    float smin, smax;
    _FtgEvalFlags fl;
    FtgSpectEvalNextCycle(h, &smin, &smax, &fl);
    FtgSpectEvalFree(h);
    double cmin = FtgTransfer(st, smin), cmax = FtgTransfer(st, smax);
    double at = result == -1 ? a0 : (double)length[*num_plot_steps - 1];
    ThresholdDK(at, cmax != 0.0 ? cmin / cmax : 1.0, units, fnk, DK_th_r);
  }
  double K_last = FtgTransfer(st, FtgTransfer(kt, c.last_K()));
  *crit_flag = Kc > K_last ? 0 : 1;
  return result;
}
