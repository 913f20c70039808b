#pragma once
// Collector prototypes of the meshing pages (see col_picks.h).
#include "Col/col_picks.h"

extern ColObjRec TdMapNFacePoints;  // one point per picked face (a gblPtCollection)
extern ColObjRec Hit4Vertex;        // four picked vertices (VtxPnt[4])
extern ColObjRec Hit3Vertex;        // three picked vertices (VtxPnt[3])
extern ColObjRec TdHit8VtsOnReg;    // a region and eight of its vertices (a VtsReg)
extern ColObjRec HitFace;           // one picked face at the page's level (a Face)
extern ColObjRec SweptMesh;         // source, target and sweep entities (a SweptMeshDsc)
