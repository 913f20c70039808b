#pragma once
// The two buttons of the front-fit dialog while a crack shows a new front:
// "Calculate" fits the new front points with the values just entered and
// draws both; "Save" fits them alike and writes the fitted points to a
// ".fit" file. The crack and front edge are those of the propagation that
// opened the dialog.
#include <cstdio>

#include "Dgb/dgb_crkgrow.h"
#include "Odcp/odc.h"

struct edge_desc;

// The crack and front edge whose new front is being fitted (0, null: none).
extern OdcObject crk_show_obj;
extern edge_desc* crk_show_edge;

// "Calculate": 1 when the front was fitted and drawn.
int gbl_prg_crk_front_helper(DgbPoly* rec);
// "Save": 1 when the fitted points were written; 0 when cancelled, when
// the fit failed or the file could not be written.
int gbl_save_crk_front_helper(DgbPoly* rec);

// Writes the ".fit" layout of n fitted points (x, y, z each); 1 on success.
int gbl_write_fit_file(std::FILE* fp, int n, const float* pts);

// Makes the two the dialog's button actions (at start-up).
void gbl_install_crkfit_hooks();
