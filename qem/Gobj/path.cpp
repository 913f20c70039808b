// The QuadPath and TriPath classes: one set of methods, told apart by the
// number of sides of the class.
#include "qem/Gobj/path.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Spl/spl.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/splpatch.h"

// Builds a closed boundary loop from curves added one by one, or from ready-made patch data, and
// turns it into a patch. Both classes share one selector table, and the methods ask is_tri for the
// object's class to choose between three and four sides. qp_add_curve settles the running
// direction of each curve in orient, and sample later applies that direction so that the boundary
// points follow one round trip. The blend methods collect these points and hand them to make_tri
// or make_quad, which fill in the interior. Curve handles are held but not freed here.
static QemPathRec* rec(OdcObject h) { return reinterpret_cast<QemPathRec*>(OdcObjectAddress(h)); }
static QemPathPart& part(OdcObject h) { return rec(h)->path; }

// The test is for the exact class record, so an object of a class derived from TriPath would count
// as four-sided.
static bool is_tri(OdcObject h) { return rec(h)->core.class_ == &TriPathClassRec; }
static unsigned sides(OdcObject h) { return is_tri(h) ? 3 : 4; }
static const char* who(OdcObject h) { return is_tri(h) ? "TriPath" : "QuadPath"; }

static GeoCoord point_at(OdcObject curve, float f) {
  GeoCoord p = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&f), OdcPtrArg(&p));
  return p;
}

// The sample at fraction f of a curve run in the given direction.
static GeoCoord sample(OdcObject curve, int orient, float f) {
  // With orient 0 a fraction of 0.25 is read at parameter 0.75, so fraction 0 is always the point
  // where the path enters the curve.
  return point_at(curve, orient ? f : 1.0f - f);
}

static float curve_tolerance(OdcObject curve) {
  float t = 0.0f;
  OdcSendMsg(curve, "tolerance", OdcPtrArg(&t));
  return t;
}

static float curve_length(OdcObject curve) {
  float l = 0.0f;
  OdcSendMsg(curve, "length", OdcPtrArg(&l));
  return l;
}

static int num_segments(OdcObject curve) { return int(OdcSendMsg(curve, "getNumSegments")); }

