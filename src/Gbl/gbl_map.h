#pragma once
// Mapping computed points onto the model: the face, edge or vertex of a
// hierarchy level within a tolerance of a point, every geometry face that
// carries a point, and the face of a level that carries a point already
// projected onto a surface.
//
// Levels are Hchy_level values (GEO 0 .. MSH 4); a level selects the model
// level + 1, which most operations leave current. Crack side 2 is never
// returned. "flag" 1 reports a failure through the error package
// (facility "GBL"), 0 is silent.
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_addmanif.h"  // MapLine
#include "Red/red_split.h"

// A vertex within a tolerance of a point: the vertex, its level and its
// position.
typedef struct {
  Vertex* vertex;
  int v_type;
  float x, y, z;
} VtxPnt;

// The face of the level with the surface descriptor fdesc whose boundary
// holds the mapped point (u, v, mu_tol, mv_tol set): a face containing
// (u, v) first, else one whose box widened by the parameter tolerances
// holds it with the point near its boundary (x, y, z then re-evaluated).
// 1 with *face, else 0 with *face null.
int gbl_chk_mapface(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, Face** face);
// Every such face, each once, appended to list (capacity *n_faces in,
// count out); 0 when the capacity would be exceeded, else 1.
int gbl_chk_allmapfaces(int level, Map_pnt* coords, Fgeomdesc_attr* fdesc, int* n_faces,
                        Face** list);

// A face of the level within *tol of pt: out gets the projection, the face
// and f_type = level. 1, or 0 ("WRONG_MODEL", "NOT_CLOSE_TO_FACE").
int gbl_clstpt_face(int level, float* tol, GeoPoint* pt, Map_pnt* out, int flag);
// pt mapped onto the given face; 1, or 0 ("NOT_CLOSE_TO_FACE").
int gbl_i_clstpt_face(int level, float* tol, Face* face, GeoPoint* pt, Map_pnt* out, int flag);
// The first edge of the level (model order) within *tol of pt; out gets the
// edge, its level, the projection and the ratio along the edge.
int gbl_clstpt_edge(int level, float* tol, GeoPoint* pt, EdgPnt* out, int flag);
// pt mapped onto the given edge.
int gbl_i_clstpt_edge(int level, float* tol, Edge* edge, GeoPoint* pt, EdgPnt* out, int flag);
// A vertex of the level within *tol of pt (crack mates and branch rings
// aware); out gets the vertex and its position. 1, or 0
// ("NOT_CLOSE_TO_VERT").
int gbl_clstpt_vertex(int level, float* tol, GeoPoint* pt, VtxPnt* out, int flag);
// Every geometry face within *tol of pt into list (capacity *len in,
// count out). 1 (also with none); 0 when more faces than the capacity
// were found.
int gbl_clstpt_allgeofaces(float* tol, GeoPoint* pt, Face** list, int* len);

// A pick ray from the near to the far clipping plane with the pick
// aperture (model units) at its two ends: a point at ray parameter t has
// the tolerance (1 - t) front_tol + t back_tol.
typedef struct {
  GeoPoint front, back;
  float front_tol, back_tol;
} Pick_pnt;

// A pick box: its four front and four back corners (lower-left,
// lower-right, upper-right, upper-left).
typedef struct {
  GeoPoint fll, flr, fur, ful;
  GeoPoint bll, blr, bur, bul;
} Pick_box;

// Every face of the level hit within 0.02 of the nearest ray parameter, in
// the reverse of the order their surfaces were hit: *list (program heap,
// the caller frees it) and *count. 1 when a surface was hit, also when no
// face of the level carries the hit (count 0); else 0 ("WRONG_MODEL",
// "NO_FACE_HIT").
int gbl_hit_face(int level, Pick_pnt* pick, Map_pnt** list, int* count);
// The ray against the face named by pt->face only (0 < t < 1); pt filled
// on success, else "FACE_NOT_HIT" and 0.
int gbl_i_hit_face(int level, Pick_pnt* pick, Map_pnt* pt);
// The nearest crack surface of the geometry level and its face; 1, else 0
// (nothing raised).
int gbl_hit_crk_face(Pick_pnt* pick, Map_pnt* pt);
// The nearest edge, vertex of the level on the ray; 1, else 0
// ("WRONG_MODEL", "NO_EDGE_HIT", "NO_VERTEX_HIT").
int gbl_hit_edge(int level, Pick_pnt* pick, EdgPnt* out);
int gbl_hit_vertex(int level, Pick_pnt* pick, VtxPnt* out);

// The faces (all vertices inside), the edges (both ends and the point at
// parameter 0.5 inside) of the current model within the box, crack side 2
// left out: *list (program heap; only face or edge filled) and *count. 1
// when something was selected, else 0 ("WRONG_MODEL" for a bad level).
int gbl_bound_face(int level, Pick_box* box, Map_pnt** list, int* count);
// The same faces into *faces (emptied first), for a caller that needs only
// the faces: no records are made. Answers as gbl_bound_face does.
int gbl_bound_faces(int level, Pick_box* box, std::vector<Face*>* faces);
int gbl_bound_edge(int level, Pick_box* box, EdgPnt** list, int* count);
// The faces of the current model in ring order (empty without a model),
// kept between calls while the topology does not change: the list stays
// valid until the next change.
const std::vector<Face*>& gbl_face_ring();
// The plane through three points: eqn[0..2] = (pt1 - pt0) x (pt2 - pt0),
// not normalised, eqn[3] = -n . pt0.
void PlaneEqn(GeoPoint* pt0, GeoPoint* pt1, GeoPoint* pt2, float eqn[4]);

// The surface curve between the line's two mapped points on pt0's face:
// *num_pts points in *points (program heap); 0 and null when the face has
// no surface.
void gbl_map_line(MapLine* line, int* num_pts, GeoPoint** points);
