#pragma once
// FacXY: a framed two-dimensional line plot of one or more curves, each
// axis linear or logarithmic, with bounds and tick spacing chosen from the
// data, numbered ticks, a title above, an x label below and a y label
// reading bottom to top at the left. The widget keeps its own copies of the
// points ("facXValues", "facYValues": floats, or doubles with "facDoubles";
// "facCurvePts" point counts per curve, else "facXYNumPoints" each) and of
// the texts.
#include <X11/Intrinsic.h>
#include <cstdio>

extern WidgetClass facXYWidgetClass;

// Writes the plot as PostScript in the widget's pixel coordinates times the
// two scales (y grows downwards; the caller places the coordinate system).
void FacXYPostscript(Widget w, FILE* file, double x_scale, double y_scale);
// Writes the first "facXYNumPoints" stored points as "x y" lines.
void FacXYDumpData(Widget w, FILE* file);
