#pragma once
// kalvern's start-up: the first-argument switch, the console-echo globals
// (Utl/utl_echo.h), the X resources and the root menu page.
#include <X11/Intrinsic.h>

#include "Men/uik.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacView.h"  // dial_widget, the view control
#include "Xtk/xtk_startup.h"  // CvtStringToFloat, ErrorHandler

// Runs the program as main does. Returns the exit status for the paths that
// end (help, unknown keyword); batch modes and the interactive path end the
// program themselves.
int kalv_main(int ac, char** av);

// The command line, kept after the toolkit has taken its own options out.
extern int argc;
extern char** argv;

// The echo-file name given after "-echo" (kept; no file is opened with it).
const char* kalv_echo_name();

// Top-level widgets of the interactive program.
extern Widget toplevel;     // real-estate manager, parent of all pop-ups
extern Widget mod_wind;     // modelling window

struct _AppResources {
  short x, y;
  char* view_model;
  float mag_fac;
  char* con_color_1;
  char* con_color_2;
  char* con_color_3;
  char* con_color_4;
  char* con_color_5;
  char* con_color_6;
  char* con_color_7;
  char* con_color_8;
  char* con_color_9;
  char* con_color_10;
  char* hilight_point_color;
  char* hilight_vector_color;
  char* hilight_face_color;
  char* hilight_region_color;
  char* def_mesh_color;
  char* crack_edge_color;
  char* crack_vertex_color;
  char* crack_face_color;
};

extern struct _AppResources AppResources;

// The fallback resources (null-terminated) and the application resources
// read into AppResources.
extern String fallback_resources[];
extern XtResource resources[];
extern const Cardinal num_resources;


// View and label of the modelling window (nothing happens before it exists).
void ResetModView(FacTdgView* vsp_stuff);
void ResetModName(const char* name);

// The root page.
extern UikCluster InitMenu;
void trdwn_initpage(void** cluster_data);
