#pragma once
// The in-memory records of the binary model file that points and curves
// fill ("xDR_Write") and are made from ("xDR_Read").
#include "qem/Gobj/gobj.h"

enum { QEM_REC_NAME = 80, QEM_CURVE_LINE = 0, QEM_CURVE_SPLINE = 1 };

typedef struct _QemPointClass {
  char name[QEM_REC_NAME];
  GeoCoord point;
  int group;  // -1 directly in the model, else the group's id
} QemPointClass_;

typedef struct _QemCurveClass {
  char name[QEM_REC_NAME];
  int curve_type;  // QEM_CURVE_LINE or QEM_CURVE_SPLINE
  int num_coord;
  GeoCoord* coords;  // heap array of num_coord points, the record's own
  int group;
  GeoCoord centroid;
} QemCurveClass_;

// Copies a name into a record's name field, cut to fit with its terminator.
void qem_rec_name(char dst[QEM_REC_NAME], const char* name);

enum { QEM_PATCH_PLANAR = 0, QEM_PATCH_TRIANGULAR = 1, QEM_PATCH_SPLINE = 2 };

typedef struct _QemPatchClass {
  char name[QEM_REC_NAME];
  int patch_type;  // QEM_PATCH_PLANAR, QEM_PATCH_TRIANGULAR or QEM_PATCH_SPLINE
  int num_coord;
  GeoCoord* coords;  // heap array of num_coord points, the record's own
  int num_u, num_v;
  int num_extra;
  int* extra_pts;  // heap array of num_extra indices, the record's own
  int group;
  int material;
  int interior;
  int normal_dir;
  GeoCoord centroid;
} QemPatchClass_;
