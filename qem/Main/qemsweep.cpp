// Sweeps, translations and mirrors of the selection.
#include <vector>

#include "Dgb/dgb.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemfocus.h"
#include "qem/Main/qemmodify.h"
#include "qem/Main/qemselect.h"

namespace {

// The dialogs open with the values last accepted; the vector and the
// rotation are shared by sweeps and translations.
DgbCoordinates trans = {0, 0, 0};
DgbAxisRotate axis = {};
DgbMirror mirror = {0, 0};

// The selection of the focus model in kind order (points, curves, patches,
// groups); empty when there is none or it belongs to another model.
std::vector<OdcObject> ordered_selection(int slot) {
  std::vector<OdcObject> sel = qem_create::selection();
  if (slot < 0 || sel.empty() || QemSelectGetModel(select_info) != slot) return {};
  std::vector<OdcObject> out(sel.size(), 0);
  OrderCollection(sel.data(), int(sel.size()), out.data());
  while (!out.empty() && !out.back()) out.pop_back();
  return out;
}

// Redraws and selects the objects of the list (the copies where the model
// replaced entries), highlighted.
void reselect(int slot, const std::vector<OdcObject>& list) {
  qem_create::redraw(slot);
  QemSelectClear(select_info);
  for (OdcObject obj : list) QemSelectAdd(select_info, obj);
  QemSelectDisplay(select_info);
}

// The sweeps (sweep 1) and the translations (0) of the selection.
void transform(long index, int sweep) {
  if (index != 0 && index != 1) return;
  int slot = qem_create::model_slot();
  std::vector<OdcObject> list = ordered_selection(slot);
  if (list.empty()) return;
  OdcObject model = mod_tbl[slot].geom;
  int n = int(list.size());
  if (index == 0) {
    if (DgbBlockingCoordinates(&trans)) {
      GeoPoint v = {trans.x, trans.y, trans.z};
      OdcSendMsg(model, sweep ? "sweep" : "translate", n, OdcPtrArg(list.data()), OdcPtrArg(&v));
      mod_tbl[slot].dirty = 1;
    }
  } else if (DgbBlockingAxisRotate(&axis)) {
    if (axis.amount == 0) {
      qem_acknowledge({"This is not a valid specification for a sweep about an",
                       "axis because an angle of zero was indicated."});
    } else {
      OdcObject line = qem_axis_line(axis);
      float angle = float(axis.amount * 3.141592653589793 / 180);
      OdcSendMsg(model, sweep ? "sweepAxis" : "translateAxis", n, OdcPtrArg(list.data()), line,
                 OdcPtrArg(&angle));
      OdcSendMsg(line, "free");
      mod_tbl[slot].dirty = 1;
    }
  }
  reselect(slot, list);
}

}  // namespace

void QemSweep(long index) { transform(index, 1); }
void QemTranslate(long index) { transform(index, 0); }

void QemMirror(long) {
  int slot = qem_create::model_slot();
  std::vector<OdcObject> list = ordered_selection(slot);
  if (list.empty()) return;
  if (DgbBlockingMirrorPlane(&mirror)) {
    OdcSendMsg(mod_tbl[slot].geom, "mirror", int(list.size()), OdcPtrArg(list.data()),
               mirror.axis, OdcPtrArg(&mirror.value));
    mod_tbl[slot].dirty = 1;
  }
  reselect(slot, list);
}
