#pragma once
// Shared records of the fatigue tests.
#include <cmath>
#include <vector>

#include "Ftg/ftg_law.h"
#include "Ftg/ftg_life.h"

namespace ftgt {

// The A1AC50AB1 constants of the US table (ksi, inches).
inline _FtgFNKPropsRec us_props() {
  _FtgFNKPropsRec p{};
  p.uts = 80; p.ys = 58; p.K_Ie = 45; p.K_Ic = 32; p.A_k = 0.75; p.B_k = 0.5;
  p.C = 7e-10; p.n = 2.9; p.p = 0.5; p.q = 0.5; p.DK_0 = 8; p.R_cl = 0.7;
  p.alpha = 2.5; p.S_ratio = 0.3;
  return p;
}

// The same material in the metric table (MPa, millimetres).
inline _FtgFNKPropsRec metric_props() {
  _FtgFNKPropsRec p{};
  p.uts = 551.6; p.ys = 399.9; p.K_Ie = 1563.6; p.K_Ic = 1111.9; p.A_k = 0.75; p.B_k = 0.5;
  p.C = 0.604e-12; p.n = 2.9; p.p = 0.5; p.q = 0.5; p.DK_0 = 278; p.R_cl = 0.7;
  p.alpha = 2.5; p.S_ratio = 0.3;
  return p;
}

// A history that owns its arrays.
struct History {
  std::vector<double> a, K;
  _FtgKvsADataRec rec{};
  History(std::vector<double> a_, std::vector<double> K_) : a(std::move(a_)), K(std::move(K_)) {
    rec.num_pts = (int)a.size();
    rec.a = a.data();
    rec.K = K.data();
  }
  History(const History&) = delete;
};

}  // namespace ftgt
