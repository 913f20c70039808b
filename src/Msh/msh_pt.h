#pragma once
// Points of the surface meshers: a point of the meshing space (face
// parameters or plane coordinates) with the vertex it stands for and its
// smoothing class, and a point in space.

struct vertex_desc;

typedef struct _mshPt {
  float u;
  float v;
  struct vertex_desc* vt;  // the model vertex, null for a point the mesher makes
  int m_type_msh;          // smoothing class: 0 movable, 1 and 3 fixed, 2 template
} mshPt;

typedef struct _mshPt3d {
  float x;
  float y;
  float z;
} mshPt3d;

// Maps a point of the meshing space to the surface.
typedef int (*mshIntFunc)(struct _mshPt* pt, struct _mshPt3d* xyz);
