#pragma once
// The fatigue dialogs: the life dialog "ftgLife" with its choice panels and
// the prediction it runs, the blocking history and life plots, and the small
// parameter dialogs of the growth laws, transfers, loading, initial flaw and
// thickness. Every dialog runs on the screen or headless from the queued
// answers of the dialog runtime (Dgb/dgb_hook.h).
#include <X11/Intrinsic.h>

#include "Ftg/ftg_state.h"

// Opens the life dialog on the state global_ftg_data; with sif_hist_avail
// set, the working history is replaced by a copy of sif_hist.
void FtgLife(int sif_hist_avail, const _SIFHist* sif_hist);

// Button callbacks of "ftgLife" (client data: the state).
void FtgComputeLife(Widget w, XtPointer client, int index);
void FtgCancel(Widget w, XtPointer client, int index);
void FtgReports(Widget w, XtPointer client, int index);

// Openers of the "Configure" buttons (client data: the state).
void FtgConfigUnits(Widget w, XtPointer client, XtPointer call);
void FtgConfigHistory(Widget w, XtPointer client, XtPointer call);
void FtgConfigSIFTrans(Widget w, XtPointer client, XtPointer call);
void FtgConfigGrowth(Widget w, XtPointer client, XtPointer call);
void FtgConfigRetard(Widget w, XtPointer client, XtPointer call);
void FtgConfigLoads(Widget w, XtPointer client, XtPointer call);
void FtgConfigTrans(Widget w, XtPointer client, XtPointer call);
void FtgConfigFlaw(Widget w, XtPointer client, XtPointer call);
void FtgConfigThick(Widget w, XtPointer client, XtPointer call);

// Whether "Fatigue Life" is currently offered (the last sensitivity set).
int FtgLifeButtonSensitive();
// The shown life dialog, or null (headless, batch, not yet opened).
Widget FtgLifeDialog();

// Blocking plots. FtgBlockingHistPlot: 1 "Use Data", 0 "Discard".
// FtgBlockingXYPlot shows the curve until "Dismiss" and returns 1; its
// "File" writes the points as "%g\t%g" lines to a file the user names.
int FtgBlockingHistPlot(const _FtgKvsADataRec* history, int units);
int FtgBlockingXYPlot(int num, const float* x_vals, const float* y_vals, const char* x_lab,
                      const char* y_lab);
// Axis labels of crack length and stress intensity by unit system.
const char* FtgLengthLabel(int units);
const char* FtgSIFLabel(int units);
// The growth-rate curves of an FNK material at R = 0 and at R = R_cl, each
// sampled at 101 points between common rate limits, one after the other in
// x and y (202 entries at least); counts gets the two point counts. Result
// the total.
int FtgFNKRateCurves(const _FtgFNKPropsRec* mat, int units, double thickness, float* x, float* y,
                     int counts[2]);
// Writes num points as "%g\t%g\n" lines; 1, or 0 when the output failed.
int FtgWritePlotPoints(const char* path, int num, const float* x_vals, const float* y_vals);

// Parameter dialogs: 1 accepted (values stored into the state), 0 cancelled
// (state unchanged).
int FtgSIFTransDB(_FtgData* d);
int FtgParisDB(_FtgData* d);
int FtgSinhDB(_FtgData* d);
int FtgLookUpDB(_FtgData* d);
int FtgConstAmpDB(_FtgData* d);
int FtgLinTransDB(_FtgData* d);
int FtgInitialFlawDB(_FtgData* d);
int FtgThicknessDB(_FtgData* d);

// The spectrum editor "ftgDefSpectrum": 1 accepted (the caller receives a
// copy of the edited spectrum, which it owns, and its name in a buffer of
// 80 characters), 0 discarded.
int FtgBlockingDefSpectrum(_FtgSpectrum** spect, char* name);
// The material browser "ftgMatData": 1 when "Use Data" chose a material
// (its constants, code, name and condition are then in rec), 0 otherwise.
int FtgBlockingMatData(int units, double thickness, _FtgFNKPropsRec* rec);
// The growth-rate curves of an FNK material at R = 0 and R = R_cl (log-log),
// with "File" writing both curves; returns 1 after "Dismiss".
int FtgBlockingdadNPlot(const _FtgFNKPropsRec* mat, int units, double thickness);

// The fourteen FNK constants as the user material dialog edits them.
struct _FtgFNKUserMat {
  float uts, ys, K_Ie, K_Ic, A_k, B_k, C, n, p, q, DK_0, R_cl, alpha, S_ratio;
};
// The user material dialog "DB": 1 on "Accept" (record updated), 0 on "Cancel".
int FtgBlockingMatProps(_FtgFNKUserMat* rec);
// The abbreviations of the material conditions (a null-terminated list).
const char* const* FtgMatAbbreviations();
// The constants of a record shown in the browser's fields, and cleared.
void FtgDisplayMatProps(_FtgFNKPropsRec* rec);
void FtgClearMatProps();
