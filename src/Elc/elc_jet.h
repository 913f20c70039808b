#pragma once
// Values carried with their exact first and second derivatives with respect
// to the natural coordinates (r, s, t). The shape functions are written once
// over a scalar type; evaluating them over Jet gives the derivative slots
// without a second hand-written formula that could drift from the first.

namespace elc_jet {

// Hessian entries in the order rr, ss, tt, rs, rt, st.
struct Jet {
  double v = 0;
  double g[3] = {0, 0, 0};
  double h[6] = {0, 0, 0, 0, 0, 0};
};

inline Jet variable(double v, int axis) {
  Jet j;
  j.v = v;
  j.g[axis] = 1;
  return j;
}

inline Jet operator+(const Jet& a, const Jet& b) {
  Jet c;
  c.v = a.v + b.v;
  for (int k = 0; k < 3; ++k) c.g[k] = a.g[k] + b.g[k];
  for (int k = 0; k < 6; ++k) c.h[k] = a.h[k] + b.h[k];
  return c;
}
inline Jet operator-(const Jet& a, const Jet& b) {
  Jet c;
  c.v = a.v - b.v;
  for (int k = 0; k < 3; ++k) c.g[k] = a.g[k] - b.g[k];
  for (int k = 0; k < 6; ++k) c.h[k] = a.h[k] - b.h[k];
  return c;
}
inline Jet operator-(const Jet& a) {
  Jet c;
  c.v = -a.v;
  for (int k = 0; k < 3; ++k) c.g[k] = -a.g[k];
  for (int k = 0; k < 6; ++k) c.h[k] = -a.h[k];
  return c;
}
inline Jet operator*(const Jet& a, double b) {
  Jet c;
  c.v = a.v * b;
  for (int k = 0; k < 3; ++k) c.g[k] = a.g[k] * b;
  for (int k = 0; k < 6; ++k) c.h[k] = a.h[k] * b;
  return c;
}
inline Jet operator*(double b, const Jet& a) { return a * b; }
inline Jet operator+(const Jet& a, double b) {
  Jet c = a;
  c.v += b;
  return c;
}
inline Jet operator+(double b, const Jet& a) { return a + b; }
inline Jet operator-(const Jet& a, double b) { return a + (-b); }
inline Jet operator-(double b, const Jet& a) { return (-a) + b; }
inline Jet operator*(const Jet& a, const Jet& b) {
  static const int pair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
  Jet c;
  c.v = a.v * b.v;
  for (int k = 0; k < 3; ++k) c.g[k] = a.g[k] * b.v + a.v * b.g[k];
  for (int k = 0; k < 6; ++k) {
    int i = pair[k][0], j = pair[k][1];
    c.h[k] = a.h[k] * b.v + a.v * b.h[k] + a.g[i] * b.g[j] + a.g[j] * b.g[i];
  }
  return c;
}

// A value with its first derivatives only, for the first-derivative slot.
struct Jet1 {
  double v = 0;
  double g[3] = {0, 0, 0};
};

inline Jet1 variable1(double v, int axis) {
  Jet1 j;
  j.v = v;
  j.g[axis] = 1;
  return j;
}

inline Jet1 operator+(const Jet1& a, const Jet1& b) {
  return {a.v + b.v, {a.g[0] + b.g[0], a.g[1] + b.g[1], a.g[2] + b.g[2]}};
}
inline Jet1 operator-(const Jet1& a, const Jet1& b) {
  return {a.v - b.v, {a.g[0] - b.g[0], a.g[1] - b.g[1], a.g[2] - b.g[2]}};
}
inline Jet1 operator-(const Jet1& a) { return {-a.v, {-a.g[0], -a.g[1], -a.g[2]}}; }
inline Jet1 operator*(const Jet1& a, double b) {
  return {a.v * b, {a.g[0] * b, a.g[1] * b, a.g[2] * b}};
}
inline Jet1 operator*(double b, const Jet1& a) { return a * b; }
inline Jet1 operator+(const Jet1& a, double b) { return {a.v + b, {a.g[0], a.g[1], a.g[2]}}; }
inline Jet1 operator+(double b, const Jet1& a) { return a + b; }
inline Jet1 operator-(const Jet1& a, double b) { return a + (-b); }
inline Jet1 operator-(double b, const Jet1& a) { return (-a) + b; }
inline Jet1 operator*(const Jet1& a, const Jet1& b) {
  return {a.v * b.v,
          {a.g[0] * b.v + a.v * b.g[0], a.g[1] * b.v + a.v * b.g[1], a.g[2] * b.v + a.v * b.g[2]}};
}

inline double value(double x) { return x; }
inline double value(const Jet& x) { return x.v; }
inline double value(const Jet1& x) { return x.v; }

}  // namespace elc_jet
