#pragma once
// Opening the model along a crack object's interior GEO faces: each face
// becomes a pair of mate faces, each edge where the crack surface is open
// a pair of mate edges, each vertex where it is open a pair of mate
// vertices, on all five levels; the edges where it stays joined become
// front edges.
//
// Every entry answers 1 when the model was torn and 0 otherwise. Before
// anything changes, the faces are checked (none may bound the free region
// or be refused by the face tear) and so are the edges (none may carry more
// than four outward uses once the faces are torn); a refusal found there
// changes nothing.
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_geom.h"

struct _gblFaceCollection;

// A new crack: clears the sub-domain subdivision inside each face and
// squeezes the edges of its loop, then tears.
int red_ncl_crack(OdcObject crkobj, struct _gblFaceCollection* faces);
// A grown crack with new faces: clears the subdivision inside every face of
// the crack object and squeezes its main-side and front edges, then tears.
// branch_code has no effect.
int red_prop_crack(OdcObject crkobj, struct _gblFaceCollection* faces, int branch_code);
// The common worker: tears the faces, then the edges and vertices that open,
// records the pairs and gives the crack its codes on all levels.
int red_tear_crack(OdcObject crkobj, struct _gblFaceCollection* faces);

// ---------------------------------------------------------------------------
// Insertion of one crack face given by its corners and surface data

// Per level, on the current model: a closed front of n_frne new edges and
// vertices in region r (vertex i at coords[i], edge i from vertex i to
// vertex i + 1), spanned by the crack face (0x0101, its OUTSIDE use on the
// points' parameters) and its mate (0x1001), which enclose the new region
// *newr; front edges and vertices code 3. 1, or 0 when a step fails.
int red_a_genintrcrk(int n_frne, Map_pnt* coords, Region* r, Edge** e_frnt, Vertex** v_frnt,
                     Face** f_crk, Region** newr);

// Inserts the crack face with the corners vts (snapped to the existing GEO
// vertices they match within tol) and surface pts of the given type on all
// five levels, owned by crkobj. A face with no corner on an existing vertex
// becomes an interior crack. Refusals (nothing changed): NO_CRK_INTERACTION,
// NONMANIF_CRKBDRYE, DIFF_ADJCRK_ORIENT, ALL_CRKBDRY_EXIST, ONE_CRKTOUCH_PT,
// NO_CONTIG_CRKBDRY. 1 when the face was inserted.
int red_a_crk(OdcObject crkobj, double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts);
// An interior crack face with all its corners new, on all five levels:
// efrnt_geo and vfrnt_geo (room for n_verts each) receive the GEO front
// edges (edge i from corner i to corner i + 1) and vertices (corner i).
int red_a_intrcrk(OdcObject crkobj, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts,
                  Edge** efrnt_geo, Vertex** vfrnt_geo);

// The crack object owning a GEO edge, through its crack number (installed
// by the attribute schema): 1, or 0 with *obj 0 when it has none.
extern int (*red_edge_crack_obj)(Edge* e, OdcObject* obj);

// Per level, on the current model: opens the crack-edge line e_crk (n_crke
// edges from tip v_begin to tip v_end) into the crack face and its twins
// and closes it with a front of n_frne new edges from v_end back to
// v_begin (e_frnt, room for n_frne; the n_frne - 1 vertices between them
// in v_frnt); coords are the mapped corners (tips and line vertices, then
// the front vertices from v_end on). Codes and mates of everything it
// touches; the crack face in *f_crk. NO_CRK_INTERACTION when a line edge
// already lies on a crack surface, mouth or branch, DIFF_ADJCRK_ORIENT when
// it continues an adjacent crack of the other orientation.
int red_a_gensurfcrk(int n_crke, int n_frne, Edge** e_crk, Vertex* v_begin, Vertex* v_end,
                     Map_pnt* coords, Edge** e_frnt, Vertex** v_frnt, Face** f_crk);
// A surface crack face on all five levels, along the GEO crack-edge line
// e_geo (v_geo its n_crke - 1 interior vertices) from vtip0_geo to
// vtip1_geo; vts lists its n_crke + n_frne corners, tip 0 at tip0_offset.
// efrnt_geo and vfrnt_geo receive the new GEO front from tip 1 back to tip
// 0. A crack whose front the line continues is absorbed (its faces and
// edges pass to crkobj, which is then sent "free") once the face stands
// on every level. 1, 0 for a line edge already on a crack surface, or the
// failing step's status.
int red_a_surfcrk(OdcObject crkobj, int n_crke, int n_frne, Edge** e_geo, Vertex** v_geo,
                  Vertex* vtip0_geo, Vertex* vtip1_geo, Geo_type type, Tplgy_pts* vts,
                  Intrp_pts* pts, int tip0_offset, Edge** efrnt_geo, Vertex** vfrnt_geo);

// ---------------------------------------------------------------------------
// Nucleation of a crack by its kind; each returns 1 when the crack was
// made, 0 when a check refused it, or the failing step's status (patches
// embedded before a failure stay).

