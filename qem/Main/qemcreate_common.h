#pragma once
// What the creation commands share: the focus model, the selection copied
// out of its buffer, tolerances, fresh names and the acknowledge box.
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Odcp/odc.h"
#include "qem/Gobj/gobj.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemselect.h"

namespace qem_create {

// The focus model's slot, or -1 when it is not open.
inline int model_slot() { return QemSlotOpen(focus_model) ? focus_model : -1; }

inline void redraw(int slot) { OdcSendMsg(mod_tbl[slot].geom, "display", mod_tbl[slot].window); }

inline void redraw_changed(int slot) {
  redraw(slot);
  mod_tbl[slot].dirty = 1;
}

// The selection in selection order (the buffer may change while it is
// used).
inline std::vector<OdcObject> selection() {
  OdcObject* list = nullptr;
  int n = QemSelectGet(select_info, &list);
  if (n <= 0 || !list) return {};
  return std::vector<OdcObject>(list, list + n);
}

inline float tolerance(OdcObject obj) {
  float t = 0;
  OdcSendMsg(obj, "tolerance", OdcPtrArg(&t));
  return t;
}

// A fresh name from the model ("uniquePointName", "uniqueCurveName",
// "uniqueSurfaceName"), copied: the model reuses its buffer.
inline std::string fresh_name(int slot, const char* selector) {
  const char* name = OdcPtrResult<const char>(OdcSendMsg(mod_tbl[slot].geom, selector));
  return name ? name : "";
}

inline void acknowledge(const char* const* lines) { DgbBlockingMessage(lines, nullptr); }

}  // namespace qem_create
