#pragma once
// The model's construction operations (selectors of QemObject):
//   "addPatchByCorners" (int n 3 or 4, GeoPoint* corners, char* id,
//       OdcObject* duplicate) -> the new patch or 0; missing sides become
//       new lines
//   "addPatchByCurves" (int n, OdcObject* curves, char* id, OdcObject* dup)
//   "addPatchByCurvesAndCorners" (PatchData*, char* id, OdcObject* dup)
//   "addPlanarPolygon" (int n, GeoPoint* coords, char* id, OdcObject* dup)
//   "sweep" (int n, OdcObject* objects, GeoPoint* trans)  copies moved by
//       trans, joined to their sources; entries replaced by the copies
//   "sweepAxis" (int n, OdcObject* objects, OdcObject line, float* angle)
//   "translate" (n, objects, GeoPoint*); "translateAxis" (n, objects,
//       line, float* angle)  in place
//   "mirror" (int n, OdcObject* objects, int axis, float* value)
//   "createCurve" (int type, void* data, int* num, OdcObject** objects)
//       type 0: the points of an ellipse (EllipseData)
//   "addSurfaceToRED" (OdcObject radial_edge) -> the build's last result
#include <vector>

#include "qem/Gobj/gobj.h"

typedef struct _EllipseData {
  int num_pts;
  float a, b;  // semi-axes along y and along x
  float c;     // end angle in degrees
} EllipseData;

// The points of an ellipse, segment after segment; 0 (with a message on
// standard output) for an angle outside 0..360 or fewer than one point.
int qem_ellipse_points(const EllipseData* e, std::vector<GeoPoint>* pts);

ODC_METHOD(qem_model_add_patch_by_corners);
ODC_METHOD(qem_model_add_patch_by_curves);
ODC_METHOD(qem_model_add_patch_by_data);
ODC_METHOD(qem_model_add_planar_polygon);
ODC_METHOD(qem_model_sweep);
ODC_METHOD(qem_model_sweep_axis);
ODC_METHOD(qem_model_translate);
ODC_METHOD(qem_model_translate_axis);
ODC_METHOD(qem_model_mirror);
ODC_METHOD(qem_model_create_curve);
ODC_METHOD(qem_model_add_surface_to_red);
