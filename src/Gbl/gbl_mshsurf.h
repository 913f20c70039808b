#pragma once
// Surface meshing of the sub-region faces as the surface-mesh page offers
// it: the element type and diagonal option of mapped meshing with their
// status lines, the unstructured mesher's parameter record (accessors in
// gbl_meshparm.h), meshing of chosen faces without a mapping, automatic
// meshing of every unmeshed face, the quality measures of the mesh with
// their statistics and highlights, and the correction of poor
// unstructured face meshes.
#include <vector>

#include "Gbl/gbl_collect.h"   // gblPtCollection
#include "Gbl/gbl_map.h"       // VtxPnt, Map_pnt
#include "Gbl/gbl_meshcmd.h"   // gbl_set_elemtype, gbl_msh_auto, gbl_msh_auto_retain
#include "Gbl/gbl_meshparm.h"  // DgbArbMesh, gblGetMeshParams, gblSetMeshParams
#include "Gbl/gbl_show.h"

// ---------------------------------------------------------------------------
// Settings

// Diagonal option of mapped triangles from the sub-list choice: 0 "Right",
// 1 "Left", 2 "Union Jack", 3 "Optimum" (stored as 1 .. 4); any other
// choice changes nothing. Refreshes the status list when it is shown and
// no batch run is active.
void gbl_set_diagopt(int choice);
// The title and the five status lines (null-terminated) of both settings,
// rebuilt from the program state.
extern const char* const gbl_msh_status_title;  // "ACTIVE SURFACE MESHING DATA"
const char* const* gbl_msh_status_lines();
// The page tells when its status list exists (list handle) and when it is
// gone (null); while it exists the setters refresh it (ModifyList on the
// slot below, which the page may also hand to SetupList and CancelList).
void gbl_msh_status_box(void* list_data);
void** gbl_msh_status_slot();
// 1 while the status list exists.
int gbl_msh_status_shown();

// ---------------------------------------------------------------------------
// Parameter record

// Runs the parameter dialog on the record (defaults first when it was never
// set): 1 accepted, 0 cancelled (record unchanged).
int gbl_msh_DgbSetParams();
// 0 parameter space, 1 planar projection (stored as given, any non-zero
// value as 1).
void gblSetMeshSpace(int space);
// A target surface mesh size that callers keep here.
void gblSetMeshSurfSize(int size);
int gblGetMeshSurfSize();

// ---------------------------------------------------------------------------
// Unstructured meshing of picked faces (1 meshed, 0 failed; each rebuilds
// the mesh-level display)

// Meshes the face of map_pt in a planar projection with the points of the
// collection (only those with just_userpts); falls back to parameter space
// with generated points when the projection fails.
int gbl_msh_PlanarArbReg(Map_pnt* map_pt, gblPtCollection* points, int just_userpts);
// One face per point of the collection, with generated interior points /
// with none; the result of the last face.
int gbl_msh_auto_ArbReg(gblPtCollection* map_pts);
int gbl_msh_nopoints_ArbReg(gblPtCollection* map_pts);
// The first point picks the face, the others are interior points: added to
// the generated ones / the only ones / added to the face's current interior
// vertices (the current mesh is deleted first). 0 for an empty collection.
int gbl_msh_userplus_ArbReg(gblPtCollection* points);
int gbl_msh_useronly_ArbReg(gblPtCollection* points);
int gbl_msh_curplus_ArbReg(gblPtCollection* points);

// Meshes every unmeshed sub-region face (rflag 1: those on retained
// geometry faces too), asking first unless a batch run is active or the
// automatic flag of gblSetMeshParams is set.
void gbl_msh_automatic(int rflag);

// ---------------------------------------------------------------------------
// Quality measures

// Minimum, maximum, mean, standard deviation (n - 1) and relative standard
// deviation (percent of the mean) of num values: 1; 0 with the outputs
// untouched for fewer than two values.
int gbl_msh_stats(const float* list, int num, float* avg, float* stdev, float* rsd, float* min,
                  float* max);
// Measures of a mesh face from its nv (3 or 4) vertices: the nv edge
// lengths into length, twice the area of the first three vertices, and the
// circumradius / inradius ratio of the triangle of the first three edges
// (2 for an equilateral one). 1.
int gbl_msh_tri_area(Vertex** vts, int nv, float* length, float* area, float* aspect);
// Lists handed out below are on the program heap and never null (the
// caller frees them).
//
// Quality test at a mesh vertex over the faces around it (*faces): *nf their number
// when the vertex is poor, else 0. With srg_face the mesh edges inside that
// face take part in a fold test; returns 1 when the fold test failed.
int gbl_msh_quality_about_vt(float rsd_cut, Vertex* vt, int* nf, Face*** faces, Face* srg_face);
// Quality measure of the mesh of one sub-region face (lower is better; 0
// when fewer than two faces are measured).
float gbl_msh_quality_one_face(Face* f_srg);
// Whole-model statistics (printed with display_flag 1) and the highlight
// of the poor vertices and their faces. 1.
int gbl_msh_quality(int display_flag, float rsd_cut);
// "low quality mesh": asks the cutoff, then gbl_msh_quality(1, cutoff);
// 0 when cancelled.
int gbl_msh_hilite_quality();
// "quality at vertex": the test at the picked mesh vertex with the fold
// test in its sub-region face; highlights the vertex and its faces when
// poor. 1; 0 when the vertex lies on no face, edge or vertex.
int gbl_msh_quality_at_vt(VtxPnt* vert);
// The current cutoff in percent (80 at start).
float gbl_msh_rsd_cutoff();
// The vertices found poor (and highlighted) by the last gbl_msh_quality or
// gbl_msh_quality_at_vt.
const std::vector<Vertex*>& gbl_msh_poor_vertices();

// The page's highlight (poor mesh or unmeshed faces): one at a time; the
// FINISH button's action is OffHilighting.
GblShow* gbl_msh_hilite();
void OffHilighting(void* data = nullptr);

// ---------------------------------------------------------------------------
// Points for the correction

// Mesh vertices inside / on the boundary of a sub-region face, in mesh
// order (program heap, caller frees). 1.
int gbl_msh_interior_vts_on_face(Face* ft, int* nv, Vertex*** vts);
int gbl_msh_bdry_vts_on_face(Face* ft, int* nv, Vertex*** vts);
// Centroids of the faces of ft (on f_srg) whose area or aspect ratio
// exceeds the mean plus one deviation (program heap; none when fewer than
// two faces are measured).
int gbl_msh_pt_on_face(Face* f_srg, int nf, Face** ft, int* nmap_pt, Map_pnt** map_pt);
// Centroid and three half-way points per face of ft on f_srg.
int gbl_msh_pts_on_faces(Face* f_srg, int nf, Face** ft, int* nmap_pt, Map_pnt** map_pt);
// Entry i of map_pt: cleared, then the centroid of ft[i] when on f_srg. 1.
int gbl_msh_pt_all_face(Face* f_srg, int nf, Face** ft, Map_pnt* map_pt);

// ---------------------------------------------------------------------------
// Correction

// Improves the unstructured mesh of one sub-region face; a worse result is
// replaced by a mesh through the old interior vertices.
void gbl_msh_correct_one(Face* face);
// Corrects every unstructured face (asking first when auto_flag is 0);
// 0 when the user cancelled, else 1.
int gbl_msh_correct(int auto_flag);
int gbl_msh_auto_correct();
