#pragma once
// The collector prototypes the command records of the analysis and results
// pages name. The picking itself (vertices, faces, lines and points on the
// modelling window, typed values) is not built yet: an interactive
// collector says so through the message hook and abandons its command.
// The dynamic-value collector works: its value is the pop-up index the
// command was started with.
#include "Col/col.h"

extern ColObjRec HitNVertex;        // picked vertices (a gblVtCollection)
extern ColObjRec HitNFaces;         // picked faces (a gblFaceCollection)
extern ColObjRec Keypad;            // one typed value
extern ColObjRec TdMapNLines;       // lines drawn on the modelling window
extern ColObjRec TdMapPoint;        // a surface point (Map_pnt)
extern ColObjRec Hit1MshVertex;     // a picked mesh vertex
extern ColObjRec Hit2MshVertex;     // a second picked mesh vertex
extern ColObjRec HitMshFaceVertex;  // a mesh face and one of its vertices
extern ColObjRec DynamicValueCol;   // the command's pop-up index
