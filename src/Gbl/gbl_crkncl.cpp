// "Add Front Region" and "Delete Front Region": the build of the subregion
// about one crack front and its removal, and the lookup of the region about
// a front.
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_sdvpage.h"

#include <algorithm>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_crksif.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crkfrt.h"
#include "Gbl/gbl_crkncl_local.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Odcp/odc.h"
#include "Red/red_chk.h"
#include "Red/red_ring.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

using namespace gbl_crkncl;

namespace {

int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

// True tells the caller to stop; the user has then been told already. A null record or a null edge
// counts as no front.
bool not_front(CrkObjEdgeDsc* dsc, const char* echoed) {
  if (dsc != nullptr && dsc->frt_edge != nullptr && sas_GetDCedge(dsc->frt_edge) == eFrntBdry)
    return false;
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, "Edge is not a crack front");
  utl_echo("%s", echoed);
  return true;
}

// The displayable objects and the geometry-level flags after the model
// changed; no errors are raised.
void refresh() {
  // Whether the default segment is open decides between updating and building, and it is asked
  // anew for every object.
  for (int object = 0; object <= 4; ++object) {
    if (gsw_tst_defsegopen())
      gsw_UpdateDisplayableObject(object);
    else
      gsw_BuildDisplayableObject(object);
  }
  if (state(TST_EMPTY_DATABASE)) return;
  state(gbl_chk_homogfaces(0) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES);
  state(gbl_chk_homogregions(0) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES);
  if (gbl_chk_closemodel() == 1 && state(TST_SHELL_TOPOLOGY) == 1) state(CLR_SHELL_TOPOLOGY);
}

// The entity lists of one build.
struct Build {
  OdcObject crack = 0;
  int crack_num = 0;
  float crack_tol = 0.0f;
  DgbCrkReg reg{};
  int closed = 0;
  std::vector<Edge*> front;
  std::vector<TipPt> tips;
  // P[i] is the ring at front vertex i, so front edge i runs over the rings P[i] to P[i + 1], both
  // included.
  std::vector<int> P;
  std::vector<Edge*> surf;
  RingPts* rings = nullptr;
  float (*front_pts)[3] = nullptr;
  int nr = 0;
  std::vector<Edge*> par, oct, spoke_e;
  std::vector<Face*> tube, spoke_f;
  Region* outside = nullptr;
  Region* tube_region = nullptr;
  // The two arrays come from gbl_PtsAroundFrnt as new[] arrays and belong to this object. It must
  // not be copied, since both copies would delete them.
  ~Build() {
    delete[] rings;
    delete[] front_pts;
  }
  int ne() const { return static_cast<int>(front.size()); }
};

// Fixed subdivisions of the tube's edges; the last answer.
int subdivide(Build& b) {
  int result = 1;
  const int ne = b.ne();
  // Spoke edges 1 to 8 belong to the first fan and 10 to 17 to the second. On a closed front the
  // second fan is left out here.
  for (int j = 1; j <= 8; ++j) {
    result = gbl_sdv_se(b.spoke_e[static_cast<std::size_t>(j)], b.reg.num_rings_around);
    if (!b.closed) result = gbl_sdv_se(b.spoke_e[static_cast<std::size_t>(9 + j)], b.reg.num_rings_around);
  }
  for (int i = 0; i < ne; ++i) {
    const int pi = b.P[static_cast<std::size_t>(i)], pj = b.P[static_cast<std::size_t>(i + 1)];
    // Both end rings count: with P values 4 and 7 the edge gets 4 points, from rings 4, 5, 6 and
    // 7.
    const int n = pj - pi + 1;
    std::vector<float> xyz(static_cast<std::size_t>(3 * n));
    auto at = reinterpret_cast<float(*)[3]>(xyz.data());
    for (int k = 8; k >= 1; --k) {
      // Positions 0 and 8 are the same ring point on the two crack sides, so position 8 takes the
      // coordinates of ring point 0; a ring has no ninth point.
      const int ring_pt = k == 8 ? 0 : k;
      for (int q = 0; q < n; ++q)
        for (int c = 0; c < 3; ++c) at[q][c] = b.rings[pi + q].rpt[ring_pt][c];
      result = gbl_sdv_at_xyz(b.par[static_cast<std::size_t>(9 * i + k)], n, at, 0);
    }
    result = gbl_sdv_at_xyz(b.front[static_cast<std::size_t>(i)], n, b.front_pts + pi, 1);
  }
  return result;
}

