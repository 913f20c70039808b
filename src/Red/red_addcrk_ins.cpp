// Insertion of one crack face through the five levels: the checks of its
// corners against the geometry level, the face made level by level, the
// level blocks and links of what was made, and its ownership.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_addcrk.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_levelface.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace crk = red_crk;

namespace {

// Inserts a crack face given by its corners. red_a_crk matches the corners to existing GEO
// vertices and looks for sides that already exist as edges. With no match at all the face goes to
// red_a_intrcrk, with one unbroken run of existing sides to red_a_surfcrk, and other layouts are
// refused before a face is made. red_a_intrcrk builds the face level by level and only then writes
// blocks and links, because a link needs the entities of both levels it joins; ownership comes
// last.
constexpr int kFrntBdry = 3;

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
              intptr_t a3 = 0, intptr_t a4 = 0) {
  // An entity without an attribute block is skipped and answers 0, so callers need not test a_ptr
  // themselves.
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

// Index k stands for GEO, SDM, SRG, SDV and MSH in that order, here and in the five-entry arrays.
// The sums GEO_MODEL + k and MAKE_GEO_FACE + k rely on those constants being consecutive in the
// same order.
void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

// Entry k links level k to level k + 1, hence four entries for five levels.
constexpr int kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};

// Blocks and links of the mate faces of a face made on every level: each
// shares the GEO face's surface.
void mate_face_blocks(Face* const faces[5]) {
  Face* mates[5];
  // The mates are all looked up before the first message goes out, so one missing on a single
  // level leaves the blocks of the others untouched.
  for (int k = 0; k < 5; ++k) mates[k] = crk::mate(FACE, faces[k]);
  for (int k = 0; k < 5; ++k) {
    if (mates[k] == nullptr) return;
  }
  for (int k = 0; k < 5; ++k) {
    send(FACE, 0, CPY_F_GEOTYPE, mates[k]->a_ptr, word(faces[0]->a_ptr));
    send(FACE, 0, MAKE_GEO_FACE + k, mates[k]->a_ptr);
  }
  for (int k = 0; k < 4; ++k) send(FACE, GEO_MODEL + k, kSetDown[k], mates[k]->a_ptr, word(mates[k + 1]));
  // The up links differ by level: SDM and MSH take a typed link that also carries the kind FACE,
  // while SRG and SDV take a plain one.
  send(FACE, SDM_MODEL, SET_D_UPPTR, mates[1]->a_ptr, FACE, word(mates[0]));
  send(FACE, SRG_MODEL, SET_S_D_PTR, mates[2]->a_ptr, word(mates[1]));
  send(FACE, SDV_MODEL, SET_V_S_PTR, mates[3]->a_ptr, word(mates[2]));
  send(FACE, MSH_MODEL, SET_M_UPPTR, mates[4]->a_ptr, FACE, word(mates[3]));
}

// Blocks, links and boxes of the region made on every level.
void new_region_blocks(Region* const regions[5]) {
  for (int k = 0; k < 5; ++k) send(REGION, 0, MAKE_GEO_REGION + k, regions[k]->a_ptr);
  for (int k = 0; k < 4; ++k)
    send(REGION, GEO_MODEL + k, kSetDown[k], regions[k]->a_ptr, word(regions[k + 1]));
  send(REGION, SDM_MODEL, SET_D_G_PTR, regions[1]->a_ptr, word(regions[0]));
  send(REGION, SRG_MODEL, SET_S_D_PTR, regions[2]->a_ptr, word(regions[1]));
  send(REGION, SDV_MODEL, SET_V_S_PTR, regions[3]->a_ptr, word(regions[2]));
  send(REGION, MSH_MODEL, SET_M_V_PTR, regions[4]->a_ptr, word(regions[3]));
  select(0);
  float box[6] = {0, 0, 0, 0, 0, 0};
  // The box is measured once, on the GEO region with GEO current, and the same six numbers are
  // stored on the regions of the five levels.
  red_chk_bndbox(regions[0], box);
  for (int k = 0; k < 5; ++k) send(REGION, 0, SET_REGION_BOX, regions[k]->a_ptr, word(box));
}

