// The corners of a face bounded by a chain of edges.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Red/red_chain.h"
#include "Red/red_ops.h"

namespace {

// The angle of smallest magnitude (the first of equal ones) and its slot.
void GetSmallestAngle(float* angles, int n, float* smallest, int* slot) {
  *smallest = angles[0];
  *slot = 0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(*smallest) > std::fabs(angles[i])) {
      *smallest = angles[i];
      *slot = i;
    }
}

int CompareSlots(int* slot1, int* slot2) {
  if (*slot1 < *slot2) return -1;
  return *slot1 > *slot2 ? 1 : 0;
}

int compare_slots(const void* a, const void* b) {
  return CompareSlots(static_cast<int*>(const_cast<void*>(a)), static_cast<int*>(const_cast<void*>(b)));
}

}  // namespace

// Expects the edges in loop order from v_begin, as red_chk_face_edges leaves them; chain[i] is
// then the vertex where edge i is entered.
int red_chk_corners(int n, EdgeData* edge_data, VtData* vt_data, int* n_corners, Vertex* v_begin,
                    Vertex*) {
  std::vector<Vertex*> chain(static_cast<size_t>(n));
  Vertex* cur = v_begin;
  // From A the edges AB, CB, CA give A, B, C, whichever way each edge is stored. An edge that does
  // not continue from the last vertex ends the check.
  for (int i = 0; i < n; ++i) {
    Vertex *a, *b;
    red_g_ve(edge_data[i].edge, &a, &b);
    if (a == cur) {
      chain[i] = a;
      cur = b;
    } else if (b == cur) {
      chain[i] = b;
      cur = a;
    } else {
      return 0;
    }
  }
  const int nc = *n_corners;
  if ((nc == 0 && (n == 3 || n == 4)) || (nc == 3 && n == 3) || (nc == 4 && n == 4)) {
    for (int i = 0; i < n; ++i) vt_data[i].vt = chain[i];
    *n_corners = n;
    return 1;
  }
  if (nc == 3 || nc == 4) {
    // A copy is needed because vt_data is overwritten while the given vertices are still being
    // compared. Given D, A, C on the chain A, B, C, D come out as A, C, D.
    std::vector<Vertex*> given(static_cast<size_t>(nc));
    for (int k = 0; k < nc; ++k) given[k] = vt_data[k].vt;
    int got = 0;
    for (int i = 0; i < n && got < nc; ++i)
      for (Vertex* g : given)
        if (g == chain[i]) {
          vt_data[got++].vt = chain[i];
          break;
        }
    return 1;
  }
  // Four corners to be found among fewer chain vertices: there is no face.
  if (n < 4) return 0;
  *n_corners = 4;
  std::vector<float> angles(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vertex* v = chain[i];
    int nev = 0;
    red_g_nev(v, &nev);
    std::vector<Edge*> vedges(static_cast<size_t>(nev));
    if (nev > 0) red_g_evlist(v, vedges.data(), nev);
    Edge *e0 = nullptr, *e1 = nullptr;
    // Other edges may meet at the vertex too; only the two that belong to the chain span its
    // corner.
    for (int k = 0; k < n && e1 == nullptr; ++k)
      for (Edge* ve : vedges)
        if (ve == edge_data[k].edge) {
          if (e0 == nullptr)
            e0 = ve;
          else if (ve != e0)
            e1 = ve;
          break;
        }
    if (e0 == nullptr || e1 == nullptr) return 0;
    GeoPoint pv, p0, p1;
    red_vertex_xyz(v, &pv);
    // Points just inside the edges follow a curved edge's direction at the vertex better than its
    // far end would.
    red_chk_GetClosePtCoords(e0, v, &p0);
    red_chk_GetClosePtCoords(e1, v, &p1);
    float kept;
    GeoGetTolerance(&kept);
    // These points can lie very close to the vertex, so the shared tolerance is lowered for this
    // one angle and then put back.
    GeoSetTolerance(1.0e-30);
    angles[i] = GeoAngPtAboutPt(&pv, &p0, &p1);
    GeoSetTolerance(kept);
  }
  int slots[4];
  for (int k = 0; k < 4; ++k) {
    float smallest;
    GetSmallestAngle(angles.data(), n, &smallest, &slots[k]);
    // Takes the slot out of the next rounds. Angles 170, 90, -85, 95, 100 yield the slots 2, 1, 3,
    // 4.
    angles[slots[k]] = 360.0f;
  }
  // The slots come by sharpness; sorting them brings the corners back into chain order.
  std::qsort(slots, 4, sizeof(int), compare_slots);
  for (int k = 0; k < 4; ++k) vt_data[k].vt = chain[slots[k]];
  return 1;
}
