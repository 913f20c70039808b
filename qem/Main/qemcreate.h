#pragma once
// The commands of the "Create Menu" page and the ellipse of "Generate
// Curve": points typed in or read from a file, curves, line segments and
// arcs through the selected points, ellipse points, and patches from
// corners, curves, curves with corners and planar polygons. They work on
// the focus model and read the selection in selection order; refusals are
// shown in acknowledge boxes, file errors on standard output.
#include "Odcp/odc.h"
#include "qem/Main/qemchain.h"  // SortCoords, FindQuadCorners

void QemAddVertices();
void QemFileVertices();
void QemAddCurve();
void QemDefineLineSegments();
void QemDefineArc();
void QemGenerateCrv(long index);  // 0 ellipse, 1 cancel

void QemDefinePatchByCorners();
void QemDefinePatchByCurves();
void QemDefinePatchByCurvesCorners();
void QemDefinePlanarPoly();

// The patch bounded by count (3 or 4) curves of the focus model. The list
// is put in boundary order in place (each curve keeps its direction). *patch
// receives the new patch, or the existing patch the new one would coincide
// with; it is untouched when the curves do not close. With message set a
// new patch redraws and marks the model changed and a coincident one is
// reported; curves that do not close are reported in any case.
void Qem_PatchByCurves(int count, OdcObject* curves, OdcObject* patch, int message);

// The patch bounded by the curves, walked from points[0], with the points
// that lie on the walk as its corners (three or four sides; two curves of
// one side must meet at a point of the model). *patch and message as for
// Qem_PatchByCurves; a walk that does not close, that needs a point the
// model lacks, or that would make a fifth side is refused.
void Qem_PatchByCurvesCorners(int ncurves, const OdcObject* curves, int npoints,
                              const OdcObject* points, OdcObject* patch, int message);
