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

// Gives the global tables these calls (done at program start).
void gbl_sim_install();
