#pragma once
// LocTdgWindow: the 3D window of one model. It wraps a graphics window
// ("3D-Window", FacTdg) and its renderer context and answers by message:
//   "openSeg" (key; -1 a new one) -> key; "closeSeg"; "onSeg"/"offSeg"/
//   "freeSeg" (key; unknown keys are ignored); "setName" (text)
//   "startBatch", "releaseBatch", "eraseDefSeg"
//   "setVectorColor"/"getVectorColor" (float* r, g, b); "defaultVectorColor"
//   "setPointFactor" (int)
//   "addPoints" (count, GeoPoint*)  a wire cube per point
//   "addVectors" (connected, count, GeoPoint*)
//   "addPolygon" (count, GeoPoint*, reverse 0/1/2)
//   "resetView" (float centre[3]*, float* half size, float* angle)
//   "shutdown"; "asyncPick" (TdgPickFunc, data); "disarmAsyncPick"
//   "characteristicSize" (float* out): the renderer's size / 100
//   "forceUpdate"; "hasFocus" -> 1/0; "grabFocus"; "raiseWindow"; "free"
//   "addDestroyCallback", "addSelectCallback", "addPickCallback",
//   "addPickBoxCallback" (function, client data)
//   "addMenu" (title, null-terminated entries, function, client data)
//   "getCtx" -> TdgContext*; "getWidget" -> Widget
// Factory "new" (parent widget, label). When the user confirms closing the
// window, the close callback runs, the window leaves the window manager and
// the widget and the object are destroyed.
#include <X11/Intrinsic.h>

#include "Att/tbl.h"
#include "Odcp/odc.h"
#include "Tdg/tdg_pick.h"

struct _TdgContext;

// The eight corners of a pick box: front (near) and back (far), lower and
// upper, left and right.
typedef struct _PickBoxRec {
  float fll[3], flr[3], fur[3], ful[3];
  float bll[3], blr[3], bur[3], bul[3];
} PickBoxRec;

typedef void (*LocWinDestroyProc)(long data);
typedef void (*LocWinSelectProc)(long data);
typedef void (*LocWinPickProc)(long data, TdgPickVector* pick, int shift, int ctrl);
typedef void (*LocWinPickBoxProc)(long data, PickBoxRec* box, int shift, int ctrl);
typedef void (*LocWinMenuProc)(long data, int item);

typedef struct _LocTdgWindowPart {
  struct _TdgContext* win_ctx;  // null once the window is being destroyed
  Widget window3d;
  int defaultVecColor;
  float vecRed, vecGreen, vecBlue;
  int pnt_factor;
  tblHandle SegTable;
  int open_seg_key;
  LocWinDestroyProc destroy_callback;
  long destroy_data;
  LocWinSelectProc select_callback;
  long select_data;
  int select_pending;
  LocWinPickProc pick_callback;
  long pick_data;
  LocWinPickBoxProc pick_box_callback;
  long pick_box_data;
  LocWinMenuProc menu_callback;
  long menu_data;
} LocTdgWindowPart;

typedef struct _LocTdgWindowRec {
  OdcObjectRec core;
  LocTdgWindowPart win;
} LocTdgWindowRec;

extern OdcClassRec LocTdgWindowClassRec;
extern OdcClassRec _LocTdgWindowClassRec;
extern OdcClassRec* LocTdgWindowClass;

// The colours of "addPolygon" by its reverse argument.
extern const float loc_polygon_colors[3][3];
