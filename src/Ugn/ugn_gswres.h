#pragma once
// Display resources of the model views and the level last displayed.
//
// The resources (read once from the application's resource database on
// the real-estate manager; the built-in defaults stand without one):
//   gswGEOPresentFlags ... gswMSHPresentFlags  (class gswPresentFlags,
//       type gswTopFlag, default "verts edges faces"): the kinds shown at
//       each hierarchy level;
//   gswCrkFacesPresentFlag, gswCrkEdgesPresentFlag, gswCrkVertsPresentFlag
//       (default 1) and gswFEMPresentFlag (default 0): the features shown.
typedef struct {
  int verts, edges, faces;
} gswTopFlag;

typedef struct {
  gswTopFlag GEOdefault, SDMdefault, SRGdefault, SDVdefault, MSHdefault;
  int crackFaces, crackEdges, crackVerts, FE_mesh;
} GswResources;

// The resource record (the same record on every call); the first call
// with a real-estate manager reads it.
GswResources* GswGetResources();
// Forgets what was read: the next GswGetResources reads again.
void GswForgetResources();
// The wanted kinds of a hierarchy level (GEO 0 ... MSH 4; GEO's for any
// other value).
const gswTopFlag* GswLevelFlags(const GswResources* res, int level);

// The displayable object of a hierarchy level: levels 1 ... 4 their own,
// anything else 0.
int GetDspObj(int level);
// Records the level (displayable object 0 ... 4) last displayed, which the
// "Model" dialog shows when opened; other values change nothing.
void SetDspObj(int dsp_obj);
// The level last recorded (0 at start).
int GswLastDspObj();
