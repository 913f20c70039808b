#pragma once
// Deleting the meshes below subdivision faces and regions, and the two
// mesh-vertex edits.
#include "Red/red_geom.h"

// Deletes the mesh of the SDV face below the SRG face f_srg: 1 when it was
// meshed, else 0 and nothing changes.
int red_d_srgmesh(Face* f_srg);
// Deletes the mesh of one SDV face, first the volume meshes of the SDV
// regions on its two sides: 1 when a surface mesh was removed, 0 when the
// face was not meshed.
int red_d_mesharea(Face* sdv_face);
// Deletes the volume mesh of one SDV region: 1 on success or when there
// was nothing to delete, 0 on failure.
int red_d_volmesh(Region* r_sdv);
// Deletes the interior MSH vertex at the picked point.
int red_d_mv(Map_pnt coords);
// Moves the interior MSH vertex at coord_orig to the face parameters of
// coord_new.
int red_move_mv(Map_pnt coord_orig, Map_pnt coord_new);
