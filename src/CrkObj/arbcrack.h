#pragma once
#include "Dgb/dgb_flawdlg.h"

// Flaw templates: seven shapes (quarter, half, full and part ellipse,
// through crack, external half ellipse, donut) that turn a few sizes into a
// flaw description, a planar set of control points joined by control
// edges, some carrying interior points that trace the crack front. Every
// shape is built in the plane z = 0 and then rotated and translated into the
// model.
//
// Descriptions and their arrays live on the program heap; ArbFreeDesc frees
// one. Generators refuse (message, null) a point count too small for their
// shape.

struct ArbPoint {
  double x, y, z;
};

struct CtrlPoint {
  ArbPoint coords;        // in the template frame
  ArbPoint trans_coords;  // after rotation and translation
  int location;           // 1 on the model surface, 0 inside the body
};

// Edge types: how flaw insertion treats an edge's points.
enum {
  ARB_EDGE_BSPLINE = 0,   // B-spline through the points
  ARB_EDGE_LINE = 1,      // straight from the first to the last point
  ARB_EDGE_DIVISION = 6,  // straight division line from a front point to the mouth
};                        // 2, 3, 4: least-squares polynomial of that degree

struct CtrlEdge {
  int ctrl_pt0, ctrl_pt1;    // end control points, the edge runs from 0 to 1
  int num_intr_pts;          // interior points (0 for straight edges)
  ArbPoint* intr_pts;        // ordered from ctrl_pt0 to ctrl_pt1
  ArbPoint* trans_intr_pts;
  int location;              // 0 inside the body, 1 on the model surface
  int edge_type;
};

// Template codes.
enum {
  ARB_QRTR_ELLIPSE = 1,
  ARB_HALF_ELLIPSE = 2,
  ARB_FULL_ELLIPSE = 3,
  ARB_PART_ELLIPSE = 4,
  ARB_THROUGH = 5,
  ARB_EXT_HALF_ELLIPSE = 6,
  ARB_DONUT = 7,
};

struct _arbCrackPointsDescRec {
  int type;
  int num_ctrl_pts;
  CtrlPoint* ctrl_pts;
  int num_ctrl_edges;
  CtrlEdge* ctrl_edges;
  double plane_eqn[4];        // (0, 0, 1, 0) from every generator
  double trans_plane_eqn[4];
  ArbPoint plane_centroid;
  ArbPoint trans_plane_centroid;
};
typedef _arbCrackPointsDescRec* ArbCrackPointsDesc;

// The shapes' parameter records are those of their dialogs.
// One template shape: its parameters and the description last generated
// from them. (The dialog keeps its drawing and widgets beside these.)
struct _arbCrackObject;
typedef ArbCrackPointsDesc (*ArbCrackPointsProc)(_arbCrackObject* obj);
typedef void (*ArbCrackFreeProc)(_arbCrackObject* obj);
struct _arbCrackObject {
  void* dialog_data;             // the shape's parameter record
  ArbCrackPointsDesc points;     // last generated description, or null
  ArbCrackPointsProc arb_crack_points;
  ArbCrackFreeProc arb_crack_free_points;
};

extern _arbCrackObject arbQrtrEllipse, arbHalfEllipse, arbFullEllipse, arbPartEllipse,
    arbThrough, arbExtHalfEllipse, arbDonut;

// Generators (a, b, c, d in model units, c of the part ellipse in degrees).
ArbCrackPointsDesc QrtrEllipsePoints(double a, double b, int num_pts, int fit);
ArbCrackPointsDesc HalfEllipsePoints(double a, double b, int n_face, int num_pts, int fit);
ArbCrackPointsDesc FullEllipsePoints(double a, double b, int num_pts, int fit);
ArbCrackPointsDesc PartEllipsePoints(double a, double b, double c, int num_pts, int fit);
ArbCrackPointsDesc ThroughPoints(double a, double b, double c, double d, int num_pts, int fit);
ArbCrackPointsDesc ExtHalfEllipsePoints(double a, double b, double c, int num_pts, int fit);
ArbCrackPointsDesc DonutPoints(double a, double b, double c, double d, int inner, int outer,
                               int num_pts, int fit);

// The shapes' generate and free operations on their template records.
ArbCrackPointsDesc ArbQrtrEllipsePoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbHalfEllipsePoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbFullEllipsePoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbPartEllipsePoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbThroughPoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbExtHalfEllipsePoints(_arbCrackObject* obj);
ArbCrackPointsDesc ArbDonutPoints(_arbCrackObject* obj);
void ArbQrtrEllipseFreePoints(_arbCrackObject* obj);
void ArbHalfEllipseFreePoints(_arbCrackObject* obj);
void ArbFullEllipseFreePoints(_arbCrackObject* obj);
void ArbPartEllipseFreePoints(_arbCrackObject* obj);
void ArbThroughFreePoints(_arbCrackObject* obj);
void ArbExtHalfEllipseFreePoints(_arbCrackObject* obj);
void ArbDonutFreePoints(_arbCrackObject* obj);

// The point count of a full-ellipse or donut choice (0, 1, other: 36, 64, 128).
int ArbChoicePointCount(int choice);
// The half ellipse's face count (2, 4 or 6) for its semi-axes.
int ArbHalfEllipseFaces(double a, double b);

// Samples x = b cos t, y = a sin t from start_ang to finish_ang (radians) at
// equal arc length into pts (num_pts + 1 entries: the end may be stored
// twice).
void ArbGenEllip(int num_pts, ArbPoint* pts, double a, double b, double start_ang,
                 double finish_ang);
// Samples the parabola through (0, a), (d/2, b), (d, c) at equal arc length
// into pts (num_pts entries, the last being the end).
void ArbGenThrough(int num_pts, ArbPoint* pts, double a, double b, double c, double d);
// Rotates pts into tran_pts: about axes about[i] (0 x, 1 y, 2 z) by
// amount[i] degrees, the first rotation first (fixed axes); with euler_flag
// set R = Rz(amount[0]) Rx(amount[1]) Ry(amount[2]).
void ArbRotatePoints(const int about[3], const float amount[3], int num_pts, const ArbPoint* pts,
                     ArbPoint* tran_pts, int euler_flag);
void ArbTranslatePoints(const float amount[3], int num_pts, ArbPoint* pts);
void ArbFlawCentroid(int num_pts, const CtrlPoint* pts, ArbPoint* centroid);
// Fills the trans_ fields of a description: rotation, then translation
// (the plane normal only rotated; the plane passes through control point 0).
void ArbTransformDesc(ArbCrackPointsDesc desc, const int about[3], const float amount[3],
                      int euler_flag, const float translation[3]);
void ArbFreeDesc(ArbCrackPointsDesc desc);

// ---- Shape building, shared by the generators ----

// The edge type of a curved front edge with the fit choice whose arc
// has count samples.
int ArbFitEdgeType(int fit, int count);
// 1 when an arc of count samples can be built, else a message and 0.
int ArbCheckArcCount(const char* shape, int count);
// A zeroed description of the type with the given counts and plane z = 0.
ArbCrackPointsDesc ArbNewDesc(int type, int num_ctrl_pts, int num_ctrl_edges);
void ArbSetCtrlPoint(ArbCrackPointsDesc desc, int i, ArbPoint p, int location);
// A straight edge.
void ArbSetEdge(ArbCrackPointsDesc desc, int i, int p0, int p1, int location, int edge_type);
// An edge whose interior points are the samples strictly between sample
// from and sample to, in that order.
void ArbSetArcEdge(ArbCrackPointsDesc desc, int i, int p0, int p1, int location, int edge_type,
                   const ArbPoint* samples, int from, int to);
