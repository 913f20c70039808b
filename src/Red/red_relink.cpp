// Relinking after a split: the loops of a face that lie on the new face's
// side of its loop, and the shells of a region that lie in the new region.
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_link.h"

namespace {

// Which loops of const_face belong on newl's side, by position in
// red_g_lf order.
std::vector<char> loops_to_move(const std::vector<Loop*>& loops, Face* const_face,
                                Loop* const_loop, Loop* newl) {
  // A clockwise newl takes the loops inside it, any other the loops outside it.
  int is_cw = red_i_cwloop(newl, const_face);
  std::vector<char> flag(loops.size(), 0);
  for (size_t i = 0; i < loops.size(); ++i) {
    if (loops[i] == const_loop) continue;
    Vertexuse* vu = nullptr;
    // One vertex decides for the whole loop, which holds as long as loops do not cross newl.
    red_g_vul(loops[i], FIRST, &vu);
    Map_pnt mp{};
    mp.face = const_face;
    red_vu_uv(vu, &mp.u, &mp.v);
    // An odd number of crossings means inside: 3 gives 1, so the loop moves if newl is clockwise
    // and stays otherwise.
    int odd = red_i_linclsn(&mp, newl) % 2;
    flag[i] = is_cw == 1 ? odd : !odd;
  }
  return flag;
}

}  // namespace

void red_chglkloops(Face* const_face, Face* newf, Loop* const_loop, Loop* newl) {
  std::vector<Loop*> loops = red_face_loops(const_face);
  // The flags are complete before the first move, since moving a loop changes the rings being
  // examined.
  std::vector<char> flag = loops_to_move(loops, const_face, const_loop, newl);
  for (size_t i = 0; i < loops.size(); ++i)
    if (flag[i]) red_lmove(loops[i], newf);
}

void red_chgcrklkloops(Face* const_face, Face* newf, Loop* const_loop, Loop* newl,
                       Face* constf_mate, Face* newf_mate) {
  std::vector<Loop*> loops = red_face_loops(const_face);
  std::vector<char> flag = loops_to_move(loops, const_face, const_loop, newl);
  // Taken before any move, because a loop and its counterpart on the mate face are paired by
  // position.
  std::vector<Loop*> mates = red_face_loops(constf_mate);
  for (size_t i = 0; i < loops.size(); ++i) {
    if (!flag[i]) continue;
    red_lmove(loops[i], newf);
    if (i < mates.size()) red_lmove(mates[i], newf_mate);
  }
}

void red_chglkshells(Region* const_region, Region* newr, Shell* const_shell, Shell* news) {
  int is_rev = red_i_revshell(news, const_region) == 1 ? 1 : 0;

  float box[6];
  red_region_box(const_region, box);
  GeoPoint lo{box[0], box[2], box[4]}, hi{box[1], box[3], box[5]};
  float d = GeoDist(&lo, &hi);
  // Used when the region's box has almost no extent, where dividing by d would fail; it is the
  // unit vector with three equal components.
  GeoPoint dir{0.57735f, 0.57735f, 0.57735f};
  if (d > 0.0001f) dir = {(hi.x - lo.x) / d, (hi.y - lo.y) / d, (hi.z - lo.z) / d};

  // Collected first, so that the moves at the end do not alter a ring still being walked.
  std::vector<Shell*> shells;
  Shell* first = nullptr;
  red_g_sr(const_region, FIRST, &first);
  for (Shell* s = first; s != nullptr;) {
    shells.push_back(s);
    red_g_sr(const_region, NEXT, &s);
    if (s == first) break;
  }

  std::vector<char> flag(shells.size(), 0);
  for (size_t i = 0; i < shells.size(); ++i) {
    Shell* s = shells[i];
    // The shell that was split stays, and so do shells without faces, which offer no vertex
    // through a face-use.
    if (s == const_shell || s->downptr != FACEUSE || s->dwn.sfu_ptr == nullptr) continue;
    Loopuse* lu = s->dwn.sfu_ptr->fulu_ptr;
    Vertex* v = lu->downptr == EDGEUSE ? lu->dwn.lueu_ptr->euvu_ptr->vuv_ptr
                                       : lu->dwn.luvu_ptr->vuv_ptr;
    GeoLine line;
    red_vertex_xyz(v, &line.d);
    line.e = dir;
    int odd = red_i_sinclsn(&line, news) % 2;
    // Parity as for the loops: a reversed news takes the shells inside it, otherwise those outside
    // move.
    flag[i] = is_rev == 1 ? odd : !odd;
  }
  for (size_t i = 0; i < shells.size(); ++i)
    if (flag[i]) red_smove(shells[i], newr);
}
