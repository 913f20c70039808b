// The ArcCrv class: spline curves through points on a circle.
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "qem/Gobj/splcrv.h"

// Makes circular arcs as spline curves through points computed on the circle, and keeps the centre
// and two flags beside the inherited curve data. The factory methods differ only in how they order
// their arguments for make_arc, which samples the arc and has the spline factory build the object.
// Methods that move the curve let the superclass handle its part and apply the same motion to the
// centre, so the two stay in step. The script method writes an arc back from two points on the
// curve and the centre. The tables at the end tie the methods to their selectors.
static ArcCrvRec* rec(OdcObject h) { return reinterpret_cast<ArcCrvRec*>(OdcObjectAddress(h)); }

enum ArcKind { ARC_SHORT = 0, ARC_LONG = 1, ARC_FULL = 2, ARC_HALF = 3 };

// The arc about c from f towards s of the given kind; 0 when no arc can be
// made. last replaces the end point of a half circle.
static OdcObject make_arc(OdcObject factory, const GeoCoord* f, const GeoCoord* s,
                          const GeoCoord* c, const GeoCoord* last, const char* name,
                          ArcKind kind) {
  GeoPoint a = {f->x - c->x, f->y - c->y, f->z - c->z};
  GeoPoint b = {s->x - c->x, s->y - c->y, s->z - c->z};
  float radius = GeoVecLen(&a);
  // Points beyond the floats' range (a centre read as 1e72, say) give no
  // angle to divide into spans.
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(GeoVecLen(&b))) return 0;
  float tol = 0.001f * radius;
  GeoPoint w;
  GeoCrossProd(&a, &b, &w);
  // When both points lie in line with the centre the cross product vanishes and there is no plane
  // to turn in, so no arc is made.
  if (GeoNullVec(&w, &tol)) return 0;
  GeoPoint axis, na, nb;
  GeoVecNormalize(&w, &axis);
  GeoVecNormalize(&a, &na);
  GeoVecNormalize(&b, &nb);
  float cosang = GeoDotProd(&na, &nb);
  // Rounding can push the cosine of two unit vectors slightly past 1, where acos gives no number.
  cosang = cosang > 1.0f ? 1.0f : (cosang < -1.0f ? -1.0f : cosang);
  float angle = std::acos(cosang);
  const float two_pi = 6.2831855f, pi = 3.1415927f;
  // Turning the other way through the rest of the circle still ends at s: a quarter turn becomes
  // 270 degrees about the reversed axis.
  if (kind == ARC_LONG) {
    axis = {-axis.x, -axis.y, -axis.z};
    angle = two_pi - angle;
  } else if (kind == ARC_FULL) {
    angle = two_pi;
  } else if (kind == ARC_HALF) {
    angle = pi;
  }
  // Spans are about 0.2 radians. A quarter circle gives 1.5708 / 0.2 = 7.85, so 7 spans and 8
  // points; a full circle gets 31 spans. Very small angles still get 2 spans.
  int k = static_cast<int>(std::fabs(angle / 0.2f));
  if (k <= 1) k = 2;
  std::vector<GeoCoord> pts(k + 1);
  pts[0] = *f;
  for (int i = 1; i < k; i++) {
    float m[3][3];
    // Each point is turned from the start vector and not from the point before it, so rounding
    // errors do not add up along the arc.
    qem_rotation_matrix(axis, angle * float(i) / float(k), m);
    GeoPoint r;
    GeoProdMatrVec(m, &a, &r);
    pts[i] = {c->x + r.x, c->y + r.y, c->z + r.z};
  }
  // The end is copied, not computed, so the curve meets the given point exactly and a full circle
  // closes on its own start.
  pts[k] = kind == ARC_SHORT || kind == ARC_LONG ? *s : (kind == ARC_HALF ? *last : *f);
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(factory, &_ArcCrvClassRec, "new", k + 1,
                                                    OdcPtrArg(pts.data()), OdcPtrArg(name)));
  if (!h) return 0;
  ArcCrvPart& arc = rec(h)->acrv;
  arc.center = *c;
  // A half circle carries the flag too, although ac_script writes it by another route.
  arc.big_arc = kind == ARC_LONG || kind == ARC_HALF;
  arc.closed = kind == ARC_FULL;
  return h;
}

static const GeoCoord* pt(OdcArg a) { return OdcPtrResult<const GeoCoord>(a); }
static const char* text(OdcArg a) { return OdcPtrResult<const char>(a); }

static ODC_METHOD(ac_factory_new) {
  return make_arc(self, pt(a1), pt(a2), pt(a3), nullptr, text(a4), ARC_SHORT);
}

static ODC_METHOD(ac_factory_new180) {
  // The two ends of a half circle lie in line with the centre and fix no plane. The fourth
  // argument supplies the plane and the side, and the second is used only as the last point.
  return make_arc(self, pt(a1), pt(a4), pt(a3), pt(a2), text(a5), ARC_HALF);
}

static ODC_METHOD(ac_factory_new_big) {
  return make_arc(self, pt(a1), pt(a2), pt(a3), nullptr, text(a4), ARC_LONG);
}

static ODC_METHOD(ac_factory_new_closed) {
  // The second point sets only the plane and the direction of travel; the circle starts and ends
  // at the first.
  return make_arc(self, pt(a1), pt(a2), pt(a3), nullptr, text(a4), ARC_FULL);
}

