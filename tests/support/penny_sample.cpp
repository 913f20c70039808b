/*
 * Drives the modelling library to turn a block, a flaw and a material into a loaded, meshed model
 * file and a solver command file. Both builds read the inputs and insert the flaw, then apply
 * loads and supports, then mesh and write, stopping at the first step that fails. These steps
 * share the library's current model rather than passing it along, so their order matters. The
 * command file is made by starting over from the model file on disk, which must be written first.
 * A separate closed-form formula gives the plate crack's stress intensity and touches none of that
 * state.
 */
#include "support/penny_sample.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_classes.h"
#include "CrkObj/crk_lib.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_material.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Red/red.h"
#include "Red/red_each.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"

namespace kt {

namespace {

constexpr float kHalf = 10.0f;    // half the cube's side
constexpr float kSigma = 100.0f;  // the pull on z = +-10

// Returns false so that a caller can report and leave in one statement; err may be null.
bool fail(std::string* err, const char* what) {
  if (err) *err = what;
  return false;
}

template <class T>
std::vector<T*> geo_all(Desc_type type) {
  std::vector<T*> out;
  red_each<T>(type, [&out](T* x) { out.push_back(x); });
  return out;
}

GeoPoint at(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

// The geometry face whose vertices all lie in z = value.
Face* face_at_z(float value) {
  for (Face* f : geo_all<Face>(FACE)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(static_cast<size_t>(n));
    if (n > 0) red_g_vflist(f, vs.data(), n);
    // Starting from n > 0 keeps a face without vertices from counting as a match.
    bool all = n > 0;
    for (Vertex* v : vs) all = all && std::fabs(at(v).z - value) < 1e-4f;
    if (all) return f;
  }
  return nullptr;
}

// The first vertex within 1e-4 of the point on each axis, or null when there is none.
Vertex* vertex_at(float x, float y, float z) {
  for (Vertex* v : geo_all<Vertex>(VERTEX)) {
    const GeoPoint p = at(v);
    if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f && std::fabs(p.z - z) < 1e-4f)
      return v;
  }
  return nullptr;
}

void traction(Face* f, float tz) {
  gasFaceBCs l{};
  l.cs_num = -1;
  l.mrp_num = -1;
  // A 1 leaves the axis to the given load, where support() puts 0 to hold it; only the z value is
  // non-zero, as l starts zeroed.
  for (int k = 0; k < 6; ++k) l.force[k] = 1;
  l.unif_val[2] = tz;
  int num = -1;
  gas_NewFaceBCs(tz > 0 ? "pull_top" : "pull_bottom", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(f->a_ptr), num);
}

// Holds the listed axes of the vertex at zero.
void support(Vertex* v, const char* name, bool x, bool y, bool z) {
  gasVtBCs l{};
  l.cs_num = -1;
  const bool held[3] = {x, y, z};
  // Holding y and z alone, for example, gives 1, 0, 0, 1, 1, 1.
  for (int k = 0; k < 6; ++k) l.force[k] = k < 3 && held[k] ? 0 : 1;
  int num = -1;
  gas_NewVertBCs(name, 1, &num);
  gas_SetVtBCs(num, 0, &l);
  sas_geo_vertex(ADD_BC, sas_w(v->a_ptr), num);
}

// Applies the pull normal to z = +-half, and the 3-2-1 supports at the
// corners (x0, y0, -half), (x1, y0, -half), (x0, y1, -half).
bool pull_and_hold(float half, float sigma, float x0, float x1, float y0, float y1,
                   std::string* err) {
  red_setmodel(GEO_MODEL);
  Face* top = face_at_z(half);
  Face* bottom = face_at_z(-half);
  if (!top || !bottom) return fail(err, "no faces at the loaded ends");
  // Equal and opposite pulls on ends of equal area balance, so the supports only stop rigid
  // motion.
  traction(top, sigma);
  traction(bottom, -sigma);
  // Vertex a stops the three translations. b, away from it along x, stops turning about z (held in
  // y) and about y (held in z); c, away along y, stops turning about x. Holding more would
  // restrain the block's own deformation.
  Vertex* a = vertex_at(x0, y0, -half);
  Vertex* b = vertex_at(x1, y0, -half);
  Vertex* c = vertex_at(x0, y1, -half);
  if (!a || !b || !c) return fail(err, "no corner vertices");
  support(a, "hold_xyz", true, true, true);
  support(b, "hold_yz", false, true, true);
  support(c, "hold_z", false, false, true);
  return true;
}

// Reads the geometry file into a freshly initialised program, inserts the
// flaw of the flaw file and reads the material.
bool read_and_insert(const std::string& geom, const std::string& flaw, const std::string& mat,
                     std::string* err) {
  batch_run = 1;
  gbl_kalvinit();
  gbl_install_crk_hooks();
  FILE* f = std::fopen(geom.c_str(), "r");
  if (f == nullptr) return fail(err, "the geometry file cannot be opened");
  const int read = gbl_readgeom(f, geom.c_str());
  // Closed before the result is looked at, so a failed read does not leave the file open.
  std::fclose(f);
  if (!read) return fail(err, "the geometry file cannot be read");
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  if (!crk_lib_ReadFlawFile(1, flaw.c_str())) return fail(err, "the flaw file cannot be read");
  if (!crk_lib_Nucleate()) return fail(err, "the flaw cannot be inserted");
  gbl_read_material(mat.c_str());
  return true;
}

// Surface mesh, then the crack faces and front remeshed with the given
// count of front elements, written as an ASCII model file.
bool mesh_and_write(const std::string& out, int front_elements, std::string* err) {
  gbl_set_elemtype(0);
  // Named variables because the remeshing call below takes their addresses.
  float trans = 1.3f, bdry = 0.8f;
  gblSetMeshParams(1, trans, bdry, 0, 1);
  gbl_msh_auto();
  if (gbl_auto_Remesh_ZAM(front_elements, 1, &trans, &bdry, 0) != 1)
    return fail(err, "remeshing failed");
  gbl_set_cur_file_name("block");
  if (!gbl_write_fys(out.c_str(), "", 1)) return fail(err, "the model file cannot be written");
  return true;
}

}  // namespace

bool penny_sample_flaw(const std::string& path, double radius, int points, double tilt_deg) {
  ArbCrackPointsDesc d = FullEllipsePoints(radius, radius, points, 0);
  if (d == nullptr) return false;
  // turned about the x axis: (x, y, z) to (x, c y - s z, s y + c z)
  const double t = tilt_deg * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
  // Both old coordinates are copied first, since the new z still needs the old y. At 90 degrees
  // (0, 1, 0) becomes (0, 0, 1).
  auto turn = [c, s](ArbPoint* p) {
    const double y = p->y, z = p->z;
    p->y = c * y - s * z;
    p->z = s * y + c * z;
  };
  // Control points, the points inside the edges and the plane normal must all turn together, or
  // the flaw would no longer lie in its own plane.
  for (int i = 0; i < d->num_ctrl_pts; ++i) turn(&d->ctrl_pts[i].trans_coords);
  for (int i = 0; i < d->num_ctrl_edges; ++i)
    if (d->ctrl_edges[i].trans_intr_pts)
      for (int k = 0; k < d->ctrl_edges[i].num_intr_pts; ++k)
        turn(&d->ctrl_edges[i].trans_intr_pts[k]);
  // Only the normal turns: a rotation about an axis through the origin keeps a plane's distance
  // from the origin. A tilt of 30 degrees takes (0, 0, 1) to (0, -0.5, 0.866).
  ArbPoint n{d->trans_plane_eqn[0], d->trans_plane_eqn[1], d->trans_plane_eqn[2]};
  turn(&n);
  d->trans_plane_eqn[0] = n.x, d->trans_plane_eqn[1] = n.y, d->trans_plane_eqn[2] = n.z;
  const int ok = crk_lib_WriteFlawFile(d, path.c_str());
  ArbFreeDesc(d);
  return ok == 1;
}

bool penny_sample_build(const std::string& dir, const std::string& out, std::string* err,
                        int front_elements) {
  if (!read_and_insert(dir + "/block.dat", dir + "/penny.flaw", dir + "/steel.mat", err))
    return false;
  if (!pull_and_hold(kHalf, kSigma, -kHalf, kHalf, -kHalf, kHalf, err)) return false;
  return mesh_and_write(out, front_elements, err);
}

bool penny_sample_quad_zam(const std::string& dir, std::string* err) {
  batch_run = 1;
  gbl_kalvinit();
  int version[2] = {0, 0};
  if (!gbl_read_fys((dir + "/block.afys").c_str(), version, 1))
    return fail(err, "block.afys cannot be read");
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  const std::string path = dir + "/block.zam";
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return fail(err, "block.zam cannot be opened");
  ZAM_cd_set_file(f);
  const int written = gbl_writezam(1);
  // The writer lets go of the file before it is closed, so it keeps no dangling handle.
  ZAM_cd_set_file(nullptr);
  // Closing flushes buffered output and can fail on its own, so its result counts as well as the
  // writer's.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return fail(err, "block.zam cannot be written");
  return true;
}

bool surface_crack_sample(const std::string& dir, const SurfaceCrackPlate& plate,
                          int front_elements,
                          std::string* err) {
  const double w = plate.half_width, t = plate.thickness, h = plate.half_height;
  const std::string geom = dir + "/block.dat", flaw = dir + "/crack.flaw", mat = dir + "/mat.mat";
  {
    FILE* f = std::fopen(geom.c_str(), "w");
    if (f == nullptr) return fail(err, "block.dat cannot be written");
    // The six faces, each listed with its outward normal by the right hand.
    const double faces[6][4][3] = {{{-w, 0, -h}, {-w, 0, h}, {-w, t, h}, {-w, t, -h}},
                                   {{w, 0, -h}, {w, t, -h}, {w, t, h}, {w, 0, h}},
                                   {{-w, 0, -h}, {w, 0, -h}, {w, 0, h}, {-w, 0, h}},
                                   {{-w, t, -h}, {-w, t, h}, {w, t, h}, {w, t, -h}},
                                   {{-w, 0, -h}, {-w, t, -h}, {w, t, -h}, {w, 0, -h}},
                                   {{-w, 0, h}, {w, 0, h}, {w, t, h}, {-w, t, h}}};
    const char* names[6] = {"x_low", "x_high", "y_low", "y_high", "z_low", "z_high"};
    std::fprintf(f, "0.001\n");
    for (int i = 0; i < 6; ++i) {
      // Each face is its name with a 1, its vertex count, then its vertices; nine significant
      // digits are enough to bring back any float exactly.
      std::fprintf(f, "%s 1\n4\n", names[i]);
      for (const auto& p : faces[i]) std::fprintf(f, "%.9g %.9g %.9g\n", p[0], p[1], p[2]);
    }
    std::fprintf(f, "END -1\n");
    const bool closed = std::fclose(f) == 0;
    if (!closed) return fail(err, "block.dat cannot be written");
  }
  {
    FILE* f = std::fopen(mat.c_str(), "w");
    if (f == nullptr) return fail(err, "mat.mat cannot be written");
    std::fprintf(f, "Material:  1  mat  ISOLE\nTEMP 1 20\nEX 1 %.9g\nNUXY 1 %.9g\nDENS 1 0\n",
                 plate.modulus, plate.poisson);
    if (std::fclose(f) != 0) return fail(err, "mat.mat cannot be written");
  }
  // The template's own face count and point count, as its dialog gives them.
  const int faces = ArbHalfEllipseFaces(plate.a, plate.c);
  // Two faces take 36 points, four take 64, and any other count 128.
  const int points = faces == 2 ? 36 : (faces == 4 ? 64 : 128);
  ArbCrackPointsDesc d = HalfEllipsePoints(plate.a, plate.c, faces, points, 0);
  if (d == nullptr) return fail(err, "no half-ellipse flaw");
  const int written = crk_lib_WriteFlawFile(d, flaw.c_str());
  ArbFreeDesc(d);
  if (written != 1) return fail(err, "crack.flaw cannot be written");
  if (!read_and_insert(geom, flaw, mat, err)) return false;
  const float fw = static_cast<float>(w), ft = static_cast<float>(t), fh = static_cast<float>(h);
  // The plate's y runs from 0 to the thickness, not symmetrically like the cube's, so the corners
  // lie at y = 0 and y = ft.
  if (!pull_and_hold(fh, static_cast<float>(plate.sigma), -fw, fw, 0.0f, ft, err)) return false;
  if (!mesh_and_write(dir + "/block.afys", front_elements, err)) return false;
  return penny_sample_quad_zam(dir, err);
}

// The result is sigma sqrt(pi a / q) times a depth polynomial in a/t and factors for angle and
// finite width. For the default plate at phi = pi/2, q = 2.464, the polynomial is about 1.048 and
// g and fphi are 1, which gives about 59.2.
double newman_raju_surface_k(const SurfaceCrackPlate& p, double phi) {
  const double ac = p.a / p.c, at = p.a / p.thickness;
  const double q = 1.0 + 1.464 * std::pow(ac, 1.65);
  const double m1 = 1.13 - 0.09 * ac;
  const double m2 = -0.54 + 0.89 / (0.2 + ac);
  const double m3 = 0.5 - 1.0 / (0.65 + ac) + 14.0 * std::pow(1.0 - ac, 24.0);
  // Falls to 1 at the deepest point; at the surface the default plate, with a/t = 0.2, has 1 + 0.1
  // + 0.35 * 0.04 = 1.114.
  const double g = 1.0 + (0.1 + 0.35 * at * at) * std::pow(1.0 - std::sin(phi), 2.0);
  const double fphi =
      std::pow(ac * ac * std::cos(phi) * std::cos(phi) + std::sin(phi) * std::sin(phi), 0.25);
  // The cosine must stay positive, which a crack with c below the half width and a below the
  // thickness ensures.
  const double fw = std::sqrt(1.0 / std::cos(M_PI * p.c / (2.0 * p.half_width) * std::sqrt(at)));
  return p.sigma * std::sqrt(M_PI * p.a / q) * (m1 + m2 * at * at + m3 * at * at * at * at) * g *
         fphi * fw;
}

}  // namespace kt
