/*
 * Makes finite-element results for a crack without running a solver. Elements are gathered either
 * from the mesh-level crack faces or from a rectangular grid, each with its corners and a side
 * flag, and hold() turns them into a response record whose displacements are half the requested
 * jump on each side. That record becomes the global fem_dsp_mrp and the analysis type is switched,
 * so both stay in force until crk_fe_openings_done(). The closed-form functions at the end supply
 * jump magnitudes.
 */
#include "support/crack_blocks_resp.h"

#include <cmath>
#include <vector>

#include "Att/mrp.h"
#include "CrkObj/crk_crack.h"
#include "Elc/elc.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Utl/utl_mem.h"
#include "support/mrp_query_form.h"

namespace kt {

namespace {

// Copies a circular list, linked through the given member, into a vector. It stops on returning to
// the head or on a null link, and a null head gives an empty result.
template <class T>
std::vector<T*> ring(T* head, T* T::*next) {
  std::vector<T*> out;
  for (T* x = head; x; x = x->*next) {
    out.push_back(x);
    if (x->*next == head) break;
  }
  return out;
}

GeoPoint xyz(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}

template <class T>
T* array(int n) {
  // At least one item is requested, so an empty array still asks for a nonzero size.
  return static_cast<T*>(utl_calloc(static_cast<unsigned>(n > 0 ? n : 1), sizeof(T)));
}

// One element of the record: its corners and its crack-side flag.
struct Elem {
  std::vector<GeoPoint> pts;
  int flag;
};

int hold(const std::vector<Elem>& elems, float tol, const CrkElemJump& jump);

}  // namespace

// The first main-side face that yields a usable triad decides the result, so on a curved crack
// this is the normal at one place only. The caller's model selection is pushed and popped around
// the search.
GeoPoint crk_main_normal(const CrkBlockCrack& c) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  GeoPoint n{0, 0, 0};
  for (Face* f : ring(curr_model->mf_ptr, &Face::f_next)) {
    if (!sas_FaceIsPartOfCrkObj(f, c.crack) || sas_GetDSface(f) != sMain) continue;
    int nv = 0;
    red_g_nvf(f, &nv);
    if (nv < 3) continue;
    std::vector<Vertex*> vs(static_cast<std::size_t>(nv));
    red_g_vflist(f, vs.data(), nv);
    // A point inside the face: the mean of its corners.
    GeoPoint m{0, 0, 0};
    for (Vertex* v : vs) {
      const GeoPoint p = xyz(v);
      m.x += p.x / nv, m.y += p.y / nv, m.z += p.z / nv;
    }
    float pt[3] = {m.x, m.y, m.z};
    sgCoordSys t{};
    if (!sgUnitTriadAtPt(f, pt, &t)) continue;
    const float len = std::sqrt(t.n3.x * t.n3.x + t.n3.y * t.n3.y + t.n3.z * t.n3.z);
    if (len <= 0.0f) continue;
    n = GeoPoint{t.n3.x / len, t.n3.y / len, t.n3.z / len};
    break;
  }
  redPopModel();
  return n;
}

int crk_fe_openings(const CrkBlockCrack& c, const CrkJump& jump) {
  // Capturing jump by reference is enough because the inner call finishes before this one returns.
  return crk_fe_openings(c, [&jump](GeoPoint p, const std::vector<GeoPoint>&) { return jump(p); });
}

int crk_fe_openings(const CrkBlockCrack& c, const CrkElemJump& jump) {
  if (!c.ok) return 0;
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<Elem> elems;
  for (Face* f : ring(curr_model->mf_ptr, &Face::f_next)) {
    if (!sas_FaceIsPartOfCrk(f)) continue;
    const int side = sas_GetDSface(f);
    // Faces on neither side, and faces with other than three or four corners, produce no element,
    // so the returned count can be below the number of crack faces.
    if (side != sMain && side != sOther) continue;
    int nv = 0;
    red_g_nvf(f, &nv);
    if (nv != 3 && nv != 4) continue;
    std::vector<Vertex*> vs(static_cast<std::size_t>(nv));
    red_g_vflist(f, vs.data(), nv);
    Elem e;
    for (Vertex* v : vs) e.pts.push_back(xyz(v));
    e.flag = side == sMain ? 3 : 4;
    elems.push_back(e);
  }
  redPopModel();
  // One percent of the radius, so 0.002 for r = 0.2. Cracks whose radius is left at zero, such as
  // the through crack, fall back to 0.002.
  return hold(elems, 0.01f * c.radius > 0.0f ? 0.01f * c.radius : 0.002f, jump);
}

