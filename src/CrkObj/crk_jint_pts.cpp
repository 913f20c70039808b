// Points about a crack front for the boundary-element solver to evaluate:
// rings of stress points with a report of the front, and the fifteen
// J-integral points of every front point, the end points moved along their
// edges into the model until their rosettes fit.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_local.h"
#include "CrkObj/crk_ptsif.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_pages.h"
#include "Gsw/gsw_hilite.h"
#include "Sas/sas_surfgeom.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

// Builds the points that the boundary-element solver evaluates around a crack front and writes
// them to command files. The two methods share one path: the front is found from the given edge,
// the number of subdivisions is asked for, fillCrackFrontPoints is sent, the bases are oriented,
// and the points are placed, highlighted and written. The order matters, since orientation reads
// the point and basis lists in sif_resp and the points are placed in the oriented bases. The
// J-integral path also moves the two end points until their points lie in the model.
int crk_move_until_fit(const std::function<bool()>& fits, const std::function<bool()>& move,
                       int* moves) {
  int done = 0;
  if (moves) *moves = 0;
  // The test comes before the move, so points that already fit return 1 with no move made, and the
  // last permitted move is still tested.
  while (!fits()) {
    if (done >= CRK_MAX_END_MOVES || !move()) return 0;
    ++done;
    if (moves) *moves = done;
  }
  return 1;
}

void crk_jint_eval_points(const float P[3], const _locbasis* b, float r, GeoPoint out[15]) {
  GeoPoint pts[27];
  // The full rosette of 27 points is built and 15 are kept. The table skips 0 to 10 and 18: the
  // front point, the inner ring and the two outer points on the crack faces, which crk_jint_point
  // fills in itself.
  crk_jint_rosette(P, b, r, pts);
  for (int i = 0; i < 15; ++i) out[i] = pts[crk_jint_eval_index[i]];
}

int crk_write_ring_report(FILE* fp, const char* crack_name, int front, int n,
                          const GeoPoint* pts, const _locbasis* bases,
                          const std::vector<GeoPoint>& ring, int m) {
  bool ok = std::fprintf(fp, "\n# %s", crack_name) >= 0 &&
            std::fprintf(fp, "\n#\tcrack_front:  %d", front) >= 0;
  ok = ok && std::fprintf(fp, "\n\n-1 FRTCOORD\n# Crack Front Coordinates (x, y, z)\n") >= 0;
  for (int k = 0; k < n && ok; ++k)
    ok = std::fprintf(fp, "  %f\t%f\t%f\n", static_cast<double>(pts[k].x),
                      static_cast<double>(pts[k].y), static_cast<double>(pts[k].z)) >= 0;
  ok = ok && std::fprintf(fp, "-1 END") >= 0;
  ok = ok &&
       std::fprintf(fp, "\n\n-1 LOCBASIS\n# Local Crack Front Coordinate System (e1, e2, e3)\n") >=
           0;
  for (int k = 0; k < n && ok; ++k) {
    const _locbasis& b = bases[k];
    ok = std::fprintf(fp, "  %f %f %f \t%f %f %f \t%f %f %f \n", static_cast<double>(b.e1.x),
                      static_cast<double>(b.e1.y), static_cast<double>(b.e1.z),
                      static_cast<double>(b.e2.x), static_cast<double>(b.e2.y),
                      static_cast<double>(b.e2.z), static_cast<double>(b.e3.x),
                      static_cast<double>(b.e3.y), static_cast<double>(b.e3.z)) >= 0;
  }
  ok = ok && std::fprintf(fp, "-1 END") >= 0;
  ok = ok && std::fprintf(fp, "\n\n-1 RADIALPTS\n# Radial Points Around the Crack Front\n") >= 0;
  for (int k = 0; k < n && ok; ++k) {
    ok = std::fprintf(fp, "front point number %d\n", k) >= 0;
    for (int j = 0; j < m && ok; ++j) {
      // ring is flat, with m points for each front point in turn: for m = 7, point j = 3 of front
      // point k = 2 is entry 17.
      const GeoPoint& p = ring[static_cast<size_t>(k) * static_cast<size_t>(m) + static_cast<size_t>(j)];
      ok = std::fprintf(fp, "  %f %f %f\n", static_cast<double>(p.x), static_cast<double>(p.y),
                        static_cast<double>(p.z)) >= 0;
    }
  }
  ok = ok && std::fprintf(fp, "-1 END") >= 0;
  ok = std::fflush(fp) == 0 && ok && !std::ferror(fp);
  return ok ? 1 : 0;
}

