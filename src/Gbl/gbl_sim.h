#pragma once
// The current choices of the attribute commands among the global tables
// (material, geometric property set, spring, spreadsheet), and the upkeep
// of the groups before they are saved.

// Take the first valid key of the freshly initialised tables.
void gbl_sim_SetCurrTablesMP();
void gbl_sim_SetCurrTablesGP();
void gbl_sim_SetCurrTablesAU();

// The current choices (-1: none).
int gbl_sim_CurrMP();
int gbl_sim_CurrGP();
int gbl_sim_CurrSpring();
int gbl_sim_CurrSpdSheet();

// Drops from every group's lists the entities that no longer exist (null,
// or an id that is not positive) and closes the gaps.
void gbl_group_rebuild();

// The active group and the active cohesive surface of the group and
// attribute pages; -1 means none (as after a reset).
extern int active_group_num;
extern int active_cohsurf_num;

// Gives the global tables these calls (done at program start).
void gbl_sim_install();

// Stores a material into the current material record of the material
// tables (a new record when there is none, which becomes current): its
// name, kind (0 linear-elastic isotropic) and one temperature point with
// Young's modulus, Poisson's ratio and density.
void gbl_sim_SetMP(int mat_type, const char* name, const float* temp, const float* e,
                   const float* nu, const float* density);
