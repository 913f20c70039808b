// The shell crack tip drawings.
#include "Gsw/gsw_crack.h"

#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_triad.h"
#include "Gsw/gsw_walk.h"
#include "Gsw/gsw_prim.h"
#include "Odcp/odc.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

void gsw_dsp_CrackTipSys(Vertex* tip) {
  if (batch_run || !ctx || !tip) return;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(tip, &crk) || !crk) return;
  if (static_cast<int>(OdcSendMsg(crk, "typeOf")) != 0) return;  // shell cracks only
  // Both results start at zero, so an answer that is not written gives axes of no length instead
  // of stray values.
  float sys[9] = {};
  float size = 0.0f;
  OdcSendMsg(crk, "tipCoordSys", reinterpret_cast<OdcArg>(tip), reinterpret_cast<OdcArg>(sys));
  OdcSendMsg(crk, "tipMetric", reinterpret_cast<OdcArg>(tip), reinterpret_cast<OdcArg>(&size));
  const TdgVertex at = gsw_local::VertexXyz(tip);
  const float origin[3] = {at.x, at.y, at.z};
  // The nine floats are three axis vectors one after another: 0 to 2, 3 to 5 and 6 to 8. A tip
  // metric of 0.5 gives a triad length of 0.4.
  const GeoPoint axes[3] = {{sys[0], sys[1], sys[2]}, {sys[3], sys[4], sys[5]}, {sys[6], sys[7], sys[8]}};
  gsw_DisplayAxes(origin, axes, 0.8f * size);
}

// The point is the end position of the line, not a direction relative to the tip.
void gsw_dsp_CrackTipGrowVec(Vertex* tip, const float point[3]) {
  if (batch_run || !ctx || !tip || !point) return;
  static const float yellow[3] = {1, 1, 0};
  const TdgVertex at = gsw_local::VertexXyz(tip);
  const float from[3] = {at.x, at.y, at.z};
  gsw_DisplayLine(from, point, yellow);
}
