// Arbitrary 3D cracks from picked faces: classification of the pick and
// the crack messages that make, extend or branch a crack.
#include "Gbl/gbl_crk3d.h"

#include <algorithm>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_ncl.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk_tear.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Turns picked faces into a new crack or into growth of an existing one. The edges of the pick
// decide the case: edges already on a crack lead to merging, front propagation or a branch, and
// otherwise a new crack is made, a branching one when an edge carries more than two picked faces.
// The work itself is done by messages to the crack object, where "initiate" has to come before
// "tearMoreFaces". Face normals are checked before those messages, and the display and homogeneous
// data are refreshed after them.
OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

void say(const char* text, const char* echo) {
  uikglobal.gbl_message(UIK_MSG_INFO, text);
  utl_echo("%s", echo);
}

void not_adjacent(const char* who) {
  uikglobal.gbl_message(UIK_MSG_INFO, "Collected faces not all adjacent");
  utl_echo("%s: Collected faces not all adjacent.\n", who);
}

// An entry cleared to null no longer matches a face, which is how gbl_new_branch_crk hides faces
// already taken.
bool picked(const _gblFaceCollection* faces, Face* f) {
  for (int i = 0; i < faces->num_faces; ++i)
    if (faces->face_data[i].face == f) return true;
  return false;
}

std::vector<Face*> faces_on(Edge* e) { return red_faces_around_edge(e); }

std::vector<Edge*> edges_of(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_eflist(f, out.data(), n);
  return out;
}

// The edges are counted first to size the list; a failed fill gives an empty list, not a partly
// filled one.
std::vector<Edge*> picked_edges(_gblFaceCollection* faces) {
  int n = 0;
  red_GetNumEdgesOnFaces(faces, &n);
  std::vector<Edge*> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0 && !red_GetAllEdgesOnFaces(faces, n, out.data())) out.clear();
  return out;
}

OdcObject new_crack() {
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(&ThreeDCrkClassRec, "new", CRK_TYPE_THREED, 0));
}

// Sends "tearMoreFaces" with one face; its answer.
int tear_one(OdcObject crk, Face* f, int branch_code) {
  // The one-face collection lives on the stack and is valid only while the message is being
  // handled.
  _FaceData d{f, 0};
  _gblFaceCollection one{1, &d};
  return static_cast<int>(OdcSendMsg(crk, "tearMoreFaces", arg(&one), branch_code));
}

}  // namespace

// Counts the faces around the edge that are in the pick: with four faces at an edge and three of
// them picked the result is 3, which callers treat as a branch.
int gbl_branch_count(Edge* e, const _gblFaceCollection* faces) {
  int count = 0;
  for (Face* f : faces_on(e))
    for (int i = 0; i < faces->num_faces; ++i) count += faces->face_data[i].face == f;
  return count;
}

int gbl_ncl_3Dcrk(_gblFaceCollection* faces) {
  if (faces == nullptr || faces->num_faces <= 0) return 0;
  red_setmodel(GEO_MODEL);
  // One face already on a crack surface refuses the whole pick before anything is changed.
  for (int i = 0; i < faces->num_faces; ++i)
    if (sas_FaceIsPartOfCrk(faces->face_data[i].face)) {
      utl_echo("A collected face is already part of a crack surface.\n");
      return 0;
    }
  const std::vector<Edge*> edges = picked_edges(faces);
  std::vector<OdcObject> cracks;
  int touching = 0, on_crack = 0;
  for (Edge* e : edges) {
    if (!sas_EdgeIsPartOfCrk(e)) continue;
    ++on_crack;
    const DCedge code = sas_GetDCedge(e);
    // A single edge with one of these codes makes the pick a branch; with none of them it extends
    // the front. Five crack edges of which one is eSurf therefore give a branch.
    if (code == eSurf || code == eOpenBdry || code == eBranch) ++touching;
    OdcObject c = 0;
    // Several edges of one crack add it once, so the list size tells one crack from many.
    if (sas_GetCrkGeoEdge(e, &c) && c &&
        std::find(cracks.begin(), cracks.end(), c) == cracks.end())
      cracks.push_back(c);
  }
  if (on_crack > 0) {
    if (cracks.size() > 1) {
      say("Merging cracks", "Merging cracks\n");
      gbl_merge_3Dcrk(cracks.data(), faces);
    } else if (cracks.size() == 1 && touching == 0) {
      say("Propagating crack front", "Propagating crack front\n");
      gbl_prop_3Dcrk(cracks[0], faces);
    } else if (cracks.size() == 1) {
      say("New branch crack segment", "New branch crack segment\n");
      gbl_prop_branch_crk(cracks[0], faces);
    }
    return 1;
  }
  for (Edge* e : edges)
    if (gbl_branch_count(e, faces) > 2) {
      say("New branching crack", "New branching crack!\n");
      // The copy is needed because gbl_new_branch_crk takes a pointer to edges it could write, and
      // edges is const.
      std::vector<Edge*> list = edges;
      return gbl_new_branch_crk(faces, static_cast<int>(list.size()), list.data());
    }
  return gbl_new_3Dcrk(faces);
}

int gbl_new_3Dcrk(_gblFaceCollection* faces) {
  // Checked before the crack object is made, so a refusal leaves nothing to free.
  if (!red_ChkFaceNormals(faces)) {
    not_adjacent("gbl_new_3Dcrk");
    return 0;
  }
  const OdcObject crk = new_crack();
  const int result = static_cast<int>(OdcSendMsg(crk, "initiate", arg(faces)));
  // Validity is asked whatever "initiate" answered, so an object left without a valid crack is
  // freed.
  if (!OdcSendMsg(crk, "isCrackValid")) OdcSendMsg(crk, "free");
  if (result) UpdateCrackDisplay();
  gbl_update_homog_data();
  return result;
}

