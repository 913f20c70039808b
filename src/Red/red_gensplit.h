#pragma once
// The level-independent split, merge and delete operators. They work on the
// current model (red_setmodel), keep the parameters of vertex uses
// consistent and copy fracture codes to what they create; an entity on the
// main side of a crack or on a branch ring is handed to the crack variant.
// All answer 1 on success, 0 (or the failing primitive's answer) on
// failure.
#include "Red/red_geom.h"

// Splits e at a new vertex newv placed at v_coord, ratio_uv (used as a
// float) being the fraction of the edge measured from v, an end of e.
// Afterwards newe joins v and newv, and e joins newv and the other end.
int red_genesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                  Vertex** newv);
// The same split with the crack-side dispatch suppressed.
int red_genesplitNoCrk(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                       Vertex** newv);
// The split of a wire edge.
int red_nm_genesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                     Vertex** newv);
// Removes e_del and its other end; the edge that met e_del there now
// reaches v_surv (an end of e_del).
int red_genemerge(Edge* e_del, Vertex* v_surv);
// The same for a wire edge.
int red_nm_genemerge(Edge* e_del, Vertex* v_surv);
// Deletes a face with a single loop; flag 0 also deletes the edges and
// vertices left dangling.
int red_d_genf(Face* f, int flag);
// The refusals of red_d_genf alone (more than one loop, a dangling edge),
// reported as it reports them. 1 when the face may be deleted.
int red_chk_dgenf(Face* f);
// Deletes an edge, keeping f_surv when two faces merge, and its end
// vertices left without edges; *f_deleted tells whether a face went.
int red_d_genev(Edge* e, Face* f_surv, int* f_deleted);
// Deletes a vertex with its edges and cleans the surviving face.
int red_d_genv(Vertex* v, Face** surv_face);
// Deletes a vertex.
int red_del_v(Vertex* v);
// Deletes a wire edge; always 1.
int red_del_nm_e(Edge* e);
// Removes dangling vertices and edges from a face and refreshes its
// parameter box.
int red_homogface(Face* f);
// Gives the faces of the fan between e1 and e2 at their common vertex a
// vertex of their own.
int red_tv_manifsector(Edge* e1, Edge* e2, Face* f1, Orient surf_side, Face* f_surv,
                       Vertex** newv);

// The crack variants the operators above hand an entity to: an edge on the
// main crack side, an edge on a branch ring, an edge, vertex or face on the
// main crack side. Each takes the arguments of the operator it stands for
// and changes both crack mates (every member of the ring) together.
int red_gencrkesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                     Vertex** newv);
int red_genbranchesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                        Vertex** newv);
int red_gencrkemerge(Edge* e_del, Vertex* v_surv);
int red_genbranchemerge(Edge* e_del, Vertex* v_surv);
int red_dcrk_genev(Edge* e, Face* f_surv, int* f_deleted);
int red_dcrk_genv(Vertex* v, Face** surv_face);
int red_homogcrkface(Face* f);

// The split and the merge in faces without the wire, crack and branch
// dispatch. per_face 1 gives every face around the edge its own parameter
// block for the new vertex, even where the edge lies on one surface.
int red_genesplit_in_faces(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, int per_face,
                           Edge** newe, Vertex** newv);
int red_genemergeNoCrk(Edge* e_del, Vertex* v_surv);
