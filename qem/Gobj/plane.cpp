// The Plane class.
#include "qem/Gobj/plane.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "Utl/utl_echo.h"

// Represents an unbounded plane that can be picked and that cuts curves. pl_factory_new turns
// three points into an origin and two perpendicular unit directions and stores them twice: in the
// coordinates, read by evaluate, normal and display, and in plane, read by the hit test and the
// curve intersection. The intersection evaluates the curve by message and narrows a parameter
// interval around the place where its chord meets the plane.
static PlaneRec* rec(OdcObject h) { return reinterpret_cast<PlaneRec*>(OdcObjectAddress(h)); }

static GeoPoint at(const GeoPoint* c, float u, float v) {
  return {c[0].x + u * c[1].x + v * c[2].x, c[0].y + u * c[1].y + v * c[2].y,
          c[0].z + u * c[1].z + v * c[2].z};
}

static ODC_METHOD(pl_evaluate) {
  *OdcPtrResult<GeoPoint>(a3) =
      at(rec(self)->gobj.coords, *OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2));
  return self;
}

static ODC_METHOD(pl_normal) {
  const GeoPoint* c = rec(self)->gobj.coords;
  GeoCrossProd(&c[1], &c[2], OdcPtrResult<GeoPoint>(a1));
  return self;
}

static ODC_METHOD(pl_reverse) {
  // Since b stays, b x c changes sign and pl_normal gives the opposite direction.
  GeoPoint& c = rec(self)->gobj.coords[2];
  c = {-c.x, -c.y, -c.z};
  return self;
}

static ODC_METHOD(pl_hit_test) {
  const auto* pick = OdcPtrResult<GeoPickRec>(a1);
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar sp;
  // A crossing anywhere counts because the plane has no edge; on a miss the caller's parameter is
  // left untouched.
  if (GeoIntscLinePlane(&pick->vector, &rec(self)->plane, &pt, &t, &sp) == GeoInvalid) return 0;
  *OdcPtrResult<float>(a2) = t;
  return 1;
}

static GeoPoint curve_at(OdcObject curve, float u) {
  GeoPoint p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&p));
  return p;
}

// The crossing of the chord ps-pf with the plane: its point and chord
// parameter; false when the chord is parallel to the plane.
static bool chord_cross(const GeoPlane* plane, const GeoPoint& ps, const GeoPoint& pf,
                        GeoPoint* x, float* t) {
  GeoLine chord;
  GeoGenLine(&ps, &pf, &chord);
  GeoSurfPar sp;
  return GeoIntscLinePlane(&chord, plane, x, t, &sp) == GeoValid;
}

static ODC_METHOD(pl_intersect) {
  OdcObject curve = static_cast<OdcObject>(a1);
  const GeoPlane* plane = &rec(self)->plane;
  GeoPoint e0 = curve_at(curve, 0.0f), e1 = curve_at(curve, 1.0f);
  // The tolerance follows the distance between the curve's ends: 10 apart gives 0.002.
  const float tol = GeoDist(&e0, &e1) / 5000.0f;
  const float phases[3][2] = {{0.0f, 1.0f}, {-0.5f, 0.0f}, {1.0f, 1.5f}};
  for (const auto& ph : phases) {
    float s = ph[0], f = ph[1];
    GeoPoint ps = curve_at(curve, s), pf = curve_at(curve, f), x;
    float t;
    // A range is searched only if its end-to-end chord crosses the plane. Once a search starts,
    // its result is final and later ranges are not tried.
    if (!chord_cross(plane, ps, pf, &x, &t) || t < 0.0f || t > 1.0f) continue;
    float m = 0.5f * (s + f);
    for (;;) {
      GeoPoint pm = curve_at(curve, m);
      if (GeoDist(&pm, &x) < tol) {
        *OdcPtrResult<GeoPoint>(a2) = pm;
        *OdcPtrResult<float>(a3) = m;
        return 1;
      }
      // t tells which half of the chord is crossed. With t = 0.7 on [0, 1], s moves to 0.5 and the
      // next trial is 0.75.
      if (t > 0.5f) {
        s = m;
        ps = pm;
      } else {
        f = m;
        pf = pm;
      }
      m = 0.5f * (s + f);
      GeoPoint nx;
      float nt;
      // A parallel chord gives no new crossing, so the last x and t stay in use for the next
      // round.
      if (chord_cross(plane, ps, pf, &nx, &nt)) {
        x = nx;
        t = nt;
      }
      // The interval halves every round, so the search always ends here,
      // also when every later chord is parallel to the plane.
      if (f - s < 1e-5f) return 0;
    }
  }
  utl_echo("Plane:Intersect : No intersection. \n");
  return 0;
}

