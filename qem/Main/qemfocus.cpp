// What the modelling commands share.
#include "qem/Main/qemfocus.h"

#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemcreate_common.h"
#include "qem/Main/qemselect.h"

// Filters the current selection, makes points, curves and axis lines, and takes objects out of a
// model. What is made here is handed back outside any model, so the caller must add it or free it.
// Names for points and curves are asked of the slot's model, while clearing and highlighting work
// on the shared select_info.
std::vector<OdcObject> qem_selection_of(int kind) {
  std::vector<OdcObject> out;
  for (OdcObject obj : qem_create::selection())
    if (QemClassify(obj) == kind) out.push_back(obj);
  return out;
}

void qem_clear_selection() {
  QemSelectClear(select_info);
  QemSelectOffDisplay(select_info);
}

void qem_redraw_selection(int slot) {
  QemSelectOffDisplay(select_info);
  qem_create::redraw(slot);
  QemSelectDisplay(select_info);
}

OdcObject qem_new_point(int slot, const GeoCoord& at) {
  std::string name = qem_create::fresh_name(slot, "uniquePointName");
  GeoCoord p = at;
  return OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg(name.c_str())));
}

OdcObject qem_new_curve(int slot, int n, const GeoCoord* pts) {
  std::string name = qem_create::fresh_name(slot, "uniqueCurveName");
  if (n == 2) {
    GeoCoord a = pts[0], b = pts[1];
    return OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                       OdcPtrArg(name.c_str())));
  }
  if (n < 2) return 0;
  return OdcObject(
      OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(pts), OdcPtrArg(name.c_str())));
}

void qem_free_curves(int n, GeoCurve* curves) {
  if (!curves) return;
  // Entries whose pts is null are skipped, so a partly filled list can be released too.
  for (int i = 0; i < n; ++i)
    if (curves[i].pts) utl_free(curves[i].pts);
  utl_free(curves);
}

void qem_remove_objects(OdcObject model, const std::vector<OdcObject>& objs) {
  // Out of the model first, so that it is not left with a freed handle. The selection is not
  // touched: clear it as well when it holds these objects.
  for (OdcObject obj : objs) {
    OdcSendMsg(model, "delete", obj);
    OdcSendMsg(obj, "free");
  }
}

void qem_acknowledge(std::initializer_list<const char*> lines) {
  std::vector<const char*> list(lines);
  // Marks the end of the list, as no count is passed.
  list.push_back(nullptr);
  qem_create::acknowledge(list.data());
}

OdcObject qem_axis_line(const DgbAxisRotate& rot) {
  GeoCoord p0 = {0, 0, 0}, p1 = {0, 0, 0};
  switch (rot.axis) {
    case 0: p1.x = 1; break;
    case 1: p1.y = 1; break;
    case 2: p1.z = 1; break;
    // An axis other than 0, 1 or 2 is taken from pt1 and pt2; axis 0 gives (0, 0, 0) to (1, 0, 0).
    default:
      p0 = {rot.pt1[0], rot.pt1[1], rot.pt1[2]};
      p1 = {rot.pt2[0], rot.pt2[1], rot.pt2[2]};
      break;
  }
  return OdcObject(
      OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&p0), OdcPtrArg(&p1), OdcPtrArg("")));
}
