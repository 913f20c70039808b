// Collector prototypes of the meshing pages.
#include "Col/col_picks_msh.h"

ColObjRec TdMapNFacePoints = ColWaiting("Surface Collector", "Select multiple surfaces. ");
