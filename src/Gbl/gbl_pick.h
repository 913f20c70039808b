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
#include "Red/red_geom.h"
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
