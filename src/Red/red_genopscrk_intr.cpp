// An interior crack face on one level: a closed front of new edges in a
// region, spanned by the crack face and its mate.
#include <vector>

#include "Red/red_addcrk.h"
#include "Red/red_box.h"
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace crk = red_crk;

namespace {

constexpr int kFront = 3;  // front edge and front vertex, no side
// The low byte is the category, 1 for both faces, and the high byte tells the main sheet from the
// other.
constexpr int kMainFace = 0x0101;
constexpr int kOtherFace = 0x1001;

void set_xyz(Vertex* v, const Map_pnt& p) {
  float xyz[3] = {p.x, p.y, p.z};
  red_sas_msg(VERTEX, 0, SET_XYZ, v->a_ptr, reinterpret_cast<intptr_t>(xyz), 0, 0);
}

}  // namespace

int red_a_genintrcrk(int n_frne, Map_pnt* coords, Region* r, Edge** e_frnt, Vertex** v_frnt,
                     Face** f_crk, Region** newr) {
  const int n = n_frne;
  *f_crk = nullptr;
  *newr = nullptr;
  // Fewer than three front vertices cannot bound a face; this is refused before anything is made.
  if (n < 3 || r == nullptr) return 0;
  Shell* s = nullptr;
  if (!red_m_sv(r, &s, &v_frnt[0])) return 0;
  // Each call adds one edge and its far vertex. For n = 4 the loop makes edges 0 to 2 and vertices
  // 1 to 3, and red_m_e then closes the ring with edge 3 from vertex 3 back to vertex 0.
  for (int i = 1; i < n; ++i)
    if (!red_m_ev(v_frnt[i - 1], r, &e_frnt[i - 1], &v_frnt[i])) return 0;
  if (!red_m_e(v_frnt[n - 1], v_frnt[0], r, &e_frnt[n - 1])) return 0;

  std::vector<Orient> e_orient(static_cast<size_t>(n), UNSPECIFIED);
  std::vector<Face*> none(static_cast<size_t>(n), nullptr);
  std::vector<Orient> none_orient(static_cast<size_t>(n), UNSPECIFIED);
  Face* f = nullptr;
  Loop* l = nullptr;
  // The first face alone encloses no volume, so its region and shell results are not passed on;
  // newr comes from the second call.
  Region* r0 = nullptr;
  Shell* s0 = nullptr;
  if (!red_m_f(n, e_frnt, none.data(), none_orient.data(), e_orient.data(), OUTSIDE, &f, &l, &r0,
               &s0))
    return 0;
  // The mate closes on the crack face's INSIDE uses.
  std::vector<Face*> wings(static_cast<size_t>(n), f);
  std::vector<Orient> wing_orient(static_cast<size_t>(n), INSIDE);
  Face* mf = nullptr;
  Loop* ml = nullptr;
  Shell* ms = nullptr;
  if (!red_m_f(n, e_frnt, wings.data(), wing_orient.data(), e_orient.data(), INSIDE, &mf, &ml, newr,
               &ms))
    return 0;
  *f_crk = f;

  red_setfirst_vl(v_frnt[0], l);
  red_setfirst_vl(v_frnt[0], ml);
  for (int i = 0; i < n; ++i) {
    set_xyz(v_frnt[i], coords[i]);
    // Both faces share the front edges and vertices, so these get a code without a side and no
    // mate link.
    crk::set_word(VERTEX, v_frnt[i], kFront);
    crk::set_word(EDGE, e_frnt[i], kFront);
  }
  crk::set_word(FACE, f, kMainFace);
  crk::set_word(FACE, mf, kOtherFace);
  crk::link_mates(FACE, f, mf);
  // red_set_fparcoords hands out coords in order along the loop of the face-use it is given, so
  // each face is named with the orientation it was made with.
  if (!red_set_fparcoords(f, OUTSIDE, v_frnt[0], n, coords)) return 0;
  if (!red_set_fparcoords(mf, INSIDE, v_frnt[0], n, coords)) return 0;
  red_store_face_box(f);
  return 1;
}
