// Point command files for the boundary-element solver program and the run
// of the solver that evaluates displacements at the J-integral points.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/jint.h"
#include "Utl/utl_spawn.h"

// Writes the solver's command files, starts the solver and turns its displacements into stress
// intensity factors. The 15 displacements of a front point are read back, completed with
// crack-face values to a 27-point rosette and passed to T6Jintegral. The point writer and the
// evaluation both use crk_jint_rosette with the crack's tolerance as radius, so index order and
// radius tie the files to the stored front. Bases must be oriented before points are placed, and
// crk_jint_point reverses them for the integral.
int crk_ring_count(float dtheta) {
  if (!(dtheta > 0.0f)) return 0;
  // 45 degrees gives 7, 100 gives 2 (100 and 200), and anything over 180 gives 0. The direction 0
  // or 360 is not counted.
  const double m = std::floor((360.0 - dtheta) / dtheta);
  if (m <= 0.0) return 0;
  return m > 360.0 ? 0 : static_cast<int>(m);
}

// The file holds the command, the number of points, the points and the name for the results, with
// no newline at its end. point_fmt must take exactly three doubles.
int crk_write_points_file(FILE* fp, const char* command, const std::vector<GeoPoint>& pts,
                          const char* point_fmt, const std::string& name,
                          const char* result_ext) {
  bool ok = std::fprintf(fp, "%s\n%d\n", command, static_cast<int>(pts.size())) > 0;
  for (const GeoPoint& p : pts) {
    if (!ok) break;
    ok = std::fprintf(fp, point_fmt, static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z)) > 0;
  }
  ok = ok && std::fprintf(fp, "%s%s", name.c_str(), result_ext) > 0;
  ok = std::fflush(fp) == 0 && ok && !std::ferror(fp);
  return ok ? 1 : 0;
}

// Takes the first word of one line and drops the rest, so "  ab cd" gives ab. The whole line is
// consumed, which lets the next question start on fresh input. A blank line or end of file gives
// an empty string.
std::string crk_read_word(std::FILE* in) {
  std::string line;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  size_t b = 0;
  while (b < line.size() && std::isspace(static_cast<unsigned char>(line[b]))) ++b;
  size_t e = b;
  while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) ++e;
  return line.substr(b, e - b);
}

std::string crk_ask_word(const char* prompt, std::FILE* in) {
  std::printf("%s", prompt);
  std::fflush(stdout);
  return crk_read_word(in);
}

// ext is appended to whatever was typed. Null means an empty answer, with *file untouched, or a
// failed fopen. The caller closes the file.
std::FILE* crk_ask_open(const char* prompt, const char* ext, const char* mode, std::FILE* in,
                        std::string* file) {
  const std::string name = crk_ask_word(prompt, in);
  if (name.empty()) return nullptr;
  *file = name + ext;
  std::FILE* fp = std::fopen(file->c_str(), mode);
  if (!fp) std::printf("Error opening file %s\n", file->c_str());
  return fp;
}

std::vector<std::string> crk_jint_zam_argv(const std::string& points, const std::string& result) {
  // A bare result name could be taken for one of the solver's flags.
  std::string res;
  if (result.find('/') == std::string::npos) res.assign("./");
  res.append(result);
  return {"cge_zam", "dump", "jint", points, res};
}

int crk_run_jint_zam(const std::string& points, const std::string& result) {
  const UtlSpawnResult r = utl_spawn(crk_jint_zam_argv(points, result), 1);
  if (!r.started) {
    std::fprintf(stderr, "execvp in DoJIntegral: %s\n", std::strerror(r.error));
    std::printf("Failed trying to exec ZAM from KALVERN !\n");
    std::fflush(stdout);
    return 0;
  }
  if (!r.exited || r.status != 0) return 0;
  std::printf("Finished computing displacements!\n");
  std::fflush(stdout);
  return 1;
}

