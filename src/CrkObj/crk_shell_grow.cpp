// Shell-crack growth steps: the predicted new tip point, its display, the
// extension by the predicted increment across the shell's faces, growth
// along a picked path and the merging of two cracks.
#include <cmath>
#include <cstring>

#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell_local.h"
#include "Dgb/dgb_shellcrk.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_pick.h"
#include "Gbl/gbl_newgeom.h"
#include "Gsw/gsw_crack.h"
#include "Red/red_addcrk.h"
#include "Red/red_addedge.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Utl/utl_echo.h"

// The FINISH button of the collectors (Ugn/ugn_collect.h, which brings
// in the X headers).
typedef void (*UgnActionFunc)(void*);
void SetupFinish(UgnActionFunc finish_func, void* client_data, void** finish_data);
void CancelFinish(void** finish_data);

namespace {

void info(OdcObject crack, const char* text) { OdcSendMsg(crack, "info", OdcPtrArg(text)); }

float dist(const float a[3], const float b[3]) {
  const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Ends of a tip for the growth operations (-1: neither end).
int end_of(OdcObject crack, Vertex* t) {
  // Yields -1 when self is no shell crack as well as when the vertex is neither end, so callers
  // test one value for both.
  ShellCrkRec* c = crk_shell(crack);
  return c ? shell_end_of(c, t) : -1;
}

// Call this once the new end is in the record. The walk starts at the end opposite e (e = 0 starts
// at 1), which makes e the far end that UpdateSides can move to its side-1 copy when it lies on
// the boundary. The links follow because they are recorded on side-1 edges, which the renumbering
// decides.
void after_path_change(OdcObject crack, int e) {
  UpdateSides(crack, e == 0 ? 1 : 0);
  redPushModel();
  red_setmodel(GEO_MODEL);
  UpdateFSlinks(crack);
  redPopModel();
  // Stored factors described the old tip. With the flag cleared, ProjPt skips the angle prediction
  // until setSif supplies new ones.
  crk_shell(crack)->par_exists[e] = 0;
}

}  // namespace

// On failure prop_angle keeps the value it had before.
void ShellCrk_Alter_help(DgbShellCrkProp* p) {
  float theta = 0.0f;
  if (OdcSendMsg(p->obj, "sigMaxAngle", OdcPtrArg(p), OdcPtrArg(&theta)))
    p->prop_angle = theta;
  else
    utl_echo("Cannot predict prop. angle from sigMax Theory.\n");
}

int ProjPt(OdcObject crack, Vertex* t, float out[3]) {
  ShellCrkRec* c = crk_shell(crack);
  const int e = end_of(crack, t);
  if (!c || e < 0) return 0;
  const float* f = c->frac_par[e];
  DgbShellCrkProp p{crack, t, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], 2.0f, 0.0f, 1.0f};
  if (c->par_exists[e]) {
    float theta = 0.0f;
    if (OdcSendMsg(crack, "sigMaxAngle", OdcPtrArg(&p), OdcPtrArg(&theta)))
      p.prop_angle = theta;
    else
      utl_echo("Cannot predict prop. angle from sigMax Theory.\n");
  }
  // A cancelled dialog leaves the parameter row untouched. After a confirmed one, just rc and the
  // two toughnesses are written back, so they reappear in the next dialog for this end.
  if (!DgbBlockingShellCrk(&p, ShellCrk_Alter_help)) return 0;
  c->frac_par[e][SCP_RC] = p.rc;
  c->frac_par[e][SCP_KIC1] = p.KIc1;
  c->frac_par[e][SCP_KIC2] = p.KIc2;
  utl_echo("Prop Angle = %g \n", static_cast<double>(p.prop_angle));
  float sys[9];
  TipCoordSys(t, sys);
  const GeoPoint at = crk_xyz(t);
  utl_echo("Crack Tip Locations %g  %g  %g\n", static_cast<double>(at.x), static_cast<double>(at.y),
           static_cast<double>(at.z));
  // The direction is e1 turned about the surface normal, so the increment stays in the tangent
  // plane at the tip and may leave a curved shell. Angle 0, increment 0.5 and e1 = (1, 0, 0) move
  // a tip at the origin to (0.5, 0, 0).
  const GeoPoint e1 = {sys[0], sys[1], sys[2]}, e3 = {sys[6], sys[7], sys[8]};
  const float angle = p.prop_angle;  // degrees
  GeoPoint dir{};
  GeoRotateAxis(&e3, &angle, &e1, &dir);
  out[0] = at.x + p.crack_inc * dir.x;
  out[1] = at.y + p.crack_inc * dir.y;
  out[2] = at.z + p.crack_inc * dir.z;
  return 1;
}

