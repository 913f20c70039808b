/*
 * Checks a surface mesh by signed areas and by counting element sides. Faces of both levels are
 * reduced to their vertex-uses by loop_uses, which area_of turns into an area in (u, v).
 * mesh_check_face compares each element's area with that of the SDV face, tallies sides by their
 * end vertices, and matches the sides used once against the subdivision's. It stops at the first
 * fault and returns it as text.
 */
#include "support/mesh_check.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

// The vertex-uses of the loop of a face's first face-use, in loop order.
std::vector<Vertexuse*> loop_uses(Face* f) {
  std::vector<Vertexuse*> out;
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  // No loop, or a loop that is a lone vertex, gives an empty list and so an area of zero.
  if (l == nullptr || l->llu_ptr == nullptr || l->llu_ptr->downptr != EDGEUSE) return out;
  Edgeuse* first = l->llu_ptr->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    out.push_back(eu->euvu_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != nullptr && eu != first && out.size() < 100000);
  return out;
}

double area_of(const std::vector<Vertexuse*>& vus) {
  // Shoelace sum, positive for a counterclockwise loop: the unit square from (0, 0) adds 0 + 1 + 1
  // + 0 = 2 and gives 1, and walked backwards -1. Products are taken in double to limit
  // cancellation between float coordinates.
  double a = 0;
  for (size_t i = 0; i < vus.size(); ++i) {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    red_vu_uv(vus[i], &u0, &v0);
    red_vu_uv(vus[(i + 1) % vus.size()], &u1, &v1);
    a += static_cast<double>(u0) * v1 - static_cast<double>(u1) * v0;
  }
  return a / 2;
}

Vertex* msh_of(Vertex* sdv_v) {
  return sas_p<Vertex>(sas_sdv_vertex(GET_V_M_PTR, sas_w(sdv_v->a_ptr)));
}

}  // namespace

double loop_uv_area(Face* f) { return area_of(loop_uses(f)); }

FaceMesh face_mesh(Face* sdv) {
  FaceMesh m;
  m.elems = red_msh_faces_in(FACE, sdv);
  for (Face* e : m.elems) {
    size_t n = loop_uses(e).size();
    if (n == 3) ++m.tris;
    else if (n == 4) ++m.quads;
    else ++m.others;
    m.uv_area += loop_uv_area(e);
  }
  return m;
}

std::string mesh_check_face(Face* sdv) {
  std::ostringstream err;
  FaceMesh m = face_mesh(sdv);
  if (m.elems.empty()) return "no elements";
  const double ref = loop_uv_area(sdv);
  // Later tests use this area for both sign and scale, so zero would leave nothing to compare
  // with.
  if (ref == 0) return "the SDV face has no area in (u, v)";
  // Directed sides of the elements, by their end vertices.
  std::map<std::pair<Vertex*, Vertex*>, int> directed;
  std::map<std::pair<Vertex*, Vertex*>, int> undirected;
  for (size_t k = 0; k < m.elems.size(); ++k) {
    std::vector<Vertexuse*> vus = loop_uses(m.elems[k]);
    double a = area_of(vus);
    // Written as a negated comparison so that a NaN area fails too. The size limit is relative:
    // for a face of area 2, an element below 2e-12 counts as degenerate.
    if (!(a * ref > 0) || std::fabs(a) < 1e-12 * std::fabs(ref)) {
      err << "element " << k << " (" << vus.size() << " nodes) has area " << a << " against the face's " << ref;
      return err.str();
    }
    for (size_t i = 0; i < vus.size(); ++i) {
      Vertex* p = vus[i]->vuv_ptr;
      Vertex* q = vus[(i + 1) % vus.size()]->vuv_ptr;
      // Neighbours with the same sense walk their common side as (p, q) and (q, p), so a repeated
      // direction means that elements overlap or one is turned over.
      if (++directed[{p, q}] > 1) {
        err << "element " << k << " walks a side already walked the same way";
        return err.str();
      }
      // std::less gives a total order on unrelated pointers. The set bdry must order its pairs the
      // same way, or the lookups below would miss.
      ++undirected[{std::min(p, q, std::less<Vertex*>()), std::max(p, q, std::less<Vertex*>())}];
    }
  }
  // The subdivision's sides, as pairs of MSH vertices.
  std::set<std::pair<Vertex*, Vertex*>> bdry;
  std::vector<Vertexuse*> sv = loop_uses(sdv);
  for (size_t i = 0; i < sv.size(); ++i) {
    // Elements hold MSH vertices, so the SDV vertices are translated before sides are compared;
    // each SDV side counts as one mesh edge.
    Vertex* p = msh_of(sv[i]->vuv_ptr);
    Vertex* q = msh_of(sv[(i + 1) % sv.size()]->vuv_ptr);
    bdry.insert({std::min(p, q, std::less<Vertex*>()), std::max(p, q, std::less<Vertex*>())});
  }
  size_t once = 0;
  for (const auto& [side, n] : undirected) {
    const bool on_bdry = bdry.count(side) != 0;
    if (n == 1 && !on_bdry) return "a side inside the face lies on one element only";
    if (n == 2 && on_bdry) return "a side of the subdivision lies on two elements";
    if (n > 2) return "a side lies on more than two elements";
    if (n == 1) ++once;
  }
  // Every side counted in once is known to be in bdry, so equal totals mean that no subdivision
  // side lacks its element.
  if (once != bdry.size()) {
    err << once << " sides on one element against " << bdry.size() << " subdivision sides";
    return err.str();
  }
  return "";
}

}  // namespace kt
