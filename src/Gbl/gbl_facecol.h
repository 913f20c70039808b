#pragma once
// The collection of faces picked for a command (the model-editing pages
// fill it; face reversal reads it).
#include "Red/red.h"

typedef struct _FaceData {
  Face* face;
  int f_type;  // the level of the face
} _FaceData;

typedef struct _gblFaceCollection {
  int num_faces;
  _FaceData* face_data;
} _gblFaceCollection;