ODC_METHOD(crk_m_doJIntegralZAM) {
  const std::string result = crk_ask_word("Enter the .l.zamout file name: ", stdin);
  const std::string points = crk_ask_word("Enter the .zam points file name: ", stdin);
  if (result.empty() || points.empty()) return 0;
  return crk_run_jint_zam(points + ".zam", result);
}

// ---------------------------------------------------------------------------
// The J-integral rosette of evaluated points

const int crk_jint_eval_index[15] = {11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26};

static void place(const float P[3], const _locbasis* b, double rho, double theta_deg,
                  GeoPoint* out) {
  const double t = theta_deg * M_PI / 180.0;
  const float loc[3] = {static_cast<float>(rho * std::cos(t)),
                        static_cast<float>(rho * std::sin(t)), 0.0f};
  Crk_RotToGlobalBasis(b, P, loc, &out->x);
}

// Index 0 is the front point, 1 to 9 the ring at r/4 and 10 to 18 the ring at r, both from 360
// down to 0 degrees; 19 to 26 lie midway on the outer circle, from 337.5 to 22.5. The first and
// last points of a ring share one place but stand for the two crack faces.
void crk_jint_rosette(const float P[3], const _locbasis* b, float r, GeoPoint pts[27]) {
  pts[0] = {P[0], P[1], P[2]};
  for (int i = 0; i < 9; ++i) {
    const double theta = 360.0 - 45.0 * i;
    place(P, b, r / 4.0, theta, &pts[1 + i]);
    place(P, b, r, theta, &pts[10 + i]);
  }
  for (int i = 0; i < 8; ++i) place(P, b, r, 337.5 - 45.0 * i, &pts[19 + i]);
}

// Half a turn about e2: e1 changes sign and e3 is rebuilt as e1 x e2, so an orthonormal
// right-handed basis stays right-handed and a second call undoes the first.
void crk_reverse_basis(_locbasis* b) {
  b->e1 = {-b->e1.x, -b->e1.y, -b->e1.z};
  GeoPoint c{b->e1.y * b->e2.z - b->e1.z * b->e2.y, b->e1.z * b->e2.x - b->e1.x * b->e2.z,
             b->e1.x * b->e2.y - b->e1.y * b->e2.x};
  const float l = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  if (l > 0.0f) c = {c.x / l, c.y / l, c.z / l};
  b->e3 = c;
}

int crk_read_point_disps(FILE* fp, std::vector<GeoPoint>* disp, std::string* err) {
  char w1[128], w2[128], w3[128];
  int n = -1;
  if (std::fscanf(fp, "%127s %127s %d %127s", w1, w2, &n, w3) != 4) {
    *err = "no header of point displacements";
    return 0;
  }
  // Points come in sets of 15, one set per front point, so 165 of them mean 11 front points. The
  // upper bound is checked before memory is taken for n.
  if (n <= 0 || n % 15 != 0 || n / 15 > CRK_MAX_POINT_COUNT + 1) {
    *err = "holds " + std::to_string(n) + " points, not a positive multiple of 15";
    return 0;
  }
  // Filled locally and swapped in at the end, so *disp keeps its old content when a point is bad.
  std::vector<GeoPoint> d(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char a[128], b[128];
    int id = 0;
    float x, y, z, u, v, w;
    // The coordinates are read to keep the columns in step but are not compared with the front.
    // Scanning accepts inf and nan, hence the separate finite tests.
    if (std::fscanf(fp, "%127s %d %f %f %f %127s %g %g %g", a, &id, &x, &y, &z, b, &u, &v, &w) !=
            9 ||
        !std::isfinite(u) || !std::isfinite(v) || !std::isfinite(w)) {
      *err = "point " + std::to_string(i + 1) + " is missing or malformed";
      return 0;
    }
    d[static_cast<size_t>(i)] = {u, v, w};
  }
  disp->swap(d);
  return 1;
}

