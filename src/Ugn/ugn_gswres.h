#pragma once
// Display resources of the model views and the level last displayed.
// This layer gives the built-in defaults (every kind of every level shown,
// the crack features on, the finite-element mesh off); the modelling
// window's menus read the X resources in their place.

typedef struct {
  int verts, edges, faces;
} gswTopFlag;

typedef struct {
  gswTopFlag GEOdefault, SDMdefault, SRGdefault, SDVdefault, MSHdefault;
  int crackFaces, crackEdges, crackVerts, FE_mesh;
} GswResources;

// The resource record (the same record on every call).
GswResources* GswGetResources();
// The wanted kinds of a hierarchy level (GEO 0 ... MSH 4; GEO's for any
// other value).
const gswTopFlag* GswLevelFlags(const GswResources* res, int level);

// Records the level (displayable object 0 ... 4) last displayed; other
// values change nothing.
void SetDspObj(int dsp_obj);
// The level last recorded (0 at start).
int GswLastDspObj();
