#pragma once
// What the editing and transform commands share besides the helpers of the
// creation commands (qemcreate_common.h): the selection by kind, its
// highlight, new points and curves under fresh names, polylines, the
// removal of objects from the model and acknowledge boxes.
#include <initializer_list>
#include <vector>

#include "Odcp/odc.h"
#include "qem/Gobj/gobj.h"   // GeoCoord
#include "qem/Dgb/qemdgb.h"   // DgbAxisRotate
#include "qem/Gobj/patch.h"  // GeoCurve
#include "qem/Main/qemcreate_common.h"

// The selected objects of one kind (QemClassify), in selection order.
std::vector<OdcObject> qem_selection_of(int kind);
// Empties the selection and removes its highlight.
void qem_clear_selection();
// Removes the highlight, redraws the model and highlights the selection.
void qem_redraw_selection(int slot);

// A new point named by the model of the slot, not yet added to it.
OdcObject qem_new_point(int slot, const GeoCoord& at);
// A new curve through the points, named by the model: a line for two
// points, a spline for more, null for fewer (nothing added to the model).
OdcObject qem_new_curve(int slot, int n, const GeoCoord* pts);
// Releases the polylines and their list.
void qem_free_curves(int n, GeoCurve* curves);
// Takes the objects out of the model and frees them.
void qem_remove_objects(OdcObject model, const std::vector<OdcObject>& objs);
// Shows the lines in an acknowledge box.
void qem_acknowledge(std::initializer_list<const char*> lines);

// The axis of a rotation as a new unnamed line (the caller frees it): the
// x, y or z axis through the origin, or from pt1 to pt2.
OdcObject qem_axis_line(const DgbAxisRotate& rot);
