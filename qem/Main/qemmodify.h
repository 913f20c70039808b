#pragma once
// The commands of the "Sweep Menu", "Info Menu" and "Modify Menu" pages:
// curves derived from patches and curve editing, patch editing and the
// inquiries, sweeps, translations and mirrors. They act on the focus model
// and its selection.
#include "Odcp/odc.h"
#include "qem/Gobj/gobj.h"  // GeoCoord

// ---- Curves from patches and curve editing
void QemFaceBoundCrv();
void QemFaceOverlayCrv();
void QemEvaluateCrv(long index);  // 0 to a file, 1 to the points dialog, 2 cancel
void QemMergeCrv();
void QemSplitCrvAtPoint();
void QemSplitCrvInSegments();
void QemCutCurveWithPlane();
// Splits the curve (of the focus model) at the point nearest *coords into
// two new splines added to the model, and removes the curve. 1 when split
// (*coords then holds the split point on the curve, *first and *second the
// pieces), 0 when the curve finds no parameter for the point (the curve is
// then only reparametrised).
int SplitCurve(OdcObject curve, GeoCoord* coords, OdcObject* first, OdcObject* second);

// ---- Patch editing and inquiries
void QemMergeFace();
void QemCongruentEdges();
void QemNearestNodes();
void QemDeleteDuplicateNodes();
void QemReversePatch();
void QemInteriorPatch();
void QemExteriorPatch();
void QemShowVertices();
void QemCartesianDistance();
void QemAngleBtwnPts();

// ---- Transforms
void QemSweep(long index);      // 0 Cartesian, 1 about an axis, 2 cancel
void QemTranslate(long index);  // 0 Cartesian, 1 about an axis, 2 cancel
void QemMirror(long index);     // the value is not used