// Returns 0 when a face lookup fails, with the basis still as given. On success the basis is left
// reversed, so a caller that needs the earlier orientation must restore it.
int crk_jint_point(const float P[3], _locbasis* basis, float r, const GeoPoint eval[15],
                   const CrkFaceLookup& faces, double E, double nu, double front_strain,
                   double K[3]) {
  GeoPoint pts[27];
  GeoPoint disp[27] = {};
  crk_jint_rosette(P, basis, r, pts);
  for (int i = 0; i < 15; ++i) disp[crk_jint_eval_index[i]] = eval[i];
  float d1[3], d2[3];
  // The front point: the second face's value when found.
  if (!faces.fn(faces.ctx, P, d1, d2)) return 0;
  disp[0] = {d2[0], d2[1], d2[2]};
  // The two faces at the outer ring.
  if (!faces.fn(faces.ctx, &pts[10].x, d1, d2)) return 0;
  disp[10] = {d1[0], d1[1], d1[2]};
  disp[18] = {d2[0], d2[1], d2[2]};
  // Quarter points of a field varying with the square root of the distance.
  for (int m = 1; m <= 9; ++m) {
    // The inner ring lies at r/4, and the square root of 1/4 is 0.5: a front value of 1 and an
    // outer value of 3 give 2.
    disp[m] = {disp[0].x + 0.5f * (disp[m + 9].x - disp[0].x),
               disp[0].y + 0.5f * (disp[m + 9].y - disp[0].y),
               disp[0].z + 0.5f * (disp[m + 9].z - disp[0].z)};
  }
  // Reversed after the points were placed, so the positions stay and just the axes in which they
  // and the displacements are expressed change.
  crk_reverse_basis(basis);
  GeoPoint lp[27], ld[27];
  for (int i = 0; i < 27; ++i) {
    Crk_RotToLocBasis(basis, &pts[i].x, &lp[i].x);
    Crk_RotToLocBasis(basis, &disp[i].x, &ld[i].x);
  }
  double G[2], DC[3];
  T6Jintegral(lp, ld, E, nu, r, G, K, DC, front_strain);
  return 1;
}

// Strain along the front as a central difference: the relative displacement of the neighbours,
// projected on their chord and divided by its length squared. Neighbours 2 apart that part by
// 0.002 along the chord give 0.002 * 2 / 4 = 0.001. Points without a usable pair keep 0.
std::vector<double> crk_front_strains(const GeoPoint* pts, int n, const CrkFaceLookup& faces) {
  std::vector<double> strain(static_cast<size_t>(std::max(n, 0)), 0.0);
  if (n < 2) return strain;
  // the front's displacement at each point: the mean of the two faces'
  std::vector<GeoPoint> u(static_cast<size_t>(n));
  std::vector<char> found(static_cast<size_t>(n), 0);
  for (int k = 0; k < n; ++k) {
    float d1[3], d2[3];
    if (!faces.fn(faces.ctx, &pts[k].x, d1, d2)) continue;
    u[static_cast<size_t>(k)] = {0.5f * (d1[0] + d2[0]), 0.5f * (d1[1] + d2[1]),
                                 0.5f * (d1[2] + d2[2])};
    found[static_cast<size_t>(k)] = 1;
  }
  auto dist2 = [](const GeoPoint& a, const GeoPoint& b) {
    const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
  };
  // a closed front repeats its first point at its end
  const bool closed = n > 3 && dist2(pts[0], pts[n - 1]) < 1e-6 * dist2(pts[0], pts[1]);
  for (int k = 0; k < n; ++k) {
    int lo = k - 1, hi = k + 1;
    // On a closed front point n - 1 repeats point 0, so the neighbour before 0 is n - 2 and the
    // one after n - 1 is 1.
    if (closed && lo < 0) lo = n - 2;
    if (closed && hi > n - 1) hi = 1;
    lo = std::max(lo, 0);
    hi = std::min(hi, n - 1);
    // A neighbour without face displacements is replaced by the point itself, which leaves a
    // one-sided difference, or none when both are missing.
    if (!found[static_cast<size_t>(lo)]) lo = k;
    if (!found[static_cast<size_t>(hi)]) hi = k;
    const GeoPoint& a = pts[lo];
    const GeoPoint& b = pts[hi];
    const double c2 = dist2(a, b);
    if (lo == hi || !found[static_cast<size_t>(lo)] || !found[static_cast<size_t>(hi)] ||
        !(c2 > 0.0))
      continue;
    const GeoPoint& ua = u[static_cast<size_t>(lo)];
    const GeoPoint& ub = u[static_cast<size_t>(hi)];
    strain[static_cast<size_t>(k)] =
        ((ub.x - ua.x) * static_cast<double>(b.x - a.x) +
         (ub.y - ua.y) * static_cast<double>(b.y - a.y) +
         (ub.z - ua.z) * static_cast<double>(b.z - a.z)) /
        c2;
  }
  return strain;
}