// The GEO face, its mate and the listed edges (with their mates) become
// the crack object's.
void own(OdcObject crkobj, Face* f, const std::vector<Edge*>& edges) {
  red_face_set_crack_obj(f, crkobj);
  if (Face* m = crk::mate(FACE, f)) red_face_set_crack_obj(m, crkobj);
  for (Edge* e : edges) {
    red_edge_set_crack_obj(e, crkobj);
    if (Edge* m = crk::mate(EDGE, e)) red_edge_set_crack_obj(m, crkobj);
  }
}

}  // namespace

int red_a_intrcrk(OdcObject crkobj, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts,
                  Edge** efrnt_geo, Vertex** vfrnt_geo) {
  const int n = vts->n_verts;
  if (n < 3) return 0;
  std::vector<Map_pnt> corners(static_cast<size_t>(n));
  GeoPoint cp{0, 0, 0};
  int status = red_lvf_corners(type, vts, pts, corners.data(), &cp, nullptr);
  if (status != 1) return status;

  Red_levelface L[5];
  select(1);
  float cpt[3] = {cp.x, cp.y, cp.z};
  // The region is located on the SDM level from the point cp. The GEO region is then reached by
  // the up link and the others by following the down links, so each of the last two lookups needs
  // the one before it.
  red_chk_region(cpt, &L[1].r);
  if (L[1].r == nullptr) return 0;
  L[0].r = reinterpret_cast<Region*>(send(REGION, SDM_MODEL, GET_D_G_PTR, L[1].r->a_ptr));
  L[2].r = reinterpret_cast<Region*>(send(REGION, SDM_MODEL, GET_D_S_PTR, L[1].r->a_ptr));
  L[3].r = reinterpret_cast<Region*>(send(REGION, SRG_MODEL, GET_S_V_PTR, L[2].r->a_ptr));
  L[4].r = reinterpret_cast<Region*>(send(REGION, SDV_MODEL, GET_V_M_PTR, L[3].r->a_ptr));

  for (int k = 0; k < 5; ++k) {
    Red_levelface& lv = L[k];
    lv.c = corners;
    lv.e.assign(static_cast<size_t>(n), nullptr);
    lv.fe.assign(static_cast<size_t>(n), 0);
    lv.v.assign(static_cast<size_t>(n), nullptr);
    lv.fv.assign(static_cast<size_t>(n), 0);
    select(k);
    // Works on the current model, so the level must be selected first. A status other than 1 ends
    // the insertion and is passed on, with GEO made current again.
    status = red_a_genintrcrk(n, lv.c.data(), lv.r, lv.e.data(), lv.v.data(), &lv.f, &lv.newr);
    if (status != 1) {
      select(0);
      return status;
    }
  }
  select(0);
  red_lvf_blocks(L, 0, n, type, pts, vts, nullptr);
  Face* faces[5] = {L[0].f, L[1].f, L[2].f, L[3].f, L[4].f};
  // Runs after red_lvf_blocks because the mates copy their geometry type from the GEO face's
  // block.
  mate_face_blocks(faces);
  Region* regions[5] = {L[0].newr, L[1].newr, L[2].newr, L[3].newr, L[4].newr};
  new_region_blocks(regions);
  select(0);
  own(crkobj, L[0].f, L[0].e);
  for (int i = 0; i < n; ++i) {
    efrnt_geo[i] = L[0].e[i];
    vfrnt_geo[i] = L[0].v[i];
  }
  return 1;
}