static bool match(const GeoCoord& a, const GeoCoord& b, float t) {
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

static void reserve(QemPathPart& p, unsigned n) {
  if (n <= p.room) return;
  p.curves = static_cast<OdcObject*>(utl_realloc(p.curves, n * unsigned(sizeof(OdcObject))));
  p.orient = static_cast<int*>(utl_realloc(p.orient, n * unsigned(sizeof(int))));
  p.room = n;
}

static void append(QemPathPart& p, OdcObject curve, int orient) {
  reserve(p, p.num_crv + 1);
  p.curves[p.num_crv] = curve;
  p.orient[p.num_crv] = orient;
  p.num_crv++;
}

// Treats the first, the second and later curves differently, because the direction of the first
// stays open until a second one touches it. A refused curve leaves the path as it was.
static ODC_METHOD(qp_add_curve) {
  QemPathPart& p = part(self);
  OdcObject curve = static_cast<OdcObject>(a1);
  const char* cls = who(self);
  const GeoCoord s = point_at(curve, 0.0f), e = point_at(curve, 1.0f);
  auto not_adjacent = [&] {
    std::printf("%s:addCurve: new curve not adjacent to previous curve (%d)\n", cls,
                int(p.num_crv) + 1);
    return OdcReturnVal(0);
  };
  if (p.num_crv == 0) {
    append(p, curve, 1);
    return self;
  }
  if (p.num_crv == 1) {
    OdcObject c0 = p.curves[0];
    const float t = std::fmax(curve_tolerance(c0), curve_tolerance(curve));
    const GeoCoord s0 = point_at(c0, 0.0f), e0 = point_at(c0, 1.0f);
    // Each pairing of ends fixes both directions. With a first curve from A to B and a new one
    // from C to A, only the last test holds: both get 0, and the path runs B, A, C.
    int o0, o;
    if (match(e0, s, t)) {
      o0 = 1, o = 1;
    } else if (match(s0, s, t)) {
      o0 = 0, o = 1;
    } else if (match(e0, e, t)) {
      o0 = 1, o = 0;
    } else if (match(s0, e, t)) {
      o0 = 0, o = 0;
    } else {
      return not_adjacent();
    }
    p.orient[0] = o0;
    append(p, curve, o);
    return self;
  }
  const unsigned full = sides(self);
  if (p.num_crv >= full) {
    if (is_tri(self))
      std::printf("TriPath:addCurve: the tripath has three curves already\n");
    else
      std::printf("QuadPath:addCurve: the quadpath has four curves already\n");
    return 0;
  }
  OdcObject last = p.curves[p.num_crv - 1];
  const float t = std::fmax(curve_tolerance(curve), curve_tolerance(last));
  const GeoCoord end = point_at(last, p.orient[p.num_crv - 1] ? 1.0f : 0.0f);
  int o;
  if (match(s, end, t))
    o = 1;
  else if (match(e, end, t))
    o = 0;
  else
    return not_adjacent();
  // The curve that fills the last side must also return to the path's start, so a path completed
  // here is a closed loop.
  if (p.num_crv + 1 == full) {
    const GeoCoord far = o ? e : s;
    const GeoCoord start = point_at(p.curves[0], p.orient[0] ? 0.0f : 1.0f);
    if (!match(far, start, t)) {
      std::printf("%s:addCurve: the new curve does not close the path\n", cls);
      return 0;
    }
  }
  append(p, curve, o);
  return self;
}

// The ten points of a triangle from its nine boundary samples, with the
// interior point blended from them.
static OdcObject make_tri(const GeoCoord bdry[9], OdcArg name) {
  GeoCoord net[10];
  spl_gen_trimap(bdry, net);
  return static_cast<OdcObject>(OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(net), name));
}

// The (M + 1) x (N + 1) grid from its boundary, as a spline patch.
static OdcObject make_quad(int m, int n, const std::vector<GeoCoord>& bdry, OdcArg name) {
  // bdry holds the 2 (m + n) border points in walking order, each corner once: m = 2 and n = 3
  // give 10 points for a grid of 3 x 4.
  std::vector<GeoCoord> grid(std::size_t((m + 1) * (n + 1)));
  spl_gen_bimap(&n, &m, bdry.data(), grid.data());
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(SplPatchClass, "new", n + 1, m + 1, OdcPtrArg(grid.data()), name));
}

static ODC_METHOD(qp_blend_patch) {
  const QemPathPart& p = part(self);
  if (p.num_crv != sides(self)) return 0;
  if (is_tri(self)) {
    GeoCoord bdry[9];
    // Each side gives its points at 0, 1/3 and 2/3; its end is left out because it is the next
    // side's first point.
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k)
        bdry[3 * c + k] = sample(p.curves[c], p.orient[c], float(k) / 3.0f);
    return make_tri(bdry, a1);
  }
  // Opposite sides need the same number of steps, so the finer curve sets it: 2 and 5 segments
  // give m = 5, and the coarser curve is sampled at fifths as well.
  const int m = std::max(num_segments(p.curves[0]), num_segments(p.curves[2]));
  const int n = std::max(num_segments(p.curves[1]), num_segments(p.curves[3]));
  std::vector<GeoCoord> bdry;
  for (int c = 0; c < 4; ++c) {
    const int steps = (c % 2 == 0) ? m : n;
    for (int i = 0; i < steps; ++i)
      bdry.push_back(sample(p.curves[c], p.orient[c], float(i) / float(steps)));
  }
  return make_quad(m, n, bdry, a1);
}

// The first curve of each side within the patch data.
static std::vector<int> side_starts(const PatchData* pd, int nsides) {
  // Running sums with the total as the last entry: sides of 2, 1, 1 and 1 curves give 0, 2, 3, 4,
  // 5. The callers compare that total with ncrv before they index the curve arrays.
  std::vector<int> first(std::size_t(nsides) + 1, 0);
  for (int s = 0; s < nsides; ++s) first[std::size_t(s) + 1] = first[std::size_t(s)] + pd->nseg[s];
  return first;
}