int crk_fe_grid_openings(GeoPoint origin, GeoPoint a, GeoPoint b, const std::vector<float>& s_nodes,
                         const std::vector<float>& t_nodes, const CrkJump& jump,
                         const std::function<bool(GeoPoint)>& keep) {
  std::vector<Elem> elems;
  auto at = [&](float s, float t) {
    return GeoPoint{origin.x + s * a.x + t * b.x, origin.y + s * a.y + t * b.y,
                    origin.z + s * a.z + t * b.z};
  };
  // The whole grid is made once per side with the same corner order. Three s values and two t
  // values give two cells and therefore four elements. keep is asked again for the second side, so
  // it must answer the same for the same point.
  for (int flag = 3; flag <= 4; ++flag)
    for (std::size_t i = 0; i + 1 < s_nodes.size(); ++i)
      for (std::size_t j = 0; j + 1 < t_nodes.size(); ++j) {
        if (keep && !keep(at((s_nodes[i] + s_nodes[i + 1]) / 2, (t_nodes[j] + t_nodes[j + 1]) / 2)))
          continue;
        Elem e;
        e.pts = {at(s_nodes[i], t_nodes[j]), at(s_nodes[i + 1], t_nodes[j]),
                 at(s_nodes[i + 1], t_nodes[j + 1]), at(s_nodes[i], t_nodes[j + 1])};
        e.flag = flag;
        elems.push_back(e);
      }
  return hold(elems, 1e-3f, [&jump](GeoPoint p, const std::vector<GeoPoint>&) { return jump(p); });
}

namespace {

int hold(const std::vector<Elem>& elems, float tol, const CrkElemJump& jump) {
  elc_Init();
  int nn = 0;
  // Nodes are not shared, even between elements that touch, so the two sides can move apart at the
  // same position. Two quadrilaterals take eight nodes.
  for (const Elem& e : elems) nn += static_cast<int>(e.pts.size());
  const int ne = static_cast<int>(elems.size());
  // Returning here leaves fem_dsp_mrp and the analysis type unassigned by this call.
  if (ne == 0) return 0;
  elcHandle* m = qform::make(nn, ne, 3, 0);
  m->node_resp_code[0] = 1, m->node_resp_code[1] = 2, m->node_resp_code[2] = 3;
  m->num_crk_elems = ne;
  m->crk_elems = array<int>(ne);
  m->crk_elem_flags = array<int>(ne);
  int node = 0;
  for (int i = 0; i < ne; ++i) {
    const Elem& e = elems[static_cast<std::size_t>(i)];
    elcElemInfo& info = m->elem_info[i];
    info.elem_num = i + 1;
    info.elem_type = e.pts.size() == 3 ? 2 : 3;
    info.num_nodes = static_cast<int>(e.pts.size());
    info.connectivity = array<int>(info.num_nodes);
    // Opposite halves make other minus main equal the full jump: 0.002 along x gives -0.001 on the
    // main side and +0.001 on the other.
    const float half = e.flag == 3 ? -0.5f : 0.5f;
    for (int k = 0; k < info.num_nodes; ++k) {
      const GeoPoint p = e.pts[static_cast<std::size_t>(k)];
      m->node_info[node].node_num = node + 1;
      m->node_info[node].coords = Elc3DVect{p.x, p.y, p.z};
      m->node_resp[node].node_num = node + 1;
      m->node_resp[node].real_resp = 1;
      const GeoPoint j = jump(p, e.pts);
      m->node_resp[node].resp_value[0] = half * j.x;
      m->node_resp[node].resp_value[1] = half * j.y;
      m->node_resp[node].resp_value[2] = half * j.z;
      // node is a zero-based index while the stored numbers start at 1, so the increment both
      // gives this node's number and moves to the next slot. The first quadrilateral gets 1 to 4,
      // the second 5 to 8.
      info.connectivity[k] = ++node;
    }
    // Holds the element's index, not its number i + 1.
    m->crk_elems[i] = i;
    m->crk_elem_flags[i] = e.flag;
  }
  m->tol = tol;
  // Index and tree follow the filling loop, when coordinates and connectivity are complete.
  qform::index(m);
  qform::build_tree(m);
  // The results held before are dropped before the pointer is replaced. From here on the global
  // holds m, so it must not be freed locally.
  gbl_fem_dsp_mrp_done();
  fem_dsp_mrp = m;
  int fe = 1;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fe), 0);
  return ne;
}

}  // namespace

void crk_fe_openings_done() {
  gbl_fem_dsp_mrp_done();
  int be = 0;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&be), 0);
}

double crk_penny_opening(double sigma, double E, double nu, double a, double rho) {
  if (rho >= a) return 0.0;
  // Twice crk_penny_half_opening: sigma = 1, E = 1000, nu = 0.3 and a = 0.2 give about 4.63e-4 at
  // the centre.
  return 8.0 * (1.0 - nu * nu) * sigma / (M_PI * E) * std::sqrt(a * a - rho * rho);
}

double crk_griffith_jump_in_plane(double s, double E, double nu, double a, double x) {
  // x may lie on either side of the centre; at or beyond the tips the jump is zero.
  if (std::fabs(x) >= a) return 0.0;
  return 4.0 * (1.0 - nu * nu) * s / E * std::sqrt(a * a - x * x);
}

double crk_griffith_jump_tearing(double s, double E, double nu, double a, double x) {
  if (std::fabs(x) >= a) return 0.0;
  // Larger than the in-plane jump by 1 / (1 - nu): for s = 1, E = 1000, nu = 0.3, a = 0.2 and x =
  // 0 it is 1.04e-3 against 7.28e-4.
  return 4.0 * (1.0 + nu) * s / E * std::sqrt(a * a - x * x);
}

}  // namespace kt
