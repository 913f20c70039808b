#pragma once
// The "Construct Surface Mesh Menu" page: editing the surface mesh by hand
// at the mesh level (mesh edges added and deleted, mesh vertices deleted
// and moved), the boundary-element type of a mesh face checked and stored,
// and the coordinates of a mesh vertex printed.
#include "Gbl/gbl_map.h"  // VtxPnt, MapLine, EdgPnt
#include "Men/uik.h"

extern UikCluster CstrMshSurfMenu;  // "Construct Surface Mesh Menu"

// Page hooks.
int gbl_bldup_cstrmshsurfpage();
int gbl_trdwn_cstrmshsurfpage();
int gbl_bldup_cstrmshcmd();
int gbl_avail_cstrmshsurfpage(const char* print_name = nullptr);

// Editing commands: 1 when the operator succeeded (the mesh level is then
// redrawn), else 0 and the display is left as it was.
int gbl_add_me(MapLine* line);
int gbl_del_me(EdgPnt* edge);
int gbl_del_mv(Map_pnt* pt);
int gbl_move_mv(Map_pnt* from, Map_pnt* to);

// Stores the element type of the mesh face at the point by its number of
// edges (T3, Q4, QT5 on shell models, else none) and reports it; nothing
// happens when no mesh face carries the point.
void gbl_dsp_bemelmtype(Map_pnt* pt);
// Prints "vertex (id):  x y  z" of the picked mesh vertex.
void gbl_dsp_nodecoord(VtxPnt* vt);
