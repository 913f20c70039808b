// Intersection predicates of the mesher. They read node_list, tol_inters
// and vomex_version and nothing else.
#include <cmath>
#include <initializer_list>

#include "Msh3D/msh3d.h"

namespace msh3d {

namespace {

void sub(const double a[3], const double b[3], double o[3]) {
  o[0] = a[0] - b[0];
  o[1] = a[1] - b[1];
  o[2] = a[2] - b[2];
}

void cross(const double a[3], const double b[3], double o[3]) {
  o[0] = a[1] * b[2] - a[2] * b[1];
  o[1] = a[2] * b[0] - a[0] * b[2];
  o[2] = a[0] * b[1] - a[1] * b[0];
}

// h lies at a node when every coordinate is within tol_inters of it.
bool at_node(const double h[3], const double a[3], const double b[3], const double c[3]) {
  for (const double* k : {a, b, c})
    if (std::fabs(h[0] - k[0]) < tol_inters && std::fabs(h[1] - k[1]) < tol_inters &&
        std::fabs(h[2] - k[2]) < tol_inters)
      return true;
  return false;
}

}  // namespace

double GeoNorm(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  double bound = vomex_version == 0 ? 1e-7 : 1e-12;
  if (len >= bound) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
  return len;
}

double* GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]) {
  double r[3], s[3];
  sub(b, a, r);
  sub(c, a, s);
  cross(r, s, n);
  GeoNorm(n);
  return n;
}

double GeoDot(const double u[3], const double v[3]) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

double PtDistPlane(int node, const double n[3], const double p[3]) {
  double d = -GeoDot(n, node_list[node].coord);
  return GeoDot(n, p) + d;
}

int PtBelowHalfPlane(int node, const double n[3], const double p[3]) {
  return PtDistPlane(node, n, p) < 0.0 ? 1 : 0;
}

int PtAboveHalfPlane(int node, const double n[3], const double p[3]) {
  return PtDistPlane(node, n, p) > 0.0 ? 1 : 0;
}

int PtInsideElement(Msh3DBdryFace face, int q, const double p[3]) {
  if (PtBelowHalfPlane(face->verts[0], face->r_x_s, p)) return 0;
  const double* pq = node_list[q].coord;
  for (int i = 0; i < 3; ++i) {
    int a = face->verts[i], b = face->verts[(i + 1) % 3];
    double e[3], f[3], nrm[3];
    sub(node_list[b].coord, node_list[a].coord, e);
    sub(pq, node_list[a].coord, f);
    cross(e, f, nrm);
    if (PtAboveHalfPlane(a, nrm, p)) return 0;
  }
  return 1;
}

int GeoSegSegIntersect(const double p1[3], const double q1[3], const double p2[3],
                       const double q2[3], double p[3]) {
  double w1[3], w2[3], c[3], d[3], t1[3];
  sub(q1, p1, w1);
  sub(q2, p2, w2);
  double l1 = GeoNorm(w1);
  double l2 = GeoNorm(w2);
  cross(w1, w2, c);
  double cc = GeoDot(c, c);
  if (cc < tol_inters) return 0;
  sub(p2, p1, d);
  cross(w1, c, t1);
  double t = GeoDot(d, t1) / cc;
  if (t < 0.0 || t > l2) return 0;
  cross(w2, c, t1);
  double s = GeoDot(d, t1) / cc;
  if (s < 0.0 || s > l1) return 0;
  for (int k = 0; k < 3; ++k) p[k] = p1[k] + s * w1[k];
  return 1;
}

int GeoTriSegIntersect(const double n[3], const double a[3], const double b[3],
                       const double c[3], const double u[3], const double v[3]) {
  const double tol = tol_inters;
  double D = -GeoDot(n, a);
  double su = GeoDot(n, u) + D;
  double sv = GeoDot(n, v) + D;
  double t[3];
  // Strictly inside: on the positive side of all three edges.
  auto inside = [&](const double h[3], double bound, bool strict) {
    double d0 = GeoDot(n, GeoCrossNorm(h, a, b, t));
    double d1 = GeoDot(n, GeoCrossNorm(h, b, c, t));
    double d2 = GeoDot(n, GeoCrossNorm(h, c, a, t));
    if (strict) return d0 > bound && d1 > bound && d2 > bound;
    return d0 >= bound && d1 >= bound && d2 >= bound;
  };
  bool crosses = false;
  if (std::fabs(su) < tol && std::fabs(sv) < tol) {
    if (inside(u, 0.0, true) && !at_node(u, a, b, c)) crosses = true;
    else if (inside(v, 0.0, true) && !at_node(v, a, b, c)) crosses = true;
    else {
      const double* ends[3][2] = {{a, b}, {b, c}, {c, a}};
      for (auto& e : ends) {
        double h[3];
        if (GeoSegSegIntersect(e[0], e[1], u, v, h) && !at_node(h, a, b, c)) {
          crosses = true;
          break;
        }
      }
    }
  } else if (su * sv < 0.0) {
    double h[3];
    double f = su / (su - sv);
    for (int k = 0; k < 3; ++k) h[k] = u[k] + f * (v[k] - u[k]);
    if (inside(h, -tol, false) && !at_node(h, a, b, c)) crosses = true;
  }
  return crosses ? 0 : 1;
}

int GeoTriIntersect(const double n1[3], const double a[3], const double b[3], const double c[3],
                    int fa, int fb, int fc, const double n2[3], const double u[3],
                    const double v[3], const double w[3], int fu, int fv, int fw) {
  if (!fu && !GeoTriSegIntersect(n1, a, b, c, u, v)) return 0;
  if (!fv && !GeoTriSegIntersect(n1, a, b, c, v, w)) return 0;
  if (!fw && !GeoTriSegIntersect(n1, a, b, c, w, u)) return 0;
  if (!fa && !GeoTriSegIntersect(n2, u, v, w, a, b)) return 0;
  if (!fb && !GeoTriSegIntersect(n2, u, v, w, b, c)) return 0;
  if (!fc && !GeoTriSegIntersect(n2, u, v, w, c, a)) return 0;
  return 1;
}

}  // namespace msh3d

int Msh3DTmp7(const double n1[3], const double a[3], const double b[3], const double c[3], int fa,
              int fb, int fc, const double n2[3], const double u[3], const double v[3],
              const double w[3], int fu, int fv, int fw) {
  return msh3d::GeoTriIntersect(n1, a, b, c, fa, fb, fc, n2, u, v, w, fu, fv, fw) != 0 ? 1 : 0;
}
