// Killing a face: its face-uses, loops, loop-uses and the edge-uses of its
// loops go; edges used by no other face stay as wire edges; the shells (and
// regions) on its two sides are merged.
#include <vector>

#include "Err/err.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"
#include "Red/red_variant.h"

namespace {

void refuse(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

bool side_out(Orient o) { return o == SAME || o == OUTSIDE; }
bool side_in(Orient o) { return o == OPPOSITE || o == INSIDE; }

// Notes what becomes of an edge-use: SHELL keeps it as part of a wire edge, LOOPUSE means it is
// killed.
struct EU_list_elem {
  Desc_type upptr;
  Edgeuse* eu;
};

}  // namespace

// Works in a fixed order: refusals, radial relinking, removal of uses, loops and the face, and
// last the merge of shells and regions. A 0 comes only from the refusals, before any link changes.
int red_k_f(Face* f, Orient orient) {
  Faceuse* fu1 = f->ffu_ptr;
  Faceuse* fu2 = fu1->fufu_mate_ptr;
  // Refusals, before anything changes. A vertex loop is named as such
  // rather than as a dangling edge.
  std::vector<Loop*> loops;
  {
    Loopuse* h = fu1->fulu_ptr;
    Loopuse* lu = h;
    do {
      loops.push_back(lu->lul_ptr);
      lu = lu->fulu_next;
    } while (lu != h);
  }
  for (Loop* l : loops)
    if (l->llu_ptr->downptr == VERTEXUSE) {
      refuse("FOUND_KF_VULU");
      return 0;
    }
  if (!red_kf_dangle_ok(f)) return 0;
  if (fu1->fus_ptr == fu2->fus_ptr && loops.size() > 1) {
    refuse("NOT_KFLMS");
    return 0;
  }

  // orient picks the side whose shell and region survive as s1; any other value keeps the face's
  // first use.
  if ((side_out(orient) && side_in(fu1->orientation)) || (side_in(orient) && side_out(fu1->orientation)))
    std::swap(fu1, fu2);
  Shell* s1 = fu1->fus_ptr;
  Shell* s2 = fu2->fus_ptr;

  std::vector<EU_list_elem> work;
  std::vector<Edgeuse*> uses;
  for (Loop* l : loops) {
    Edgeuse* h = l->llu_ptr->dwn.lueu_ptr;
    Edgeuse* eu = h;
    do {
      // The uses are gathered up front because the later passes move or kill the edge-uses this
      // ring runs through.
      uses.push_back(eu);
      eu = eu->fwd.lueu_cw;
    } while (eu != h);
  }
  for (Edgeuse* eu : uses) {
    Edgeuse* m = eu->eueu_mate_ptr;
    Edge* e = eu->eue_ptr;
    int n = 0;
    // Counted anew for each use, since splices made for earlier uses may have changed the edge.
    red_g_nfe(e, &n);
    if (n == 1) {
      eu->eueu_radial_ptr = m->eueu_radial_ptr = nullptr;
      work.push_back({SHELL, eu});
      work.push_back({SHELL, m});
    } else {
      Edgeuse* re = eu->eueu_radial_ptr;
      Edgeuse* rm = m->eueu_radial_ptr;
      // Closes the radial order over the dying pair. If eu's radial is a and its mate's is c, a
      // and c become each other's radial.
      rm->eueu_radial_ptr = re;
      re->eueu_radial_ptr = rm;
      work.push_back({LOOPUSE, eu});
      work.push_back({LOOPUSE, m});
      // The edge's first use moves to the mate's radial, which runs the same way as the dying use,
      // so the edge keeps its direction.
      if (e->eeu_ptr == eu) e->eeu_ptr = rm;
      if (e->eeu_ptr == m) e->eeu_ptr = re;
    }
  }
  for (const EU_list_elem& w : work) {
    if (w.upptr == SHELL) {
      // Wire uses go to s1, because s2 may be killed below.
      red_eu_put_on_shell(w.eu, s1);
    } else {
      Vertexuse* vu = w.eu->euvu_ptr;
      red_vu_unlink(vu);
      red_kill_batch({{VERTEXUSE, vu}, {EDGEUSE, w.eu}});
    }
  }
  while (fu1->fulu_ptr != nullptr) {
    Loopuse* lu1 = fu1->fulu_ptr;
    Loopuse* lu2 = lu1->lulu_mate_ptr;
    Loop* l = lu1->lul_ptr;
    red_ring_unlink(fu1->fulu_ptr, lu1, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_ring_unlink(lu2->lufu_ptr->fulu_ptr, lu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_kill_batch({{LOOP, l}, {LOOPUSE, lu1}, {LOOPUSE, lu2}});
  }
  red_ring_unlink(s1->dwn.sfu_ptr, fu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_ring_unlink(s2->dwn.sfu_ptr, fu2, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_kill_batch({{FACE, f}, {FACEUSE, fu1}, {FACEUSE, fu2}});

  if (s1 != s2) {
    // The shell of the other side joins the surviving one.
    red_shell_absorb(s1, s2);
    Region* r1 = s1->sr_ptr;
    Region* r2 = s2->sr_ptr;
    red_ring_unlink(r2->rs_ptr, s2, &Shell::rs_next, &Shell::rs_last);
    red_kill_batch({{SHELL, s2}});
    if (r1 != r2) {
      for (Shell* s = r2->rs_ptr; s != nullptr;) {
        // The shells of r2 must name r1 before the rings are joined and r2 is killed.
        s->sr_ptr = r1;
        s = s->rs_next;
        if (s == r2->rs_ptr) break;
      }
      red_ring_append(r1->rs_ptr, r2->rs_ptr, &Shell::rs_next, &Shell::rs_last);
      Model* m = r2->rm_ptr;
      // Moves the model's head off the dying region before it is unlinked.
      if (m->mr_ptr == r2) m->mr_ptr = r1;
      red_ring_unlink(m->mr_ptr, r2, &Region::mr_next, &Region::mr_last);
      red_kill_batch({{REGION, r2}});
    }
  }
  // Without faces the shell holds only wire edges, so its down-pointer kind must say so.
  if (s1->dwn.sfu_ptr == nullptr && s1->downptr == FACEUSE) s1->downptr = EDGEUSE;
  return 1;
}
