// The selection highlight and the commands of the "Edit Options" page.
#include <vector>

#include "Dgb/dgb.h"
#include "Utl/utl_mem.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemcut.h"
#include "qem/Main/qemfocus.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"

namespace {

// The translation and rotation of a transformed paste keep the last
// accepted values between calls.
DgbCoordinates paste_vector = {0, 0, 0};
DgbAxisRotate paste_rotation = {};

// Ignores a negative slot, the answer of selection_model when no open model holds the selection.
void redraw(int slot) {
  if (slot < 0) return;
  OdcSendMsg(mod_tbl[slot].geom, "display", mod_tbl[slot].window);
  mod_tbl[slot].dirty = 1;
}

// A fresh name for a duplicate of the object, by its kind; "" for groups
// and other kinds. The model's buffer is overwritten by the next request.
const char* fresh_name(OdcObject model, OdcObject obj) {
  const char* sel = nullptr;
  switch (QemClassify(obj)) {
    case 1: sel = "uniquePointName"; break;
    case 2: sel = "uniqueCurveName"; break;
    case 3: sel = "uniqueSurfaceName"; break;
    default: return "";
  }
  const char* name = OdcPtrResult<const char>(OdcSendMsg(model, sel));
  return name ? name : "";
}

// The name is used at once, before another request can overwrite it. The copy belongs to no model
// until the caller adds it.
OdcObject paste_copy(OdcObject model, OdcObject obj) {
  return OdcObject(OdcSendMsg(obj, "duplicate", OdcPtrArg(fresh_name(model, obj))));
}

// The selection as a list of its own (the buffer changes while it is used).
std::vector<OdcObject> selection() {
  OdcObject* list = nullptr;
  int n = QemSelectGet(select_info, &list);
  return std::vector<OdcObject>(list, list + n);
}

int selection_model() {
  int slot = QemSelectGetModel(select_info);
  return QemSlotOpen(slot) ? slot : -1;
}

}  // namespace

// The highlight is drawn into a window segment of its own, so it can be taken away without
// redrawing the model. Each call discards the old segment and builds a new one from the whole
// selection; a segment of -1 means there is none.
void QemSelectDisplay(SelectInfo s) {
  int slot = QemViewFocusModel();
  if (!s || slot < 0) return;
  OdcObject win = mod_tbl[slot].window;
  if (!win) return;
  if (s->segment != -1) {
    OdcSendMsg(win, "offSeg", s->segment);
    OdcSendMsg(win, "freeSeg", s->segment);
  }
  s->segment = int(OdcSendMsg(win, "openSeg", -1));
  // These values stand when there is no window manager to ask.
  int factor = 2;
  float color[3] = {0, 0.8f, 0};
  if (gbl_win_mgr) {
    OdcSendMsg(gbl_win_mgr, "getVtHighlightFactor", OdcPtrArg(&factor));
    OdcSendMsg(gbl_win_mgr, "getSurfaceHighlightColor", OdcPtrArg(color));
  }
  OdcSendMsg(win, "setPointFactor", factor);
  OdcSendMsg(win, "setVectorColor", OdcPtrArg(&color[0]), OdcPtrArg(&color[1]),
             OdcPtrArg(&color[2]));
  for (int i = 0; i < s->num_selected; ++i)
    OdcSendMsg(s->selected[i], "display", win, 1, 1, 0);
  OdcSendMsg(win, "closeSeg");
  OdcSendMsg(win, "onSeg", s->segment);
  OdcSendMsg(win, "forceUpdate");
}

void QemSelectOffDisplay(SelectInfo s) {
  if (!s || s->segment == -1) return;
  int slot = s->select_model;
  if (!QemSlotOpen(slot)) return;
  OdcObject win = mod_tbl[slot].window;
  OdcSendMsg(win, "offSeg", s->segment);
  OdcSendMsg(win, "freeSeg", s->segment);
  OdcSendMsg(win, "forceUpdate");
  // Keeps the next QemSelectDisplay from releasing the same segment again.
  s->segment = -1;
}

void QemSelectAll() {
  int slot = QemSlotOpen(focus_model) ? focus_model : -1;
  QemSelectClear(select_info);
  if (slot < 0) return;
  QemSelectSetModel(select_info, slot);
  QemSelectOffDisplay(select_info);
  int mask = SelectDgbValue();
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  if (!items) return;
  // Indexed by kind, 0 to 4, to give the bit tested in the mask: a mask of 5 (1 + 4) takes kinds 1
  // and 3, points and surfaces. Kind 0 is skipped before the mask is looked at.
  static const int bit[5] = {0, 1, 2, 4, 16};
  for (OdcObject* p = items; *p; ++p) {
    int kind = QemClassify(*p);
    if (kind && (mask & bit[kind])) QemSelectAdd(select_info, *p);
  }
  // Only the array is released; its handles still belong to the model.
  utl_free(items);
  QemSelectDisplay(select_info);
}

void QemClear() {
  QemSelectClear(select_info);
  QemSelectOffDisplay(select_info);
}

void QemCut() {
  int slot = selection_model();
  // Emptied before anything else, so cutting with nothing selected also discards what was held.
  QemCutClear(cut_info);
  if (slot >= 0) {
    std::vector<OdcObject> sel = selection();
    for (OdcObject obj : sel) {
      // Takes the object out of the model without freeing it; the same object then passes to the
      // cut buffer, which frees it when next cleared.
      OdcSendMsg(mod_tbl[slot].geom, "delete", obj);
      QemCutAdd(cut_info, obj);
    }
    if (!sel.empty()) redraw(slot);
  }
  QemSelectClear(select_info);
  QemSelectOffDisplay(select_info);
}

