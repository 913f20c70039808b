// The crack's area and volume from its main-side mesh faces, and the front
// points with their bases turned toward the crack surface.
#include <cstdio>

#include "CrkObj/crk_local.h"
#include "CrkObj/crk_ptsif.h"

ODC_METHOD(crk_m_setCrackArea) {
  crk_3d(self)->area = Crk_CrackSize(self, 0);
  return 1;
}
ODC_METHOD(crk_m_setCrackVolume) {
  crk_3d(self)->volume = Crk_CrackSize(self, 1);
  return 1;
}
// The front points and bases of the front holding the edge, e1 turned
// toward the crack surface: searched with a tenth of the given length, the
// surface sought half the length from a point.
ODC_METHOD(crk_m_getSubVolumePts) {
  ThreeDCrkRec* c = crk_3d(self);
  auto* edge = OdcPtrResult<Edge>(a1);
  const float* length = OdcPtrResult<float>(a2);
  int front = -1;
  if (c && edge && length && *length > 0.0f &&
      OdcSendMsg(self, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&front)) &&
      crk_orient_front_bases_tol(self, front, 0.5f * *length, *length / 10.0f, 1)) {
    SifResp& r = c->sif_resp[front];
    if (auto** pts = OdcPtrResult<GeoPoint*>(a3)) *pts = r.pt_list;
    if (auto** bases = OdcPtrResult<LocBasis*>(a4)) *bases = r.loc_triad;
    return 1;
  }
  std::printf("error getting crack surface vector");
  std::fflush(stdout);
  return 0;
}
