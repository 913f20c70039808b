#pragma once
// The fatigue report page and what goes into it.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "Ftg/ftg_state.h"

// Resources of the report legend, read once from the application.
struct _RptResources {
  char* prog_name;
  char* prog_version;
  char* prog_vendor1;
  char* prog_vendor2;
  char* date;  // empty: today's date is printed
  XFontStruct* name_font;
  XFontStruct* font;
  XFontStruct* info_font;
};
_RptResources* FacGetRptResources();

// The names of the reports the state can fill, in table order.
std::vector<std::string> FtgReportNames(const _FtgData* d);
// The two constant-amplitude cycles of the load report (101 points each
// array); param 1 applies the load transfer.
void FtgLoadReportPoints(const _FtgData* d, int param, float* x, float* y);
// The legend's date: the resource text, or today as "%d-%s-%d" ("14-DEC-2026").
std::string FtgReportDate(const char* resource_date);

// Lets the user choose the report of panel 1 or 2 (client data); the choice
// (an index of the report table, -1 none) is kept until the next "Reports".
void FtgSelectReportPanel(Widget w, XtPointer client, XtPointer call);
int FtgReportPanel(int panel);
// Callback of the reports dialog (call data 1 "Accept", 0 "Cancel"): ends
// the dialog's blocking loop with that value and, on 1, builds the report.
void FtgReportsButtonHandler(Widget w, XtPointer client, XtPointer call);
// Builds and shows the report page "hc" of the chosen panels (null without
// a display).
Widget FtgCreateReport(_FtgData* d);
void FacFillLegend(Widget legend, int w);
void FacFillInfo(Widget info, _FtgData* d, int w, int h);
