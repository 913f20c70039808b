#pragma once
// The faces of a crack and of a face collection: the edges bounding a set
// of geometry faces, a crack object's main-side faces, the angle between
// the normals of two faces at a common edge and the walk that turns faces
// over until a set (or a set and the faces a crack already has) faces one
// way.
#include "Gbl/gbl_facecol.h"
#include "Geo/geo.h"
#include "Odcp/odc.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Hooks of the attribute schema (until installed they answer 0)

// The unit normal of a face's surface at the surface point closest to pt.
extern int (*red_face_normal_at_pt)(Face* f, const GeoPoint* pt, GeoPoint* normal);
// The unit normal of a face's surface at the centre of its parameter box.
extern int (*red_face_normal_at_centre)(Face* f, GeoPoint* normal);

// ---------------------------------------------------------------------------

// Always 1; *n_edges receives the number of distinct edges on the first
// loops of the collection's faces.
int red_GetNumEdgesOnFaces(_gblFaceCollection* faces, int* n_edges);
// 1 with e_list holding those edges in the order met; 0 as soon as one
// more than n_edges is found (nothing is written beyond n_edges).
int red_GetAllEdgesOnFaces(_gblFaceCollection* faces, int n_edges, Edge** e_list);
// Always 1; the number of faces of the current model that belong to the
// crack object and are on its main side.
int red_NumCrackFaces(OdcObject crk_obj, int* n_faces);
// Makes the GEO model current and lists those faces in model order; 0
// when there are more than n_faces.
int red_GetCrackFaces(OdcObject crk_obj, int n_faces, Face** f_list);
// 1 with the first listed face other than face found across an edge of
// face's first loop, and that edge; else 0.
int red_GetAdjCrkFace(Face* face, int n_crk_faces, Face** crk_faces, Face** adj_face,
                      Edge** adj_edge);
// 1 with the angle (0 .. pi) between the unit normals of the two faces at
// the middle of their common edge (at the centre of a face's parameter box
// when its surface has no normal near the edge); 0, angle untouched, when
// a normal cannot be found.
int red_AngleBtwnFaceNormals(Edge* e_com, Face* face1, Face* face2, float* angle);
// One step of the orientation walk: the first col face (null entries
// skipped) next to a face of crk_faces, directly or through its crack
// mate (which then replaces it in col_faces), is turned over when the
// normals at the common edge are more than 1.57 rad apart; 1 with that
// face in *rev_face, 0 when no col face is next to the set.
int red_CompareFaceNormals(int n_crk_faces, Face** crk_faces, int n_col_faces, Face** col_faces,
                           Face** rev_face);
// Orients the collection like its first face; 1 when every face was
// reached. Faces turned before a 0 result stay turned.
int red_ChkFaceNormals(_gblFaceCollection* faces);
// Orients every face of the collection like the crack's faces; 1 when
// every face joined them.
int red_CrackFaceNormals(OdcObject crk_obj, _gblFaceCollection* faces);

// ---------------------------------------------------------------------------
// Merging one crack into another

// Orients the crack's main-side faces like the other crack's faces; 1 when
// every face joined them (red_CrackFaceNormals).
int red_CrackCrackNormals(OdcObject crk_obj, OdcObject other);
// The crack's GEO faces and edges (both sides) take the other crack's
// number; its vertices follow their edges. GEO is left current. 1.
int red_ReplaceCrackNum(OdcObject crk_obj, OdcObject other);
// Clear the side byte of each listed entity's crack code, keeping its
// category (null entries skipped).
void red_RemoveFaceSides(int count, Face** faces);
void red_RemoveEdgeSides(int count, Edge** edges);
