#pragma once
// The collections of picked entities and points the model-editing commands
// receive from their collectors.
#include "Gbl/gbl_anlpage.h"   // gblVtCollection
#include "Gbl/gbl_facecol.h"   // _gblFaceCollection
#include "Red/red_chain.h"     // EdgeData, VtData

// Picked edges in pick order.
typedef struct _gblEdgeCollection {
  int num_edges;
  EdgeData* edge_data;
} gblEdgeCollection;

// Mapped points; when the collection describes one face, element 0 is the
// pick of the face and the later elements are points on it.
typedef struct _gblPtCollection {
  int num_pts;
  Map_pnt* pt_data;
} gblPtCollection;

// Points in space.
typedef struct _gblTdPtCollection {
  int num_pts;
  GeoPoint* pt_data;
} gblTdPtCollection;

#include <vector>

#include "Uik/uikglobal.h"

// The entities of a collection, in pick order.
inline std::vector<Edge*> gbl_edges_of(const gblEdgeCollection* col) {
  std::vector<Edge*> list;
  for (int i = 0; col && i < col->num_edges; ++i) list.push_back(col->edge_data[i].edge);
  return list;
}
inline std::vector<Face*> gbl_faces_of(const _gblFaceCollection* col) {
  std::vector<Face*> list;
  for (int i = 0; col && i < col->num_faces; ++i) list.push_back(col->face_data[i].face);
  return list;
}
inline std::vector<Vertex*> gbl_vts_of(const gblVtCollection* col) {
  std::vector<Vertex*> list;
  for (int i = 0; col && i < col->num_vts; ++i) list.push_back(col->vt_data[i].vt);
  return list;
}

// Deletes each listed entity that still exists (positive id) with del, the
// model of the level made current before each; a failure shows failed (at
// level 0) and, with stop, ends the walk. The result is that of the last
// deletion tried, 0 when none was.
template <typename T>
int gbl_delete_each(const std::vector<T*>& list, int (*del)(T*), M_sub_type model,
                    const char* failed, bool stop) {
  int result = 0;
  for (T* e : list) {
    if (!e || e->cnt <= 0) continue;
    red_setmodel(model);
    result = del(e) == 1;
    red_setmodel(model);
    if (result) continue;
    if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, failed);
    if (stop) break;
  }
  return result;
}
