// The modeller's database has the geometry level only and no volume
// meshes: deleting the mesh of a region has nothing to delete.
#include "Msh/msh3d.h"

int msh3d_delete(Region*) { return 1; }
