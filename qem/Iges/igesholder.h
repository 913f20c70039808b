#pragma once
// Holders of the IGES entities that can only be converted once the whole
// file is known: copies of vertex lists, edge lists, loops, faces, shells,
// solids, composite curves, curves on surfaces, trimmed surfaces and
// surfaces of revolution, with their pointers resolved into object handles
// (0 where the entity produced no object). Every array is the holder's own
// copy. IgesTopology is the list of the holders of one import.
//
// Factories ("new") and selectors, each answering the receiver unless a
// result is named; an index outside the holder's arrays gives 0 and writes
// absent values:
//   SurfRev: new (int num, line, OdcObject* objects, double* start,
//       double* finish); "setTrans" (double r[9], double t[3]); "free"
//   IgesVertex: new (int num, double* x, double* y, double* z);
//       "getNumVertex" -> num; "getVertex" (indx, double* x, y, z); "free"
//   IgesEdge: new (int num, OdcObject* curves, OdcObject* verts (start and
//       end list per edge), int* indices (pairs)); "getNumEdges";
//       "getEdge" (indx, OdcObject* curve, OdcObject verts[2], int idx[2])
//   IgesLoop: new (int num, OdcClassRec** types, OdcObject* edges,
//       int* offs, int* orient); "getNumEdges"; "getEdge" (indx,
//       OdcClassRec** type, OdcObject* edge, int* offs, int* orient)
//   IgesFace: new (int num, OdcObject* loops, surface, int outer_loop);
//       "getNumLoops"; "getLoop" (indx, OdcObject* surface, OdcObject* loop,
//       int* outer)  outer flag only for loop 0
//   IgesShell: new (int num, OdcObject* faces, int* orient); "getNumFaces";
//       "getFace" (indx, OdcObject* face, int* orient)
//   IgesMsbo: new (int num, OdcObject* shells, int* orient, int mat);
//       "getNumShells"; "getShell" (indx, OdcObject*, int*); "getMaterial"
//   IgesCompCrv: new (int num, OdcObject* entities); "getNumEntities";
//       "getEntity" (indx) -> handle
//   IgesCrvOnParamSurf: new (surface, param_curve, curve, int create_type,
//       int pref_rep); "getCurve" (OdcObject* surface, OdcObject* param,
//       OdcObject* curve, int* create_type, int* pref_rep)
//   IgesTrimParamSurf: new (int surface index, int num, OdcObject* bounds);
//       "getNumBounds"; "getBound" (indx) -> handle
//   IgesTopology: new (); "addObject" (holder) -> its index;
//       "getNumberOfObjects"; "getObject" (indx) -> handle or 0; "free"
//       releases the list only
// Every holder answers "free", which releases its arrays and itself.
#include "Odcp/odc.h"

extern OdcClassRec* SurfRevClass;
extern OdcClassRec* IgesVertexClass;
extern OdcClassRec* IgesEdgeClass;
extern OdcClassRec* IgesLoopClass;
extern OdcClassRec* IgesFaceClass;
extern OdcClassRec* IgesShellClass;
extern OdcClassRec* IgesMsboClass;
extern OdcClassRec* IgesCompCrvClass;
extern OdcClassRec* IgesCrvOnParamSurfClass;
extern OdcClassRec* IgesTrimParamSurfClass;
extern OdcClassRec* IgesTopologyClass;

// 1 when obj is a live object of class c or one of its subclasses.
int IgesIsKind(OdcObject obj, OdcClassRec* c);