static ODC_METHOD(ac_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, ArcCrvClass, "duplicate", a1));
  // Copies the centre and both flags, the data this class adds to the curve.
  rec(copy)->acrv = rec(self)->acrv;
  return copy;
}

static ODC_METHOD(ac_translate) {
  qem_geometry_changed(self);
  const GeoPoint v = *OdcPtrResult<GeoPoint>(a1);
  GeoCoord& c = rec(self)->acrv.center;
  c = {c.x + v.x, c.y + v.y, c.z + v.z};
  return OdcSendSuper(self, ArcCrvClass, "translate", a1);
}

static ODC_METHOD(ac_rotate_axis) {
  qem_geometry_changed(self);
  // The superclass turns the curve itself; the lines after it turn the centre about the same axis
  // by the same amount.
  OdcSendSuper(self, ArcCrvClass, "rotateAxis", a1, a2);
  QemAxisRotation rot;
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  rec(self)->acrv.center = qem_rotate(&rot, rec(self)->acrv.center);
  return self;
}

static ODC_METHOD(ac_mirror) {
  qem_geometry_changed(self);
  OdcSendSuper(self, ArcCrvClass, "mirror", a1, a2, a3);
  // Passed because the call takes an address here; its value is not read afterwards.
  int ignored = 1;
  qem_mirror_point(&rec(self)->acrv.center, static_cast<int>(a1), *OdcPtrResult<float>(a2),
                   &ignored);
  return self;
}

static ODC_METHOD(ac_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  ArcCrvRec* a = rec(self);
  const auto* c = reinterpret_cast<const SplCrvRec*>(a);
  GeoCoord p0 = qem_splcrv_eval(c, 0.0f);
  // A closed curve ends where it starts, so its second point is taken a quarter of the way along,
  // where it still gives a plane and a direction.
  GeoCoord p1 = qem_splcrv_eval(c, a->acrv.closed ? 0.25f : 1.0f);
  const GeoCoord& m = a->acrv.center;
  if (!a->acrv.closed) {
    // ends opposite through the centre (a half circle): no arc factory takes
    // them back, so the arc is written as the curve through its points
    GeoPoint u = {p0.x - m.x, p0.y - m.y, p0.z - m.z};
    GeoPoint v = {p1.x - m.x, p1.y - m.y, p1.z - m.z};
    GeoPoint w;
    GeoCrossProd(&u, &v, &w);
    float tol = 0.001f * GeoVecLen(&u);
    // Uses the same tolerance as make_arc, 0.001 of the first point's distance from the centre.
    if (GeoNullVec(&w, &tol)) return OdcSendSuper(self, ArcCrvClass, "script", a1);
  }
  std::fprintf(fd, "define arc %s = %d {\n", a->gobj.name, a->scrv.num_segs);
  // Nine significant digits are enough to recover a float exactly.
  std::fprintf(fd, "\t{ %16.9g %16.9g %16.9g } ", double(p0.x), double(p0.y), double(p0.z));
  std::fprintf(fd, "{ %16.9g %16.9g %16.9g } ", double(p1.x), double(p1.y), double(p1.z));
  std::fprintf(fd, "{ %16.9g %16.9g %16.9g }}", double(m.x), double(m.y), double(m.z));
  if (a->acrv.closed)
    std::fputs(" { closed 1 }", fd);
  else if (a->acrv.big_arc)
    std::fputs(" { bigarc 1 }", fd);
  std::fputs("\n\n", fd);
  return self;
}

// Only the methods that must also handle the centre or the flags are listed; the superclass record
// serves the rest.
static const OdcSelEntry ac_selectors[] = {
    {"duplicate", ac_duplicate}, {"translate", ac_translate}, {"rotateAxis", ac_rotate_axis},
    {"mirror", ac_mirror},       {"script", ac_script},
};

// Adds the place of the acrv part in the record to the member's place in that part, giving an
// offset from the start of the object.
#define AC_ITEM(f) {#f, int(offsetof(ArcCrvRec, acrv) + offsetof(ArcCrvPart, f))}
static const OdcInstItem ac_items[] = {AC_ITEM(center), AC_ITEM(big_arc), AC_ITEM(closed)};
#undef AC_ITEM

static const OdcSelEntry ac_factory_selectors[] = {{"new", ac_factory_new},
                                                   {"new180Arc", ac_factory_new180},
                                                   {"newBigArc", ac_factory_new_big},
                                                   {"newClosed", ac_factory_new_closed}};

// The class of the factory itself. make_arc starts its superclass send from this record, so "new"
// there reaches the spline factory and not ac_factory_new again.
OdcClassRec _ArcCrvClassRec = {&_OdcObjectClassRec, &_SplCrvClassRec, "ArcCrv Factory",
                               sizeof(OdcObjectRec), ac_factory_selectors,
                               unsigned(std::size(ac_factory_selectors)), 0, 0, nullptr};

OdcClassRec ArcCrvClassRec = {&_ArcCrvClassRec, &SplCrvClassRec, "ArcCrv", sizeof(ArcCrvRec),
                              ac_selectors, unsigned(std::size(ac_selectors)), 0,
                              unsigned(std::size(ac_items)), ac_items};

OdcClassRec* ArcCrvClass = &ArcCrvClassRec;
