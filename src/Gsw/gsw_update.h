#pragma once
// Displayable objects and feature views of the modelling window.
//
// Displayable objects: 0 .. 4 the views of the hierarchy levels GEO .. MSH,
// 5 the crack features (feature views 0, 1, 2), 6 the finite-element mesh
// of the volume meshes (feature view 3). Each has an age in the program
// state (OLD, NEW); an object is rebuilt only when OLD. A command that
// changed the model calls gsw_BuildDisplayableObject unless the default
// segment is open (gsw_tst_defsegopen), then gsw_UpdateDisplayableObject.
//
// Feature views: 0 crack faces, 1 crack edges, 2 crack vertices, 3 the
// finite-element mesh; drawn over the level views, each shown when its
// flag is set.
#include "Gsw/gsw_seg.h"

typedef int DspObj;
typedef int gswFeatureIndex;
enum { GSW_NUM_DSPOBJ = 7, GSW_NUM_FEATURES = 4 };

// The model changed in a way that affects the object: marks it (and, for a
// level, every finer level) OLD and updates it.
void gsw_BuildDisplayableObject(int object);
// Shows the object, rebuilding it first when it is OLD.
void gsw_UpdateDisplayableObject(int object);

void gsw_InitFeatures();
void gsw_ResetFeatures();
// The flag of a feature (0 .. 3; other indexes are ignored). These two work
// in batch runs too and draw nothing.
void gsw_QueryFeatureView(int feature, int* on);
void gsw_AlterFeatureView(int feature, int on);
// Rebuilds the segment of one feature (a feature that does not exist keeps
// its segment).
void gsw_BuildFeatureView(int feature);
// Shows exactly the features whose flag is set.
void gsw_PresentFeatureView();
// The segment record of a feature (feature 0's for an index out of range).
const gswSegData* gsw_FeatureSegment(int feature);

struct _mshMesh3d;
// Draws the linear elements of a volume mesh (4, 5, 6 and 8 nodes) as line
// segments between their nodes into the open vector buffer; elements of
// other node counts are left out.
void gsw_DrawVolumeMesh(const struct _mshMesh3d* msh);
