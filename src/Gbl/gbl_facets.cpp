// Facet files: refused until the deck conversion is built.
#include "Gbl/gbl_facets.h"

#include "Utl/utl_echo.h"

int gbl_fem_ReadFacets(const char* path) {
  utl_echo("gbl_fem_ReadFacets: reading the facet file %s is not built yet\n", path ? path : "");
  return 0;
}
