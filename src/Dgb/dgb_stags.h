#pragma once
// The STAGS run settings of the STAGS dialog.
typedef struct DgbRunSTAGS {
  int CTOA_criterion;      // 1: crack growth by the critical tip opening angle
  float ctoa_angle;
  float ctoa_distance;
  int part_through;        // 1: the cracks run through one layer only
  int part_through_layer;  // that layer, counted from 1
} DgbRunSTAGS;
