#pragma once
// Upkeep of parameters and edge geometry after a surface or a curve
// changed, and the reversal of faces and edges on all five levels.
//
// A geometry face's surface descriptor is shared by the face and its four
// children (reference count 5; 10 for a crack pair), and a geometry edge's
// curve by the edge and its children; the operations here change them on
// the geometry face or edge and carry the change down the level links.
#include <cstdint>

#include "Red/red_chk.h"
#include "Red/red_geom.h"

struct _gblFaceCollection;

// ---------------------------------------------------------------------------
// Hooks of the attribute schema (until installed they answer 0 or null)

// The edge accessor (message, edge block, a2, a3): GET_E_GEOTYPE,
// GET_E_GEOMDESC, SET_E_GEOTYPE (type, Intrp_pts address) and
// CPY_E_GEOTYPE (source block).
typedef intptr_t (*Red_sas_edge_accessor)(int message, Attr_ptr a_ptr, intptr_t a2, intptr_t a3);
extern Red_sas_edge_accessor red_sas_edge;
// A message to the level accessor of an entity kind (FACE, EDGE, VERTEX)
// at a level (GEO_MODEL .. MSH_MODEL): the down links GET_G_D_PTR,
// GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR and CLR_SPLIT_GV.
typedef intptr_t (*Red_sas_level_accessor)(Desc_type kind, int level, int message, Attr_ptr a_ptr,
                                           intptr_t a2);
extern Red_sas_level_accessor red_sas_level;
// A message of up to three words (typed up links, subdivision records) to an attribute accessor: level 0 the entity accessor of the
// kind (MODEL, REGION, FACE, EDGE, VERTEX), 1 .. 5 the level accessor of
// that kind at GEO .. MSH; a_ptr is the entity's block. Installed by the
// attribute schema; until then it answers 0.
typedef intptr_t (*Red_sas_msg_fn)(Desc_type kind, int level, int message, Attr_ptr a_ptr,
                                   intptr_t a2, intptr_t a3, intptr_t a4);
extern Red_sas_msg_fn red_sas_msg;
// The crack mate of an edge and the first edge of its crack-branch ring
// are red_edge_crack_mate and red_edge_branch_first (red_chk.h).
// Slots of an edge's geometry table: length, minimum subdivision and
// reversal of its curve (0 for an edge without geometry).
extern float (*red_edge_len)(Edge* e);
extern int (*red_edge_minsubdv)(Edge* e, int* n_seg);
extern int (*red_edge_reverse)(Edge* e);

// The child of a face, edge or vertex of the given level on the level
// below (null for none).
void* red_child_of(Desc_type kind, void* entity, int level);

// ---------------------------------------------------------------------------
// Edge parameters: [0, 1] along a line from its first vertex to its
// second; the curve's domain for a spline edge.

void red_edge_parbox(Edge* e, float par[2]);
void red_edge_pt_at_par(Edge* e, float* par, GeoPoint* pt);
// 1 with the parameter of the edge point nearest pt; 0 when the search
// fails.
int red_edge_clst_par(Edge* e, const GeoPoint* pt, float* par);

// ---------------------------------------------------------------------------
// Parameter coordinates and edge geometry upkeep

// map_line gets vt's position and its (u, v) on face (left as given when
// no use of vt lies on face).
void red_GetUVCoords_VonF(Vertex* vt, Face* face, Map_pnt* map_line);
// Recomputes the (u, v) of the vertex-uses of face's first face-use: seam
// vertices of loops of four or more edge-uses swap between u_min and
// u_max, the others are projected onto fdesc's surface within *tol; the use
// on the other side then shares the block.
void red_reset_uvcoords(Face* face, Fgeomdesc_attr* fdesc, float* tol);
// The same for a geometry face and its four children; GEO_MODEL current
// after.
void red_reset_hier_uvcoords(Face* face);
// Rebuilds e's curve through points at equal arc length: 5 npts for npts
// up to 9, 3 npts up to 49, else 100. 1.
int red_reparm_spl(Edge* e, int npts);
// Subdivides the subregion child of a geometry edge anew (a side-2 crack
// edge through its side-1 mate, a branch edge through its ring's first). 1.
int red_SubdivGeoEdge(Edge* edge);
// Re-derives a B-spline edge's curve from the last face around it when the
// curve runs against the edge. 1.
int red_rev_edge_geom(Edge* edge);

// ---------------------------------------------------------------------------
// Orientation reversal

void red_reverse_orient(Orient* orient);
// Swaps the roles of the two face-uses of a face. 1.
int red_reverse_fu(Face* face);
// red_reverse_fu on a geometry face and its four children; MSH_MODEL
// current after. 1.
int red_reverse_fu_on_gf(Face* face);
// Reverses a geometry face's surface, its parameters and its uses on all
// levels (a crack pair: the parameters of both faces, uses kept). 0, with
// nothing changed, when the surface is shared with other faces.
int red_rev_geoface(Face* ft);
// red_rev_geoface on every face of the collection; 0 when any was
// refused.
int red_rev_face(struct _gblFaceCollection* face_col);
// Reverses a geometry edge's curve and subdivides it anew; 0 when a
// squeeze refuses.
int red_rev_edge(Edge* edge);
// Marks the face-uses of the free region OUTSIDE (their mates INSIDE) on
// all levels, reversing geometry faces used OPPOSITE first. MSH_MODEL
// current after. 1.
int red_sup_SetOutsideFU();
int red_sup_HierSetOutsideFU(M_sub_type level);
