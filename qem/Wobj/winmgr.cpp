// The window manager.
#include "qem/Wobj/winmgr.h"

#include <iterator>

// Keeps a list of windows with a data value for each, and finds the focused one by asking the
// windows themselves. Windows join and leave the list by message, and a removal passes the focus
// on. The object also holds the highlight factor and colour, set when the factory creates it.
OdcObject gbl_win_mgr = 0;

namespace {

WinMgrPart& mgr(OdcObject self) {
  return reinterpret_cast<WinMgrRec*>(OdcObjectAddress(self))->mgr;
}

// Duplicates are not checked, and removeWindow takes out one entry per call, so a window added
// twice must be removed twice.
ODC_METHOD(wm_add_window) {
  WinMgrEntry e = {OdcObject(a1), OdcObject(a2), long(a3)};
  tblKey key;
  tblADD(mgr(self).win_list, &e, &key);
  return self;
}

ODC_METHOD(wm_remove_window) {
  tblHandle t = mgr(self).win_list;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &data, &key); ok; ok = tblNEXT(t, &data, &key)) {
    if (static_cast<WinMgrEntry*>(data)->window == OdcObject(a1)) {
      tblDELETE(t, key);
      // Stops here because the walk can't go on from a deleted entry.
      break;
    }
  }
  // The first window left gets the focus, even if the given one was not in the list.
  if (tblFIRST(t, &data, &key)) OdcSendMsg(static_cast<WinMgrEntry*>(data)->window, "grabFocus");
  return self;
}

// Gives the data of the first window that reports the focus, or -1 if none does, so -1 is no use
// as a window's own data.
ODC_METHOD(wm_get_focus_data) {
  tblHandle t = mgr(self).win_list;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &data, &key); ok; ok = tblNEXT(t, &data, &key)) {
    auto* e = static_cast<WinMgrEntry*>(data);
    if (OdcSendMsg(e->window, "hasFocus")) return e->data;
  }
  return -1;
}

ODC_METHOD(wm_get_factor) {
  *OdcPtrResult<int>(a1) = mgr(self).vt_highlight_factor;
  return self;
}

// Answers for vertex, curve and surface highlights alike, so they share one colour.
ODC_METHOD(wm_get_color) {
  float* out = OdcPtrResult<float>(a1);
  for (int k = 0; k < 3; ++k) out[k] = mgr(self).vt_highlight_color[k];
  return self;
}

ODC_METHOD(wm_free) {
  tblFREE(&mgr(self).win_list);
  return OdcSendSuper(self, &WinMgrClassRec, "free");
}

ODC_METHOD(wm_factory_new) {
  auto self_new = OdcObject(OdcSendSuper(self, &_WinMgrClassRec, "new"));
  WinMgrPart& m = mgr(self_new);
  tblINIT(&m.win_list, int(sizeof(WinMgrEntry)), 5);
  m.vt_highlight_factor = 2;
  m.vt_highlight_color[0] = 0.0f;
  m.vt_highlight_color[1] = 0.8f;
  m.vt_highlight_color[2] = 0.0f;
  return self_new;
}

const OdcSelEntry wm_selectors[] = {
    {"addWindow", wm_add_window},
    {"removeWindow", wm_remove_window},
    {"getFocusData", wm_get_focus_data},
    {"getVtHighlightFactor", wm_get_factor},
    {"getVtHighlightColor", wm_get_color},
    {"getCurveHighlightColor", wm_get_color},
    {"getSurfaceHighlightColor", wm_get_color},
    {"free", wm_free},
};
const OdcSelEntry wm_factory_selectors[] = {{"new", wm_factory_new}};

}  // namespace

OdcClassRec _WinMgrClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "WinMgr Factory",
                               sizeof(OdcObjectRec), wm_factory_selectors,
                               unsigned(std::size(wm_factory_selectors)), 0, 0, nullptr};
OdcClassRec WinMgrClassRec = {&_WinMgrClassRec, &OdcObjectClassRec, "WinMgr", sizeof(WinMgrRec),
                              wm_selectors, unsigned(std::size(wm_selectors)), 0, 0, nullptr};
OdcClassRec* WinMgrClass = &WinMgrClassRec;
