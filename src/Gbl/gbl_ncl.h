#pragma once
// Display upkeep after the cracks of the geometry level changed.

// Redraws the core views of the geometry and subdomain levels and the
// crack feature view, then sets the geometry level's dangling-edge flag
// from the face check.
void UpdateCrackDisplay();
// Sets the geometry level's dangling-edge and dangling-face flags from the
// face and region checks; 1 when the faces pass (and, unless the model is
// a shell model, the regions too), 0 otherwise (an information error
// raised) or when the database is empty.
int gbl_update_homog_data();
// UpdateCrackDisplay, then gbl_update_homog_data.
void gbl_ncl_update_display();
