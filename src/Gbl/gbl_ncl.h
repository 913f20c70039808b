#pragma once
// Display upkeep after a crack was put into the model.

// Brings the crack display and every level's display up to date.
void gbl_ncl_update_display();
