#pragma once
// The attribute and meshing parameter dialogs: cohesive surfaces, geometric
// property sets (layer by layer), and, declared with their records
// elsewhere, the coordinate-system and rotation dialogs (dgb_loads.h), the
// edge subdivision settings (dgb_subdiv.h), the surface mesher's parameters
// (dgb_arbmesh.h) and the tetrahedral refinement factor (dgb.h). Each
// answers 1 on Accept (the record holds the edited values; texts belong to
// the dialog until its next run) and 0 on Cancel (the record as it was).

// A cohesive surface's name and cohesive-zone material.
typedef struct _dgbCohSurf {
  char* name;
  int mat_id;
  int mat_type;  // 0 "mat type 1 ", 1 "mat type 2"
  float sigma_crit;
  float initial_k;
  float delta_normal_crit;
  float delta_tangent_crit;
  float delta_soft_crit;
  float beta;
} dgbCohSurf;
typedef dgbCohSurf DgbCohSurf;
// Items: 2 name, 3 material type (toggle), 5 material id, then
// sigma_crit .. beta at 7, 9, ... 17.
int DgbBlockingCohSurf(dgbCohSurf* rec);

// The name and layer count of a new geometric property set (fewer than 1
// layer accepts as 1).
typedef struct _dgbNewGP {
  char* name;
  int layers;
} dgbNewGP;
enum { DGB_GP_NEW_NAME = 2, DGB_GP_NEW_LAYERS = 4 };
int DgbBlockingNewGP(dgbNewGP* rec);

// One layer of a geometric property set (layer_num from 1).
typedef struct _dgbGP {
  char* name;
  int num_layers;
  int layer_num;
  int geo_type;        // 0 plane stress, 1 plane strain
  float thick;
  float lay_offset;    // eccentricity
  char* mp_name;
  int conn_low_layer;  // 0 share same node, 1 rivet, 2 rivet plus adhesive
  char* low_rp_name;
  char* low_adh_name;
  float dist_paral;
  float dist_perpen;
  int num_rivet_rows;
  float space_row;
  int rivets_each_row;
  float space_column;
} dgbGP;
typedef dgbGP DgbGP;
// Called on "Prev Layer" / "Next Layer" with the shown values and the new
// layer (0-based): it stores the values into the layer that was shown and
// loads the new layer into the same record.
typedef void (*DgbGPPager)(dgbGP* rec, int new_layer);

// Item numbers of the layer dialog. The name, the layer count and the layer
// number are shown only: they cannot be edited.
enum {
  DGB_GP_NAME = 2,
  DGB_GP_NUM_LAYERS = 4,
  DGB_GP_LAYER_NUM = 6,
  DGB_GP_GEO_TYPE = 8,
  DGB_GP_THICK = 10,
  DGB_GP_OFFSET = 12,
  DGB_GP_MP_NAME = 14,
  DGB_GP_CONN = 16,
  DGB_GP_RIVET_NAME = 18,
  DGB_GP_ADH_NAME = 20,
  DGB_GP_DIST_PARAL = 22,
  DGB_GP_DIST_PERPEN = 24,
  DGB_GP_RIVET_ROWS = 26,
  DGB_GP_SPACE_ROW = 28,
  DGB_GP_RIVETS_EACH_ROW = 30,
  DGB_GP_SPACE_COLUMN = 32
};
// Buttons "Accept", "Prev Layer", "Next Layer", "Cancel", starting at the
// 0-based layer first of layers. "Prev Layer" is insensitive on the first
// layer and "Next Layer" on the last; each press hands the shown values to
// the pager at once (a later Cancel does not undo that).
int DgbBlockingGP(dgbGP* rec, int first, int layers, DgbGPPager pager);
// Whether the layer button (1 "Prev Layer", 2 "Next Layer") of the layer
// dialog can be pressed now.
int DgbGPButtonSensitive(int button);