// ---------------------------------------------------------------------------
// Orientation of a front's bases and the point sets about a front point

static GeoPoint along(const GeoPoint& p, float s, const GeoPoint& v) {
  return {p.x + s * v.x, p.y + s * v.y, p.z + s * v.z};
}

int crk_orient_front_bases(OdcObject crack, int front, float d, int test_last) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return 0;
  return crk_orient_front_bases_tol(crack, front, d, 0.1f * c->tolerance, test_last);
}

// Turns the bases so that e1 points to the side where PtOnCrkSurface succeeds at distance d. The
// first point that gives an answer decides for the whole front, so the bases must already agree
// with one another. Without an answer they stay unchanged and 0 is returned.
int crk_orient_front_bases_tol(OdcObject crack, int front, float d, float search_tol,
                               int test_last) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->num_fronts) return 0;
  SifResp& r = c->sif_resp[front];
  if (r.n_sdv <= 0 || !r.pt_list || !r.loc_triad) return 0;
  float tol = search_tol;
  const int last = test_last ? r.n_sdv : r.n_sdv - 1;
  // Points 0 and 1 are not tried, so the front needs n_sdv of at least 2 with test_last set and 3
  // without.
  for (int i = 2; i <= last; ++i) {
    GeoPoint P = r.pt_list[i];
    Face* face = nullptr;
    if (!OdcSendMsg(crack, "getCrkFaceFromPt", OdcPtrArg(&P.x), OdcPtrArg(r.edge_list[i]),
                    OdcPtrArg(&tol), OdcPtrArg(&face)) ||
        !face)
      continue;
    float step = 0.0f;
    GeoPoint q = along(P, d, r.loc_triad[i].e1);
    if (PtOnCrkSurface(crack, &P, &tol, &step, &face, &q)) return 1;
    q = along(P, -d, r.loc_triad[i].e1);
    if (PtOnCrkSurface(crack, &P, &tol, &step, &face, &q)) {
      for (int k = 0; k <= r.n_sdv; ++k) crk_reverse_basis(&r.loc_triad[k]);
      return 1;
    }
  }
  return 0;
}

void crk_ring_points(const float P[3], const _locbasis* b, float dtheta, float rho,
                     std::vector<GeoPoint>* out) {
  const int m = crk_ring_count(dtheta);
  int placed = 0;
  for (double theta = dtheta; theta <= 360.0 - dtheta && placed < m; theta += dtheta, ++placed) {
    GeoPoint p;
    place(P, b, rho, theta, &p);
    out->push_back(p);
  }
}

// Appends two points for each of nd equal intervals of L, on the side opposite to e1. L = 1 and nd
// = 2 give distances of about 0.106, 0.394, 0.606 and 0.894.
void crk_ucci_stress_points(const float P[3], const _locbasis* b, int nd, float L,
                            std::vector<GeoPoint>* out) {
  const double dl = static_cast<double>(L) / nd;
  const GeoPoint p{P[0], P[1], P[2]};
  for (int j = 0; j < nd; ++j) {
    out->push_back(along(p, -static_cast<float>((j + 0.2113248) * dl), b->e1));
    out->push_back(along(p, -static_cast<float>((j + 0.7886751) * dl), b->e1));
  }
}

