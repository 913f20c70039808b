#pragma once
// GeomComp: a container of geometric items (points, curves, surfaces,
// groups), each kept with its kind, drawn into one segment of a 3D window.
// It owns its items. Kind bits for filters: 1 points, 2 curves, 4 surfaces,
// 16 groups; the display mask adds 8 (surface and group normals).
//   "free"  frees every item; "validDataExists" -> 1 when not empty
//   "add" (item)  kind by class (Point; Line, ArcCrv, SplCrv; BzaPatch,
//       SplPatch, PlnPatch; Group) -> item; any other object is not added
//       (answer 0)
//   "addPoint", "addCurve", "addSurface", "addGroup" (item) -> item
//   "delete" (item)  removes the first entry of it, without freeing it
//   "forAll" (char* selector, word param)  sent to every item in order
//   "itemList" -> heap array of the handles, 0-terminated (caller frees)
//   "setDispScale" (window)  "resetView" (centre, half size, 35.0) of the
//       items' box (nothing for an empty container)
//   "setSurfaceType" (int)
//   "display" (int what, window)
//   "hitTest" (int what, TdgPickVector*, OdcObject* hit, float* t) -> 1/0
//   "hitCentroid" (int what, TdgPickVector*, OdcObject* skip/hit, float* t)
//   "hitBox" (int what, GeoPickBoxRec*, int pick_type) -> 0-terminated
//       list shared by all containers, overwritten by the next call
// Factory: "new".
#include "Att/tbl.h"
#include "Tdg/tdg_pick.h"
#include "qem/Gobj/gobj.h"

typedef struct _GeoColor {
  float red, green, blue;
} GeoColor;

enum { GCM_POINT = 1, GCM_CURVE = 2, GCM_SURFACE = 3, GCM_GROUP = 4 };
enum { GCM_BIT_POINTS = 1, GCM_BIT_CURVES = 2, GCM_BIT_SURFACES = 4, GCM_BIT_NORMALS = 8,
       GCM_BIT_GROUPS = 16 };

typedef struct _gcmItem {
  int obj_type;  // GCM_POINT ... GCM_GROUP
  OdcObject obj;
  int color_set;  // 0: drawn in the colour of its kind
  GeoColor color;
} gcmItem;

// The eight corners of a pick box: front and back, lower and upper, left
// and right.
typedef struct _GeoPickBoxRec {
  GeoPoint fll, flr, fur, ful, bll, blr, bur, bul;
} GeoPickBoxRec;

typedef struct _GeomCompPart {
  tblHandle itemTBL;
  int pt_num, line_num, crv_num, group_num;
  int seg, vertex_seg, edge_seg, surf_seg, group_seg;
  int vt_factor;
  GeoColor point_color, curve_color, surface_color, inter_surface_color, group_color;
  int surf_type;  // 0 wireframe, 1 solid
} GeomCompPart;

typedef struct _GeomCompRec {
  OdcObjectRec core;
  GeomCompPart gcm;
} GeomCompRec;

extern OdcClassRec GeomCompClassRec;
extern OdcClassRec _GeomCompClassRec;
extern OdcClassRec* GeomCompClass;

// tblADD into an item table that doubles when full; the record's key.
tblKey qem_table_add(tblHandle table, const void* record);

// The item kind of an object by its class (0 for none of the item classes):
// QemClassify's codes.
int qem_item_kind(OdcObject obj);