namespace {

void message(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(0, text);
}

// The front of edge (GEO current) and the number of subdivisions asked for
// (stored in the crack's options): the front, or -1.
int start_points(OdcObject crack, Edge* edge) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return -1;
  red_setmodel(GEO_MODEL);
  int front = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&front)) || front < 0)
    return -1;
  // Negated so that a NaN tolerance is reset too. The value later serves as the rosette radius and
  // as the preset radial distance.
  if (!(c->tolerance > 0.0f)) OdcSendMsg(crack, "setCrackTolerance");
  message("Enter number of subdivision points along crack front");
  int n_sdv = c->crk_options->n_sdv;
  if (!crk_ask_int_value("NUMBER OF SUBDIVISIONS ALONG FRONT", &n_sdv)) return -1;
  if (n_sdv <= 0 || n_sdv > CRK_MAX_POINT_COUNT) return -1;
  // Stored after the range check, so a refused number leaves the earlier option in place. The
  // front then has n_sdv + 1 points.
  c->crk_options->n_sdv = n_sdv;
  return front;
}

// A positive float from its dialog, or 0.
float ask_positive(const char* prompt, const char* label, float preset) {
  message(prompt);
  float v = preset;
  if (!crk_ask_float_value(label, &v) || !(v > 0.0f) || !std::isfinite(v)) return 0.0f;
  return v;
}

// The output file box, then the file written by write and closed: 1 when
// everything went out.
bool write_output(const char* ext, std::string* name, const std::function<int(FILE*)>& write) {
  FILE* fp = nullptr;
  if (!gbl_getopen_outputfile(ext, &fp, name, 1) || !fp) return false;
  int ok = write(fp);
  // fclose stands first so that the file is closed after a failed write too, and a failed close
  // counts as an error.
  ok = std::fclose(fp) == 0 && ok;
  if (!ok) std::printf("Error writing file %s\n", name->c_str());
  return ok != 0;
}

}  // namespace

ODC_METHOD(crk_m_getPtsAroundCrkFrt) {
  Edge* edge = OdcPtrResult<Edge>(a1);
  const int front = start_points(self, edge);
  if (front < 0) return 0;
  ThreeDCrkRec* c = crk_3d(self);
  const float dtheta =
      ask_positive("Enter angular increment around the front", "ANGULAR INCREMENT AROUND FRONT",
                   45.0f);
  // 45 degrees gives 7 directions, 45 to 315. A refused dialog gives 0, which leads to a count of
  // 0.
  const int m = crk_ring_count(dtheta);
  if (m <= 0) return 0;
  const float rho = ask_positive("Enter radial distance from the front",
                                 "RADIAL DISTANCE FROM FRONT", c->tolerance);
  if (!(rho > 0.0f)) return 0;
  int count = 0;
  if (!OdcSendMsg(self, "fillCrackFrontPoints", front, OdcPtrArg(&count), 0, 1)) return 0;
  // The ring angles are measured from e1, so the bases must be settled before the points are
  // placed.
  if (!crk_orient_front_bases(self, front, rho, 0)) {
    utl_echo("GetPtsAroundCrkFrt: error getting crack surface vector\n");
    return 0;
  }
  const SifResp& r = c->sif_resp[front];
  const int n = r.n_sdv + 1;
  std::vector<GeoPoint> ring;
  ring.reserve(static_cast<size_t>(n) * static_cast<size_t>(m));
  for (int k = 0; k < n; ++k) crk_ring_points(&r.pt_list[k].x, &r.loc_triad[k], dtheta, rho, &ring);
  gsw_hilite_pts(static_cast<int>(ring.size()), &ring[0].x);
  std::string report;
  if (!write_output("pts", &report, [&](FILE* fp) {
        return crk_write_ring_report(fp, c->crack.name, front, n, r.pt_list, r.loc_triad, ring,
                                     m);
      }))
    return 0;
  // For a report named a, the commands go to a.zam, whose last line names a.zam.pt_stress for the
  // results. An existing file is overwritten.
  const std::string cmd = report + ".zam";
  FILE* fp = std::fopen(cmd.c_str(), "w");
  if (!fp) {
    std::printf("Error opening file %s\n", cmd.c_str());
    return 0;
  }
  int ok = crk_write_points_file(fp, "cd_dump_stress_at_points", ring, "  %f %f %f\n", cmd,
                                 ".pt_stress");
  ok = std::fclose(fp) == 0 && ok;
  if (!ok) std::printf("Error writing file %s\n", cmd.c_str());
  return ok ? 1 : 0;
}