// ---------------------------------------------------------------------------
// The factors of every front point from the solver's displacements
// ("computeJIntegral")

int crk_compute_jintegral(OdcObject crack, Edge* edge, FILE* in) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return 0;
  red_setmodel(GEO_MODEL);
  int front = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&front)) || front < 0)
    return 0;
  const float r = c->tolerance;
  std::string file;
  FILE* fp = crk_ask_open("Enter the .zam.pt_disp point displacements file name: ",
                          ".zam.pt_disp", "r", in, &file);
  if (!fp) return 0;
  std::vector<GeoPoint> disp;
  std::string err;
  const int read = crk_read_point_disps(fp, &disp, &err);
  std::fclose(fp);
  if (!read) {
    std::printf("%s: %s\n", file.c_str(), err.c_str());
    return 0;
  }
  const int count = static_cast<int>(disp.size()) / 15;
  SifResp* s = &c->sif_resp[front];
  // The file decides the number of front points: 11 sets make n_sdv 10. The front is filled again
  // when its stored count differs or sif_avail is unset, and s is fetched anew afterwards.
  if (count != s->n_sdv + 1 || !s->sif_avail) {
    c->crk_options->n_sdv = count - 1;
    int got = 0;
    if (!OdcSendMsg(crack, "fillCrackFrontPoints", front, OdcPtrArg(&got), 0, 1)) return 0;
    std::printf("n_sdv=%d\n", c->crk_options->n_sdv);
    s = &c->sif_resp[front];
    if (s->n_sdv + 1 != count) return 0;
  }
  // Needed even when the front was not filled again, because an earlier run may have left the
  // bases reversed by crk_jint_point.
  if (!crk_orient_front_bases(crack, front, r, 1)) {
    std::printf("ComputeJIntegral: error getting crack surface vector\n");
    return 0;
  }
  float tol = 0.1f * r;
  struct Ctx {
    float* tol;
  } ctx{&tol};
  const CrkFaceLookup faces{[](void* x, const float p[3], float f1[3], float f2[3]) {
                              float pt[3] = {p[0], p[1], p[2]};
                              return GetDisplacements(static_cast<Ctx*>(x)->tol, pt, f1, f2);
                            },
                            &ctx};
  const std::vector<double> strain = crk_front_strains(s->pt_list, count, faces);
  int all = 1;
  for (int k = 0; k < count; ++k) {
    const GeoPoint* d = &disp[static_cast<size_t>(15 * k)];
    for (int i = 0; i < 15; ++i)
      std::printf("%g %g %g\n", static_cast<double>(d[i].x), static_cast<double>(d[i].y),
                  static_cast<double>(d[i].z));
    int mtype = 0;
    float emod[3] = {}, nu[3] = {}, gmod[3] = {}, kic[3] = {}, angles[3] = {}, temp = 0.0f;
    // Missing material ends the run at once, whereas a point without face displacements is
    // reported and skipped, and the final result is then 0.
    if (!Crk_MatProps(crack, s->edge_list[k], s->pt_list[k], &mtype, emod, nu, gmod, kic, angles,
                      &temp))
      return 0;
    s->emod[k] = emod[0];
    s->nu[k] = nu[0];
    s->temp[k] = temp;
    std::printf("emod=%g nu=%g\n", static_cast<double>(emod[0]), static_cast<double>(nu[0]));
    double K[3] = {0, 0, 0};
    if (!crk_jint_point(&s->pt_list[k].x, &s->loc_triad[k], r, d, faces, emod[0], nu[0],
                        strain[static_cast<size_t>(k)], K)) {
      std::printf("Front point %d failed: crack-face displacements not found.\n", k);
      all = 0;
      continue;
    }
    std::printf("K1=%lf, K2=%lf, K3=%lf\n", K[0], K[1], K[2]);
  }
  std::fflush(stdout);
  return all;
}

ODC_METHOD(crk_m_computeJIntegral) {
  return crk_compute_jintegral(self, OdcPtrResult<Edge>(a1), stdin);
}