static ODC_METHOD(pl_display) {
  float cs = 0.0f;
  OdcObject win = static_cast<OdcObject>(a1);
  OdcSendMsg(win, "characteristicSize", OdcPtrArg(&cs));
  float s = 100.0f * cs;
  const GeoPoint* c = rec(self)->gobj.coords;
  // The corners lie on the b and c axes at distance s from a, in order around the square; a
  // characteristic size of 0.1 puts them 10 away.
  GeoPoint corners[4] = {at(c, s, 0), at(c, 0, s), at(c, -s, 0), at(c, 0, -s)};
  OdcSendMsg(win, "addPolygon", 4, OdcPtrArg(corners), 0);
  return self;
}

static ODC_METHOD(pl_script) { return self; }

static ODC_METHOD(pl_factory_new) {
  const GeoPoint* p1 = OdcPtrResult<GeoPoint>(a1);
  const GeoPoint* p2 = OdcPtrResult<GeoPoint>(a2);
  const GeoPoint* p3 = OdcPtrResult<GeoPoint>(a3);
  GeoPoint b = {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z};
  GeoPoint c = {p3->x - p1->x, p3->y - p1->y, p3->z - p1->z};
  double lb2 = double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z;
  double lc2 = double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z;
  double dot = double(b.x) * c.x + double(b.y) * c.y + double(b.z) * c.z;
  double lb = std::sqrt(lb2), lc = std::sqrt(lc2);
  double tol = 0.001 * (lb > lc ? lb : lc);
  // |b x c| is the parallelogram's area; divided by the longer side it is
  // the height of the triangle over that side, which must exceed tol.
  double area2 = lb2 * lc2 - dot * dot;
  double longer = lb > lc ? lb : lc;
  // For (0, 0, 0), (1, 0, 0) and (0.5, 0.0005, 0) the height is 0.0005 against a tol of 0.001, so
  // there is no plane. Coincident points already fail because the area is 0.
  if (!(longer > 0.0) || !(area2 > 0.0) || std::sqrt(area2) / longer <= tol) return 0;
  GeoPoint nb, nc, n, cc;
  GeoVecNormalize(&b, &nb);
  GeoVecNormalize(&c, &nc);
  // b keeps its direction, and c is replaced by its part at right angles to b: edges (2, 0, 0) and
  // (1, 3, 0) end as (1, 0, 0) and (0, 1, 0).
  GeoCrossProd(&nb, &nc, &n);
  GeoCrossProd(&n, &nb, &cc);
  GeoVecNormalize(&cc, &nc);
  GeoPoint abc[3] = {*p1, nb, nc};
  OdcObject h = static_cast<OdcObject>(
      OdcSendSuper(self, &_PlaneClassRec, "new", 3, OdcPtrArg(abc), a4));
  rec(h)->plane = {abc[0], abc[1], abc[2]};
  return h;
}

static const OdcSelEntry pl_selectors[] = {
    {"evaluate", pl_evaluate},   {"normal", pl_normal}, {"reverse", pl_reverse},
    {"hitTest", pl_hit_test},    {"intersect", pl_intersect}, {"display", pl_display},
    {"script", pl_script},
};

static const OdcInstItem pl_items[] = {{"plane", int(offsetof(PlaneRec, plane))}};

static const OdcSelEntry pl_factory_selectors[] = {{"new", pl_factory_new}};

OdcClassRec _PlaneClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "Plane Factory",
                              sizeof(OdcObjectRec), pl_factory_selectors,
                              unsigned(std::size(pl_factory_selectors)), 0, 0, nullptr};

OdcClassRec PlaneClassRec = {&_PlaneClassRec, &GeoObjectClassRec, "Plane", sizeof(PlaneRec),
                             pl_selectors, unsigned(std::size(pl_selectors)), 0,
                             unsigned(std::size(pl_items)), pl_items};

OdcClassRec* PlaneClass = &PlaneClassRec;
