// The faces of a crack and of a face collection, the angle between face
// normals at a common edge and the orientation walk.
#include "Red/red_supcrk_faces.h"

#include <cmath>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_local.h"

// While both normal hooks answer 0, red_AngleBtwnFaceNormals fails and the orientation walk turns
// no face over, though faces still join the set.
int (*red_face_normal_at_pt)(Face* f, const GeoPoint* pt, GeoPoint* normal) =
    [](Face*, const GeoPoint*, GeoPoint*) { return 0; };
int (*red_face_normal_at_centre)(Face* f, GeoPoint* normal) = [](Face*, GeoPoint*) { return 0; };

namespace red_crk {

// Follows only the first loop of the face's first use, so edges of further loops, such as holes,
// are not returned. An edge the loop uses twice appears twice. A loop without edge-uses gives an
// empty list.
std::vector<Edge*> first_loop_edges(Face* f) {
  std::vector<Edge*> out;
  if (f == nullptr || f->ffu_ptr == nullptr) return out;
  Loopuse* lu = f->ffu_ptr->fulu_ptr;
  if (lu == nullptr || lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return out;
  Edgeuse* first = lu->dwn.lueu_ptr;
  Edgeuse* eu = first;
  // The guard bounds the walk if the ring never returns to its first edge-use.
  for (size_t guard = 0; eu != nullptr && guard < 1000000; ++guard) {
    out.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
    if (eu == first) break;
  }
  return out;
}

// A face may have several uses on the same edge, so it is listed only once. Edge-uses that do not
// belong to a loop lead to no face and are skipped.
std::vector<Face*> faces_on_edge(Edge* e) {
  std::vector<Face*> out;
  Edgeuse* first = nullptr;
  red_g_eue(e, FIRST, &first);
  for (Edgeuse* eu = first; eu != nullptr;) {
    if (eu->upptr == LOOPUSE && eu->up.eulu_ptr != nullptr && eu->up.eulu_ptr->lufu_ptr != nullptr) {
      Face* f = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      bool seen = false;
      for (Face* g : out) seen = seen || g == f;
      if (!seen && f != nullptr) out.push_back(f);
    }
    red_g_eue(e, NEXT, &eu);
    if (eu == first) break;
  }
  return out;
}

}  // namespace red_crk

namespace {

bool listed(const std::vector<Edge*>& list, Edge* e) {
  for (Edge* x : list)
    if (x == e) return true;
  return false;
}

// The walk shared by the two orientation entries: the consistent set
// starts with `set`, the faces to orient are `col`; 1 when every col face
// joined the set within its capacity.
int orient_walk(std::vector<Face*> set, std::vector<Face*> col, size_t capacity) {
  // The size the set reaches if every face joins: one starting face and three to orient give 4. A
  // face that touches nothing in the set leaves it at 3, and the answer is 0.
  const size_t want = set.size() + [&col] {
    size_t n = 0;
    for (Face* f : col) n += f != nullptr;
    return n;
  }();
  // Each pass adds one face, and the grown set is compared again, so orientation spreads from
  // neighbour to neighbour. The vectors are copies; emptying slots does not alter the caller's
  // lists.
  for (;;) {
    Face* rev = nullptr;
    if (red_CompareFaceNormals(static_cast<int>(set.size()), set.data(), static_cast<int>(col.size()),
                               col.data(), &rev) != 1 ||
        rev == nullptr)
      break;
    if (set.size() + 1 > capacity) return 0;
    set.push_back(rev);
    for (Face*& f : col)
      if (f == rev) {
        // An emptied slot is skipped by red_CompareFaceNormals, which keeps the face from being
        // picked again and makes the loop end.
        f = nullptr;
        break;
      }
  }
  return set.size() == want ? 1 : 0;
}

}  // namespace

// An edge shared by several faces counts once: two four-sided faces with one common edge give 7. A
// null collection gives 0.
int red_GetNumEdgesOnFaces(_gblFaceCollection* faces, int* n_edges) {
  std::vector<Edge*> list;
  list.reserve(10);
  for (int i = 0; faces != nullptr && i < faces->num_faces; ++i)
    for (Edge* e : red_crk::first_loop_edges(faces->face_data[i].face))
      if (!listed(list, e)) list.push_back(e);
  *n_edges = static_cast<int>(list.size());
  return 1;
}

// Lists edges in the order red_GetNumEdgesOnFaces counts them, so that count is the room needed.
// With less room it answers 0 after filling the n_edges entries.
int red_GetAllEdgesOnFaces(_gblFaceCollection* faces, int n_edges, Edge** e_list) {
  std::vector<Edge*> list;
  for (int i = 0; faces != nullptr && i < faces->num_faces; ++i)
    for (Edge* e : red_crk::first_loop_edges(faces->face_data[i].face)) {
      // Repeats are skipped before the room is checked, so a list that is exactly full does not
      // fail on an edge it already holds.
      if (listed(list, e)) continue;
      if (static_cast<int>(list.size()) >= n_edges) return 0;
      e_list[list.size()] = e;
      list.push_back(e);
    }
  return 1;
}

namespace {

// Taking the main side only makes a pair of crack faces count once; the mate carries the opposite
// side.
std::vector<Face*> crack_faces(OdcObject crk_obj) {
  std::vector<Face*> out;
  for (Face* f : red_crk::model_faces())
    if (red_face_in_crack_obj(f, crk_obj) && red_crk::side(FACE, f) == red_crk::kSMain) out.push_back(f);
  return out;
}

}  // namespace

int red_NumCrackFaces(OdcObject crk_obj, int* n_faces) {
  *n_faces = static_cast<int>(crack_faces(crk_obj).size());
  return 1;
}

int red_GetCrackFaces(OdcObject crk_obj, int n_faces, Face** f_list) {
  red_setmodel(GEO_MODEL);
  std::vector<Face*> faces = crack_faces(crk_obj);
  // Checked before copying, so nothing is written when the room is too small.
  if (static_cast<int>(faces.size()) > n_faces) return 0;
  for (size_t i = 0; i < faces.size(); ++i) f_list[i] = faces[i];
  return 1;
}

// The first match in loop order wins, even if the face touches several crack faces. The outputs
// stay as they were when the answer is 0.
int red_GetAdjCrkFace(Face* face, int n_crk_faces, Face** crk_faces, Face** adj_face,
                      Edge** adj_edge) {
  for (Edge* e : red_crk::first_loop_edges(face))
    for (Face* g : red_crk::faces_on_edge(e)) {
      // The face lies on its own edges and would otherwise match itself if listed.
      if (g == face) continue;
      for (int i = 0; i < n_crk_faces; ++i)
        if (crk_faces[i] == g) {
          *adj_face = g;
          *adj_edge = e;
          return 1;
        }
    }
  return 0;
}

// Measures at the middle of the edge's parameter range, for example 0.5 for a range of 0 to 1. A
// face without a normal there falls back to its centre normal; if that fails too, the answer is 0
// and the angle is not written.
int red_AngleBtwnFaceNormals(Edge* e_com, Face* face1, Face* face2, float* angle) {
  float box[2];
  red_edge_parbox(e_com, box);
  float mid = 0.5f * (box[0] + box[1]);
  GeoPoint pivot{};
  red_edge_pt_at_par(e_com, &mid, &pivot);
  GeoPoint n[2];
  Face* f[2] = {face1, face2};
  for (int i = 0; i < 2; ++i)
    if (!red_face_normal_at_pt(f[i], &pivot, &n[i]) && !red_face_normal_at_centre(f[i], &n[i]))
      return 0;
  // The angle function takes points, so each normal is added to the pivot to give the end of an
  // arm starting there.
  GeoPoint p1{pivot.x + n[0].x, pivot.y + n[0].y, pivot.z + n[0].z};
  GeoPoint p2{pivot.x + n[1].x, pivot.y + n[1].y, pivot.z + n[1].z};
  *angle = GeoAngPtAboutPt(&pivot, &p1, &p2);
  return 1;
}

namespace {

// Turns col over when its normal is more than 1.57 rad from that of the
// consistent face adj across edge e.
void orient_like(Face* adj, Edge* e, Face* col) {
  float angle = 0.0f;
  // Without a usable angle the face counts as consistent and is left unturned.
  if (!red_AngleBtwnFaceNormals(e, adj, col, &angle)) angle = 0.0f;
  if (std::fabs(angle) > 1.57f) red_rev_geoface(col);
}

}  // namespace

// Handles one face per call: the first entry that touches the set directly or through its mate.
// The answer 1 means a face was found, whether or not it was turned.
int red_CompareFaceNormals(int n_crk_faces, Face** crk_faces, int n_col_faces, Face** col_faces,
                           Face** rev_face) {
  for (int i = 0; i < n_col_faces; ++i) {
    *rev_face = nullptr;
    Face* f = col_faces[i];
    if (f == nullptr) continue;
    Face* adj = nullptr;
    Edge* e = nullptr;
    if (red_GetAdjCrkFace(f, n_crk_faces, crk_faces, &adj, &e)) {
      orient_like(adj, e, f);
      *rev_face = f;
      return 1;
    }
    Face* m = red_crk::mate(FACE, f);
    if (m != nullptr && red_GetAdjCrkFace(m, n_crk_faces, crk_faces, &adj, &e)) {
      // Puts the mate in the slot, since it is the sheet that touches the set. orient_walk
      // searches the slots for the returned face and would not find the mate otherwise.
      col_faces[i] = m;
      orient_like(adj, e, m);
      *rev_face = m;
      return 1;
    }
  }
  return 0;
}

// The first face of the collection gives the reference direction. The answer is 0 when some face
// cannot be reached from it across shared edges, directly or through mates.
int red_ChkFaceNormals(_gblFaceCollection* faces) {
  red_setmodel(GEO_MODEL);
  if (faces == nullptr || faces->num_faces <= 0) return 1;
  std::vector<Face*> set{faces->face_data[0].face};
  std::vector<Face*> col;
  for (int i = 1; i < faces->num_faces; ++i) col.push_back(faces->face_data[i].face);
  return orient_walk(set, col, static_cast<size_t>(faces->num_faces));
}

// The crack's main-side faces serve as the reference, and the collection's faces are turned to
// match them. Without such crack faces a non-empty collection has nothing to join, and the answer
// is 0.
int red_CrackFaceNormals(OdcObject crk_obj, _gblFaceCollection* faces) {
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_NumCrackFaces(crk_obj, &n);
  std::vector<Face*> set(static_cast<size_t>(n));
  if (n > 0 && !red_GetCrackFaces(crk_obj, n, set.data())) return 0;
  std::vector<Face*> col;
  for (int i = 0; faces != nullptr && i < faces->num_faces; ++i) col.push_back(faces->face_data[i].face);
  return orient_walk(set, col, set.size() + col.size());
}