// The swept mesh of the tube; the answer of the last sweep (1 when none
// ran).
int mesh(Build& b) {
  // The spoke faces come first, then the mapped mesh on the first fan's eight faces, and last the
  // sweep that carries a mesh along the front from one fan to the other.
  gbl_SpokeFaces(b.spoke_e.data(), b.spoke_f.data(), b.closed);
  Map_pnt pts[8] = {};
  for (int l = 0; l < 8; ++l)
    gbl_mappt_face(SRG, gbl_crkncl_face_at(b.spoke_f[static_cast<std::size_t>(l)], 2), &pts[l]);
  gbl_msh_bimapcoll(8, pts);
  Face* src[8];
  Face* tgt[8];
  for (int l = 0; l < 8; ++l) {
    src[l] = gbl_crkncl_face_at(b.spoke_f[static_cast<std::size_t>(l)], 1);
    tgt[l] = gbl_crkncl_face_at(b.spoke_f[static_cast<std::size_t>(8 + l)], 1);
  }
  const int ne = b.ne();
  struct Run {
    int first, count;
    bool swap;
  };
  std::vector<Run> runs;
  // On a closed front the two fans cut the tube into halves, swept one by one. With 5 front edges
  // the first run takes edges 0 and 1, the second edges 2 to 4. The second half leads from the
  // second fan back to the first, hence the exchanged source and target.
  if (b.closed)
    runs = {{0, ne / 2, false}, {ne / 2, ne - ne / 2, true}};
  else
    runs = {{0, ne, false}};
  int result = 1;
  for (const Run& run : runs) {
    std::vector<Edge*> geo(b.front.begin() + run.first, b.front.begin() + run.first + run.count);
    Region* region = nullptr;
    // gbl_crkfrt_region walks the current model, and the front edges are geometry edges, so the
    // geometry model must be current before the lookup.
    red_setmodel(GEO_MODEL);
    // A run whose region is not found is passed over and leaves the result as it was.
    if (!gbl_crkfrt_region(run.count, geo.data(), &region)) continue;
    std::vector<Edge*> sdm;
    for (Edge* e : geo) sdm.push_back(gbl_crkncl_edge_at(e, 1));
    SweptMeshDsc d{8, run.swap ? tgt : src, 8, run.swap ? src : tgt, run.count, sdm.data(),
                   gbl_crkncl_region_at(region, 1), 1};
    result = gbl_msh3d_sweep_crkfrt(&d);
    red_setmodel(GEO_MODEL);
  }
  return result;
}

// The region on the other side of face f from region r, when it is a body
// region other than r.
Region* region_across(Face* f, Region* r) {
  if (f == nullptr || f->ffu_ptr == nullptr) return nullptr;
  // A face has a use on each of its two sides; the region is reached from each use through its
  // shell.
  for (Faceuse* u : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    if (u == nullptr || u->fus_ptr == nullptr) continue;
    Region* other = u->fus_ptr->sr_ptr;
    if (other != nullptr && other != r && !red_chk_reg_is_crk(other)) return other;
  }
  return nullptr;
}