void shell_drop_display(ShellCrkRec* c) {
  gsw_FreeSymbolSeg(static_cast<TdgSegment>(c->seg_inc));
  c->seg_inc = nullptr;
  if (c->finish_data) CancelFinish(&c->finish_data);
  c->finish_data = nullptr;
}

// Callback of the FINISH button. The crack arrives as a handle packed into the pointer, not as a
// record address, so it is looked up again and the call ends quietly if it no longer names a shell
// crack.
static void OffDisplay(void* data) {
  const OdcObject crack = static_cast<OdcObject>(reinterpret_cast<std::uintptr_t>(data));
  ShellCrkRec* c = crk_shell(crack);
  if (!c) return;
  gsw_FreeSymbolSeg(static_cast<TdgSegment>(c->seg_inc));
  c->seg_inc = nullptr;
  CancelFinish(&c->finish_data);
}

ODC_METHOD(shell_m_showGrowthInc) {
  ShellCrkRec* c = crk_shell(self);
  auto* t = OdcPtrResult<Vertex>(a1);
  float P[3];
  if (!ProjPt(self, t, P)) return 0;
  // The previous segment is handed back in, so a repeated call works on the same display slot
  // instead of adding another.
  TdgSegment seg = gsw_OpenSymbolSeg(static_cast<TdgSegment>(c->seg_inc));
  if (!seg) return 1;  // no display, or another segment is open
  c->seg_inc = seg;
  gsw_dsp_CrackTipSys(t);
  gsw_dsp_CrackTipGrowVec(t, P);
  gsw_ShowSymbolSeg(seg);
  // One FINISH binding serves all repeated displays of this crack; OffDisplay and
  // shell_drop_display take it down.
  if (!c->finish_data)
    SetupFinish(OffDisplay, reinterpret_cast<void*>(static_cast<std::uintptr_t>(self)),
                &c->finish_data);
  return 1;
}

// The search gets a copy of the tolerance, so the caller's value survives repeated calls. pair[1]
// must be found first, since its face is the one on which v is then looked up for pair[0].
int PtOnFace(Vertex* v, const float P[3], float* tol, Map_pnt pair[2]) {
  GeoPoint p = {P[0], P[1], P[2]};
  float t = *tol;
  if (!gbl_clstpt_face(GEO, &t, &p, &pair[1], 0)) return 0;
  return gbl_chk_cmnfacevpt(v, &pair[1], &pair[0]) ? 1 : 0;
}

// Each pass adds and tears one edge across a single face, starting at v and aiming at the fixed
// target P. The far vertex of that edge starts the next pass. The loop ends when P is reached or
// when the tear reports that the new end is no longer a tip.
ODC_METHOD(shell_m_extend) {
  ShellCrkRec* c = crk_shell(self);
  auto* t = OdcPtrResult<Vertex>(a1);
  const int e = end_of(self, t);
  if (!c || e < 0) return 0;
  float L0 = 0.0f;
  CrackLength(self, &L0);
  float P[3];
  if (!ProjPt(self, t, P)) return 0;
  red_setmodel(GEO_MODEL);
  const GeoPoint tp = crk_xyz(t);
  const float t3[3] = {tp.x, tp.y, tp.z};
  // Five percent of the whole increment, fixed before the loop: an increment of 2 gives 0.1 on
  // each face crossed, however short the remaining distance is.
  float face_tol = 0.05f * dist(t3, P);
  Vertex* v = t;
  Vertex* w = nullptr;
  OdcBool fw = 1;
  for (;;) {
    red_setmodel(GEO_MODEL);
    const GeoPoint cp = crk_xyz(v);
    const float cc[3] = {cp.x, cp.y, cp.z};
    const float span = dist(cc, P);
    const float bis_tol = 0.01f * span;
    Map_pnt pair[2] = {};
    bool last = PtOnFace(v, P, &face_tol, pair) != 0;
    if (!last) {
      // The farthest point towards P on a face of v, to within bis_tol.
      float lo = 0.0f, hi = 1.0f;
      auto at = [&](float s, float q[3]) {
        for (int k = 0; k < 3; ++k) q[k] = cc[k] + s * (P[k] - cc[k]);
      };
      // Bisection on the fraction s of the way to P. lo is 0 or a fraction already found on a face
      // of v, hi one that failed or the end point. The width halves from 1 until it is at most
      // 0.01, which takes seven rounds (1/128) for any nonzero span.
      while ((hi - lo) * span > bis_tol) {
        const float mid = 0.5f * (lo + hi);
        float q[3];
        at(mid, q);
        Map_pnt tmp[2] = {};
        if (PtOnFace(v, q, &face_tol, tmp))
          lo = mid;
        else
          hi = mid;
      }
      float q[3];
      at(lo, q);
      // lo still 0 means no trial point lay on a face of v. The second call is needed because the
      // trials filled tmp, so pair has yet to receive the accepted point.
      if (lo <= 0.0f || !PtOnFace(v, q, &face_tol, pair)) {
        info(self, "Could not scale step back to bdry of face");
        return 0;
      }
      Edgeuse* eu = nullptr;
      // A step that stops short of P has to end on the face's boundary, where the next face can be
      // entered.
      if (!red_i_proxfbdry(&pair[1], pair[1].face, &eu)) {
        info(self, "Excessive curvature along projected path.");
        return 0;
      }
    }
    pair[0].vt = v;
    pair[1].vt = nullptr;
    red_setmodel(GEO_MODEL);
    MapLine line{pair[0], pair[1]};
    Edge* edge = nullptr;
    Face* nf = nullptr;
    // A target on the face's boundary splits that edge first (GblAddNewEdge).
    (void)nf;
    if (!GblAddNewEdge(&line, &edge) || !edge) {
      info(self, "red_a_ge() returned FALSE");
      return 0;
    }
    red_setmodel(GEO_MODEL);
    w = crk_other_vt(edge, v);
    Face** faces = nullptr;
    const int nfaces = crk_edge_faces(edge, &faces);
    OdcBool fv = 1;
    fw = 1;
    const int torn = red_ncl_shellcrk(self, 1, &edge, nfaces, faces, v, w, &fv, &fw);
    crk_release(faces);
    if (!torn) {
      info(self, "red_ncl_shellcrk() returned FALSE");
      return 0;
    }
    // A cleared fw ends growth even if P lies further on, because there is no tip left to extend.
    if (last || !fw) break;
    v = w;
  }
  red_setmodel(GEO_MODEL);
  SetEndInfo(self, e, w, fw ? 1 : 0);
  after_path_change(self, e);
  // K_I, K_II, k1 and k2 belonged to the old tip position; rc and the toughnesses stay for the
  // next prediction.
  for (int i = 0; i < 4; ++i) c->frac_par[e][i] = 0.0f;
  float L1 = 0.0f;
  CrackLength(self, &L1);
  utl_echo("ShellCrk.Extend():  The crack was grown by surface distance of %f\n",
           static_cast<double>(L1 - L0));
  return 1;
}