int red_a_crk(OdcObject crkobj, double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts) {
  const int n = vts->n_verts;
  if (n < 3 || vts->points == nullptr) return 0;
  std::vector<Edge*> edges(static_cast<size_t>(n), nullptr);
  std::vector<Vertex*> verts(static_cast<size_t>(n), nullptr);
  std::vector<int> edge_count(static_cast<size_t>(n), 0), found(static_cast<size_t>(n), 0);

  if (red_i_emptydb()) red_a_mr();
  select(0);
  auto* corner_xyz = reinterpret_cast<GeoPoint*>(vts->points);
  red_chk_verts(tol, n, corner_xyz, verts.data(), found.data());
  for (int i = 0; i < n; ++i)
    if (found[i] && crk::side(VERTEX, verts[i]) == crk::kSMain) {
      raise("NO_CRK_INTERACTION");
      return 0;
    }

  int n_crke = 0;
  int first_found = -1;
  // Side i runs from corner i to the next, the last one closing back to corner 0. Two matched
  // corners without an edge between them leave edge_count[i] at 0, and the scan for the tips
  // relies on that.
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (found[i] && first_found < 0) first_found = i;
    if (!found[i] || !found[j]) continue;
    Face* f = nullptr;
    red_chk_ev(verts[i], verts[j], &edges[i], &edge_count[i], &f);
    if (edge_count[i] < 1) continue;
    ++n_crke;
    int nf = 0;
    red_g_nfe_unique(edges[i], &nf);
    if (nf != 2) {
      raise("NONMANIF_CRKBDRYE");
      return 0;
    }
    if (crk::category(EDGE, edges[i]) == kFrntBdry) {
      Face *right = nullptr, *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      // The side continues another crack's front, so the face to its left, seen from corner i,
      // must be a main-side face; otherwise the two cracks would be oriented differently.
      red_g_fmanife(edges[i], OUTSIDE, verts[i], &right, &left, &rl, &ll);
      if (left == nullptr || crk::side(FACE, left) != crk::kSMain) {
        raise("DIFF_ADJCRK_ORIENT");
        return 0;
      }
    }
  }
  if (n_crke == n) {
    raise("ALL_CRKBDRY_EXIST");
    return 0;
  }
  if (n_crke == 0) {
    // Reached with one matched corner, but also with several when no existing edge joins
    // neighbouring ones.
    if (first_found >= 0) {
      raise("ONE_CRKTOUCH_PT");
      return 0;
    }
    return red_a_intrcrk(crkobj, type, vts, pts, edges.data(), verts.data());
  }

  // The existing edges must form one run: the crack-edge line. The scan
  // for its last tip starts at the first matched corner itself, which may
  // be that tip.
  int last_tip = -1, first_tip = -1;
  // The last tip is the first corner from first_found on whose outgoing side is new; one exists
  // because n_crke is below n here. Going on around, the first corner with an existing side is the
  // first tip. With n = 5 and sides 1 and 2 existing, last_tip is 3 and first_tip is 1.
  for (int d = 0; d < n && last_tip < 0; ++d) {
    const int j = (first_found + d) % n;
    if (edge_count[j] == 0) last_tip = j;
  }
  for (int d = 1; d <= n && first_tip < 0; ++d) {
    const int k = (last_tip + d) % n;
    if (edge_count[k] == 1) first_tip = k;
  }
  const int n_frne = n - n_crke;
  // The second case is a run that wraps past corner 0. With n = 5 and sides 4 and 0 existing, the
  // tips are 4 and 1, and 4 - 1 equals the 3 new sides. With n = 6 and sides 0 and 3 existing, the
  // tips are 3 and 1, and 2 is not 4, so the line is broken.
  const bool contiguous = first_tip >= 0 && (last_tip > first_tip ? last_tip - first_tip == n_crke
                                                                  : first_tip - last_tip == n_frne);
  if (!contiguous) {
    raise("NO_CONTIG_CRKBDRY");
    return 0;
  }
  std::vector<Edge*> line_e(static_cast<size_t>(n_crke));
  std::vector<Vertex*> line_v(static_cast<size_t>(n_crke > 1 ? n_crke - 1 : 1), nullptr);
  // The modulus carries the line across corner 0, keeping edges and inner vertices in order from
  // first_tip to last_tip.
  for (int k = 0; k < n_crke; ++k) line_e[k] = edges[(first_tip + k) % n];
  for (int k = 1; k < n_crke; ++k) line_v[k - 1] = verts[(first_tip + k) % n];
  std::vector<Edge*> efrnt(static_cast<size_t>(n_frne), nullptr);
  std::vector<Vertex*> vfrnt(static_cast<size_t>(n_frne > 1 ? n_frne - 1 : 1), nullptr);
  // first_tip is passed as the offset too, telling red_a_surfcrk at which corner of vts the line
  // begins. The front arrays only receive results and are dropped on return.
  return red_a_surfcrk(crkobj, n_crke, n_frne, line_e.data(), line_v.data(), verts[first_tip],
                       verts[last_tip], type, vts, pts, first_tip, efrnt.data(), vfrnt.data());
}
