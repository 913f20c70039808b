// Topological inquiries: use chains of vertices, edges and faces, closed
// chains of edges for new faces, tear tests of edge chains, homogeneity and
// manifoldness, faces sharing a surface, and re-pointing the first use of a
// loop or an edge.
#include <vector>

#include "Err/err.h"
#include "Red/red_geom.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"

// These hooks are variables so that crack support can be plugged in. With the defaults no face or
// edge counts as a crack, so red_i_surfface excludes no mate and red_i_v2bdry_nm skips no edge.
Red_crack_side_fn red_face_crack_side = [](void*) { return 0; };
Red_crack_side_fn red_edge_crack_side = [](void*) { return 0; };
Red_crack_side_fn red_edge_is_crack = [](void*) { return 0; };
Red_face_mate_fn red_face_crack_mate = [](Face*) -> Face* { return nullptr; };

namespace {

void refuse(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

Vertex* tail(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

// Calls fn(u) for every use of v until it answers true; true when one did.
template <class Fn>
bool each_vu(Vertex* v, Fn fn) {
  // The ring link is read after fn returns false, so fn may relink or unlink u only when it
  // answers true and ends the walk. A vertex without uses answers false and fn is never called.
  Vertexuse* head = v->vvu_ptr;
  if (head == nullptr) return false;
  Vertexuse* u = head;
  do {
    if (fn(u)) return true;
    u = u->vu_next;
  } while (u != head);
  return false;
}

// Edge-uses of an edge in radial order (mate, radial, mate, ...) until the
// walk is back at the first or meets a null link.
template <class Fn>
bool each_eu_radial(Edge* e, Fn fn) {
  // With two faces on the edge the walk meets four uses: first, its mate, the mate's radial on the
  // other face, that one's mate, and then first again. A wire edge gives its two uses and stops at
  // the null radial.
  Edgeuse* first = e->eeu_ptr;
  Edgeuse* w = first;
  bool to_mate = true;
  while (w != nullptr) {
    if (fn(w)) return true;
    w = to_mate ? w->eueu_mate_ptr : w->eueu_radial_ptr;
    to_mate = !to_mate;
    if (w == first) break;
  }
  return false;
}

int nfe(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

std::vector<Edge*> edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> list(static_cast<size_t>(n));
  if (n > 0) red_g_evlist(v, list.data(), n);
  return list;
}

// Also hands back the opposite end, which is how the chain test steps from edge to edge. For an
// edge closed on v, other is v itself. When v is no end, other is left unset.
bool is_end(Vertex* v, Edge* e, Vertex** other) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  if (v == a) {
    *other = b;
    return true;
  }
  if (v == b) {
    *other = a;
    return true;
  }
  return false;
}

// Any use not directly under a shell is taken to be in a loop, so callers must pass uses whose
// up-pointer is one of these two kinds.
Shell* shell_of(Edgeuse* eu) {
  return eu->upptr == SHELL ? eu->up.eus_ptr : eu->up.eulu_ptr->lufu_ptr->fus_ptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Use chains

int red_i_vr(Vertex* v, Region* r, Vertexuse** vu, Edgeuse** eu, Loopuse** lu, Faceuse** fu,
             Shell** s) {
  // The out parameters are filled for each use before its region is tested. After an answer of 0
  // they hold what was left by the uses tried and must not be used.
  return each_vu(v, [&](Vertexuse* u) {
    *vu = u;
    switch (u->upptr) {
      case SHELL:
        *eu = nullptr;
        *lu = nullptr;
        *fu = nullptr;
        *s = u->up.vus_ptr;
        break;
      case LOOPUSE:
        *eu = nullptr;
        *lu = u->up.vulu_ptr;
        *fu = (*lu)->lufu_ptr;
        *s = (*fu)->fus_ptr;
        break;
      case EDGEUSE:
        *eu = u->up.vueu_ptr;
        if ((*eu)->upptr == LOOPUSE) {
          *lu = (*eu)->up.eulu_ptr;
          *fu = (*lu)->lufu_ptr;
          *s = (*fu)->fus_ptr;
        } else if ((*eu)->upptr == SHELL) {
          *lu = nullptr;
          *fu = nullptr;
          *s = (*eu)->up.eus_ptr;
        } else {
          return false;
        }
        break;
      default: return false;
    }
    return (*s)->sr_ptr == r;
  }) ? 1 : 0;
}

// Climbs from the use to its owning shell: directly, through a loop-use and face-use, or through
// an edge-use that is itself in a loop or on a shell. Another kind of up-pointer means damaged
// topology, which is reported as a warning and answered 0.
int red_i_vus(Vertexuse* vu, Shell* s) {
  Shell* own = nullptr;
  bool bad = false;
  switch (vu->upptr) {
    case SHELL: own = vu->up.vus_ptr; break;
    case LOOPUSE: own = vu->up.vulu_ptr->lufu_ptr->fus_ptr; break;
    case EDGEUSE: {
      Edgeuse* eu = vu->up.vueu_ptr;
      if (eu->upptr == SHELL) own = eu->up.eus_ptr;
      else if (eu->upptr == LOOPUSE) own = eu->up.eulu_ptr->lufu_ptr->fus_ptr;
      else bad = true;
      break;
    }
    default: bad = true;
  }
  if (bad) {
    err_direct_error(ERR_WARNING, "RED_SUP", "UPPTR_WRONG", "red_i_vus: one of the up-pointer fields\n",
                     "is incorrectly set!  FIX THIS BUG!!", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return own == s ? 1 : 0;
}

int red_i_vf(Vertex* v, Face* f, Vertexuse** vu, Edgeuse** eu, Loopuse** lu, Faceuse** fu) {
  bool lone = false;
  bool found = each_vu(v, [&](Vertexuse* u) {
    *vu = u;
    // A use directly on the shell means a lone vertex, which cannot be on a face; the walk stops
    // with true and the flag turns that into a refusal below. Uses by wire edges are merely
    // skipped.
    if (u->upptr == SHELL) {
      lone = true;
      return true;
    }
    if (u->upptr == LOOPUSE) {
      *eu = nullptr;
      *lu = u->up.vulu_ptr;
    } else if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE) {
      *eu = u->up.vueu_ptr;
      *lu = (*eu)->up.eulu_ptr;
    } else {
      return false;
    }
    *fu = (*lu)->lufu_ptr;
    return (*fu)->fuf_ptr == f;
  });
  if (lone) {
    refuse("NO_IVF_F_S");
    return 0;
  }
  return found ? 1 : 0;
}

// The quiet counterpart of red_i_vf: a lone vertex gives 0 without an error, and vu is either the
// matching use or null once the first guard is passed. With an early 0 from that guard vu is not
// written.
int red_chk_vuonface(Vertex* v, Face* f, Vertexuse** vu) {
  if (v->vvu_ptr == nullptr || v->vvu_ptr->upptr == SHELL) return 0;
  *vu = nullptr;
  return each_vu(v, [&](Vertexuse* u) {
    Loopuse* lu = nullptr;
    if (u->upptr == LOOPUSE) lu = u->up.vulu_ptr;
    else if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE) lu = u->up.vueu_ptr->up.eulu_ptr;
    if (lu == nullptr || lu->lufu_ptr->fuf_ptr != f) return false;
    *vu = u;
    return true;
  }) ? 1 : 0;
}

int red_i_vl(Vertex* v, Loop* l) {
  if (v->vvu_ptr->upptr == SHELL) return 0;
  // Loops are compared, not loop-uses, so a use on either side of the face matches. The vertex
  // must have at least one use, because the guard above reads it unchecked.
  return each_vu(v, [&](Vertexuse* u) {
    if (u->upptr == LOOPUSE) return u->up.vulu_ptr->lul_ptr == l;
    if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE)
      return u->up.vueu_ptr->up.eulu_ptr->lul_ptr == l;
    return false;
  }) ? 1 : 0;
}

int red_i_er(Edge* e, Region* r, Edgeuse** eu, Loopuse** lu, Faceuse** fu, Shell** s) {
  return each_eu_radial(e, [&](Edgeuse* w) {
    *eu = w;
    if (w->upptr == SHELL) {
      *lu = nullptr;
      *fu = nullptr;
      *s = w->up.eus_ptr;
    } else if (w->upptr == LOOPUSE) {
      *lu = w->up.eulu_ptr;
      *fu = (*lu)->lufu_ptr;
      *s = (*fu)->fus_ptr;
    } else {
      return false;
    }
    return (*s)->sr_ptr == r;
  }) ? 1 : 0;
}

// The first use on a shell shows a wire edge, which has no face; that is refused instead of
// answered as a plain 0. The outputs may be overwritten by uses on other faces before the match is
// found.
int red_i_ef(Edge* e, Face* f, Edgeuse** eu, Loopuse** lu, Faceuse** fu) {
  bool wire = false;
  bool found = each_eu_radial(e, [&](Edgeuse* w) {
    if (w->upptr == SHELL) {
      wire = true;
      return true;
    }
    if (w->upptr != LOOPUSE) return false;
    *eu = w;
    *lu = w->up.eulu_ptr;
    *fu = (*lu)->lufu_ptr;
    return (*fu)->fuf_ptr == f;
  });
  if (wire) {
    refuse("NO_IEF_E_F");
    return 0;
  }
  return found ? 1 : 0;
}

int red_i_fr(Face* f, Region* r, Faceuse** fu, Shell** s) {
  // Tries the face's first use, then its mate. When both sides lie in r, the first use is the one
  // returned.
  for (Faceuse* x : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    if (x->fus_ptr->sr_ptr == r) {
      *fu = x;
      *s = x->fus_ptr;
      return 1;
    }
  }
  *fu = nullptr;
  *s = nullptr;
  return 0;
}

// Finds the use of e that starts at vt on the f_orient side of f. red_i_el passes the vertex its
// step along the edge ended at, so the wanted use runs back against that step: e_orient SAME
// matches a use that is OPPOSITE, and the reverse. UNSPECIFIED accepts either direction.
int red_i_eufu(Vertex* vt, Edge* e, Face* f, Orient f_orient, Orient e_orient, Edgeuse** eu,
               Loopuse** lu, Faceuse** fu) {
  bool bad = false;
  bool found = each_eu_radial(e, [&](Edgeuse* w) {
    if (w->upptr != LOOPUSE) {
      bad = true;
      return true;
    }
    *eu = w;
    *lu = w->up.eulu_ptr;
    *fu = (*lu)->lufu_ptr;
    if ((*fu)->fuf_ptr != f || (*fu)->orientation != f_orient || tail(w) != vt) return false;
    if (e_orient == SAME) return w->orientation == OPPOSITE;
    if (e_orient == OPPOSITE) return w->orientation == SAME;
    return true;
  });
  if (bad) {
    refuse("NO_IEUFU_E_F");
    return 0;
  }
  return found ? 1 : 0;
}

int red_i_cmnface(Vertex* v0, Vertex* v1, Face* f, Loop** l) {
  *l = nullptr;
  if (v0->vvu_ptr->upptr == SHELL || v1->vvu_ptr->upptr == SHELL) return 0;
  auto loop_on_f = [f](Vertex* v) -> Loop* {
    Loop* found = nullptr;
    each_vu(v, [&](Vertexuse* u) {
      Loopuse* lu = nullptr;
      if (u->upptr == LOOPUSE) lu = u->up.vulu_ptr;
      else if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE) lu = u->up.vueu_ptr->up.eulu_ptr;
      if (lu != nullptr && lu->lufu_ptr->fuf_ptr == f) found = lu->lul_ptr;
      return found != nullptr;
    });
    return found;
  };
  Loop* l0 = loop_on_f(v0);
  if (l0 == nullptr) return 0;
  Loop* l1 = loop_on_f(v1);
  if (l1 == nullptr) return 0;
  // Answers 1 as soon as both vertices are on f; l stays null when the loops found for them
  // differ, so callers must test l as well as the result.
  if (l0 == l1) *l = l0;
  return 1;
}

// ---------------------------------------------------------------------------
// Chains of edges

int red_i_el(int n, Edge** e_list, Face** f_list, Orient* f_orients, Orient* e_orients,
             Vertex** v_first, Shell** s) {
  if (n < 1) {
    refuse("NO_IEL_CLOSELOOP");
    return 0;
  }
  Vertex *a, *b, *c, *d;
  red_g_ve(e_list[n - 1], &a, &b);
  red_g_ve(e_list[0], &c, &d);
  // The chain starts at the vertex shared by the last and first edges. For edges p-q, q-r, r-p the
  // last is r-p and the first p-q, so b == c and the start is p. A single edge is compared with
  // itself and starts at its first vertex.
  Vertex* start = a == c ? a : b == c ? b : a == d ? a : b == d ? b : nullptr;
  if (start == nullptr) {
    refuse("NO_IEL_CLOSELOOP");
    return 0;
  }
  *v_first = start;
  Vertex* vt = start;
  Faceuse* face_fu = nullptr;
  Edgeuse* wire_eu = nullptr;
  for (int i = 0; i < n; ++i) {
    Edge* e = e_list[i];
    Edgeuse* first = e->eeu_ptr;
    bool wire = first->upptr == SHELL;
    red_g_ve(e, &a, &b);
    // A wire edge, or one without a given orientation, is crossed from whichever end vt is at; for
    // a wire edge the listed orientation is ignored. Otherwise the orientation fixes the end where
    // the edge must be entered.
    if (e_orients[i] == UNSPECIFIED || wire) {
      if (vt == a) vt = b;
      else if (vt == b) vt = a;
      else {
        refuse("NO_IEL_CLOSELOOP");
        return 0;
      }
    } else if (e_orients[i] == SAME || e_orients[i] == OPPOSITE) {
      // The edge's own direction runs A -> B when its first use is SAME.
      bool a_to_b = (first->orientation == SAME) == (e_orients[i] == SAME);
      Vertex* from = a_to_b ? a : b;
      if (vt != from) {
        refuse("WRNG_IEL_EDGELIST");
        return 0;
      }
      vt = a_to_b ? b : a;
    } else {
      refuse("WRNG_IEL_EDGEORIENT");
      return 0;
    }
    if (!wire) {
      Edgeuse* eu;
      Loopuse* lu;
      Faceuse* fu;
      // vt has already moved to the far end of e, as red_i_eufu expects.
      if (!red_i_eufu(vt, e, f_list[i], f_orients[i], e_orients[i], &eu, &lu, &fu)) {
        refuse("WRNG_IEL_E_F_LISTS");
        return 0;
      }
      if (face_fu == nullptr) face_fu = fu;
    } else {
      // A wire edge bounds no face, so its place in the face list must be null.
      if (f_list[i] != nullptr) {
        refuse("WRNG_IEL_E_F_LISTS");
        return 0;
      }
      // The shell is taken from the first edge that has a face, and from the first wire edge only
      // when the whole chain is wire. As n is at least 1, one of the two is set after the loop.
      if (wire_eu == nullptr) wire_eu = first;
    }
  }
  *s = face_fu != nullptr ? face_fu->fus_ptr : wire_eu->up.eus_ptr;
  return 1;
}

namespace {

// The tear test of a chain; closed selects the variant that starts at
// v_begin itself and tests every edge.
int manif_chain(bool closed, int loop_state, int n, Edge** e_list, Vertex* v_begin,
                Vertex* v_end, Vertex** v_list, Orient f_orient, Shell** s_first,
                Shell** s_other) {
  // Two faces on the first edge guarantee that its uses are in loops, which the orientation test
  // below relies on when it follows the loop-use to its face-use.
  if (n < 1 || nfe(e_list[0]) != 2) {
    refuse("NOT_ITEMFL_MANIFE");
    return 0;
  }
  Vertex* vt;
  if (!is_end(v_begin, e_list[0], &vt)) {
    refuse("WRNG_ITEMFL_ENDV");
    return 0;
  }
  Vertex* dummy;
  if (!is_end(v_end, e_list[n - 1], &dummy)) {
    refuse("WRNG_ITEMFL_ENDV");
    return 0;
  }
  Edgeuse* w = e_list[0]->eeu_ptr;
  Edgeuse* m = w->eueu_mate_ptr;
  // s_first is the shell on the f_orient side of the face at the edge's first use, and s_other the
  // one across. With UNSPECIFIED the first use itself decides.
  bool swap = f_orient != UNSPECIFIED && w->up.eulu_ptr->lufu_ptr->orientation != f_orient;
  *s_first = shell_of(swap ? m : w);
  *s_other = shell_of(swap ? w : m);
  int from = 1;
  if (closed) {
    vt = v_begin;
    from = 0;
  }
  for (int i = from; i < n; ++i) {
    // An open chain stores only the n - 1 vertices between its edges: for three edges v0-v1-v2-v3
    // that is v1, v2. A closed one stores the n vertices where its edges begin, v_begin first.
    v_list[closed ? i : i - 1] = vt;
    // This runs before the shells of e_list[i] are read: once that edge is also known to end at
    // vt, it must have two faces, so both of its sides have a shell.
    if (!red_i_manifvert(vt)) {
      refuse("NOT_ITEMFL_MANIFE");
      return 0;
    }
    Vertex* other;
    if (!is_end(vt, e_list[i], &other)) {
      refuse("NOT_ITEMFL_CONCHAIN");
      return 0;
    }
    vt = other;
    Shell* a = shell_of(e_list[i]->eeu_ptr);
    Shell* b = shell_of(e_list[i]->eeu_ptr->eueu_mate_ptr);
    // The pair is compared in either order, because an edge's first use may lie on either side of
    // the surface.
    if (!((a == *s_first && b == *s_other) || (a == *s_other && b == *s_first))) {
      refuse("NOT_ITEMFL_SAMESHEL");
      return 0;
    }
  }
  // With loop_state 1 the vertex reached after the last edge is stored too, so v_list needs room
  // for n + 1 entries in that case.
  if (closed && loop_state == 1) v_list[n] = vt;
  return 1;
}

}  // namespace

int red_i_manifechain(int n, Edge** e_list, Vertex* v_begin, Vertex* v_end, Vertex** v_list,
                      Orient f_orient, Shell** s_first, Shell** s_other) {
  return manif_chain(false, 0, n, e_list, v_begin, v_end, v_list, f_orient, s_first, s_other);
}

int red_i_closed_manifechain(int* loop_state, int n, Edge** e_list, Vertex* v_begin,
                             Vertex* v_end, Vertex** v_list, Orient f_orient, Shell** s_first,
                             Shell** s_other) {
  return manif_chain(true, *loop_state, n, e_list, v_begin, v_end, v_list, f_orient, s_first,
                     s_other);
}

// Candidates are the faces on the first edge, each starting at 1, and every further edge adds one
// to the candidates it bounds. For three edges of a triangular face the count goes 1, 2, 3 and
// equals num_edges. The answer is 1 only when a single candidate gets there and it has one loop.
int red_i_face_exists(int num_edges, Edge** edges, Face** f) {
  if (num_edges <= 0) return 0;
  struct Candidate {
    Face* face;
    int count;
  };
  std::vector<Candidate> cand;
  auto walk = [](Edge* e, auto fn) {
    int n = nfe(e);
    Vertex* t = tail(e->eeu_ptr);
    Face* face;
    Loop* loop;
    for (int i = 0; i < n; ++i) {
      red_g_fe(e, t, i == 0 ? FIRST : NEXT, &face, &loop);
      fn(face);
    }
  };
  walk(edges[0], [&](Face* face) { cand.push_back({face, 1}); });
  for (int k = 1; k < num_edges; ++k)
    walk(edges[k], [&](Face* face) {
      for (Candidate& c : cand)
        if (c.face == face) {
          // Stopping here advances one candidate per visit, even if the same face was listed twice
          // by the first edge.
          ++c.count;
          break;
        }
    });
  Face* hit = nullptr;
  int hits = 0;
  for (const Candidate& c : cand)
    if (c.count == num_edges) {
      hit = c.face;
      ++hits;
    }
  int loops = 0;
  if (hits == 1) red_g_nlf(hit, &loops);
  if (hits == 1 && loops == 1) {
    *f = hit;
    return 1;
  }
  *f = nullptr;
  return 0;
}

// Makes the loop enter at an edge-use that starts at v, so that red_get_vposl then gives 0 for it.
// Only uses in the loop's first loop-use qualify, not those of its mate. A loop made of the vertex
// alone needs no change and answers 1.
int red_setfirst_vl(Vertex* v, Loop* l) {
  if (v->vvu_ptr->upptr == SHELL) return 0;
  Loopuse* first = l->llu_ptr;
  return each_vu(v, [&](Vertexuse* u) {
    if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE &&
        u->up.vueu_ptr->up.eulu_ptr == first) {
      red_lu_set_eu(first, u->up.vueu_ptr);
      return true;
    }
    return u->upptr == LOOPUSE && u->up.vulu_ptr->lul_ptr == l;
  }) ? 1 : 0;
}