// The path may have been picked in either direction. After the tear, the path end still flagged as
// a tip is taken as the new one and the opposite end as the old tip.
ODC_METHOD(shell_m_grow) {
  ShellCrkRec* c = crk_shell(self);
  auto* d = OdcPtrResult<ShellCrkDsc>(a1);
  if (!c || !d) return 0;
  OdcBool fb = 1, fe = 1;
  if (!red_ncl_shellcrk(self, d->n_edges, d->edges, d->n_faces, d->faces, d->v_begin, d->v_end,
                        &fb, &fe))
    return 0;
  Vertex* old_end = nullptr;
  Vertex* new_end = nullptr;
  int new_flag = 0;
  if (fb) {
    old_end = d->v_end;
    new_end = d->v_begin;
    new_flag = fb;
  } else if (fe) {
    old_end = d->v_begin;
    new_end = d->v_end;
    new_flag = fe;
  } else {
    // The path ran from the tip to the shell boundary: the tip opened and
    // the picked end is the new boundary end.
    old_end = d->v_begin;
    new_end = d->v_end;
    new_flag = 0;
    // With neither flag set, the direction is settled by the record: if v_begin is not an end of
    // this crack, the path was picked from the boundary towards the tip, so the roles swap.
    if (shell_end_of(c, old_end) < 0) {
      old_end = d->v_end;
      new_end = d->v_begin;
    }
  }
  const int e = shell_end_of(c, old_end);
  if (e < 0 || !c->is_tip[e]) return 0;
  SetEndInfo(self, e, new_end, new_flag ? 1 : 0);
  after_path_change(self, e);
  return 1;
}

// Self's end e takes over the far end of the other crack, tip or boundary, and the other record is
// freed. Both v and w must be tips. Nothing is torn here.
ODC_METHOD(shell_m_merge) {
  ShellCrkRec* c = crk_shell(self);
  const auto other = static_cast<OdcObject>(a1);
  auto* v = OdcPtrResult<Vertex>(a2);
  auto* w = OdcPtrResult<Vertex>(a3);
  ShellCrkRec* o = crk_shell(other);
  if (!c || !o || other == self) return 0;
  const int e = shell_end_of(c, v);
  const int f = shell_end_of(o, w);
  if (e < 0 || f < 0 || !c->is_tip[e] || !o->is_tip[f]) return 0;
  const int far = f == 1 ? 0 : 1;
  // Copied out before the free below, after which o must not be read.
  Vertex* far_vt = o->end_vt[far];
  const int far_tip = o->is_tip[far];
  SetEndInfo(self, e, far_vt, far_tip);
  OdcSendMsg(other, "free");
  after_path_change(self, e);
  return 1;
}
