// Patch editing, duplicate points and the inquiries.
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Geo/geo.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemfocus.h"
#include "qem/Main/qemmodify.h"
#include "qem/Main/qemselect.h"

namespace {

// The tolerance "Delete Duplicate Nodes" offers.
float equiv_tol = 0;
// The coordinates "Point Information" shows.
DgbCoordinates coord = {0, 0, 0};

std::string formatted(const char* head, const char* format, double value) {
  char buf[64];
  // A text longer than 63 characters is cut here; a number padded to 16 places plus the word
  // degrees fits.
  std::snprintf(buf, sizeof buf, format, value);
  return std::string(head) + buf;
}

// Sends the message (with one argument) to every selected patch.
void each_patch(const char* msg, OdcArg arg) {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  // dirty is set once a patch has received the message, so with no patch selected the model is
  // only redrawn.
  for (OdcObject patch : qem_selection_of(3)) {
    OdcSendMsg(patch, msg, arg);
    mod_tbl[slot].dirty = 1;
  }
  qem_redraw_selection(slot);
}

}  // namespace

void QemCongruentEdges() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  std::vector<OdcObject> crv = qem_selection_of(2);
  std::vector<OdcObject> pts = qem_selection_of(1);
  if (crv.empty() || pts.empty()) return;
  // Of several selected points the last one in the list is used.
  OdcSendMsg(mod_tbl[slot].geom, "congruentEdges", int(crv.size()), OdcPtrArg(crv.data()),
             pts.back());
  mod_tbl[slot].dirty = 1;
  QemSelectOffDisplay(select_info);
  QemSelectClear(select_info);
  qem_create::redraw(slot);
}

void QemNearestNodes() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  OdcObject pair[2] = {0, 0};
  float d = 0;
  OdcSendMsg(mod_tbl[slot].geom, "nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  if (!pair[0] || !pair[1]) return;
  // The tolerance to offer lies just above the distance found: for 0.25 it becomes 0.251. It stays
  // in equiv_tol until QemDeleteDuplicateNodes shows it, so finding the pair first gives that
  // dialog a fitting start value.
  equiv_tol = d + 0.001f;
  std::string line = formatted("Closest pair of nodes is : ", "%16.9g", d);
  qem_acknowledge({line.c_str(), "Closest nodes will be hilighted."});
  qem_clear_selection();
  QemSelectSetModel(select_info, slot);
  QemSelectAdd(select_info, pair[0]);
  QemSelectAdd(select_info, pair[1]);
  QemSelectDisplay(select_info);
}

void QemDeleteDuplicateNodes() {
  int slot = qem_create::model_slot();
  if (slot < 0) return;
  char name[] = "tolerance for nodal equivalence";
  DgbTolerance tol = {name, equiv_tol};
  if (!DgbBlockingtolerance(&tol)) return;
  equiv_tol = tol.tol_value;
  QemSelectSetModel(select_info, slot);
  // The selection is emptied before the points are merged, not after, because merging adds the
  // curves it moved to the selection, and the last call then displays them.
  qem_clear_selection();
  OdcSendMsg(mod_tbl[slot].geom, "makePointsEqual", OdcPtrArg(&equiv_tol));
  qem_acknowledge({"Curves attached to 'equal' nodes are hilighted.",
                   "Patches using these curves might need to be recreated."});
  mod_tbl[slot].dirty = 1;
  qem_create::redraw(slot);
  QemSelectDisplay(select_info);
}

void QemReversePatch() { each_patch("reverse", 0); }
void QemInteriorPatch() { each_patch("setInteriorFlag", 1); }
void QemExteriorPatch() { each_patch("setInteriorFlag", 0); }

void QemShowVertices() {
  std::vector<OdcObject> pts = qem_selection_of(1);
  if (pts.empty()) return;
  GeoCoord p = qem_location(pts[0]);
  coord = {p.x, p.y, p.z};
  DgbBlockingCoordinates(&coord);
}

void QemCartesianDistance() {
  std::vector<OdcObject> pts = qem_selection_of(1);
  // Only the first two points in the list are measured; with fewer than two the command ends
  // without a message.
  if (pts.size() < 2) return;
  GeoPoint a = qem_location(pts[0]), b = qem_location(pts[1]);
  std::string line = formatted("Cartesian Distance is : ", "%16.9g", GeoDist(&a, &b));
  qem_acknowledge({line.c_str()});
}

void QemAngleBtwnPts() {
  std::vector<OdcObject> sel = qem_create::selection();
  // The angle needs exactly three objects, and all of them must be of kind 1; a curve or patch
  // among them ends the command.
  if (sel.size() != 3) return;
  for (OdcObject obj : sel)
    if (QemClassify(obj) != 1) return;
  GeoPoint v = qem_location(sel[0]), a = qem_location(sel[1]),
           b = qem_location(sel[2]);
  // The first point is the vertex and the other two mark the arms; an angle of 1.570796 radians is
  // shown as 90 degrees.
  double angle = double(GeoAngPtAboutPt(&v, &a, &b)) * 180.0 / 3.141592654;
  std::string line = formatted("Angle is : ", "%16.9g degrees", angle);
  qem_acknowledge({line.c_str()});
}
