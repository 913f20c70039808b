#include <cmath>
#include <cstdio>

#include "Ftg/ftg_life.h"
#include "Utl/utl_echo.h"

double FtgTransfer(const _FtgTransferDataRec* t, double v) {
  return t ? t->factor * v + t->offset : v;
}

namespace {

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

bool history_ok(const _FtgKvsADataRec* hist) {
  return hist && hist->num_pts >= 1 && hist->a && hist->K;
}

// An initial length the history covers: from the origin to its last length.
bool start_ok(const _FtgKvsADataRec* hist, double a0) {
  return a0 >= 0.0 && a0 <= hist->a[hist->num_pts - 1];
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

// One constant-amplitude pass: N = integral of da / (da/dN) by the
// trapezoidal rule on `steps` equal steps from a0 to a_f.
template <class Rate, class Stop>
double integrate(Curve& c, double a0, double a_f, int steps, const _FtgTransferDataRec* kt,
                 const _FtgTransferDataRec* st, Points& pts, Rate rate, Stop stop) {
  if (steps < 2) steps = 2;
  double step = (a_f - a0) / (steps - 1);
  int p = pts.limit > 1 ? steps / (pts.limit - 1) : steps;
  if (p < 1) p = 1;
  int next_sample = 0;
  double N = 0.0, prev_dnda = 0.0, prev_a = a0, a = a0;
  for (int i = 0; i < steps; ++i) {
    double ai = a0 + i * step;
    if (ai > a_f) break;
    a = ai;
    double K = k_at(c, a, kt, st);
    if (stop(K)) {
      std::printf("K exceeds K_c\n");
      a = a_f;
      break;
    }
    double dadn = rate(K, a);
    double dnda = dadn != 0.0 ? 1.0 / dadn : 0.0;
    if (i > 0) N += (dnda + prev_dnda) / 2.0 * (a - prev_a);
    prev_dnda = dnda;
    prev_a = a;
    if (i == next_sample) {
      pts.add(N, a);
      next_sample += p;
    }
  }
  pts.add(N, a);  // the final point, when there is room for it
  return N;
}

}  // namespace

int FtgConstantAmpFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                          const _FtgTransferDataRec* st, int units, double R, double a0,
                          const _FtgFNKPropsRec* fnk, int prob_type, double thickness, int steps,
                          int* num_plot_steps, float* cycles, float* length, double* DK_th_r,
                          int* crit_flag) {
  if (!history_ok(hist) || !fnk || !(fnk->C > 0.0) || !start_ok(hist, a0)) return 0;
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
  if (Kc > K_last) {
    *crit_flag = 0;
  } else {
    double x;
    if (HermiteFindX(c.h, k_before(Kc, kt, st), &x) == 0) a_f = x;
    *crit_flag = 1;
  }
  Points pts{*num_plot_steps, cycles, length};
  integrate(
      c, a0, a_f, steps, kt, st, pts,
      [&](double K, double a) {
        double dK = (1.0 - R) * K, r = 0.0;
        if (dK > th) FtgFNKGrowthRate(dK, a, R, thickness, units, prob_type, fnk, &r);
        return r;
      },
      [&](double K) { return K >= Kc && Kc > 0.0; });
  *num_plot_steps = pts.stored;
  return 1;
}

int FtgConstantAmpParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                            const _FtgTransferDataRec* st, double R, double a0,
                            const _FtgParisDataRec* paris, int steps, int* num_plot_steps,
                            float* cycles, float* length) {
  if (!history_ok(hist) || !paris || !(paris->C > 0.0f) || !start_ok(hist, a0)) return 0;
  Curve c(hist);
  Points pts{*num_plot_steps, cycles, length};
  integrate(
      c, a0, c.last_a(), steps, kt, st, pts,
      [&](double K, double) {
        double dK = (1.0 - R) * K;
        return dK > 0.0 ? FtgParisRate(paris, dK) : 0.0;
      },
      [](double) { return false; });
  *num_plot_steps = pts.stored;
  return 1;
}

int FtgConstantAmpSinhLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                           const _FtgTransferDataRec* st, double R, double a0,
                           const _FtgSinhDataRec* sinh, int steps, int* num_plot_steps,
                           float* cycles, float* length) {
  if (!history_ok(hist) || !sinh || !start_ok(hist, a0)) return 0;
  Curve c(hist);
  int limit = *num_plot_steps;
  double N_prev = 0.0;
  int stored = 0;
  // The step count doubles until the life changes by no more than half a
  // percent (a bounded number of times).
  for (int pass = 0; pass < 12; ++pass, steps *= 2) {
    c.h->cur_seg_x = c.h->cur_seg_y = 0;
    Points pts{limit, cycles, length};
    double N = integrate(
        c, a0, c.last_a(), steps, kt, st, pts,
        [&](double K, double) {
          double dK = (1.0 - R) * K;
          return dK > 0.0 ? FtgSinhRate(sinh, dK) : 0.0;
        },
        [&](double K) { return K >= sinh->Kc && sinh->Kc > 0.0f; });
    stored = pts.stored;
    if (N == 0.0 || (N - N_prev) / N <= 0.005) break;
    N_prev = N;
  }
  *num_plot_steps = stored;
  return 1;
}

