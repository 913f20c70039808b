#pragma once
// The "Subdivie Edges Menu" page: the current subdivision settings (number
// of segments and their first-to-last ratio, optionally centre or ANSYS
// biased, or a segment length), applied to picked subregion edges or to
// every edge not yet set, reset, and shown per edge; and the fixed
// subdivisions the crack-front regions ask for.
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_map.h"  // EdgPnt
#include "Gbl/gbl_modelmenus.h"


// Page hooks; available unless the database is empty, the model open, or
// the geometry or subdomain levels have dangling edges or faces or the
// subregion level dangling edges.
int gbl_bldup_sdvpage();
int gbl_trdwn_sdvpage();
int gbl_bldup_sdvcmd();
int gbl_avail_sdvpage(const char* print_name = nullptr);

// The seven lines of the settings list, rebuilt from the program state.
void gbl_bldmsg_sdv();
const char* gbl_sdv_line(int index);

// Setting commands: 1 when the settings changed, 0 when a non-positive
// value was refused.
int gbl_set_numsdvs(float value);
int gbl_set_lensdvs();
int gbl_set_sdvratio(float first, float last);
int gbl_unit_sdvratio();
int gbl_1n_sdvratio();
int gbl_revert_sdvratio();
int gbl_sdv_db();

// Subdivides the picked edges by their requests; 1 when one succeeded.
int gbl_sdv_ve(GblSbdvCol* col);
// Subdivides every edge still at its default subdivision (retain 0: not
// those on faces marked to be retained), after a confirmation.
int gbl_sdv_all_edges(int retain);
int gbl_sdv_all();
int gbl_sdv_all_retain();
// Resets every subdivision after a confirmation.
int gbl_sdv_reset();
// Shows the picked edge's segments and ratio.
int gbl_sdv_get_cur(EdgPnt* edge_pt);

// A geometry edge's subregion edge into n equal segments (set by the user).
int gbl_sdv_se(Edge* e_geo, int n);
// A geometry edge's subregion edge subdivided so that xyz[1 .. n - 2] are
// its interior vertices (xyz[0] and xyz[n - 1] at its ends, from either
// end); the subdivision display is rebuilt with redraw. 1 / 0.
int gbl_sdv_at_xyz(Edge* e_geo, int n, const float (*xyz)[3], int redraw);
