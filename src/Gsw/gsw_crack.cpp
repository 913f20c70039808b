// Display segments and the shell crack tip drawings.
#include "Gsw/gsw_crack.h"

#include "Odcp/odc.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"

namespace {

GswSketchSeg* current = nullptr;
int alive = 0;

GeoPoint xyz(Vertex* v) {
  float p[3] = {0, 0, 0};
  if (v && v->a_ptr) sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p));
  return {p[0], p[1], p[2]};
}

}  // namespace

GswSketchSeg* TdgOpenSegment(void*, GswSketchSeg* seg) {
  if (!seg) {
    seg = new GswSketchSeg;
    ++alive;
  }
  seg->drawings.clear();
  seg->open = true;
  current = seg;
  return seg;
}

void TdgCloseSegment(GswSketchSeg* seg) {
  if (!seg) return;
  seg->open = false;
  if (current == seg) current = nullptr;
}

void TdgSegmentOn(GswSketchSeg* seg) {
  if (seg) seg->on = true;
}

void TdgSegmentOff(GswSketchSeg* seg) {
  if (seg) seg->on = false;
}

void TdgFreeSegment(GswSketchSeg* seg) {
  if (!seg) return;
  if (current == seg) current = nullptr;
  delete seg;
  --alive;
}

int TdgSegmentsAlive() { return alive; }

GswSketchSeg* TdgCurrentSegment() { return current; }

void gsw_dsp_CrackTipSys(Vertex* tip) {
  OdcObject crk = 0;
  if (!current || !tip || !sas_GetCrkGeoVt(tip, &crk) || !crk) return;
  float sys[9] = {};
  float size = 0.0f;
  OdcSendMsg(crk, "tipCoordSys", reinterpret_cast<OdcArg>(tip), reinterpret_cast<OdcArg>(sys));
  OdcSendMsg(crk, "tipMetric", reinterpret_cast<OdcArg>(tip), reinterpret_cast<OdcArg>(&size));
  GswSketchSeg::Drawing d{};
  d.kind = 0;
  d.at = xyz(tip);
  for (int i = 0; i < 3; ++i) d.axes[i] = {sys[3 * i], sys[3 * i + 1], sys[3 * i + 2]};
  d.size = size;
  current->drawings.push_back(d);
}

void gsw_dsp_CrackTipGrowVec(Vertex* tip, const float point[3]) {
  if (!current || !tip || !point) return;
  GswSketchSeg::Drawing d{};
  d.kind = 1;
  d.at = xyz(tip);
  d.to = {point[0], point[1], point[2]};
  current->drawings.push_back(d);
}
