// Handing one crack's surface over to another: normals turned like the
// other crack's faces, crack numbers replaced, and side marks cleared.
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk_local.h"

// Sizes the buffer from the face count first, then fills it; a failed listing returns 0 before any
// normal is touched, while a crack without faces passes on an empty collection.
int red_CrackCrackNormals(OdcObject crk_obj, OdcObject other) {
  int n = 0;
  red_NumCrackFaces(crk_obj, &n);
  std::vector<Face*> faces(static_cast<size_t>(n));
  if (n > 0 && !red_GetCrackFaces(crk_obj, n, faces.data())) return 0;
  std::vector<_FaceData> data;
  data.reserve(faces.size());
  for (Face* f : faces) data.push_back({f, 0});
  // The collection only points into data, so data must not grow or go away before the call below
  // returns.
  _gblFaceCollection col{static_cast<int>(data.size()), data.data()};
  return red_CrackFaceNormals(other, &col);
}

int red_ReplaceCrackNum(OdcObject crk_obj, OdcObject other) {
  red_setmodel(GEO_MODEL);
  for (Face* f : red_crk::model_faces())
    if (red_face_in_crack_obj(f, crk_obj)) red_face_set_crack_obj(f, other);
  // Edges hold a crack object of their own, so changing the faces alone would leave these naming
  // crk_obj.
  for (Edge* e : red_crk::model_edges())
    if (red_edge_in_crack_obj(e, crk_obj)) red_edge_set_crack_obj(e, other);
  return 1;
}

// A null array or a count of zero or less does nothing, and null entries are skipped.
void red_RemoveFaceSides(int count, Face** faces) {
  for (int i = 0; faces != nullptr && i < count; ++i)
    if (faces[i] != nullptr) red_crk::set_side(FACE, faces[i], red_crk::kSNot);
}

void red_RemoveEdgeSides(int count, Edge** edges) {
  for (int i = 0; edges != nullptr && i < count; ++i)
    if (edges[i] != nullptr) red_crk::set_side(EDGE, edges[i], red_crk::kSNot);
}