int gbl_prop_3Dcrk(OdcObject crk, _gblFaceCollection* faces) {
  red_setmodel(GEO_MODEL);
  if (!red_CrackFaceNormals(crk, faces)) {
    not_adjacent("gbl_prop_3Dcrk");
    return 0;
  }
  // The whole pick goes in one message with branch code 0, unlike a branch, which is torn face by
  // face with code 1.
  const int result = static_cast<int>(OdcSendMsg(crk, "tearMoreFaces", arg(faces), 0));
  if (result) UpdateCrackDisplay();
  gbl_update_homog_data();
  return result;
}

int gbl_prop_branch_crk(OdcObject crk, _gblFaceCollection* faces) {
  if (!red_ChkFaceNormals(faces)) {
    not_adjacent("gbl_prop_branch_crk");
    return 0;
  }
  // The first face refused ends the loop; faces torn before it remain, so the refresh below is
  // still needed.
  for (int i = 0; i < faces->num_faces; ++i)
    if (!tear_one(crk, faces->face_data[i].face, 1)) break;
  UpdateCrackDisplay();
  gbl_update_homog_data();
  return 1;
}

int gbl_merge_3Dcrk(const OdcObject*, _gblFaceCollection*) {
  say("Cannot merge crack objects yet", "Cannot merge crack objects yet\n");
  return 0;
}

// Collects the picked faces reachable from start across shared edges, never crossing a branch
// edge, so that each arm of a branching crack becomes its own segment. It uses a stack of its own
// instead of recursion, and appends to segment, whose present faces count as visited.
void gbl_GetAdjBranchFaces(Face* start, const _gblFaceCollection* faces, Edge* const* branch,
                           int n_branch, std::vector<Face*>* segment) {
  auto in_segment = [&](Face* f) {
    return std::find(segment->begin(), segment->end(), f) != segment->end();
  };
  auto is_branch = [&](Edge* e) { return std::find(branch, branch + n_branch, e) != branch + n_branch; };
  std::vector<Face*> stack{start};
  while (!stack.empty()) {
    Face* f = stack.back();
    stack.pop_back();
    // A face can be pushed by several neighbours before it is taken, so it is tested again here.
    if (in_segment(f)) continue;
    segment->push_back(f);
    std::vector<Face*> next;
    for (Edge* e : edges_of(f)) {
      if (is_branch(e)) continue;
      for (Face* g : faces_on(e))
        if (g != f && picked(faces, g) && !in_segment(g)) next.push_back(g);
    }
    // Last pushed is taken first: keep the order the faces were met in.
    stack.insert(stack.end(), next.rbegin(), next.rend());
  }
}

int gbl_new_branch_crk(_gblFaceCollection* faces, int num_edges, Edge** edges) {
  std::vector<Edge*> branch;
  for (int i = 0; i < num_edges; ++i)
    if (gbl_branch_count(edges[i], faces) > 2) branch.push_back(edges[i]);
  // The pick is worked on a copy: faces taken by a segment are cleared.
  std::vector<_FaceData> left(faces->face_data, faces->face_data + faces->num_faces);
  // pick points into left, so clearing a face in left at once removes it from pick as well.
  _gblFaceCollection pick{faces->num_faces, left.data()};
  std::vector<std::vector<Face*>> segments;
  // An edge with three picked faces can start three segments; a segment that reaches a second
  // branch edge is not collected again from there.
  for (Edge* e : branch)
    for (Face* f : faces_on(e)) {
      // Only picked faces no segment has taken start one.
      if (!picked(&pick, f)) continue;
      std::vector<Face*> seg;
      gbl_GetAdjBranchFaces(f, &pick, branch.data(), static_cast<int>(branch.size()), &seg);
      for (_FaceData& d : left)
        if (std::find(seg.begin(), seg.end(), d.face) != seg.end()) d.face = nullptr;
      segments.push_back(seg);
    }
  // A face still present touches no segment, for example one lying apart from every branch edge,
  // and the whole pick is refused.
  for (const _FaceData& d : left)
    if (d.face) {
      utl_echo("Face does not belong to a single branch segment of the crack.\n");
      return 0;
    }
  // Normals are compared within one segment at a time, and all segments must pass before a crack
  // object exists.
  for (std::vector<Face*>& seg : segments) {
    std::vector<_FaceData> data;
    for (Face* f : seg) data.push_back(_FaceData{f, 0});
    _gblFaceCollection c{static_cast<int>(data.size()), data.data()};
    if (!red_ChkFaceNormals(&c)) {
      not_adjacent("gbl_new_branch_crk");
      return 0;
    }
  }
  if (segments.empty() || segments[0].empty()) return 0;
  const OdcObject crk = new_crack();
  // The crack is started from a single face, and the others are torn onto it one by one.
  _FaceData first{segments[0][0], 0};
  _gblFaceCollection one{1, &first};
  if (!OdcSendMsg(crk, "initiate", arg(&one))) {
    OdcSendMsg(crk, "free");
    return 0;
  }
  for (size_t s = 0; s < segments.size(); ++s)
    for (size_t i = s == 0 ? 1 : 0; i < segments[s].size(); ++i)
      if (!tear_one(crk, segments[s][i], 1)) return 1;
  UpdateCrackDisplay();
  gbl_update_homog_data();
  return 1;
}
