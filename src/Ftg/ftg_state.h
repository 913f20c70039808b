#pragma once
// The fatigue state of the program: the settings of a fatigue-life
// prediction, the records it owns and the last predicted life curve. The
// dialog that edits it keeps its widgets here; this module shows changed
// descriptions through FtgShowDescription.
#include <cstdio>

#include "Ftg/ftg_law.h"
#include "Ftg/ftg_life.h"
#include "Ftg/ftg_spect.h"

struct _WidgetRec;  // the toolkit's widget record

struct _FtgSpectLdDataRec {
  _FtgSpectrum* spectrum;
  char name[80];
};

// The model history handed in by the caller.
struct _SIFHist {
  int n_pts;
  float* x_a;
  float* y_K;
};

struct _FtgData {
  _WidgetRec* frame;
  _WidgetRec* db;
  int units;  // 0 "ksi - in", 1 "psi - in", 2 "MPa - mm", 3 "MPa - m"
  char units_print[60];
  _WidgetRec* units_widget;
  int current_data_avail;
  int hist_data;  // 0 none, 1 current model data, 2 history file
  char hist_print[60];
  _WidgetRec* hist_widget;
  _FtgKvsADataRec* file_data;
  char hist_trans_print[60];
  _WidgetRec* hist_trans_widget;
  _FtgTransferDataRec* hist_trans_data;
  int growth_model;  // 0 none, 1 FNK, 2 Paris, 3 Sinh, 4 look-up table
  char growth_print[120];
  _WidgetRec* growth_widget;
  _FtgParisDataRec* paris_data;
  _FtgSinhDataRec* sinh_data;
  _FtgFNKPropsRec* fnk_data;
  _FtgLookUpDataRec* lookup_data;
  int retard_model;  // 0 none, 1 Willenborg
  char retard_print[60];
  _WidgetRec* retard_widget;
  int loads_model;  // 0 none, 1 constant amplitude, 2 spectrum loading
  char loads_print[60];
  _WidgetRec* loads_widget;
  float const_R;
  _FtgSpectLdDataRec* spect_data;
  char trans_print[60];
  _WidgetRec* trans_widget;
  _FtgTransferDataRec* trans_data;
  int flaw_flag;  // 0 initial length from the history, 1 init_flaw_size
  char flaw_print[60];
  _WidgetRec* flaw_widget;
  float init_flaw_size;
  float thickness;
  char thick_print[60];
  _WidgetRec* thick_widget;
  int initialised;  // 1 once the initial values are set
};

extern _FtgData global_ftg_data;

// The life curve of the last prediction.
enum { FTG_PLOT_POINTS = 100 };
extern float plot_cycles[FTG_PLOT_POINTS];
extern float plot_length[FTG_PLOT_POINTS];
extern int num_plot_steps;
extern int life_data_avail;
// The length at which the crack of the last prediction stops growing, or
// a negative value when it grew to the end of its run.
extern float life_arrest_length;

// Called with a description and the widget that shows it whenever a
// description changes (null: nothing is shown).
extern void (*FtgShowDescription)(const char* text, _WidgetRec* widget);

// Sets the initial values of a state (units 0, nothing chosen, unit
// transfers, initial flaw 0.05, thickness 1.0) once; later calls keep the
// settings. FtgFreeData releases what the state owns and clears it.
void FtgInitData(_FtgData* d);
void FtgFreeData(_FtgData* d);

int FtgValidData(const _FtgData* d);
int FtgLifeAvail();
// Copies the curve (at most FTG_PLOT_POINTS entries) into the caller's arrays.
void FtgGetLifeData(int* pts, float* cycles, float* length);

// Unit-system text ("ksi - in" …) and setter.
const char* FtgUnitsText(int units);
void FtgSetUnits(_FtgData* d, int units);
// Formats a description into a field (cut to its size) and shows it.
void FtgSetDescription(char* field, size_t size, _WidgetRec* widget, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

// Reads a ".hst" history file: configures the state from its header and
// reads its points into the working history. Result the number of points.
int FtgReadHistory(FILE* fp, _FtgData* d);
// The same on a file path; -1 when the file cannot be opened.
int FtgReadHistoryFile(const char* path, _FtgData* d);