namespace {

// The fifteen points of an end point k fit when every one lies in a region
// of the model other than its free region.
bool eval_points_inside(const GeoPoint pts[15]) {
  for (int i = 0; i < 15; ++i) {
    GeoPoint p = pts[i];
    Region* reg = nullptr;
    if (!gbl_chk_region(GEO, &p, &reg) || !reg) return false;
  }
  return true;
}

float dotp(const GeoPoint& a, const GeoPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Moves end point k of the front one step along its edge into the front:
// the new point in *at and the basis rebuilt from the edge's local system.
bool move_end_point(const SifResp& r, int k, GeoPoint* at, _locbasis* basis) {
  Edge* e = r.edge_list[k];
  if (!e || r.n_sdv < 1) return false;
  // The first segment of the stored front sets the step for both ends. The moves do not alter
  // pt_list, so d0 stays the same throughout.
  const GeoPoint d = {r.pt_list[1].x - r.pt_list[0].x, r.pt_list[1].y - r.pt_list[0].y,
                      r.pt_list[1].z - r.pt_list[0].z};
  const float d0 = std::sqrt(dotp(d, d));
  const float L = segLength(e);
  if (!(L > 0.0f) || !(d0 > 0.0f)) return false;
  float ratio = 0.0f;
  float pt[3] = {at->x, at->y, at->z};
  if (!segRatioAtPt(e, pt, &ratio)) return false;
  GeoPointPar c = 0.0f;
  segParCenter(e, &c);
  const float u = ratio * 2.0f * c;
  // Two per cent of d0, turned from length into parameter: d0 = 1, L = 10 and c = 0.5 give 0.002
  // of a range of 1.
  const float step = 0.02f * d0 / L * 2.0f * c;
  // The step goes towards the middle of the edge, up from the low end and down from the high end.
  GeoPointPar next = c > u ? u + step : u - step;
  segPtAtPar(e, &next, pt);
  sgCoordSys sys{};
  segLocalSys(e, &next, &sys);
  // The tangent, the face normal and their cross product.
  GeoPoint e3 = sys.n1, e2 = sys.n3, e1 = sys.n2;
  // segLocalSys is told nothing of the orientation chosen for the front, so e3 and e1 are flipped
  // where they oppose the previous basis. Otherwise the rosette could turn over between moves.
  if (dotp(e3, basis->e3) < 0.0f) e3 = {-e3.x, -e3.y, -e3.z};
  if (dotp(e1, basis->e1) < 0.0f) e1 = {-e1.x, -e1.y, -e1.z};
  *at = {pt[0], pt[1], pt[2]};
  *basis = {e1, e2, e3};
  return true;
}

}  // namespace

ODC_METHOD(crk_m_getJIntegralPts) {
  Edge* edge = OdcPtrResult<Edge>(a1);
  const int front = start_points(self, edge);
  if (front < 0) return 0;
  ThreeDCrkRec* c = crk_3d(self);
  // Read after start_points, which may have set the tolerance. crk_compute_jintegral rebuilds the
  // rosettes from the same field, so it must not change between the two runs.
  const float rr = c->tolerance;
  int count = 0;
  if (!OdcSendMsg(self, "fillCrackFrontPoints", front, OdcPtrArg(&count), 0, 1)) return 0;
  if (!crk_orient_front_bases(self, front, rr, 1)) return 0;
  SifResp& r = c->sif_resp[front];
  const int n = r.n_sdv + 1;
  std::vector<GeoPoint> pts(static_cast<size_t>(15) * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    crk_jint_eval_points(&r.pt_list[k].x, &r.loc_triad[k], rr, &pts[static_cast<size_t>(15 * k)]);
  // End points whose rosettes leave the model move along their edges.
  for (int k : {0, n - 1}) {
    GeoPoint* mine = &pts[static_cast<size_t>(15 * k)];
    // at is a copy that gathers the moves. The stored point stays put, while the basis in
    // loc_triad is overwritten by a move.
    GeoPoint at = r.pt_list[k];
    const int fit = crk_move_until_fit(
        [&] { return eval_points_inside(mine); },
        [&] {
          if (!move_end_point(r, k, &at, &r.loc_triad[k])) return false;
          crk_jint_eval_points(&at.x, &r.loc_triad[k], rr, mine);
          return true;
        },
        nullptr);
    if (!fit) {
      utl_echo("ThreeDCrk:GetJIntegralPts -> the points about front point %d do not fit in the "
               "model.\n",
               k);
      return 0;
    }
  }
  std::vector<GeoPoint> shown;
  shown.reserve(static_cast<size_t>(7) * static_cast<size_t>(n));
  // The first seven entries of a set are rosette points 11 to 17, the outer ring from 315 down to
  // 45 degrees; the eight in-between points are not displayed.
  for (int k = 0; k < n; ++k)
    shown.insert(shown.end(), pts.begin() + 15 * k, pts.begin() + 15 * k + 7);
  gsw_hilite_pts(static_cast<int>(shown.size()), &shown[0].x);
  std::string name;
  return write_output("zam", &name,
                      [&](FILE* fp) {
                        // name is captured by reference because write_output hands it to the file
                        // box before this runs. crk_compute_jintegral relies on the same order of
                        // points when it reads the displacements back.
                        return crk_write_points_file(fp, "cd_dump_disp_at_points", pts,
                                                     " %f %f %f\n", name, ".pt_disp");
                      })
             ? 1
             : 0;
}
