// The crack nucleation commands on shell cracks, template surface cracks
// and symmetry cracks.
#include "Gbl/gbl_nclcmd.h"

#include <cmath>

#include "Gbl/gbl_ncl.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

// The refresh after a shell crack changed (the display update only after
// a change).
void shell_refresh(int changed) {
  // While a default segment is open, UpdateCrackDisplay only updates the views. That is why the
  // segment is closed below and object 5, the crack view, is built once more afterwards.
  if (changed) UpdateCrackDisplay();
  gbl_update_homog_data();
  if (gsw_tst_defsegopen()) gsw_close_defseg();
  gsw_BuildDisplayableObject(5);
}

// The crack of a tip vertex, or 0 after saying the vertex is no tip.
OdcObject tip_crack(VtxPnt* v) {
  if (v == nullptr || v->vertex == nullptr || !sas_VtIsTip(v->vertex)) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Vertex not a crack tip");
    utl_echo("The vertex chosen is not a crack tip.\n");
    return 0;
  }
  OdcObject crk = 0;
  // A tip without a crack object gives 0 silently; the message above is for vertices that are no
  // tips.
  if (!sas_GetCrkGeoVt(v->vertex, &crk)) return 0;
  return crk;
}

// Sends the initiating message to a new template crack; a crack that
// reports itself invalid is freed.
template <typename... A>
int template_crack(OdcClassRec* cls, const char* msg, A... args) {
  // The answer is saved before the validity test, since the object may be freed there. A valid
  // crack stays alive after the return, although its handle is not kept here.
  const OdcObject crk = static_cast<OdcObject>(OdcSendFactoryMsg(cls, "new"));
  const int result = static_cast<int>(OdcSendMsg(crk, msg, arg(args)...));
  if (!OdcSendMsg(crk, "isCrackValid")) OdcSendMsg(crk, "free");
  if (result) UpdateCrackDisplay();
  return result;
}

}  // namespace

int gbl_ncl_shellcrk(ShellCrkDsc* d) {
  const OdcObject crk = static_cast<OdcObject>(OdcSendFactoryMsg(&ShellCrkClassRec, "new"));
  const int result = static_cast<int>(OdcSendMsg(crk, "initiate", arg(d)));
  shell_refresh(result);
  return result;
}

int gbl_grow_shellcrk(ShellCrkDsc* d) {
  if (d == nullptr) return 0;
  OdcObject crk = 0;
  if (d->v_begin && sas_VtIsPartOfCrk(d->v_begin)) sas_GetCrkGeoVt(d->v_begin, &crk);
  // The end vertex is looked up last and wins: with v_begin on one crack and v_end on another, the
  // second one grows.
  if (d->v_end && sas_VtIsPartOfCrk(d->v_end)) sas_GetCrkGeoVt(d->v_end, &crk);
  if (crk == 0) return 0;
  const int result = static_cast<int>(OdcSendMsg(crk, "grow", arg(d)));
  shell_refresh(result);
  return result;
}

int gbl_grow_virgin_shellcrk(VtxPnt* v) {
  const OdcObject crk = tip_crack(v);
  if (crk == 0) return 0;
  if (!OdcSendMsg(crk, "extend", arg(v->vertex))) return 0;
  UpdateCrackDisplay();
  return 1;
}

int gbl_show_inc_shellcrk(VtxPnt* v) {
  const OdcObject crk = tip_crack(v);
  if (crk == 0) return 0;
  return OdcSendMsg(crk, "showGrowthInc", arg(v->vertex)) ? 1 : 0;
}

int gbl_ncl_partthrucrk(CrkNclDsc* d) {
  // A missing corner array becomes two null corners; one that is present must hold at least two
  // entries.
  Vertex* corners[2] = {d->v_corners ? d->v_corners[0] : nullptr,
                        d->v_corners ? d->v_corners[1] : nullptr};
  Intrp_pts front{};
  front.n = d->n_frntseg;
  front.points = d->frntpts;
  return template_crack(&SurfCrkClassRec, "initiatePartThru", d, corners, &front);
}

Vertex* gbl_ncl_penny_corner(const CrkNclDsc* d) {
  if (d == nullptr || d->n_crke < 4) return nullptr;
  if (d->n_crke == 4) return d->v_list[1];
  // The edge nearest the mid point and where along it the point lies.
  Edge* best = nullptr;
  float best_d = 0.0f, best_ratio = 0.0f;
  for (int i = 0; i < d->n_crke; ++i) {
    GeoPoint p{d->midcrkept[0], d->midcrkept[1], d->midcrkept[2]};
    // Passed by address, so it is set afresh for each edge rather than carried over from the last
    // search.
    float tol = 1e30f;
    EdgPnt on{};
    if (!gbl_i_clstpt_edge(0, &tol, d->e_list[i], &p, &on, 0)) continue;
    const float dx = on.x - p.x, dy = on.y - p.y, dz = on.z - p.z;
    const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The null test lets the first hit in while best_d is still 0. On equal distances the earlier
    // edge stays.
    if (best == nullptr || dist < best_d) {
      best = d->e_list[i];
      best_d = dist;
      best_ratio = on.ratio;
    }
  }
  if (best == nullptr) return nullptr;
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(best, &a, &b);
  // A ratio of 0.7 picks the second vertex; exactly 0.5 still picks the first.
  return best_ratio > 0.5f ? b : a;
}

int gbl_ncl_pennysurfcrk(CrkNclDsc* d) {
  Vertex* corner = gbl_ncl_penny_corner(d);
  if (corner == nullptr) return 0;
  Intrp_pts front{};
  front.n = d->n_frntseg;
  front.points = d->frntpts;
  return template_crack(&SurfCrkClassRec, "initiatePennySurf", d, corner, &front);
}

int gbl_ncl_surfloopcrk(CrkNclDsc* d) {
  Intrp_pts front{};
  // A chain of n edges has n + 1 points, so five edges read six entries of frntpts. The record's
  // n_frntseg plays no part here.
  front.n = d->n_crke + 1;
  front.points = d->frntpts;
  return template_crack(&SurfCrkClassRec, "initiateSurfLoop", d, &front);
}