int FtgConstantAmpLookUpLife() {
  utl_echo("Lookup table integration not implemented yet!\n");
  utl_echo("Need to redefine the lookup table spreadsheet\n");
  utl_echo("and define the integration scheme in FtgPredict\n");
  return 0;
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
// from (dK, a, R); `stop` tests Kmax against the toughness; `first_R`
// receives the ratio of the first cycle before anything grows and may end
// the run (result -1).
template <class Rate, class Stop, class First>
int run_spectrum(const SpectrumRun& r, Curve& c, Rate rate, Stop stop, First first_R) {
  _FtgSpectEvalHandle* h = FtgSpectEvalInit(r.spect);
  float smin, smax;
  _FtgEvalFlags fl;
  if (!FtgSpectEvalNextCycle(h, &smin, &smax, &fl)) {
    FtgSpectEvalFree(h);
    return 0;
  }
  double cmin = FtgTransfer(r.st, smin), cmax = FtgTransfer(r.st, smax);
  if (!first_R(cmax != 0.0 ? cmin / cmax : 1.0)) {
    FtgSpectEvalFree(h);
    return -1;
  }
  int limit = *r.num_plot_steps;
  Points pts{limit, r.cycles, r.length};
  double a = r.a0, a_f = c.last_a(), N = 0.0;
  double s = limit > 1 ? (a_f - r.a0) / (limit - 1) : (a_f - r.a0);
  pts.add(0.0, r.a0);
  double next = r.a0 + s, a_recover = 0.0, a_mark = r.a0;
  const long long pass = FtgSpectCountCycles(r.spect);
  long long in_pass = 0;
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
    a += rate(dK, a, R);
    N += 1.0;
    bool done = a >= a_f;
    if (a >= next && pts.add(N, a)) next += s;
    if (done) break;
    if (N >= (double)FTG_SPECTRUM_MAX_CYCLES) {
      utl_echo("Spectrum life stopped after %lld cycles\n", FTG_SPECTRUM_MAX_CYCLES);
      break;
    }
    // A whole pass of the spectrum without growth would repeat forever.
    if (++in_pass == pass) {
      in_pass = 0;
      if (a == a_mark) {
        utl_echo("Spectrum life stopped: no crack growth over a whole pass of the spectrum\n");
        break;
      }
      a_mark = a;
    }
    FtgSpectEvalNextCycle(h, &smin, &smax, &fl);
    cmin = FtgTransfer(r.st, smin);
    cmax = FtgTransfer(r.st, smax);
  }
  pts.add(N, a);
  *r.num_plot_steps = pts.stored;
  FtgSpectEvalFree(h);
  return 1;
}

}  // namespace

int FtgSpectrumParisLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                         const _FtgTransferDataRec* st, _FtgSpectrum* spect, double a0,
                         const _FtgParisDataRec* paris, int retard_model, int anal_type,
                         int* num_plot_steps, float* cycles, float* length) {
  if (!history_ok(hist) || !paris || !(paris->C > 0.0f) || !start_ok(hist, a0) || !spect ||
      (retard_model == 1 && !(paris->ys > 0.0f)) ||
      FtgSpectCountCycles(spect) <= 0)
    return 0;
  Curve c(hist);
  SpectrumRun r{hist, kt, st, spect, a0, retard_model, anal_type, paris->ys,
                num_plot_steps, cycles, length};
  return run_spectrum(
      r, c,
      [&](double dK, double, double) { return dK > 0.0 ? FtgParisRate(paris, dK) : 0.0; },
      [](double) { return false; }, [](double) { return true; });
}

int FtgSpectrumFNKLife(const _FtgKvsADataRec* hist, const _FtgTransferDataRec* kt,
                       const _FtgTransferDataRec* st, _FtgSpectrum* spect, int units, double a0,
                       const _FtgFNKPropsRec* fnk, int prob_type, double thickness,
                       int retard_model, int anal_type, int* num_plot_steps, float* cycles,
                       float* length, double* DK_th_r, int* crit_flag) {
  if (!history_ok(hist) || !fnk || !(fnk->C > 0.0) || !start_ok(hist, a0) || !spect ||
      (retard_model == 1 && !(fnk->ys > 0.0)) ||
      FtgSpectCountCycles(spect) <= 0)
    return 0;
  Curve c(hist);
  double th = 0.0, Kc = 0.0;
  SpectrumRun r{hist, kt, st, spect, a0, retard_model, anal_type, fnk->ys,
                num_plot_steps, cycles, length};
  auto first = [&](double R0) {
    ThresholdDK(a0, R0, units, fnk, &th);
    double K0 = k_at(c, a0, kt, st);
    if (th > (1.0 - R0) * K0) {
      *DK_th_r = th;
      return false;
    }
    double K_last = FtgTransfer(st, FtgTransfer(kt, c.last_K()));
    CritToughness(thickness, units, prob_type, fnk, &Kc);
    *crit_flag = Kc > K_last ? 0 : 1;
    return true;
  };
  return run_spectrum(
      r, c,
      [&](double dK, double a, double R) {
        double v = 0.0;
        if (dK > th) FtgFNKGrowthRate(dK, a, R, thickness, units, prob_type, fnk, &v);
        return v;
      },
      [&](double Kmax) { return Kmax >= Kc; }, first);
}
