#pragma once
// Menu pages and application functions of the root page.
#include "Men/uik.h"

extern UikCluster MainMenu;   // "Main Menu"
extern UikCluster AnalMenu;   // "Analysis Page Menu"

void gbl_read_geom();
void gbl_input_fys();
void gbl_input_afys();
void gbl_output_fys();
void gbl_output_afys();
void gbl_end_kalve();
