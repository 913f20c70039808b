#pragma once
// The level-independent add operators. They work on the current model
// (red_setmodel): they look up which of their points and edges exist
// already, make the missing entities with the make primitives, give new
// vertices their coordinates, new vertex uses their parameters and new
// faces their parameter box, and give what they make on a symmetry-plane
// face fracture code 1. Level blocks and level links are the callers'.
//
// All answer 1 on success, 0 (or the failing primitive's answer) on
// failure. A refused add leaves the model as it was.
#include "Red/red_geom.h"
#include "Red/red_upkeep.h"

// A vertex forming a loop of its own inside f, at the point.
int red_add_vf(Map_pnt* point, Vertex** v, Face* f);
// A vertex alone in a new shell of r, at the point.
int red_add_vr(Map_pnt* point, Vertex** v, Region* r);
// A wire edge of r from pts[0] to pts[n_pts - 1]; found tells which end
// vertices (v0, v1) exist. level is not used.
int red_a_nmanif_e(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                   Vertex** v1, Edge** newe);
// A manifold edge across the face of coords[0]. edge_dir is SAME when the
// edge runs from end 0, OPPOSITE otherwise; newf the face it split off.
int red_a_manife(Map_pnt coords[2], Edge** newe, Orient* edge_dir, int found_verts[2],
                 Vertex* verts[2], Face** const_face, Face** newf);
// A closed loop of num_verts edges through the points in a face; newf the
// face it encloses. constf (room for num_verts entries) receives the face
// each closing edge was drawn in, num_constf their number.
int red_a_genloop(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Edge** edges,
                  int* found_edges, Vertex** verts, int* found_verts, Face** constf,
                  int* num_constf, Face** newf);
// A face bounded by the polygon on the outside of region r; newr and news
// the region and shell made when it closes off a volume, constsh the shell
// of the first neighbouring face.
int red_a_genextf(int num_verts, Map_pnt* coords, Region* r, Edge** edges, int* found_edges,
                  Vertex** verts, int* found_verts, Face** newf, Region** newr, Shell** constsh,
                  Shell** news);
// The look-ups of red_a_genextf alone: the vertices at the points (coords
// take their exact positions), the edges between them and the one-face
// test of every existing edge (WIRE_AGEF_EDGE, BAD_AGEF_DATA). wings
// (num_verts entries, may be null) receive each existing edge's face.
// Nothing is made.
int red_chk_genextf(int num_verts, Map_pnt* coords, Edge** edges, int* found_edges,
                    Vertex** verts, int* found_verts, Face** wings, Shell** constsh);
// The look-ups and wing checks of red_a_genf alone (wings, wing_orient:
// num_verts entries). Nothing is made.
int red_chk_genf(int num_verts, Map_pnt* coords, Region* r, float normal[3], Edge** edges,
                 int* found_edges, Vertex** verts, int* found_verts, Face** wings,
                 Orient* wing_orient, Shell** constsh, int loc, Edge** e_list, Vertex** v_list);
// A face bounded by the polygon inside r (loc 0) or on its outside (loc
// 1); e_list and v_list (entries may be null) give known edges and
// vertices.
int red_a_genf(int num_verts, Map_pnt* coords, Region* r, float normal[3], Edge** edges,
               int* found_edges, Vertex** verts, int* found_verts, Face** newf, Region** newr,
               Shell** constsh, Shell** news, int loc, Edge** e_list, Vertex** v_list);

// The crack variants of red_a_manife and red_a_genloop, for a face on
// either side of a crack.
int red_acrk_manife(Map_pnt coords[2], Edge** newe, Orient* edge_dir, int found_verts[2],
                    Vertex* verts[2], Face** const_face, Face** newf);
int red_acrk_genloop(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Edge** edges,
                     int* found_edges, Vertex** verts, int* found_verts, Face** constf,
                     int* num_constf, Face** newf);
