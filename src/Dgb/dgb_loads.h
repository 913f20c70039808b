#pragma once
// The dialogs of the load pages: boundary conditions (dgb_bc.h), response
// sets (dgb_mrp.h), coordinate systems and the face-system rotation. Each
// answers 1 on Accept and 0 on Cancel (the record as it was); texts belong
// to the dialog until its next run. Items of the dialogs below are
// numbered as in every column form of this module: field k (from 0) of a
// dialog is item 2 k + 1, its label item 2 k. Queued answers: dgb_hook.h.
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_mrp.h"

// A coordinate system (type 0 cartesian, 1 cylindrical, 2 spherical; the
// local x or r axis, then the local y or theta axis; rotations thxy, thyz,
// thzx; vec_rot 0 use the axes, 1 use the rotations). Items: 1 type,
// 3 name, 6, 8, 10 origin, 11 vec_rot, 14 .. 18 and 21 .. 25 (every
// second) the two local axes, 28, 30, 32 the rotations. Built anew on
// every call (dgb_attr.cpp).
typedef struct _DgbCoordSys {
  char* name;
  int type;
  float origin[3];
  float local[6];
  float rot[3];
  int vec_rot;
} DgbCoordSys;
int DgbBlockingCoordSys(DgbCoordSys* rec);

// "ROTATE COORDINATE SYSTEM": item 2 "rotation" (degrees).
int DgbBlockingRotation(float* rot_ang);

