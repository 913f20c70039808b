#pragma once
// The instance record of the graphics window.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include <cstdio>

#include "Tdg/tdg.h"
#include "Xtk/FacTdg.h"
#include "Xtk/Facet.h"

typedef struct {
  Widget label;  // the menu-bar button
  int type;      // 0 menu, 1 dialog
  Widget menu;   // the FacMenu or FacDialog
  XtCallbackProc handler;
  XtPointer data;
  void* db_data;  // the dialog's client record
} FacTdgPulldown;

typedef struct {
  FacTdgView* view;
  XtCallbackList select_callback, pick_callback, pick_box_callback;
  XtCallbackList btn3_drag_callback, btn2_drag_callback;
  Boolean pick_box;
  int facet_width, shade_prcnt;
  Pixel writing_color;
  int space;
  XFontStruct* font;
  String label;
  Boolean has_close, has_resize, has_axis, axis_up, has_contour, has_view_menu, has_xy_plot,
      has_graphics;
  int num_con, num_vals;
  XtPointer con_vals, con_colors;
  Boolean new_contour_data;
  XtTranslations aux_trans;
  Boolean new_plot_data;
  Fac3DBorder border;
  GC writing_GC;
  Widget tdg_widget;
  Widget close_grip, resize_grip, axis_grip;
  Widget axis;
  Widget contour;
  Widget xy_plot;
  int num_pulldowns;
  int cur_pulldown;
  FacTdgPulldown* pulldown;
  int selected;
  TdgCameraAtts camera;
  int label_height, label_x, label_y, label_width;
  int int_facet_width;
  int menu_y, menu_height;
  int num_points;
  XtPointer x_values, y_values;
  String title, xlabel, ylabel;
} FacTdgPart;

typedef struct _FacTdgRec {
  CorePart core;
  CompositePart composite;
  FacTdgPart tdg;
} FacTdgRec;

// The camera file: seven lines (eye, reference point, front, back, up
// vector, perspective flag, field of view). Reading fails (-1, the camera
// untouched) unless all thirteen values are there.
int FacTdgWriteCameraFile(FILE* fp, const TdgCameraAtts* camera);
int FacTdgReadCameraFile(FILE* fp, TdgCameraAtts* camera);
// "Save as ...": writes the window's current camera to name (".cam" added
// unless there); 0 when written.
int FacTdgSaveCamera(Widget w, const char* name);
// "Reset" (name null: the saved camera, nothing while none was saved) and
// "Reset from ..." (a camera file); 0 when the camera was set.
int FacTdgResetCamera(Widget w, const char* name);
// The File menu of a plot window: the plot's points (".xy") or a PostScript
// page of it (".ps"); 0 when written.
int FacTdgWritePlot(Widget w, const char* name, int postscript);
