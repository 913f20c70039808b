/*
 * Places a generated tube mesh around a straight crack front and ties it to the crack's geometry.
 * The crack supplies two tip vertices, a front edge and a main-side face; make_front then fills
 * the global node and element tables in local coordinates. The nodes are moved into the model's
 * axes, the matching displacements are stored as results, and edge and face tables are built with
 * geometry parents. The work goes through global tables, so one tube exists at a time.
 */
#include "support/crack_front_tube.h"

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Red/red_geom.h"
#include "Utl/lst.h"
#include "Utl/utl_mem.h"
#include "support/williams_field.h"

namespace kt {

namespace {

struct Vec {
  double x, y, z;
};

Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The list stores Face pointers by value, so retrieving an entry gives a pointer to a pointer. It
// is copied out before the list is freed, and an empty list gives null.
Face* first_main_face(OdcObject crack) {
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(Face*));
  FillMainFaceLST(crack, GEO, list);
  Face* f = nullptr;
  if (lstFIRST(list) != lstEND(list)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, lstFIRST(list), &x);
    f = *static_cast<Face**>(x);
  }
  lstFREE(&list);
  return f;
}

// Positions in a wedge's node list of its face on its first ray.
constexpr int kFirstRayFace[8] = {2, 1, 0, 6, 9, 10, 11, 7};

}  // namespace

bool crk_front_tube(const CrkBlockCrack& c, int front, GeoPoint growth_dir, int n, double r1,
                    double r2, double E, double nu,
                    const std::function<void(double s, double K[3])>& K, FrontMesh* fm) {
  Vertex *t0 = nullptr, *t1 = nullptr;
  OdcSendMsg(c.crack, "getTipVertices", front, OdcPtrArg(&t0), OdcPtrArg(&t1));
  // The segment count is checked here because the front length is divided by n further down.
  if (t0 == nullptr || t1 == nullptr || n < 1) return false;
  Edge* geo_edge = gbl_auto_front_edge(t0);
  Face* main_face = first_main_face(c.crack);
  if (geo_edge == nullptr || main_face == nullptr) return false;
  GeoPoint p0{}, p1{};
  red_vertex_xyz(t0, &p0);
  red_vertex_xyz(t1, &p1);
  const Vec d{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const double L = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (L <= 0) return false;
  const Vec e3{d.x / L, d.y / L, d.z / L};
  const Vec e1{growth_dir.x, growth_dir.y, growth_dir.z};
  // Completes a right-handed frame, of unit length only if growth_dir is a unit vector normal to
  // the front. A front along +z growing towards +y gives e2 = (-1, 0, 0).
  const Vec e2 = cross(e3, e1);
  if (!make_front(*fm, n, L / n, r1, r2, E, nu, K)) return false;

  // The tube in the model's axes, and its field turned the same way.
  const auto turn = [&](const double v[3]) {
    return Vec{v[0] * e1.x + v[1] * e2.x + v[2] * e3.x, v[0] * e1.y + v[1] * e2.y + v[2] * e3.y,
               v[0] * e1.z + v[1] * e2.z + v[2] * e3.z};
  };
  const int nn = num_global_nodes;
  std::vector<FemNodeResultRec> t(static_cast<size_t>(nn), FemNodeResultRec{});
  for (int i = 0; i < nn; ++i) {
    const double local[3] = {fm->r[size_t(i)] * std::cos(fm->theta[size_t(i)]),
                             fm->r[size_t(i)] * std::sin(fm->theta[size_t(i)]), fm->z[size_t(i)]};
    const Vec g = turn(local);
    global_nodes[i].x = float(p0.x + g.x);
    global_nodes[i].y = float(p0.y + g.y);
    global_nodes[i].z = float(p0.z + g.z);
    double k[3], u[3] = {0, 0, 0};
    K(fm->z[size_t(i)], k);
    // Nodes on the front itself have r = 0 and keep zero displacement, which is the field's limit
    // there.
    if (fm->r[size_t(i)] > 0) williams_displacement(E, nu, k, fm->r[size_t(i)], fm->theta[size_t(i)], u);
    const Vec ug = turn(u);
    t[size_t(i)].dx = float(ug.x);
    t[size_t(i)].dy = float(ug.y);
    t[size_t(i)].dz = float(ug.z);
  }
  if (gbl_fem_dsp_mrp(t.data(), 0) != 1) return false;

  // The front edges once per wedge about them, parented by the crack's
  // front edge; the first wedge's crack face parented by a main face.
  num_edges = 8 * n;
  edge_table = static_cast<FemEdge*>(utl_calloc(unsigned(num_edges), sizeof(FemEdge)));
  num_faces = n;
  face_table = static_cast<FemFace*>(utl_calloc(unsigned(num_faces), sizeof(FemFace)));
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 8; ++k) {
      FemEdge& fe = edge_table[8 * i + k];
      fe.index = 8 * i + k;
      fe.num_nodes = 3;
      fe.nodes[0] = fm->F[size_t(i)];
      fe.nodes[1] = fm->F[size_t(i + 1)];
      // The two end nodes come first and the segment's M node third.
      fe.nodes[2] = fm->M[size_t(i)];
      fe.num_uses = 1;
      fe.uses[0][0] = 16 * i + k;
      fe.parent_type = EDGE;
      fe.parent = geo_edge;
      fe.bc_num = -1;
      fe.solid = 1;
    }
    FemFace& ff = face_table[i];
    ff.index = i;
    ff.num_nodes = 8;
    ff.num_uses = 1;
    ff.elem = 16 * i;
    ff.local_face = 1;
    ff.parent_type = FACE;
    ff.parent = main_face;
    ff.bc_num = -1;
    ff.solid = 1;
    for (int p = 0; p < 8; ++p) {
      // The face takes its node numbers from the segment's first element, so both refer to the
      // same global nodes. Each node is also told of the face, which keeps the link readable from
      // either side.
      ff.nodes[p] = elem_table[16 * i].nodes[kFirstRayFace[p]];
      gbl_fem_node_add_face(&global_nodes[ff.nodes[p]], i);
    }
  }
  global_nodes[fm->F[0]].parent_type = VERTEX;
  global_nodes[fm->F[0]].parent = t0;
  return true;
}

}  // namespace kt