static OdcReturnVal quad_blend_data(OdcObject self, const PatchData* pd, OdcArg name) {
  QemPathPart& p = part(self);
  if (pd->ncrv > 4) {
    reserve(p, unsigned(pd->ncrv));
    p.num_crv = 0;
  }
  std::vector<int> first = side_starts(pd, 4);
  if (first[4] > pd->ncrv) return 0;
  int seg[4] = {0, 0, 0, 0};
  std::vector<float> len(std::size_t(pd->ncrv), 0.0f);
  float side_len[4] = {0, 0, 0, 0};
  for (int s = 0; s < 4; ++s)
    for (int c = first[std::size_t(s)]; c < first[std::size_t(s) + 1]; ++c) {
      seg[s] += num_segments(pd->curves[c]);
      len[std::size_t(c)] = curve_length(pd->curves[c]);
      side_len[s] += len[std::size_t(c)];
    }
  // Opposite sides share the larger segment sum plus two: sums of 3 and 1 give m = 5.
  const int m = std::max(seg[0], seg[2]) + 2, n = std::max(seg[1], seg[3]) + 2;
  std::vector<int> share(std::size_t(pd->ncrv), 0);
  for (int s = 0; s < 4; ++s) {
    const int h = (s % 2 == 0) ? m : n;
    const int lo = first[std::size_t(s)], hi = first[std::size_t(s) + 1];
    int sum = 0;
    // Steps go to the curves in proportion to length, at least one each. With h = 5, lengths 3 and
    // 1 give int(4.25) = 4 and int(1.75) = 1.
    for (int c = lo; c < hi; ++c) {
      // a side of no length shares its points evenly
      float frac = side_len[s] > 0.0f ? len[std::size_t(c)] / side_len[s] : 1.0f / float(hi - lo);
      int k = int(frac * float(h) + 0.5f);
      share[std::size_t(c)] = k < 1 ? 1 : k;
      sum += share[std::size_t(c)];
    }
    // Rounding can miss h. Three equal curves with h = 5 get 2 each, and the first gives one back
    // for 1, 2, 2; with h = 4 they get 1 each and the first becomes 2.
    for (int c = lo; c < hi && sum > h; ++c)
      if (share[std::size_t(c)] > 1) share[std::size_t(c)]--, sum--;
    for (int c = lo; c < hi && sum < h; ++c) share[std::size_t(c)]++, sum++;
    // One pass changes a share by at most one and keeps it at 1 or more, so a larger gap, or a
    // side without curves, ends here.
    if (sum != h) {
      std::printf("Incorrect number of points on opposing edges!\n");
      return 0;
    }
  }
  // Walk the border: down column 0, along row M, up column N, back along row 0.
  static const int start[4][2] = {{0, 0}, {0, -1}, {-2, -1}, {-2, 0}};  // -1: M, -2: N
  static const int step[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  std::vector<GeoCoord> bdry;
  std::vector<int> extra;
  for (int s = 0; s < 4; ++s) {
    // (col, row) is the grid position where the current curve starts. With m = 5 and shares 4 and
    // 1, side 0 has its junction at (0, 4); side 2 runs down from row 5 and has it at (n, 1).
    int col = start[s][0] == -2 ? n : 0;
    int row = start[s][1] == -1 ? m : 0;
    const int lo = first[std::size_t(s)], hi = first[std::size_t(s) + 1];
    for (int c = lo; c < hi; ++c) {
      const int k = share[std::size_t(c)];
      for (int i = 0; i < k; ++i)
        bdry.push_back(sample(pd->curves[c], pd->orient[c], float(i) / float(k)));
      append(p, pd->curves[c], pd->orient[c]);
      col += step[s][0] * k;
      row += step[s][1] * k;
      // Only junctions inside a side are reported, not the corners between sides. Each takes two
      // entries, hence the halved count in the message below.
      if (c + 1 < hi) {
        extra.push_back(col);
        extra.push_back(row);
      }
    }
  }
  for (const GeoCoord& b : bdry) std::printf("%f %f %f\n", double(b.x), double(b.y), double(b.z));
  OdcObject patch = make_quad(m, n, bdry, name);
  OdcSendMsg(patch, "insertExtraPoints", int(extra.size() / 2), OdcPtrArg(extra.data()));
  return patch;
}

static OdcReturnVal tri_blend_data(OdcObject self, const PatchData* pd, OdcArg name) {
  QemPathPart& p = part(self);
  // A side of the ten-point triangle supplies three boundary points, so a fourth curve would have
  // no point of its own.
  for (int s = 0; s < 3; ++s)
    if (pd->nseg[s] > 3) {
      std::printf("Cannot create Bezier with more than 3 segments per side\n");
      return 0;
    }
  if (pd->ncrv > 3) {
    reserve(p, unsigned(pd->ncrv));
    p.num_crv = 0;
  }
  std::vector<int> first = side_starts(pd, 3);
  if (first[3] > pd->ncrv) return 0;
  static const int three_extra[3][2] = {{1, 2}, {6, 8}, {4, 7}};
  static const int long_first[3] = {1, 6, 7};
  static const int long_second[3] = {2, 8, 4};
  GeoCoord bdry[9];
  std::vector<int> extra;
  for (int s = 0; s < 3; ++s) {
    const int lo = first[std::size_t(s)];
    GeoCoord* b = &bdry[3 * s];
    auto crv = [&](int k) { return pd->curves[lo + k]; };
    auto ori = [&](int k) { return pd->orient[lo + k]; };
    switch (pd->nseg[s]) {
      case 1:
        for (int k = 0; k < 3; ++k) b[k] = sample(crv(0), ori(0), float(k) / 3.0f);
        break;
      case 2:
        // Two curves must fill three points, so the longer one also gives its middle. Lengths 3
        // and 1 sample the first curve at 0 and 0.5 and the second at 0; with equal lengths the
        // second gives its middle.
        if (curve_length(crv(0)) > curve_length(crv(1))) {
          b[0] = sample(crv(0), ori(0), 0.0f);
          b[1] = sample(crv(0), ori(0), 0.5f);
          b[2] = sample(crv(1), ori(1), 0.0f);
          extra.push_back(long_first[s]);
        } else {
          b[0] = sample(crv(0), ori(0), 0.0f);
          b[1] = sample(crv(1), ori(1), 0.0f);
          b[2] = sample(crv(1), ori(1), 0.5f);
          extra.push_back(long_second[s]);
        }
        break;
      case 3:
        for (int k = 0; k < 3; ++k) b[k] = sample(crv(k), ori(k), 0.0f);
        extra.push_back(three_extra[s][0]);
        extra.push_back(three_extra[s][1]);
        break;
      default:  // a side without curves
        return 0;
    }
    for (int k = 0; k < pd->nseg[s]; ++k) append(p, crv(k), ori(k));
  }
  OdcObject patch = make_tri(bdry, name);
  OdcSendMsg(patch, "insertExtraPoints", int(extra.size()), OdcPtrArg(extra.data()));
  return patch;
}

static ODC_METHOD(qp_blend_patch_data) {
  const auto* pd = OdcPtrResult<const PatchData>(a1);
  if (!pd || pd->ncrv < 1 || !pd->curves || !pd->orient) return 0;
  return is_tri(self) ? tri_blend_data(self, pd, a2) : quad_blend_data(self, pd, a2);
}

static OdcObject make_path(OdcObject self, OdcClassRec* factory, const char* name, unsigned n) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, factory, "new"));
  QemPathPart& p = part(h);
  // The part is cleared first because reserve compares with room and hands the old pointers to
  // utl_realloc, so all of them must start at zero.
  p = QemPathPart{};
  p.name = qem_copy_name(name);
  reserve(p, n);
  return h;
}

