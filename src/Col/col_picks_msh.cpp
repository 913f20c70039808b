// Collector prototypes of the meshing pages.
#include "Col/col_picks_msh.h"

ColObjRec TdMapNFacePoints = ColWaiting("Surface Collector", "Select multiple surfaces. ");
ColObjRec Hit4Vertex = ColWaiting("Four Vertex Collector", "Pick the four corner vertices.");
ColObjRec Hit3Vertex = ColWaiting("Three Vertex Collector", "Pick the three corner vertices.");
ColObjRec TdHit8VtsOnReg =
    ColWaiting("Region Corner Collector", "Pick a region, then its eight corner vertices.");
