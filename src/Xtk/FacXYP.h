#pragma once
// The instance record of FacXY and its number helpers, for the widgets that
// print plots and for tests.
#include <X11/IntrinsicP.h>

#include <string>

#include "Xtk/FacXY.h"

typedef struct {
  Pixel writing_color;
  XFontStruct* font;
  XFontStruct* value_font;
  int space;
  int num_points;
  float* x_values;
  float* y_values;
  String title, xlabel, ylabel;
  Boolean log_x, log_y;
  int num_curves;
  int* curve_pts;
  Boolean new_plot_data, doubles, no_prefered_size;
  GC writing_GC, value_GC, grid_GC, copy_GC;
  int frame_x, frame_y, frame_width, frame_height;
  float data_min_x, data_max_x, data_min_y, data_max_y;
  float nice_min_x, nice_max_x, nice_min_y, nice_max_y;
  int major_tick_length, minor_tick_length;
  float tick_x, tick_y;
  float scale_fact_x, scale_fact_y, offset_x, offset_y;
  // not resources
  int total_points;       // points held in x_values / y_values
  bool own_value_font;    // value_font was loaded here
} FacXYPart;

typedef struct _FacXYRec {
  CorePart core;
  FacXYPart xy;
} FacXYRec;

// Axis bounds and tick spacing for data from min to max (range r, 0 for a
// flat set) on a linear axis.
void FacXYFindNice(float max, float min, float r, float* nice_min, float* nice_max, float* tick);
// The same on a logarithmic axis: bounds are decimal exponents, tick 0.2.
void FacXYFindNiceLog(float max, float min, float r, float* nice_min, float* nice_max,
                      float* tick);
// The text of an axis number.
std::string FacXYValueFmt(float v);
