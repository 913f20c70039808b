// Collector prototypes of the meshing pages.
#include "Col/col_picks_msh.h"

ColObjRec TdMapNFacePoints = ColWaiting("Surface Collector", "Select multiple surfaces. ");
ColObjRec SweptMesh = ColWaiting("Swept Mesh Collector",
                                 "Pick the source faces, the target faces and the sweep edges.");
ColObjRec HitFace = ColWaiting("Face Collector", "Pick a face.");
