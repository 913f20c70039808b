/*
 * Wraps the message interface so that tests can make points, lines and splines and evaluate curves
 * with plain values in place of argument words. Text that a selector writes is caught in a memory
 * stream by written, on which script is built. Comparisons go through near, whose failures print
 * both points, and picks are made as ready rays. Objects made here belong to the test, which sends
 * them "free".
 */
#pragma once
// Helpers of the geometric object tests: making objects, reading what a
// selector writes to a file, and point comparisons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "qem/Gobj/gobj.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/splcrv.h"

namespace qt {

inline OdcObject point(GeoPoint p, const char* name = "p") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p),
                                                  OdcPtrArg(name)));
}

// The order of the ends matters: p0 is at parameter 0 and p1 at 1.
inline OdcObject line(GeoPoint p0, GeoPoint p1, const char* name = "l") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&p0),
                                                  OdcPtrArg(&p1), OdcPtrArg(name)));
}

// The list's array lives until the full call expression ends, long enough for the factory to read
// it.
inline OdcObject spline(std::initializer_list<GeoPoint> pts, const char* name = "c") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(SplCrvClass, "new", int(pts.size()),
                                                  OdcPtrArg(pts.begin()), OdcPtrArg(name)));
}

inline GeoPoint eval(OdcObject curve, float u) {
  // Starts at the origin so that the result is defined even if the selector writes nothing.
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

// What fn writes to a stdio stream.
template <class F>
std::string written(F fn) {
  char* buf = nullptr;
  std::size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  fn(f);
  // The buffer and its length are settled only once the stream is flushed or closed, so closing
  // must come before they are read. The text is then copied before the buffer is released.
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

inline std::string script(OdcObject obj, const char* sel = "script") {
  return written([&](FILE* f) { OdcSendMsg(obj, sel, OdcPtrArg(f)); });
}

inline ::testing::AssertionResult near(GeoPoint a, GeoPoint b, float tol = 1e-5f) {
  // Compares axis by axis, with the limit included. A NaN coordinate makes its comparison false
  // and so counts as a difference.
  if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// The pick ray from d along e with tolerances t0 and t1.
inline GeoPickRec pick(GeoPoint d, GeoPoint e, float t0, float t1) {
  // The direction is kept at its given length, so hit parameters are fractions of it: from z = 10
  // along -20, z = 0 is at t = 0.5.
  GeoPickRec p;
  p.vector.d = d;
  p.vector.e = e;
  p.tol[0] = t0;
  p.tol[1] = t1;
  return p;
}

}  // namespace qt
