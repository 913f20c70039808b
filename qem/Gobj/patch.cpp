// Helpers shared by the patch classes.
#include "qem/Gobj/patch.h"

#include <algorithm>
#include <cstring>

#include "Utl/utl_mem.h"

// Provides stateless routines that copy, move, bound and print the vertex arrays of the patch
// classes, and a comparison that finds duplicate patches. For that comparison a caller first
// reduces each patch to a QemPatchShape with qem_patch_shape, which asks the patch by message for
// its centre and corners, and then passes two shapes to qem_patch_duplicates. The point copy is
// the only heap memory made here, and it passes to the caller.
GeoCoord* qem_copy_points(int n, const GeoCoord* pts) {
  if (n <= 0) return nullptr;
  auto* copy = static_cast<GeoCoord*>(utl_calloc(unsigned(n), sizeof(GeoCoord)));
  if (pts) std::memcpy(copy, pts, std::size_t(n) * sizeof(GeoCoord));
  return copy;
}

GeoCoord qem_mean_point(int n, const GeoCoord* pts) {
  GeoCoord s = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    s.x += pts[i].x;
    s.y += pts[i].y;
    s.z += pts[i].z;
  }
  return {s.x / float(n), s.y / float(n), s.z / float(n)};
}

float qem_corner_tolerance(int num, const GeoCoord* corners) {
  // Starting at 1 caps the result at 0.02: a square of side 3 gives 0.02, one of side 0.5 gives
  // 0.02 x 0.5 = 0.01.
  float m = 1.0f;
  for (int i = 0; i < num; ++i) m = std::min(m, GeoDist(&corners[i], &corners[(i + 1) % num]));
  return 0.02f * m;
}

void qem_rec_name_text(const char rec_name[80], char out[81]) {
  // A name that fills all 80 bytes has no terminator of its own, so the extra byte of out supplies
  // one.
  std::memcpy(out, rec_name, 80);
  out[80] = '\0';
}

void qem_print_point(FILE* fd, const GeoCoord& p) {
  std::fprintf(fd, "%16.9g %16.9g %16.9g", double(p.x), double(p.y), double(p.z));
}

void qem_max_min(int n, const GeoCoord* pts, GeoCoord* max, GeoCoord* min) {
  GeoCoord mx = pts[0], mn = pts[0];
  for (int i = 1; i < n; ++i) {
    const GeoCoord& c = pts[i];
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
  }
  *max = mx;
  *min = mn;
}

void qem_script_points(FILE* fd, int n, const GeoCoord* pts) {
  for (int i = 0; i < n; ++i) {
    std::fputs("\t{ ", fd);
    qem_print_point(fd, pts[i]);
    std::fputs(i + 1 == n ? " }\n\t}" : " }\n", fd);
  }
}

void qem_script_interior(FILE* fd, int interior) {
  std::fputs(interior == 1 ? " { interior }\n" : " { exterior }\n", fd);
}

void qem_translate_points(int n, GeoCoord* pts, GeoCoord* centroid, const GeoCoord& d) {
  auto move = [&](GeoCoord& c) { c = {c.x + d.x, c.y + d.y, c.z + d.z}; };
  for (int i = 0; i < n; ++i) move(pts[i]);
  move(*centroid);
}

void qem_rotate_points(const QemAxisRotation* rot, int n, GeoCoord* pts, GeoCoord* centroid) {
  for (int i = 0; i < n; ++i) pts[i] = qem_rotate(rot, pts[i]);
  *centroid = qem_rotate(rot, *centroid);
}

void qem_mirror_points(int n, GeoCoord* pts, GeoCoord* centroid, int axis, float value,
                       int* on_plane) {
  for (int i = 0; i < n; ++i) qem_mirror_point(&pts[i], axis, value, on_plane);
  qem_mirror_point(centroid, axis, value, on_plane);
}

QemPatchShape qem_patch_shape(OdcObject patch) {
  QemPatchShape s{};
  s.cls = OdcObjectAddress(patch)->class_;
  float half = 0.5f, half2 = 0.5f;
  OdcSendMsg(patch, "evaluate", OdcPtrArg(&half), OdcPtrArg(&half2), OdcPtrArg(&s.centre));
  OdcSendMsg(patch, "corners", OdcPtrArg(&s.num), OdcPtrArg(s.corners));
  return s;
}

int qem_patch_duplicates(const QemPatchShape& n, const QemPatchShape& e, float tol) {
  // The cheap tests come first, and the negated comparison also rejects a centre distance that is
  // not a number. Below, one corner of e may serve several corners of n.
  if (e.cls != n.cls || !(GeoDist(&e.centre, &n.centre) < tol) || e.num != n.num) return 0;
  for (int i = 0; i < n.num; ++i) {
    bool found = false;
    for (int k = 0; k < e.num && !found; ++k) found = GeoDist(&n.corners[i], &e.corners[k]) < tol;
    if (!found) return 0;
  }
  return 1;
}
