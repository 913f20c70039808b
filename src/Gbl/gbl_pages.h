#pragma once
// The root page's model-file commands, the "Main Menu" page's hooks and the
// blocking file boxes through which every command chooses the files it
// reads and writes.
#include <cstdio>
#include <string>

#include "Men/uik.h"

extern UikCluster MainMenu;   // "Main Menu"

// Root-page commands. Reading a model file answers 1 after a read or a
// cancel, 0 after a failure; writing answers 1 when the model was written.
int gbl_read_geom();
int gbl_input_fys();
int gbl_input_afys();
int gbl_output_fys();
int gbl_output_afys();
int gbl_input_kalvern_file(int ascii);
int gbl_output_kalvern_file(int ascii);
// Ends the program (after saving a changed model when asked); 0 when the
// user cancelled the dialog or the save it asked for was not done.
int gbl_end_kalve();

// "Main Menu" page hooks: build-up, tear-down (1 when every check passed)
// and the availability of its sub-pages (1 with a model loaded).
int gbl_bldup_mainpage();
int gbl_trdwn_mainpage();
int gbl_avail_mainpage(const char* print_name = nullptr);
int gbl_avail_visualize(const char* print_name = nullptr);
int gbl_output_hyf(int what);
int gbl_output_coh(int what);

// A file request: receives the base name of the chosen file; output 0
// chooses an existing file, 1 a name to write; ascii selects the extension
// "afys" (else "fys").
struct GblFileRequest {
  std::string* base;
  int output;
  int ascii;
};
// The chosen file's full name (valid until the next call), or null when
// cancelled; sets *req->base.
const char* gbl_get_file(GblFileRequest* req);
// Asks for an existing file (ext without the dot, or null for any) and
// opens it for reading (text mode with ascii 1, else binary); the chosen
// path goes to *name. 1 when a file is open, 0 when cancelled or the file
// cannot be opened ("FILE_OPEN_ERR").
int gbl_getopen_userfile(const char* ext, FILE** fp, std::string* name, int ascii);
// Asks for a name to write (".ext" appended unless the name ends in it)
// and creates the file ("w" with ascii 1, else "wb"). 1 or 0 as above.
int gbl_getopen_outputfile(const char* ext, FILE** fp, std::string* name, int ascii);
int gbl_close_userfile(FILE* fp);

// The view of the modelling window after a model or geometry read.
typedef struct {
  float center[3];
  float half_space;
  float pers_angle;
} ViewData;
extern ViewData view_data;

// The modelling window's view and label, installed by the interactive
// program (null: nothing to reset).
extern int (*gbl_reset_mod_view)(ViewData* view);
extern int (*gbl_reset_mod_name)(const char* name);
// The model's centre and half size become the view (perspective 30
// degrees), given to the modelling window with the label `name`.
void gbl_reset_view_and_name(const float center[3], float half, const char* name);
// A model file just read shown: the view fitted to its bounding box, the
// window labelled with the model's name, every displayable object brought
// up to date.
void gbl_show_read_model();
// How the end command ends the program (std::exit unless a test replaces
// it).
extern void (*gbl_end_exit)(int status);
