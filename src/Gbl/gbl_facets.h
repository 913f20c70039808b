#pragma once
// The facet file of a finite-element deck conversion.

// Reads the facets of a deck's outer faces from the file into the current
// model. The deck conversion is not part of this build yet: it says so
// and refuses (0).
int gbl_fem_ReadFacets(const char* path);
