#pragma once
// The settings of the automatic crack-growth loops: the growth settings,
// the solver run settings and the ANSYS run settings, their flags, the
// setters and parameter-file readers of the batch modes, and the
// completion of the per-step lists.
#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_runfem.h"
#include "Dgb/dgb_runzam.h"

extern DgbAutoProp auto_prop;  // growth settings
extern DgbRunZAM auto_ZAM;     // solver run settings
extern DgbRunFEM auto_FEM;     // ANSYS run settings
extern int model_selected;     // 1 once auto_prop holds chosen settings
extern int ZAM_selected;       // 1 once auto_ZAM came from a parameter file
extern int FEM_selected;       // 1 once auto_FEM was set or read
extern int cur_step;           // step counter of the running loop
extern int compute_MInt;       // 0 displacement correlation, 1 M-integral, 2 both

// "Select Crack Growth Model": the growth-settings dialog on auto_prop
// (preset with the defaults until settings were chosen once); 1 accepted,
// 0 cancelled.
int gbl_auto_CrkGrowth();
// Copies *prop (its lists too) into auto_prop and completes the lists; 0
// for a record that is missing or inconsistent (a negative step count, a
// list count below 1 or beyond its list).
int gbl_auto_SetCrkGrowth(const DgbAutoProp* prop);
// Reads a growth-control file into auto_prop (strictly; see
// dgb_parmfile.h); 1, or 0 after an echoed message with auto_prop
// unchanged (a step count of 0 still stores cur_step and num_steps).
int gbl_auto_ReadCrkGrowth(const char* path);
// Reads a solver parameter file into auto_ZAM (zam_file kept) and sets
// ZAM_selected; 1, or 0 after an echoed message.
int gbl_auto_SetZAM(const char* path);
// Copies *fem (texts copied) into auto_FEM, sets FEM_selected; 1, or 0
// for a missing record or a text over 255 characters.
int gbl_auto_SetFEM(const DgbRunFEM* fem);
// Reads an ANSYS parameter file into auto_FEM and sets FEM_selected; 1, or
// 0 after an echoed message.
int gbl_auto_ReadFEM(const char* path);

// Completes both per-step lists of *p to num_steps entries by their
// options (the counts keep the given numbers).
void gbl_auto_CompleteLists(DgbAutoProp* p);
// The number of pieces of the given size nearest to the length (a
// fraction of exactly one half rounds down); 0 when either is 0.
int nearest_int(double length, double size);
