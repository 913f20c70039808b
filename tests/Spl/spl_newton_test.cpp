#include <gtest/gtest.h>

#include <vector>

#include "Spl/spl_local.h"

namespace {

// A problem linear in its variables: the Newton step goes straight to the
// target, d = x - target. Counts its evaluations.
struct Toward final : SplNewtonProblem {
  float target[3] = {0, 0, 0};
  int evals = 0;
  bool step(float x[3], float d[3]) override {
    ++evals;
    for (int i = 0; i < 3; ++i) d[i] = x[i] - target[i];
    return true;
  }
};

// One variable bounded to [0, 4].
SplNewton one_bounded(float start, SplProximity prox, float exhaust) {
  SplNewton s;
  s.nv = 1;
  SplNewtonVar& v = s.var[0];
  v.x = start;
  v.bounded = true;
  v.lo = 0.0f;
  v.hi = 4.0f;
  v.snap = v.conv = v.damp = 0.0002f;
  v.exhaust = exhaust;
  v.accept = 0.004f;
  s.proximity = prox;
  return s;
}

TEST(SplNewtonSearch, StepsLeavingTheRangeAreBroughtBackOrRefused) {
  struct Case {
    const char* name;
    SplProximity prox;
    float start, target, exhaust;
    int ok;
    float result;
  };
  const Case cases[] = {
      // Measured from the current value: on a bound, a step out through it
      // keeps the value on the bound.
      {"on the upper bound, from the current value", SPL_PROX_CURRENT, 4.0f, 5.0f, 0.0002f, 1, 4.0f},
      {"on the lower bound, from the current value", SPL_PROX_CURRENT, 0.0f, -3.0f, 0.0002f, 1,
       0.0f},
      // Measured from the new value, the same step lands far from the bound:
      // the halving never gets back inside and nothing is near enough.
      {"on the bound, from the new value", SPL_PROX_NEW, 4.0f, 5.0f, 0.0002f, 0, 0.0f},
      // Just inside (0.0015 > 0.001 |d|) with a unit step across: even the
      // candidate current - d / 512 lies 0.00045 outside.
      {"halving exhausted beyond the exhaustion tolerance", SPL_PROX_CURRENT, 3.9985f, 4.9985f,
       0.0002f, 0, 0.0f},
      {"halving exhausted within the exhaustion tolerance", SPL_PROX_CURRENT, 3.9985f, 4.9985f,
       0.0005f, 1, 4.0f},
      // A new value within 0.001 |d| beyond the bound it crossed is put on it.
      {"overshoot small against the step", SPL_PROX_NEW, 3.0f, 4.0005f, 0.0002f, 1, 4.0f},
      // A new value within the snap tolerance of a bound is put on it.
      {"new value within the snap tolerance", SPL_PROX_NEW, 3.0f, 4.00015f, 0.0002f, 1, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplNewton s = one_bounded(c.start, c.prox, c.exhaust);
    Toward p;
    p.target[0] = c.target;
    float res[3] = {9, 9, 9};
    ASSERT_EQ(spl_newton(s, p, res), c.ok);
    if (c.ok) {
      EXPECT_NEAR(res[0], c.result, 1e-6f);
    }
  }
}

TEST(SplNewtonSearch, RangeCorrectedIterationsNeverConverge) {
  // From the bound a step out through it is put back with no move at all.
  // Marked, that iteration cannot end the search, which then runs to the
  // limit and accepts there; unmarked it converges at once. An exhaustion
  // snap onto the bound clears the mark.
  struct Case {
    const char* name;
    bool mark;
    SplProximity prox;
    float exhaust;
    int evals;
  };
  const Case cases[] = {
      {"unmarked", false, SPL_PROX_CURRENT, 0.0002f, 1},
      {"marked", true, SPL_PROX_CURRENT, 0.0002f, 81},
      {"marked, then snapped by the exhausted halving", true, SPL_PROX_NEW, 0.0025f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplNewton s = one_bounded(4.0f, c.prox, c.exhaust);
    s.mark_corrections = c.mark;
    Toward p;
    p.target[0] = 5.0f;
    float res[3];
    ASSERT_EQ(spl_newton(s, p, res), 1);
    EXPECT_EQ(res[0], 4.0f);
    EXPECT_EQ(p.evals, c.evals);
  }
}

// Steps +a, -a, +a, ... (or starting with -a): the value jumps between two
// places and never converges.
struct Oscillating final : SplNewtonProblem {
  float first;
  int evals = 0;
  explicit Oscillating(float f) : first(f) {}
  bool step(float*, float d[3]) override {
    d[0] = evals++ % 2 == 0 ? first : -first;
    return true;
  }
};

TEST(SplNewtonSearch, OnlyAPositiveOscillatingStepIsDampedAtTheLimit) {
  // The 81st step repeats the first. Positive, larger than the damping
  // tolerance and cancelling the previous one: value and new value become
  // their mean, which is accepted. Negative: left alone and refused.
  struct Case {
    float first;
    bool gives_new;
    int ok;
    float result;
  };
  const Case cases[] = {
      {0.5f, true, 1, 0.75f},
      {0.5f, false, 1, 0.75f},
      {-0.5f, true, 0, 0.0f},
      {0.0001f, true, 1, 0.9999f},  // below the damping tolerance, within acceptance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << (c.gives_new ? " new" : " current"));
    SplNewton s;
    s.nv = 1;
    s.var[0].x = 1.0f;
    s.var[0].conv = 1e-5f;
    s.var[0].damp = 0.01f;
    s.var[0].accept = 0.01f;
    s.limit_gives_new = c.gives_new;
    Oscillating p(c.first);
    float res[3] = {9, 9, 9};
    ASSERT_EQ(spl_newton(s, p, res), c.ok);
    EXPECT_EQ(p.evals, 81);
    if (c.ok) {
      EXPECT_NEAR(res[0], c.result, 1e-6f);
    }
  }
}

}  // namespace