void QemCopy() {
  QemCutClear(cut_info);
  // Copied out first, since the next call empties the selection.
  std::vector<OdcObject> sel = selection();
  QemSelectClear(select_info);
  QemSelectOffDisplay(select_info);
  for (OdcObject obj : sel)
    QemCutAdd(cut_info, OdcObject(OdcSendMsg(obj, "duplicate", OdcPtrArg(""))));
}

// Pastes duplicates and leaves the buffer as it was, so the same contents can be pasted again,
// into whichever model then has the focus.
void QemPaste() {
  int slot = QemViewFocusModel();
  OdcObject* cut = nullptr;
  int n = QemCutGet(cut_info, &cut);
  if (slot < 0 || n == 0) return;
  OdcObject model = mod_tbl[slot].geom;
  // The selection joins the model it is pasted into first, so that the
  // pasted objects are not dropped with another model's selection.
  QemSelectSetModel(select_info, slot);
  for (int i = 0; i < n; ++i) {
    OdcObject copy = paste_copy(model, cut[i]);
    if (!copy) continue;
    QemSelectAdd(select_info, copy);
    OdcSendMsg(model, "add", copy);
  }
  redraw(slot);
  QemSelectDisplay(select_info);
}

// Index 0 pastes with a translation, 1 with a rotation. The selection is cleared before the box
// opens, so cancelling pastes nothing and leaves nothing selected.
void QemPasteSpecial(long index) {
  if (index != 0 && index != 1) return;
  int slot = QemViewFocusModel();
  OdcObject* cut = nullptr;
  int n = QemCutGet(cut_info, &cut);
  QemSelectClear(select_info);
  if (slot < 0 || n == 0) return;
  OdcObject model = mod_tbl[slot].geom;
  QemSelectSetModel(select_info, slot);
  if (index == 0) {
    if (!DgbBlockingCoordinates(&paste_vector)) return;
    GeoPoint v = {paste_vector.x, paste_vector.y, paste_vector.z};
    for (int i = 0; i < n; ++i) {
      OdcObject copy = paste_copy(model, cut[i]);
      if (!copy) continue;
      // Moves the copy, not the buffer's object: pasting twice by (1, 0, 0) puts both copies at
      // the same place, not one further along.
      OdcSendMsg(copy, "translate", OdcPtrArg(&v));
      OdcSendMsg(model, "add", copy);
      QemSelectAdd(select_info, copy);
    }
  } else {
    if (!DgbBlockingAxisRotate(&paste_rotation)) return;
    OdcObject axis = qem_axis_line(paste_rotation);
    // The amount is in degrees and is converted to radians: 90 becomes about 1.5708.
    float angle = float(paste_rotation.amount * 3.141592653589793 / 180.0);
    for (int i = 0; i < n; ++i) {
      OdcObject copy = paste_copy(model, cut[i]);
      if (!copy) continue;
      OdcSendMsg(copy, "rotateAxis", axis, OdcPtrArg(&angle));
      OdcSendMsg(model, "add", copy);
      QemSelectAdd(select_info, copy);
    }
    // The axis served only the loop and joined no model, so it is released here.
    OdcSendMsg(axis, "free");
  }
  redraw(slot);
  QemSelectDisplay(select_info);
}

void QemGroup() {
  int slot = selection_model();
  std::vector<OdcObject> sel = selection();
  // A single object makes no group; the selection is then left alone.
  if (slot < 0 || sel.size() < 2) return;
  OdcObject model = mod_tbl[slot].geom;
  OdcObject group = OdcObject(OdcSendFactoryMsg(GroupClass, "new"));
  for (OdcObject obj : sel) {
    OdcSendMsg(group, "add", obj);
    OdcSendMsg(obj, "setGroup", group);
    // The members leave the model's own list because they now belong to the group, which joins the
    // model after the loop.
    OdcSendMsg(model, "delete", obj);
  }
  OdcSendMsg(model, "addGroup", group);
  QemSelectClear(select_info);
  QemSelectAdd(select_info, group);
  redraw(slot);
}

void QemUnGroup() {
  int slot = selection_model();
  std::vector<OdcObject> sel = selection();
  QemSelectClear(select_info);
  if (slot < 0) return;
  OdcObject model = mod_tbl[slot].geom;
  for (OdcObject obj : sel) {
    // Other kinds are passed over and end up unselected.
    if (!OdcSendMsg(obj, "isKindOf", OdcPtrArg(GroupClass))) continue;
    auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(obj, "itemList"));
    if (!items) continue;
    OdcObject parent = OdcObject(OdcSendMsg(obj, "getGroup"));
    // Members move up one level: those of a group inside another join the outer group, those of a
    // top-level group join the model, and setGroup then gets null.
    OdcObject target = parent ? parent : model;
    for (OdcObject* p = items; *p; ++p) {
      OdcSendMsg(target, "add", *p);
      QemSelectAdd(select_info, *p);
      OdcSendMsg(*p, "setGroup", parent);
      OdcSendMsg(obj, "delete", *p);
    }
    // By now each listed member has been taken out of the group, so freeing it comes last.
    OdcSendMsg(target, "delete", obj);
    OdcSendMsg(obj, "free");
    utl_free(items);
  }
  redraw(slot);
}
