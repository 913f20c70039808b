#pragma once
// WinMgr: the list of the open 3D windows with the model and the model
// number each shows, the focus window and the highlight colour and size.
//   "addWindow" (window, model, data); "removeWindow" (window): deletes the
//   first entry of the window, then "grabFocus" to the first entry left
//   "getFocusData" -> the data of the first window answering "hasFocus",
//   -1 when none does
//   "getVtHighlightFactor" (int*) 2; "getVtHighlightColor",
//   "getCurveHighlightColor", "getSurfaceHighlightColor" (float[3]) the one
//   colour (0, 0.8, 0); "free"
// Factory "new".
#include "Att/tbl.h"
#include "Odcp/odc.h"

typedef struct _WinMgrEntry {
  OdcObject window;
  OdcObject geom;
  long data;
} WinMgrEntry;

typedef struct _WinMgrPart {
  tblHandle win_list;
  int vt_highlight_factor;
  float vt_highlight_color[3];
} WinMgrPart;

typedef struct _WinMgrRec {
  OdcObjectRec core;
  WinMgrPart mgr;
} WinMgrRec;

extern OdcClassRec WinMgrClassRec;
extern OdcClassRec _WinMgrClassRec;
extern OdcClassRec* WinMgrClass;

// The program's window manager, made at start-up.
extern OdcObject gbl_win_mgr;
