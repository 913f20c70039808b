#pragma once
// Boxes: the parameter box of a face, the space box of a region and the
// box, centre and half size of the whole part (kept in the GEO model's
// attribute block).
#include "Red/red_geom.h"

// The GEO model accessor of the attribute schema (message, model's a_ptr,
// data): SET_GMODEL_BOX and GET_GMODEL_BOX (six floats). Until installed
// it answers 0 and writes nothing.
extern Red_sas_accessor red_sas_geo_model;

// u_min, u_max, v_min, v_max of the vertex-use parameters of f's edge
// loops (a first vertex loop gives the start value).
void red_chk_parbndbox(Face* f, float bnd_box[4]);
// The space box of a face from its surface; 0 (box untouched) for a face
// without one.
int red_chk_facebox(Face* f, float bnd_box[6]);
// Recomputes f's parameter box and stores it in f's attribute block
// (SET_FACE_BOX; nothing is sent for a face without a block).
void red_store_face_box(Face* f);
// The box of the faces of r's shells, started from the first shell (its
// first face, or its lone vertex); a first shell of wire edges leaves the
// caller's start values.
void red_chk_bndbox(Region* r, float bnd_box[6]);
// Recomputes and stores the box of every region (not the free region) and
// of the GEO model; centre and half size of the model box.
void red_chk_modelbndbox(float center[3], float* half_size);
// Centre and half size of the stored GEO model box.
void red_chk_modelsize(float center[3], float* half_size);
