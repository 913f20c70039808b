#pragma once
// The collector prototypes the command records of the pages name: vertices,
// faces, lines and points picked on the modelling window, typed values, and
// the dynamic-value collector whose value is the pop-up index the command
// was started with.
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
extern ColObjRec HitCrkEdgeVt;      // a crack front edge and its tip (a CrkObjEdgeDsc)
extern ColObjRec TdRegLine;         // a front-edge pick and a path (three TdgPickVector)
extern ColObjRec HitVertex;         // one picked vertex (a VtxPnt)
extern ColObjRec HitNEdges;         // picked edges
extern ColObjRec NclShellCrk;       // the edges and ends of a shell crack
extern ColObjRec NclPartThruCrk;    // a part-through template crack
extern ColObjRec NclPnySurfCrk;     // a penny-shaped template crack
extern ColObjRec NclSurfLoopCrk;    // a surface-loop template crack
extern ColObjRec HitEdge;           // one picked edge and the point on it (an EdgPnt)
extern ColObjRec TdRegion;          // a picked region (a RegData)
extern ColObjRec TdMapLine;         // two points on one face (a MapLine)
extern ColObjRec MapNPts;           // a face pick, then points on it (a gblPtCollection)
extern ColObjRec TdPoint;          // one point in space (a TdgVertex)
extern ColObjRec TdNPoint;          // points in space (a gblTdPtCollection)
extern ColObjRec CreateEdge;        // points through a region (a CreateEdgeDsc)
extern ColObjRec CreateFace;        // a chain of edges (a CreateFaceDsc)
extern ColObjRec IntrFcFromBdy;     // the boundary of an interior face (an IntrFcBdyDsc)
extern ColObjRec SubdvEdges;        // edges with their subdivision requests (a GblSbdvCol)
