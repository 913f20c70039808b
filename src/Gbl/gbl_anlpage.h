#pragma once
// The analysis page with its sub-pages (solver command files, STAGS,
// ABAQUS, finite-element files, mesh-response files) and the
// "Visualization Menu" page of results: the menu records, their hooks and
// availability tests, the mesh-response (MRP) commands, the printouts of
// point results, the crack initiation and the OpenDX exports.
#include <cstdio>

#include "Gbl/gbl_anlmenus.h"
#include "Men/uik.h"
#include "Pos/pos_points.h"  // posFaceVertex
#include "Red/red_chain.h"  // VtData
#include "Red/red_geom.h"   // Map_pnt

// The picked vertices of a command, in pick order.
typedef struct _gblVtCollection {
  int num_vts;
  VtData* vt_data;
} gblVtCollection;

// A picked mesh face and one of its vertices.
typedef posFaceVertex gblFaceVertex;

// ---------------------------------------------------------------------------
// Analysis page hooks. Build-up: with a model, shows the mesh view and
// sets level, surface type and active page (SRG and page 14 for the
// analysis page, MSH and page 15 for its sub-pages). Command set-up:
// switches to those settings unless the page is already active. The
// results are not used.
int gbl_bldup_analpage();
int gbl_bldup_analpage_msh();
int gbl_trdwn_analpage();
int gbl_bldup_analcmd();
int gbl_bldup_stags_analcmd();
// 1 when there is a model, it is not open and no level above the
// subdivisions has dangling edges; the label is not looked at.
int gbl_avail_analpage(const char* label = nullptr);

// Mesh-response commands. Writing and mapping end silently without an
// initial-value record; a cancelled file box ends any of them.
void gbl_anal_WriteMRP();
void gbl_anal_ReadMRP();
void gbl_anal_MapMRP();
// One edge response file per shell layer for the picked chain ("ly#<L>.mrp"
// appended to each chosen name). 0 when the analysis model cannot be built
// or a file is not written, else 1.
int gbl_anal_WriteEdgeMRP(gblVtCollection* verts);

// ---------------------------------------------------------------------------
// Results page hooks and availability.
int gbl_bldup_pospage();
int gbl_trdwn_pospage();
int gbl_bldup_poscmd();
// 1 when there is a model, it is not open, the subregion level has no
// dangling edges, results are held and the analysis model is valid.
int gbl_avail_pospage(const char* label = nullptr);

// Result windows.
void gbl_DeformAndContour(float* magnification);
void gbl_SurfLinePlot(void* lines);

// Printouts on standard output: the node values of an analysis type, and
// (STAGS only) the element values of one layer.
void gbl_PrintNodalResponse(int anal_type, const float* values, const int* codes);
void gbl_PrintElemResponse(int anal_type, int layer, int elem_num, const float* values,
                           const int* codes);
void gbl_pos_SurfPoint(Map_pnt* point);
void gbl_pos_NodalAvg(Vertex* vt);
void gbl_pos_ElemNode(gblFaceVertex* face_vt);

// A crack at the place of the largest tension (boundary-element and
// finite-element results only).
void gbl_pos_crk_init();
// Crack-mouth displacements (printed) and the deformed crack front (an
// OpenDX file).
void gbl_pos_crk_disp();
void gbl_pos_crkfrtpos();
// The whole result surface as an OpenDX file; 0 with flag 4, an empty
// database, a cancelled box or a failed export.
int gbl_pos_DataExplorer(int flag);
// Writes the deformed surface with one chosen response; 1 when the file
// was completed.
int gbl_write_DXfmt(FILE* fp);
// The analysis model with its first three node values as an ASCII
// response file.
void gbl_pos_MRP();
