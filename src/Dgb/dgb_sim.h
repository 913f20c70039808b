#pragma once
// The dialogs of the simulation attribute pages: materials (with their
// temperature rows), geometric property sets layer by layer, springs,
// data tables and cohesive surfaces. Each answers 1 on Accept (the record
// holds the edited values; texts belong to the dialog until its next run)
// and 0 on Cancel (the record as it was). Queued answers: dgb_hook.h.
#include "Dgb/dgb_material.h"
#include "Dgb/dgb_sheets.h"

// A cohesive surface's name and cohesive-zone material.
typedef struct _dgbCohSurf {
  char* name;
  int mat_id;
  int mat_type;
  float sigma_crit;
  float initial_k;
  float delta_normal_crit;
  float delta_tangent_crit;
  float delta_soft_crit;
  float beta;
} dgbCohSurf;
// Items: 1 name, then the fields in record order at 3, 5, ... 17.
int DgbBlockingCohSurf(dgbCohSurf* rec);

// The name and layer count of a new geometric property set
// (items 1 name, 3 layers).
typedef struct _dgbNewGP {
  char* name;
  int layers;
} dgbNewGP;
int DgbBlockingNewGP(dgbNewGP* rec);

// One layer of a geometric property set (layer_num from 1).
typedef struct _dgbGP {
  char* name;
  int num_layers;
  int layer_num;
  int geo_type;
  float thick;
  float lay_offset;
  char* mp_name;
  int conn_low_layer;
  char* low_rp_name;
  char* low_adh_name;
  float dist_paral;
  float dist_perpen;
  int num_rivet_rows;
  float space_row;
  int rivets_each_row;
  float space_column;
} dgbGP;
// Called on "Prev Layer" / "Next Layer" with the edited record and the new
// layer (0-based); it stores the record's layer and loads the new one.
typedef void (*DgbGPPager)(dgbGP* rec, int new_layer);
// Buttons "Accept", "Prev Layer", "Next Layer", "Cancel", starting at the
// 0-based layer first of layers. Items: 1 name, then the fields after
// layer_num in record order at 5, 7, ... 29 (3 shows the layer).
int DgbBlockingGP(dgbGP* rec, int first, int layers, DgbGPPager pager);