// Counts the steps from the loop's entry to the use starting at v: with the loop entered at A and
// running A, B, C, vertex C is at 2. When v is not found, pos has counted the whole loop and only
// the 0 result tells.
int red_get_vposl(Vertex* v, Loop* l, int* pos) {
  *pos = 0;
  Loopuse* lu = l->llu_ptr;
  if (lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return 0;
  Edgeuse* eu = lu->dwn.lueu_ptr;
  do {
    if (tail(eu) == v) return 1;
    ++*pos;
    eu = eu->fwd.lueu_cw;
  } while (eu != lu->dwn.lueu_ptr);
  return 0;
}

// The edge's direction follows its first use, so another use running the opposite way becomes
// first. That is the radial one for an edge on faces; a wire edge takes the mate, since red_k_f
// leaves such edges with null radials.
void red_chg_edgedir(Edge* e) {
  Edgeuse* eu = e->eeu_ptr;
  e->eeu_ptr = eu->upptr == SHELL ? eu->eueu_mate_ptr : eu->eueu_radial_ptr;
}

// ---------------------------------------------------------------------------
// Homogeneity and manifoldness

int red_i_homogface(Face* f, Vertex** v) {
  *v = nullptr;
  Loopuse* head = f->ffu_ptr->fulu_ptr;
  Loopuse* lu = head;
  do {
    // A loop that is a lone vertex makes the face inhomogeneous and is tested first, because its
    // down-pointer holds no edge-use to walk.
    Loopuse* first = lu->lul_ptr->llu_ptr;
    if (first->downptr == VERTEXUSE) {
      *v = first->dwn.luvu_ptr->vuv_ptr;
      return 0;
    }
    Edgeuse* eu = first->dwn.lueu_ptr;
    do {
      Edgeuse* nx = eu->fwd.lueu_cw;
      // Two successive uses of one edge mean that the loop runs out along it and straight back;
      // the start of the second is the tip handed back. The first condition lets a loop of one
      // closed edge pass, as its next use is itself.
      if (nx != eu && nx->eue_ptr == eu->eue_ptr) {
        *v = tail(nx);
        return 0;
      }
      eu = nx;
    } while (eu != first->dwn.lueu_ptr);
    lu = lu->fulu_next;
  } while (lu != head);
  return 1;
}

int red_i_homogvert(Vertex* v, Edge** e0, Edge** e1) {
  *e0 = *e1 = nullptr;
  std::vector<Edge*> es = edges_at(v);
  if (es.size() != 2) return 0;
  *e0 = es[0];
  *e1 = es[1];
  return 1;
}

int red_i_manife(Edge* e, Face** f0, Face** f1) {
  *f0 = *f1 = nullptr;
  if (nfe(e) != 2) return 0;
  Loop *l0, *l1;
  red_g_fmanife(e, UNSPECIFIED, nullptr, f0, f1, &l0, &l1);
  return 1;
}

// Every edge at v must have exactly two faces. A vertex on no shell directly and without edges
// passes, since there is nothing to fail.
int red_i_manifvert(Vertex* v) {
  if (v->vvu_ptr->upptr == SHELL) return 0;
  for (Edge* e : edges_at(v))
    if (nfe(e) != 2) return 0;
  return 1;
}

// Cracks are ruled out first, so a one-face edge counts as boundary only when it is not part of a
// crack.
int red_i_v2bdry_nm(Vertex* v) {
  for (Edge* e : edges_at(v))
    if (!red_edge_is_crack(e) && nfe(e) == 1) return 1;
  return 0;
}

int red_i_manifsector(Edge* e1, Edge* e2, Face* /*f1*/, Orient surf_side, Vertex** common_vt,
                      int* num_faces, Edgeuse** eu1) {
  Vertex *a, *b, *c, *d;
  red_g_ve(e1, &a, &b);
  red_g_ve(e2, &c, &d);
  // Edges sharing both ends leave no single vertex to rotate about.
  if ((a == c && b == d) || (a == d && b == c)) return 0;
  Vertex* cv = (a == c || a == d) ? a : (b == c || b == d) ? b : nullptr;
  if (cv == nullptr) return 0;
  Edgeuse* base = nullptr;
  Edgeuse* w = nullptr;
  int n = 0;
  red_g_neue(e1, &n);
  for (int i = 0; i < n && base == nullptr; ++i) {
    red_g_eue(e1, i == 0 ? FIRST : NEXT, &w);
    // The rotation must begin at the use of e1 that leaves the common vertex on the requested
    // side, since the walk steps back through the loop from there.
    if (w->upptr == LOOPUSE && w->up.eulu_ptr->lufu_ptr->orientation == surf_side && tail(w) == cv)
      base = w;
  }
  if (base == nullptr) return 0;
  int count = 1;
  // The previous use in the loop arrives at the common vertex, and its radial leaves it again on
  // the next face, so each step crosses one face. The count starts at 1 for the face of base: if
  // e2 directly precedes e1 in that loop, the answer is 1.
  Edgeuse* x = base->bck.lueu_ccw->eueu_radial_ptr;
  // The rotation about the common vertex ends at e2; it is bounded by the
  // number of edge-uses of the model's edges at that vertex, and a walk
  // that comes back to the base use without meeting e2 fails.
  int bound = 0;
  red_g_nvuv(cv, &bound);
  while (x != nullptr && x->eue_ptr != e2) {
    Face *g0, *g1;
    // Edges passed on the way must have exactly two faces, or the radial would not lead to the one
    // next face of the sector.
    if (x == base || count > bound || !red_i_manife(x->eue_ptr, &g0, &g1)) return 0;
    x = x->bck.lueu_ccw->eueu_radial_ptr;
    ++count;
  }
  if (x == nullptr) return 0;
  *common_vt = cv;
  *eu1 = base;
  *num_faces = count;
  return 1;
}

// Answers 1 when no neighbour across an edge shares the face's geometry descriptor, and 0 with
// that edge otherwise. A face without a descriptor has nothing to share and answers 1.
int red_i_surfface(Face* f, Edge** e) {
  Fgeomdesc_attr* gd = red_face_geomdesc(f);
  Face* mate = red_face_crack_side(f) == 1 ? red_face_crack_mate(f) : nullptr;
  *e = nullptr;
  if (gd == nullptr) return 1;
  for (Loop* l : red_face_loops(f)) {
    if (l->llu_ptr->downptr != EDGEUSE) continue;
    Edgeuse* first = nullptr;
    red_g_eul(l, FIRST, &first);
    for (Edgeuse* eu = first; eu != nullptr;) {
      Edge* edge = eu->eue_ptr;
      int n = nfe(edge);
      for (int i = 0; i < n; ++i) {
        Face* g = nullptr;
        Loop* gl = nullptr;
        red_g_fe(edge, nullptr, i == 0 ? FIRST : NEXT, &g, &gl);
        // The face itself comes up among the faces of its own edges, and its crack mate is not
        // counted as a neighbour on the surface.
        if (g != f && g != mate && red_face_geomdesc(g) == gd) {
          *e = edge;
          return 0;
        }
      }
      red_g_eul(l, NEXT, &eu);
      if (eu == first) break;
    }
  }
  return 1;
}