static ODC_METHOD(qp_duplicate) {
  const QemPathPart& from = part(self);
  // The copy is created empty under the new name; append then gives it arrays of its own that hold
  // the same curve handles, so the curves are shared and not duplicated.
  OdcObject copy = static_cast<OdcObject>(
      OdcSendFactoryMsg(is_tri(self) ? TriPathClass : QuadPathClass, "new", a1));
  QemPathPart& to = part(copy);
  for (unsigned i = 0; i < from.num_crv; ++i) append(to, from.curves[i], from.orient[i]);
  return copy;
}

static ODC_METHOD(qp_free) {
  QemPathPart& p = part(self);
  // The name and the two arrays belong to the path; the curves listed in them are left alone.
  if (p.name) utl_free(p.name);
  if (p.curves) utl_free(p.curves);
  if (p.orient) utl_free(p.orient);
  p = QemPathPart{};
  return OdcSendSuper(self, is_tri(self) ? TriPathClass : QuadPathClass, "free");
}

static ODC_METHOD(qp_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const QemPathPart& p = part(self);
  std::fprintf(fd, "define path %s = {", p.name ? p.name : "");
  // Writes one slot for each side even when curves are missing, so a QuadPath with two curves
  // still gets three commas.
  for (unsigned i = 0; i < sides(self); ++i) {
    const char* n = i < p.num_crv ? qem_gobj(p.curves[i])->name : nullptr;
    std::fprintf(fd, "%s %s", i ? "," : "", n ? n : "");
  }
  std::fputs(" } ;\n", fd);
  return self;
}