// A part-through crack: one B-spline face over the crack-edge line (n_crke
// GEO edges e_list from vtip0 to vtip1, v_list the n_crke - 1 vertices
// between them) and the front frntpts (from vtip1 back to vtip0), whose
// inner corners are corners[0] and corners[1] (CORNCRK_V_NOTFOUND when one
// is not on the line).
int red_ncl_partthrucrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                        Vertex* vtip0, Vertex* vtip1, Vertex** corners, Intrp_pts* frntpts);
// A corner crack about vcorn, a vertex of the crack-edge line at least two
// edges from either tip: one to three triangular patches at the corner (by
// the angle the line turns through there) and a B-spline face for the rest.
// Refusals: CORNCRK_REQ_4_EDGS, CORNCRK_V_NOTFOUND, BAD_CORNCRK_V,
// BAD_CORNCRK_RADIUS.
int red_ncl_pennysurfcrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                         Vertex* vtip0, Vertex* vtip1, Vertex* vcorn, Intrp_pts* frntpts);
// An interior penny crack: centre pennyctr (x, y, z) and four front points
// pennypts (x, y, z each) in order around it; four triangular patches about
// the centre inside a ring of four B-spline patches, whose outer arcs
// (elliptical, about the centre) are the front.
int red_ncl_intrpennycrk(OdcObject crkobj, double tol, float* pennyctr, float* pennypts);

// A shell crack: opens the shell model along the chain of n_edges GEO
// edges (in order from v_begin to v_end) on all five levels. f_list (n_faces
// GEO faces) are the faces on one side of the cut; an edge of three or more
// faces must border one of them, else nothing changes and the answer is 0.
// Every chain edge becomes a pair of eOpenBdry mates owned by crk_obj;
// every vertex where the cut opens a pair of vOpenBdry mates; a chain end
// left joined becomes a tip (vMixedBdry), reported in *is_tip0 (v_begin)
// and *is_tip1 (v_end). The sides are then named along the whole crack
// from a tip. 1 when the chain was opened; 0 when a step failed (what was
// torn stays torn). GEO current after.
int red_ncl_shellcrk(OdcObject crk_obj, int n_edges, Edge** e_list, int n_faces, Face** f_list,
                     Vertex* v_begin, Vertex* v_end, OdcBool* is_tip0, OdcBool* is_tip1);

// ---------------------------------------------------------------------------
// Surface-loop cracks: one four-sided crack face per edge of a chain of
// surface edges, the faces joined along side edges, the front parallel to
// the chain.

// Per level, on the current model: opens the chain e_crk (n_crke edges;
// v_crk its vertices in order, n_crke + 1 for an open chain, loop_state 1,
// n_crke for a closed loop, loop_state 2; chain edge i runs from v_crk[i]
// to the next) into crack face i per edge, coords[k * n_crke + i] being
// corner k of face i (corners 0 and 1 on the chain, 2 and 3 on the front).
// Receives per edge the main-side face f_crk[i] and its front edge
// e_frnt[i]; the front vertices v_frnt (n_crke, or n_crke + 1 for an open
// chain); the twin v_mate[i] of every chain vertex that opens (all of a
// loop, the inner ones of a chain, null at the tips); and e_corner_mate[i],
// the main-side piece of the side edge at chain vertex i (for an open chain
// entries 0 and n_crke are the front pieces at the tips). f_crk and e_frnt
// have room for n_crke, v_frnt, v_mate and e_corner_mate for one per chain
// vertex. v_begin and v_end are not used. 1, or 0 when a step fails (what
// was made stays).
int red_a_genloopcrk(int loop_state, int n_crke, Edge** e_crk, Vertex** v_crk, Vertex* v_begin,
                     Vertex* v_end, Map_pnt* coords, Edge** e_frnt, Vertex** v_frnt, Face** f_crk,
                     Edge** e_corner_mate, Vertex** v_mate);
// The ring of surface-loop crack faces on all five levels along the GEO
// chain e_geo (v_geo its vertices as for red_a_genloopcrk; state 1 open, 2
// closed), face i with the B-spline surface face_pts[i] over the corners
// face_vts[i], owned by crkobj. An adjacent crack whose front the chain
// continues is absorbed once the ring stands on every level. 1; 0 for a
// chain edge already on a crack surface, mouth or branch; or the failing
// step's status.
int red_a_loopcrk(OdcObject crkobj, int n_crke, Edge** e_geo, Vertex** v_geo, Vertex* vtip0_geo,
                  Vertex* vtip1_geo, Tplgy_pts* face_vts, Intrp_pts* face_pts, int state);
// A surface-loop crack along the n_crke GEO edges e_list (any order; put in
// chain order, v_list, room for n_crke + 1, receiving the chain vertices
// and *v_begin, *v_end its ends). frntpts holds one front point per chain
// vertex (frntpts->n + 1 points, as a curve's), in the order the chain
// check gives the vertices (red_chk_crkedgeloop: a closed loop runs from
// the first vertex of its first edge, along that edge). 1; 0 when the
// chain is refused (with its own report) or the ring could not be made
// (ERR_ADD_LOOPCRK).
int red_ncl_surfloopcrk(OdcObject crkobj, int n_crke, Edge** e_list, Vertex** v_list,
                        Vertex** v_begin, Vertex** v_end, Intrp_pts* frntpts);
