// Initiation of three-dimensional cracks: the crack object takes the faces
// put into the model and finds its fronts.
#include "CrkObj/crk_intern.h"

#include "CrkObj/crk_local.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Sas/sas_fraccode.h"

namespace {

// After a nucleation: the fronts found again, the split marks cleared.
void settle(OdcObject self) {
  red_setmodel(GEO_MODEL);
  // The answer is not looked at here, unlike in crk_m_initiate, which stops when no fronts are
  // found.
  OdcSendMsg(self, "fillFrontLists");
  ClrSplitFlagsOnCrk(self);
}

// One front starting at v.
void one_front(OdcObject self, Vertex* v) {
  ThreeDCrkRec* c = crk_3d(self);
  // Room for the front is made before its start vertex is written. This has to precede settle,
  // whose search for the fronts then finds the vertex in place.
  crk_grow_fronts(c, 1);
  c->num_fronts = 1;
  c->end_bdry_vt[0] = v;
}

// The tolerance arrives as a pointer to double and is rounded to single precision; a null pointer
// gives 0.
double single(const OdcArg tol) {
  const double* t = OdcPtrResult<const double>(tol);
  return t ? double(float(*t)) : 0.0;
}

}  // namespace

Vertex* crk_front_start_vertex(OdcObject crack) {
  red_setmodel(GEO_MODEL);
  if (!curr_model) return nullptr;
  Vertex* frnt = nullptr;
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, crack)) continue;
    const int dc = sas_GetDCvt(v);
    // A vMixedBdry vertex wins at once, wherever it stands in the ring. The first vFrntBdry vertex
    // is only remembered and returned if the whole ring holds none of the former; without either
    // the result is null.
    if (dc == vMixedBdry) return v;
    if (dc == vFrntBdry && !frnt) frnt = v;
  }
  return frnt;
}

ODC_METHOD(crk_m_initiate) {
  auto* faces = OdcPtrResult<_gblFaceCollection>(a1);
  if (!faces || !crk_3d(self)) return 0;
  if (!red_ncl_crack(self, faces)) return 0;
  red_setmodel(GEO_MODEL);
  // When this fails the split marks are left as they are and the faces already put in stay in the
  // model.
  if (!OdcSendMsg(self, "fillFrontLists")) return 0;
  ClrSplitFlagsOnCrk(self);
  return 1;
}

ODC_METHOD(crk_m_oldNucleation) {
  if (!crk_3d(self)) return 0;
  const int r = red_a_crk(self, single(a1), static_cast<Geo_type>(a2),
                          OdcPtrResult<Tplgy_pts>(a3), OdcPtrResult<Intrp_pts>(a4));
  // Runs whatever the nucleation returned; r is only passed on to the caller.
  settle(self);
  return r;
}

ODC_METHOD(crk_m_initiatePennyIntern) {
  if (!crk_3d(self)) return 0;
  const int r = red_ncl_intrpennycrk(self, single(a1), OdcPtrResult<float>(a2),
                                     OdcPtrResult<float>(a3));
  // No descriptor names a start vertex here, so it is looked up in the model, which is possible
  // only after the nucleation.
  one_front(self, crk_front_start_vertex(self));
  settle(self);
  return r;
}

ODC_METHOD(crk_m_initiatePartThru) {
  auto* d = OdcPtrResult<CrkNclDsc>(a1);
  if (!d || !crk_3d(self)) return 0;
  const int r = red_ncl_partthrucrk(self, d->n_crke, d->e_list, d->v_list, d->v_begin.vertex,
                                    d->v_end.vertex, OdcPtrResult<Vertex*>(a2),
                                    OdcPtrResult<Intrp_pts>(a3));
  // The descriptor supplies the start vertex, so no search is needed.
  one_front(self, d->v_begin.vertex);
  settle(self);
  return r;
}

ODC_METHOD(crk_m_initiatePennySurf) {
  auto* d = OdcPtrResult<CrkNclDsc>(a1);
  if (!d || !crk_3d(self)) return 0;
  const int r = red_ncl_pennysurfcrk(self, d->n_crke, d->e_list, d->v_list, d->v_begin.vertex,
                                     d->v_end.vertex, OdcPtrResult<Vertex>(a2),
                                     OdcPtrResult<Intrp_pts>(a3));
  one_front(self, d->v_begin.vertex);
  settle(self);
  return r;
}

ODC_METHOD(crk_m_initiateSurfLoop) {
  auto* d = OdcPtrResult<CrkNclDsc>(a1);
  if (!d || !crk_3d(self)) return 0;
  // The end vertices are passed by address, so the call can change them in the descriptor. The
  // front still starts from the vertex found in the model.
  const int r = red_ncl_surfloopcrk(self, d->n_crke, d->e_list, d->v_list, &d->v_begin.vertex,
                                    &d->v_end.vertex, OdcPtrResult<Intrp_pts>(a2));
  one_front(self, crk_front_start_vertex(self));
  settle(self);
  return r;
}