static ODC_METHOD(qp_name) { return OdcPtrArg(part(self).name); }

static ODC_METHOD(quad_factory_new) {
  return make_path(self, &_QuadPathClassRec, OdcPtrResult<const char>(a1), 4);
}
static ODC_METHOD(tri_factory_new) {
  return make_path(self, &_TriPathClassRec, OdcPtrResult<const char>(a1), 3);
}

static const OdcSelEntry qp_selectors[] = {
    {"addCurve", qp_add_curve},   {"blendPatch", qp_blend_patch},
    {"blendPatchData", qp_blend_patch_data}, {"duplicate", qp_duplicate},
    {"free", qp_free},            {"script", qp_script},
    {"name", qp_name},
};

#define QP_ITEM(f) {#f, int(offsetof(QemPathRec, path) + offsetof(QemPathPart, f))}
static const OdcInstItem qp_items[] = {QP_ITEM(name), QP_ITEM(num_crv), QP_ITEM(curves),
                                       QP_ITEM(orient)};
#undef QP_ITEM

static const OdcSelEntry quad_factory_selectors[] = {{"new", quad_factory_new}};
static const OdcSelEntry tri_factory_selectors[] = {{"new", tri_factory_new}};

OdcClassRec _QuadPathClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "QuadPath Factory",
                                 sizeof(OdcObjectRec), quad_factory_selectors,
                                 unsigned(std::size(quad_factory_selectors)), 0, 0, nullptr};
OdcClassRec QuadPathClassRec = {&_QuadPathClassRec, &OdcObjectClassRec, "QuadPath",
                                sizeof(QemPathRec), qp_selectors, unsigned(std::size(qp_selectors)),
                                0, unsigned(std::size(qp_items)), qp_items};
OdcClassRec* QuadPathClass = &QuadPathClassRec;

OdcClassRec _TriPathClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "TriPath Factory",
                                sizeof(OdcObjectRec), tri_factory_selectors,
                                unsigned(std::size(tri_factory_selectors)), 0, 0, nullptr};
OdcClassRec TriPathClassRec = {&_TriPathClassRec, &OdcObjectClassRec, "TriPath",
                               sizeof(QemPathRec), qp_selectors, unsigned(std::size(qp_selectors)),
                               0, unsigned(std::size(qp_items)), qp_items};
OdcClassRec* TriPathClass = &TriPathClassRec;