// Steps 4 to 19 of a build; 0 at the first failing step.
int build_steps(Build& b, Edge* frt_edge) {
  int front_no = -1;
  if (!OdcSendMsg(b.crack, "getFrontFromEdge", OdcPtrArg(frt_edge), OdcPtrArg(&front_no))) return 0;
  b.closed = OdcSendMsg(b.crack, "closedFront", front_no) ? 1 : 0;
  Vertex* tip = OdcPtrResult<Vertex>(OdcSendMsg(b.crack, "getTipVertex", front_no));
  lstHandle el = nullptr;
  OdcSendMsg(b.crack, "getFrontELST", front_no, OdcPtrArg(&el));
  const std::vector<Edge*> listed = list_ptrs<Edge>(el);
  if (tip == nullptr || listed.empty()) return 0;
  red_setmodel(GEO_MODEL);
  Vertex* at = tip;
  TipPt t0{at, {}};
  vertex_xyz(at, t0.pt);
  b.tips.push_back(t0);
  for (Edge* e : listed) {
    Vertex *a = nullptr, *c = nullptr;
    red_g_ve(e, &a, &c);
    // An edge may name its ends in either order, so the walk goes on to the end it did not come
    // from: from tip A, the edges (B, A) and (B, C) give A, B, C. The crack's list must therefore
    // start at the tip and run on without gaps. The result is one vertex more than edges; on a
    // closed front the last is the tip again.
    at = a == at ? c : a;
    b.front.push_back(e);
    TipPt t{at, {}};
    vertex_xyz(at, t.pt);
    b.tips.push_back(t);
  }
  const int ne = b.ne();
  b.P.assign(static_cast<std::size_t>(ne + 1), 0);
  b.surf.assign(static_cast<std::size_t>(ne), nullptr);
  const double r = b.reg.radius;
  if (!gbl_crkncl_EdgeOnCrkFace(b.crack, ne, b.front.data(), r, b.surf.data())) return 0;
  red_setmodel(GEO_MODEL);
  // The body region has to be noted before any tube face exists: later steps compare the tube's
  // region with it to see whether the tube has become a region of its own.
  b.outside = body_region(side1_face(b.front[0]), nullptr);
  // A count of 0 lets gbl_PtsAroundFrnt choose the number from the front's length; b.nr then comes
  // back as the number of rings made.
  b.nr = b.reg.subdivide_edge ? b.reg.num_rings_along : 0;
  if (!gbl_PtsAroundFrnt(b.crack, ne, b.front.data(), r, &b.nr, &b.rings, &b.front_pts, b.P.data(),
                         ne + 1, b.tips.data(), b.closed) ||
      b.nr <= 0)
    return 0;
  // Sized by the numbering of the header: 4 front edges need 36 parallel edges, 32 tube faces and
  // 40 octagon edges, the last for 5 front vertices. The spoke lists hold two fans whatever the
  // front's length.
  b.par.assign(static_cast<std::size_t>(9 * ne), nullptr);
  b.tube.assign(static_cast<std::size_t>(8 * ne), nullptr);
  b.oct.assign(static_cast<std::size_t>(8 * (ne + 1)), nullptr);
  b.spoke_e.assign(18, nullptr);
  b.spoke_f.assign(16, nullptr);
  // The cut comes before the ring points are moved onto the model surface and before any tube edge
  // is made, since it works on the front edges, the rings and P that those steps read. A closed
  // front has no ends to cut.
  if (!b.closed && b.reg.chop_ends &&
      !gbl_CutFrnt(ne, b.front.data(), b.surf.data(), r, ne + 1, b.tips.data(), b.nr, b.rings,
                   b.front_pts, b.P.data(), &b.reg.chop_length, b.crack_num))
    return 0;
  gbl_PtsAtFaces(ne + 1, b.tips.data(), r, b.nr, b.rings, b.P.data(), b.closed, b.reg.chop_ends);
  if (!gbl_ParallelEdges(ne, b.front.data(), b.nr, b.rings, b.P.data(), r, b.surf.data(),
                         b.par.data(), &b.crack_tol))
    return 0;
  if (!gbl_OctagonEdges(ne, b.nr, b.rings, b.P.data(), r, b.surf.data(), b.oct.data(), b.closed,
                        &b.crack_tol))
    return 0;
  red_setmodel(GEO_MODEL);
  if (!gbl_crkncl_TubeFaces(ne, b.par.data(), b.oct.data(), b.tube.data())) return 0;
  red_setmodel(GEO_MODEL);
  if (!gbl_crkncl_TubeRegion(b.front[0], b.outside, &b.tube_region)) return 0;
  if (!gbl_SpokeEdges(b.nr, b.rings, r, ne + 1, b.tips.data(), b.P.data(), b.oct.data(),
                      b.spoke_e.data(), b.spoke_f.data(), b.closed, b.reg.chop_ends, b.tube_region))
    return 0;
  // A closed front's second fan splits the tube: its other half is a
  // front region too.
  if (b.closed) {
    // Without the template mark gbl_crkfrt_region would pass over this half, and its sweep in
    // mesh() would be left out.
    Region* half = body_region(side1_face(b.front[static_cast<std::size_t>(ne / 2)]), nullptr);
    if (half != nullptr && half != b.outside && half != b.tube_region)
      sas_geo_region(SET_TMPL, sas_w(half->a_ptr), 1);
  }
  // While cut ends leave the tube open, its region is still the body's own. The spoke faces have
  // closed it by now, so the split is tried a second time; if both are still one region, the build
  // has failed.
  if (b.tube_region == b.outside) {
    // The face that closed the tube may have made its new region on the
    // tube's outer side: the rest of the body lies there now.
    if (body_region(side1_face(b.front[0]), nullptr) == b.outside)
      if (Region* rest = region_across(b.tube[0], b.outside)) b.outside = rest;
    if (!gbl_crkncl_TubeRegion(b.front[0], b.outside, &b.tube_region) ||
        b.tube_region == b.outside)
      return 0;
  }
  red_setmodel(GEO_MODEL);
  gbl_crkncl_Marks(ne, b.crack_num, b.tube.data(), b.par.data(), b.oct.data(), b.spoke_e.data(),
                   b.spoke_f.data(), b.closed, b.reg.chop_ends);
  int result = 1;
  if (b.reg.subdivide_edge) result = subdivide(b);
  red_setmodel(GEO_MODEL);
  // The sweep's answer replaces that of the subdivision, so with both asked for the caller learns
  // only the later one.
  if (b.reg.mesh_volume) result = mesh(b);
  red_setmodel(GEO_MODEL);
  OdcSendMsg(b.crack, "setFrontRegionFlag", 2);
  return result;
}

}  // namespace

