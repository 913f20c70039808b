#pragma once
// Unstructured meshing of SRG faces: the crack-front templates laid around
// crack tips before the rest of a face is meshed, face meshing in the
// face's parameter space and in the plane of the face's least-squares
// plane (with crack-tip rosettes), and the automatic surface-meshing driver
// with its retries.
#include <vector>

#include "Att/mdb.h"
#include "Att/tbl.h"
#include "Msh/msh2d.h"
#include "Msh/msh_face.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Crack-front templates
//
// A crack tip on a face's boundary loop is the vertex at which the loop
// turns back along the crack. A template is a structured block of rings
// of elements around the tip that uses the loop vertices on the two crack
// flanks as its ring positions along the crack.
//
// Near-tip record: 9 points, tip, previous 1, next 1, previous 2, next 2,
// ..., previous 4, next 4 (previous k / next k the k-th loop vertex before
// / after the tip).
//
// Point classes: 3 fixed inside a quadrilateral template, 2 outer boundary
// of a quadrilateral template (reported to the caller), 1 fixed (inner
// ring of a triangular template and the farthest flank points), 0 free.

enum { MSH_TMPL_NEAR_TIP = 9, MSH_TMPL_MAX_TIPS = 20 };
// Half argument of CreateTemplate.
enum { MSH_TMPL_FULL = 0, MSH_TMPL_BOTTOM = 1, MSH_TMPL_TOP = 2 };

// The templates' point table (mdbPt records, keyed from 0) and element
// database. Made on first use, cleared by every later InitTemplateMesh;
// they live for the whole run.
extern tblHandle template_vtTB;
extern mdbMesh template_mesh;

void InitTemplateMesh();
// Adds a point; returns its key.
int AddTemplateMeshPt(const mdbPt* pt);
// Adds an element of 3 or 4 point keys (other sizes are ignored); 1 when
// the database took it.
int AddTemplateMeshElem(int n, const int* keys);

// The builders add one template's points (in their key order, after the
// points already in the table) and elements. corner_pt gets one outer
// corner point. They cannot fail and return 1.
int CreateQuadTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
int CreateQuadBottomTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
int CreateQuadTopTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
int CreateTriTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
int CreateTriBottomTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
int CreateTriTopTemplate(const mdbPt* tip_pts, int numlay, mdbPt* corner_pt);
// Dispatches on quad_template and Half; 0 for a Half outside 0..2.
int CreateTemplate(const mdbPt* tip_pts, int quad_template, int numlay, int Half,
                   mdbPt* corner_pt);

// Counts the crack-tip vertices on the loops of a mesh-level face.
void CheckTemplates(Face* f_msh, int* tips_fnd, int* numtip);
// Builds the templates of every tip of the face and stores their elements
// in the face's SDV face (f_sdv and the face context must be set). The
// model vertices on the templates' outer boundary are written to bdry_vts
// (its count set to 0 first). 0 when a loop holds more than 20 tips or
// the tip count differs from total_tips, when a tip has fewer than
// numlay + 1 loop vertices on either side (nothing stored), when the model
// refuses an element or when an outer point is not found as a vertex.
int AddTemplates(Face* f_msh, int quad_template, int numlay, int total_tips, Vertex** bdry_vts,
                 int* count);
// Whether v is one of the loop vertices the last AddTemplates used.
int msh_template_uses_vertex(Vertex* v);

// The loops of a face from the first that runs clockwise in parameter
// space, then the following ones in turn; the vertex-uses of a loop in
// loop order from its first.
std::vector<Loop*> msh_face_loops_from_cw(Face* f);
std::vector<Vertexuse*> msh_loop_vertexuses(Loop* l);

// ---------------------------------------------------------------------------
// Face meshing in parameter space

// Meshes one SRG face (the record's face at level 2, else the face at the
// record's position) with the unstructured mesher in its parameter space:
// templates when tmpl_flag is set (quadrilateral ones with quad_flag),
// the caller's interior points (replacing the automatic ones with
// user_only), one smoothing pass, the elements stored in the SDV face.
// Mesh class 5 and the meshed flag on success: 1. A failed storing leaves
// no partial mesh: 0.
int msh_srg_ArbitraryRegion(Map_pnt* rec, int tmpl_flag, int quad_flag, int layers, int unused,
                            int user_only, int num_pts, mshPt* pts);
// Makes the loop start at the tip of a shell crack lying on one face, else
// at the first vertex whose included angle in parameter space is within
// tol degrees of 90; else leaves it.
void MakeLoopStartAtCorner(Loop* l, double tol);

// ---------------------------------------------------------------------------
// Face meshing in a projection plane

// The caller's interior points; count also carries back the number of
// rosette points.
typedef struct _mshUserPts {
  int count;
  Map_pnt* pts;
} MshUserPts;

// Meshes one SRG face in the least-squares plane of its geometry-level
// face. 1 when meshed (class 5, flagged meshed).
int msh_surf_PlanarUV(Map_pnt* rec, MshUserPts* user_pts, int user_only, int tmpl_flag,
                      int quad_flag, int layers);
// Stores a mesh made in plane coordinates through the plane coordinates of
// the mesh face's vertex-uses, converting afterwards; the boundary arrays
// (nb entries, room for capacity) grow by the interior nodes. 1 when every
// element was stored.
int msh_AddMeshInPlanarUV(mshMesh* mesh, Face* m, GeoNormPlane* plane, int nb, int capacity,
                          GeoPoint* pt_list, GeoSurfPar* surfpar_list, mshPt* msh_pt_list);
// Two rings of at most 8 points at R and 2R around every tip (R the length
// of the tip's crack edge on the face), in plane coordinates; the count
// goes to list->count. 0 when a tip's crack edge, its mate or its
// parameters are missing.
int msh_CrackTipRosette(Face* m, Vertex** tips, int ntips, GeoNormPlane* plane, MshUserPts* list,
                        mshPt* rosette);

// ---------------------------------------------------------------------------
// Automatic surface meshing

// Meshes every unmeshed SRG face (retained ones too with include_retained
// 1): mapped where the boundary allows, else unstructured with retries;
// reports through the message hook.
void msh_automatic(int* elem_type, int* itri_opt, int include_retained);
// One face unstructured with the global mesh parameters: 1 when meshed.
int msh_auto_arbitrary(Face* f, double tol);
// Up to five further tries with the refinement factors moved by step
// (+1 coarser, -1 finer); the factors are restored afterwards.
int msh_retry_arbitrary(Face* f, double tol, int step);

// ---------------------------------------------------------------------------
// Steps shared by the drivers

// Whether the loop's first edge dangles inside the face.
bool msh_dangling_first_edge(Loop* l);
// One smoothing pass over the movable nodes through the current face.
void msh_smooth_nodes(mshMesh* mesh, const char* who);
// Stores the elements in f_sdv, nodes in reverse order: 1 when all were.
int msh_store_elements(mshMesh* mesh);
// Removes a partial mesh of f_sdv and its meshed flag.
void msh_drop_partial_mesh();
// The mesh face left to mesh after templates split the face's mesh face.
Face* msh_face_after_templates(Face* m, int loops_before);
// The SDV face of an SRG face into f_sdv, its old mesh deleted; the mesh
// face to mesh, with the crack-front templates laid first when tmpl_flag is
// set (their outer vertices into tmpl_vts). Null when the face has no SDV
// or mesh face or the templates failed.
Face* msh_prepare_face(Face* face, int tmpl_flag, int quad_flag, int layers,
                       std::vector<Vertex*>* tmpl_vts);
