#pragma once
// The binary model description: the group, point, curve and patch records
// of one model in arrays that grow by 100 records.
#include "qem/Gobj/qemrec.h"

typedef struct _QemGroupClass {
  char name[QEM_REC_NAME];
  int group;  // the enclosing group's id, 0 for none
  int grp_id;
} QemGroupClass_;

typedef struct _Qem_ClassDesc {
  int version;
  int num_groups, num_points, num_curves, num_patches;
  QemGroupClass_* groups;
  QemPointClass_* points;
  QemCurveClass_* curves;
  QemPatchClass_* patches;
} Qem_ClassDesc_;

// The next free record of an array of count records, created with room for
// 100 when the count is 0 and doubled whenever it is full; the new record is
// zeroed. The caller raises the count.
void* qem_desc_grow(void** array, int count, unsigned record_size);