int gbl_add_crkfrtreg_auto(CrkObjEdgeDsc* dsc, float* radius, int* num_rings_along,
                           int* chop_length) {
  if (dsc == nullptr || dsc->frt_edge == nullptr || dsc->crk_obj == 0) return 0;
  Build b;
  b.crack = dsc->crk_obj;
  b.crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(dsc->frt_edge->a_ptr)));
  OdcSendMsg(b.crack, "getCrackTolerance", OdcPtrArg(&b.crack_tol));
  // The starting radius is derived from the tolerance, so a crack without a positive one is told
  // to set it and is then asked again.
  if (b.crack_tol <= 0.0f) {
    OdcSendMsg(b.crack, "setCrackTolerance");
    OdcSendMsg(b.crack, "getCrackTolerance", OdcPtrArg(&b.crack_tol));
  }
  // Starting values, the first being a fifth of the crack tolerance: 0.05 gives 0.01. The dialog
  // starts from them; a caller with a positive radius replaces the radius and whichever other
  // values it passes.
  b.reg = DgbCrkReg{b.crack_tol / 5.0f, 0, 1, 1, 2, 25, 1};
  if (radius == nullptr || *radius <= 0.0f) {
    if (!DgbBlockingCrkReg(&b.reg) || b.reg.radius <= 0.0f) return 0;
  } else {
    b.reg.radius = *radius;
    if (num_rings_along != nullptr) b.reg.num_rings_along = *num_rings_along;
    if (chop_length != nullptr && *chop_length > 0) {
      b.reg.chop_ends = 1;
      b.reg.chop_length = *chop_length;
    }
  }
  // Asked before the model is pushed, so that an edge on none of the crack's fronts returns with
  // the model stack and the display untouched.
  int front_no = -1;
  if (!OdcSendMsg(b.crack, "getFrontFromEdge", OdcPtrArg(dsc->frt_edge), OdcPtrArg(&front_no)))
    return 0;
  redPushModel();
  // The answer is kept rather than returned at once, so that the model is popped and the display
  // refreshed after a failed build too; the steps before the failure may have changed the geometry
  // already.
  const int result = build_steps(b, dsc->frt_edge);
  redPopModel();
  refresh();
  return result;
}

int gbl_add_crkfrtreg(CrkObjEdgeDsc* dsc) {
  if (not_front(dsc, "gbl_crkncl_add_subvol: edge is not a crack front\n")) return 0;
  const int type = static_cast<int>(OdcSendMsg(dsc->crk_obj, "typeOf"));
  if (type == CRK_TYPE_SHELL || type == CRK_TYPE_SYM || type == 5) return 0;
  // A radius of 0 makes gbl_add_crkfrtreg_auto ask for the parameters in the dialog; the two other
  // zeros are not read then.
  float radius = 0.0f;
  int rings = 0, chop = 0;
  return gbl_add_crkfrtreg_auto(dsc, &radius, &rings, &chop) != 0 ? 1 : 0;
}

int gbl_del_crkfrtreg(CrkObjEdgeDsc* dsc) {
  if (not_front(dsc, "gbl_crkncl_del_subvol: edge is not a crack front\n")) return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  OdcSendMsg(dsc->crk_obj, "delSubVolume");
  // The removal may delete edges the front lists still name.
  OdcSendMsg(dsc->crk_obj, "fillFrontLists");
  redPopModel();
  // With the segment closed, refresh() builds the displayable objects anew instead of updating
  // them.
  gsw_close_defseg();
  refresh();
  gsw_BuildFeatureView(3);
  gsw_PresentFeatureView();
  return 1;
}

int gbl_crkfrt_region(int ne, Edge** edges, Region** region) {
  *region = nullptr;
  if (ne <= 0 || edges == nullptr || curr_model == nullptr) return 0;
  const std::vector<Edge*> wanted(edges, edges + ne);
  // The ring starts at the outer region, which is remembered here so that the walk can leave it
  // out.
  Region* outer = curr_model->mr_ptr;
  for (Region* r : red_ring_list(curr_model->mr_ptr, &Region::mr_next)) {
    // Only a region built about a front counts: once the tube is deleted
    // the front lies on the body's own region, which is no front region.
    if (r == outer || red_chk_reg_is_crk(r) || !red_chk_reg_is_crkfrt(r)) continue;
    // The edge must be a crack front now and also be one of those asked for; being in the list is
    // not enough. The first region in ring order wins.
    for (Edge* e : red_region_loop_edges(r))
      if (sas_GetDCedge(e) == eFrntBdry &&
          std::find(wanted.begin(), wanted.end(), e) != wanted.end()) {
        *region = r;
        return 1;
      }
  }
  return 0;
}
