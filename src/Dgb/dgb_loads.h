#pragma once
// The dialogs of the load pages: boundary conditions (dgb_bc.h), response
// sets (dgb_mrp.h), coordinate systems and the face-system rotation. Each
// answers 1 on Accept and 0 on Cancel (the record as it was); texts belong
// to the dialog until its next run. Items of the dialogs below are
// numbered as in every column form of this module: field k (from 0) of a
// dialog is item 2 k + 1, its label item 2 k. Queued answers: dgb_hook.h.
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_mrp.h"

// A coordinate system. Items: 1 name, 3 type, 5..9 origin, 11..21 the
// two local axes, 23..27 the rotations, 29 vec_rot.
typedef struct _DgbCoordSys {
  char* name;
  int type;
  float origin[3];
  float local[6];
  float rot[3];
  int vec_rot;
} DgbCoordSys;
int DgbBlockingCoordSys(DgbCoordSys* rec);

// "ROTATE COORDINATE SYSTEM": item 1 "rotation" (degrees).
int DgbBlockingRotation(float* rot_ang);

