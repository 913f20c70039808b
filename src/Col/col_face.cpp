// The collectors of model faces and edges: any number of faces
// (HitNFaces) or edges (HitNEdges) until FINISH, and one face (HitFace).
#include "Col/col_face.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "Col/col_keyset.h"
#include "Col/col_picks_msh.h"
#include "Col/col_work.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_show.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gsw/gsw_hilite.h"
#include "Utl/utl_mem.h"

Pick_pnt ColPickRay(const TdgPickVector* pick) {
  return Pick_pnt{pick->p0, pick->p1, pick->t0, pick->t1};
}

int ColWindowBox(Pick_box* box) {
  TdgPickVector c[4];
  if (!ColWindowCorners(c)) return 0;
  *box = {c[0].p0, c[1].p0, c[2].p0, c[3].p0, c[0].p1, c[1].p1, c[2].p1, c[3].p1};
  return 1;
}

int ColFacePick(int level, const TdgPickVector* pick, Map_pnt* out) {
  Pick_pnt ray = ColPickRay(pick);
  Map_pnt* list = nullptr;
  int count = 0;
  gbl_hit_face(level, &ray, &list, &count);
  int chosen = -1;
  if (count > 1) {
    ColMessage("Multiple faces found; choose desired face.");
    std::vector<Face*> faces;
    for (int i = 0; i < count; i++) faces.push_back(list[i].face);
    DgbFaceID rec{count, faces.data(), 1};
    if (DgbFaceShow(&rec) && rec.face_id >= 1 && rec.face_id <= count) chosen = rec.face_id - 1;
  } else if (count == 1) {
    chosen = 0;
  }
  if (chosen >= 0) *out = list[chosen];
  if (list) utl_free(list);
  return chosen >= 0;
}

int ColKeyInOnFace(Map_pnt* pt) {
  DgbCoordinates c{pt->x, pt->y, pt->z};
  if (!DgbBlockingCoordinates(&c)) return 0;
  GeoPoint at{c.x, c.y, c.z};
  float tol = pt->c_tol;
  Map_pnt projected{};
  if (!gbl_i_clstpt_face(pt->f_type, &tol, pt->face, &at, &projected, 1)) return 0;
  *pt = projected;
  return 1;
}

namespace {

// "Select All Visible" into a non-empty list asks for the membership of the
// entity this many places ahead early: the table of a large collection lies
// mostly out of cache.
constexpr size_t kMemberAhead = 16;

// Hands each entity of the kind's ring of the current model to take, in ring
// order; next_of is the ring's forward link. The database walker hands out
// the first entity (and checks the model), and is left there, as a walk of
// its own would leave it.
template <class Next, class Take>
void WalkRing(Desc_type kind, Next next_of, Take take) {
  void* const first = red_i_emptydb() ? nullptr : red_g_b(FIRST, kind);
  for (void* p = first; p != nullptr;) {
    void* const next = next_of(p);
    take(p);
    p = next == first ? nullptr : next;
  }
}

// ---------------------------------------------------------------------------
// Any number of faces or edges until FINISH. The two collectors differ in
// their entries, their hit tests and their texts (the traits below).

// Take the "Collected:" count list of a face or an edge collector down.
void RemoveColFaceList(void** list) { ColCancelCountList(list); }
void RemoveColEdgeList(void** list) { ColCancelCountList(list); }

struct FaceTraits {
  // A collected face keeps only what FINISH hands over: the face and its
  // level, not the point where it was hit.
  typedef _FaceData Entry;
  typedef Face* Key;
  typedef _gblFaceCollection Result;
  static Key KeyOf(const Entry& e) { return e.face; }
  static Entry FromKey(Key k, int level) { return Entry{k, level}; }
  static int Pick(int level, const TdgPickVector* pick, Entry* out) {
    Map_pnt hit{};
    if (!ColFacePick(level, pick, &hit)) return 0;
    *out = Entry{hit.face, hit.f_type};
    return 1;
  }
  // The faces wholly in the box, into *keys (emptied first).
  static void Bound(int level, Pick_box* box, std::vector<Key>* keys) {
    gbl_bound_faces(level, box, keys);
  }
  // The faces of the level's model in ring order; that model stays current.
  // The database walker hands out the first face (and checks the model) as
  // in WalkRing; the faces come from the ring kept between picks, a list
  // read in order instead of one link after the other.
  template <class Take>
  static void Walk(int level, Take take) {
    red_setmodel(static_cast<M_sub_type>(gblGetModelType(level)));
    if (red_i_emptydb() || red_g_b(FIRST, FACE) == nullptr) return;
    for (Face* f : gbl_face_ring()) take(f);
  }
  static void Hilite(const std::vector<Key>& keys) {
    gsw_hilite_faces(static_cast<int>(keys.size()), const_cast<Key*>(keys.data()));
  }
  // SELECT ALL shows the count once, when every face is in.
  static constexpr bool kCountEachSelected = false;
  static constexpr const char* kCount = "%d faces";
  static constexpr void (*RemoveList)(void**) = RemoveColFaceList;
  static constexpr const char* kMiss = "A face was not found at this location.  Try again or Quit";
  static constexpr const char* kMiss2 = "Hit FINISH when all faces are collected.";
  static constexpr const char* kRemoved = "Previously added face removed from list.";
  static constexpr const char* kAll = "All faces collected. Hit FINISH if done.";
  static constexpr const char* kVisible = "Visible faces collected. Hit FINISH if done.";
  static Result* Build(const std::vector<Entry>& list) {
    auto* r = static_cast<Result*>(utl_calloc(1, sizeof(Result)));
    r->num_faces = static_cast<int>(list.size());
    if (!list.empty()) {
      r->face_data = static_cast<_FaceData*>(utl_malloc(list.size() * sizeof(_FaceData)));
      std::copy(list.begin(), list.end(), r->face_data);
    }
    return r;
  }
  static std::vector<Key> Keys(const Result* r) {
    std::vector<Key> keys;
    for (int i = 0; i < r->num_faces; i++) keys.push_back(r->face_data[i].face);
    return keys;
  }
  static void Free(Result* r) {
    if (r->num_faces > 0) utl_free(r->face_data);
    utl_free(r);
  }
};

struct EdgeTraits {
  typedef EdgPnt Entry;
  typedef Edge* Key;
  typedef gblEdgeCollection Result;
  static Key KeyOf(const Entry& e) { return e.edge; }
  static Entry FromKey(Key k, int level) {
    Entry e{};
    e.edge = k;
    e.e_type = static_cast<M_sub_type>(level);
    return e;
  }
  static int Pick(int level, const TdgPickVector* pick, Entry* out) {
    Pick_pnt ray = ColPickRay(pick);
    return gbl_hit_edge(level, &ray, out);
  }
  static void Bound(int level, Pick_box* box, std::vector<Key>* keys) {
    keys->clear();
    Entry* list = nullptr;
    int count = 0;
    gbl_bound_edge(level, box, &list, &count);
    for (int i = 0; i < count; i++) keys->push_back(list[i].edge);
    utl_free(list);
  }
  // The edges of the current topology model, the level's model not
  // selected first.
  template <class Take>
  static void Walk(int, Take take) {
    WalkRing(EDGE, [](void* e) -> void* { return static_cast<Edge*>(e)->e_next; }, take);
  }
  static void Hilite(const std::vector<Key>& keys) {
    gsw_hilite_edges(static_cast<int>(keys.size()), const_cast<Key*>(keys.data()));
  }
  // SELECT ALL shows the count after each edge it takes.
  static constexpr bool kCountEachSelected = true;
  static constexpr const char* kCount = "%d edges";
  static constexpr void (*RemoveList)(void**) = RemoveColEdgeList;
  static constexpr const char* kMiss = "An edge was not found at this location.  Try again or Quit";
  static constexpr const char* kMiss2 = "Hit FINISH when all edges are collected.";
  static constexpr const char* kRemoved = "Previously added edge removed from list.";
  static constexpr const char* kAll = "All edges collected. Hit FINISH when done.";
  static constexpr const char* kVisible = "Visible edges collected. Hit FINISH if done.";
  static Result* Build(const std::vector<Entry>& list) {
    auto* r = static_cast<Result*>(utl_calloc(1, sizeof(Result)));
    r->num_edges = static_cast<int>(list.size());
    if (!list.empty()) {
      r->edge_data = static_cast<EdgeData*>(utl_malloc(list.size() * sizeof(EdgeData)));
      for (size_t i = 0; i < list.size(); i++)
        r->edge_data[i] = {list[i].edge, static_cast<int>(list[i].e_type)};
    }
    return r;
  }
  static std::vector<Key> Keys(const Result* r) {
    std::vector<Key> keys;
    for (int i = 0; i < r->num_edges; i++) keys.push_back(r->edge_data[i].edge);
    return keys;
  }
  static void Free(Result* r) {
    if (r->num_edges > 0) utl_free(r->edge_data);
    utl_free(r);
  }
};

template <class T>
struct ColNData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned n_col = 0;
  unsigned alloc_size = 20;
  int unpick_flag = 0;
  std::vector<typename T::Entry> pt_list;
  // The keys of pt_list, unless members_stale: SELECT ALL and "Select All
  // Visible" into an empty list take entities that are distinct already and
  // leave the table to be filled from the list when a pick first asks.
  ColKeySet<typename T::Key> members;
  bool members_stale = false;
  TdgSegment segment = nullptr;
  void* finish_data = nullptr;
  void* select_data = nullptr;
  void* unselect_data = nullptr;
  void* visib_button = nullptr;
  void* unpick_button = nullptr;
  void* count_list = nullptr;
  ColObj self = nullptr;
  typename T::Result* result = nullptr;  // what FINISH built
};

// What a collector of the kind leaves behind for the next one: the room of
// its pick list and membership table, emptied, and the buffer of the
// entities in view. Selecting all of a large model again then writes into
// pages it has written before instead of fresh ones on every press.
template <class T>
struct ColNSpare {
  std::vector<typename T::Entry> pt_list;
  ColKeySet<typename T::Key> members;
  std::vector<typename T::Key> in_view;  // "Select All Visible"'s answer
};

// Never destroyed, so that a collector released late at exit still finds it.
template <class T>
ColNSpare<T>& Spare() {
  static ColNSpare<T>* spare = new ColNSpare<T>();
  return *spare;
}

// Takes the spare room into a new collector's empty list and table.
template <class T>
void TakeSpare(ColNData<T>* s) {
  ColNSpare<T>& spare = Spare<T>();
  s->pt_list.swap(spare.pt_list);
  std::swap(s->members, spare.members);
}

// Keeps the larger room of a released collector's list and table, emptied.
template <class T>
void KeepSpare(ColNData<T>* s) {
  ColNSpare<T>& spare = Spare<T>();
  s->pt_list.clear();
  if (s->pt_list.capacity() > spare.pt_list.capacity()) s->pt_list.swap(spare.pt_list);
  s->members.clear();
  if (s->members.room() > spare.members.room()) std::swap(s->members, spare.members);
}

// The room of the pick list grows by 20 entries when it is full; the
// vector itself grows geometrically, so that collecting n faces stays
// linear.
template <class T>
void Grow(ColNData<T>* s) {
  if (s->n_col >= s->alloc_size) s->alloc_size += 20;
}

template <class T>
void DrawCollected(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  std::vector<typename T::Key> keys;
  keys.reserve(s->pt_list.size());
  for (const auto& e : s->pt_list) keys.push_back(T::KeyOf(e));
  T::Hilite(keys);
}

template <class T>
void ShowCount(ColNData<T>* s) {
  char line[64];
  std::snprintf(line, sizeof line, T::kCount, static_cast<int>(s->n_col));
  ColModifyCountList(line, &s->count_list);
}

template <class T>
void Show(ColNData<T>* s) {
  ShowCount(s);
  if (s->n_col > 0)
    ColSegRebuild(&s->segment, DrawCollected<T>, s);
  else
    ColSegRemove(&s->segment);
}

// The membership table, filled from the list first if it lags behind it.
template <class T>
ColKeySet<typename T::Key>& Members(ColNData<T>* s) {
  if (s->members_stale) {
    s->members.clear();
    s->members.reserve(s->pt_list.size());
    for (const auto& e : s->pt_list) s->members.insert(T::KeyOf(e));
    s->members_stale = false;
  }
  return s->members;
}

// Inlined: SELECT ALL appends every face of the ring through it.
template <class T>
[[gnu::always_inline]] inline void Append(ColNData<T>* s, const typename T::Entry& e) {
  Grow(s);
  s->pt_list.push_back(e);
  if (!s->members_stale) s->members.insert(T::KeyOf(e));
  s->n_col++;
}

// Empties the list for entities known to be distinct (a ring of the model,
// or part of one); the membership table is filled later if a pick asks.
template <class T>
void StartDistinct(ColNData<T>* s) {
  s->pt_list.clear();
  s->n_col = 0;
  s->members_stale = true;
}

template <class T>
void IntContin(TdgPickVector* pick, void* data);

template <class T>
void Arm(ColNData<T>* s) {
  ColArmPick(IntContin<T>, s);
}

template <class T>
void IntContin(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  Grow(s);
  typename T::Entry e{};
  if (T::Pick(ColCurrentLevel(), pick, &e)) {
    typename T::Key k = T::KeyOf(e);
    const bool have = Members(s).contains(k);
    if (!s->unpick_flag && !have) {
      Append(s, e);
    } else if (s->unpick_flag && have) {
      std::vector<typename T::Entry> kept;
      kept.reserve(s->pt_list.size());
      for (const auto& x : s->pt_list)
        if (T::KeyOf(x) != k) kept.push_back(x);
      s->pt_list.swap(kept);
      s->members.erase(k);
      s->n_col = static_cast<unsigned>(s->pt_list.size());
      s->unpick_flag = 0;
    }
    Show(s);
  } else {
    ColMessage(T::kMiss);
    ColMessage(T::kMiss2);
  }
  Arm(s);
}

template <class T>
void UnPickCallback(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  ColDisarmPick();
  s->unpick_flag = 1;
  Arm(s);
}

template <class T>
void UnSelectContin(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  ColDisarmPick();
  ColSegRemove(&s->segment);
  if (s->n_col > 0) {
    // Entries are unique, so the set loses exactly this one.
    if (!s->members_stale) s->members.erase(T::KeyOf(s->pt_list.back()));
    s->pt_list.pop_back();
    s->n_col--;
    ColMessage(T::kRemoved);
    Show(s);
  }
  Arm(s);
}

template <class T>
void SelectContin(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  ColDisarmPick();
  ColSegRemove(&s->segment);
  const int level = ColCurrentLevel();
  // A ring holds each entity once: none needs a membership test. The list
  // keeps the room of earlier collections (see ColNSpare), so a repeated
  // SELECT ALL does not grow it again.
  StartDistinct(s);
  T::Walk(level, [s, level](void* p) {
    Append(s, T::FromKey(static_cast<typename T::Key>(p), level));
    if (T::kCountEachSelected) ShowCount(s);
  });
  Show(s);
  ColMessage(T::kAll);
  Arm(s);
}

template <class T>
void SelectVisibCallback(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  ColDisarmPick();
  ColSegRemove(&s->segment);
  const int level = ColCurrentLevel();
  red_setmodel(static_cast<M_sub_type>(gblGetModelType(level)));
  Grow(s);
  Pick_box box;
  if (ColWindowBox(&box)) {
    std::vector<typename T::Key>& in_view = Spare<T>().in_view;
    T::Bound(level, &box, &in_view);
    const size_t count = in_view.size();
    s->pt_list.reserve(s->pt_list.size() + count);
    if (s->n_col == 0) {
      // The entities in view are part of the model's ring, each once.
      StartDistinct(s);
      for (typename T::Key k : in_view) Append(s, T::FromKey(k, level));
    } else {
      ColKeySet<typename T::Key>& members = Members(s);
      members.reserve(members.size() + count);
      for (size_t i = 0; i < count; i++) {
        if (i + kMemberAhead < count) members.prefetch(in_view[i + kMemberAhead]);
        typename T::Key k = in_view[i];
        if (!members.contains(k)) Append(s, T::FromKey(k, level));
      }
    }
  }
  Show(s);
  ColMessage(T::kVisible);
  Arm(s);
}

template <class T>
void RemoveButtons(ColNData<T>* s) {
  ColCancelButton(&s->finish_data);
  ColCancelButton(&s->select_data);
  ColCancelButton(&s->unselect_data);
  ColCancelButton(&s->visib_button);
  ColCancelButton(&s->unpick_button);
}

template <class T>
void ContinFunc(void* arg_data) {
  auto* s = static_cast<ColNData<T>*>(arg_data);
  ColDisarmPick();
  ColSegRemove(&s->segment);
  s->result = T::Build(s->pt_list);
  T::RemoveList(&s->count_list);
  RemoveButtons(s);
  ColHandOver(s->client_contin, s->result, s->self);
}

template <class T>
void FinishButton(void* data) {
  auto* s = static_cast<ColNData<T>*>(data);
  s->contin_func(s);
}

template <class T>
void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColNData<T>();
  s->contin_func = col_contin;
  s->client_contin = closure;
  s->self = instance;
  TakeSpare(s);
  s->pt_list.reserve(s->alloc_size);
  *arg_data = s;
  ColSetupFinish(FinishButton<T>, s, &s->finish_data);
  ColSetupSelectAll(SelectContin<T>, s, &s->select_data);
  ColSetupUnSelect(UnSelectContin<T>, s, &s->unselect_data);
  ColSetupButton(-550, -120, "Select All Visible", SelectVisibCallback<T>, s, &s->visib_button);
  ColSetupButton(-550, -90, "Pick To UnSelect", UnPickCallback<T>, s, &s->unpick_button);
  char line[64];
  std::snprintf(line, sizeof line, T::kCount, 0);
  ColSetupCountList(line, &s->count_list);
  Arm(s);
}

template <class T>
void DrawResult(void* argument) {
  T::Hilite(T::Keys(static_cast<typename T::Result*>(argument)));
}

template <class T>
void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult<T>, argument);
}

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// Frees the state and what the collector made itself (a value handed over
// from outside is not its own).
template <class T>
int Release(ColNData<T>* s) {
  if (!s) return 0;
  if (ColPickArmedFor(s)) ColDisarmPick();
  T::RemoveList(&s->count_list);
  const int had = ColSegRemove(&s->segment);
  RemoveButtons(s);
  if (s->result) T::Free(s->result);
  KeepSpare(s);
  delete s;
  return had;
}

template <class T>
int Disarm(void*, void* arg_data) {
  return Release(static_cast<ColNData<T>*>(arg_data));
}

template <class T>
void Destroy(void*, void* arg_data) {
  Release(static_cast<ColNData<T>*>(arg_data));
}

template <class T>
constexpr ColObjRec Template(const char* prompt, const char* name, const char* help) {
  return ColTemplate(prompt, name, help, SetupFunc<T>, ContinFunc<T>, Disarm<T>, Destroy<T>,
                     Echo<T>, OffEcho);
}

// ---------------------------------------------------------------------------
// One face: delivered at the first face picked.

struct ColFaceData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  Map_pnt pt;
  ColObj self;
};

void FaceIntContin(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColFaceData*>(data);
  const int level = ColCurrentLevel();
  s->pt.f_type = level;
  Map_pnt hit{};
  if (!ColFacePick(level, pick, &hit)) {
    ColMessage("A face was not found at this location.  Try again or Quit");
    ColArmPick(FaceIntContin, s);
    return;
  }
  s->pt = hit;
  s->contin_func(s);
}

void FaceSetup(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColFaceData{col_contin, closure, Map_pnt{}, instance};
  *arg_data = s;
  ColArmPick(FaceIntContin, s);
}

void FaceContin(void* arg_data) {
  auto* s = static_cast<ColFaceData*>(arg_data);
  ColDisarmPick();
  ColHandOver(s->client_contin, s->pt.face, s->self);
}

void FaceDraw(void* argument) { gsw_hilite_face(static_cast<Face*>(argument)); }

void FaceEcho(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, FaceDraw, argument);
}

void FaceDestroy(void*, void* arg_data) {
  auto* s = static_cast<ColFaceData*>(arg_data);
  if (!s) return;
  if (ColPickArmedFor(s)) ColDisarmPick();
  delete s;
}

int FaceDisarm(void* argument, void* arg_data) {
  FaceDestroy(argument, arg_data);
  return 0;
}

}  // namespace

ColObjRec HitNFaces = Template<FaceTraits>(
    "Specify faces to be collected.  Hit FINISH when done.", "A Number of Faces Collector",
    "The A Number of Faces Collector allows you to select a number of Faces. \nFor each Face "
    "adjust (rotate, translate, and use clipping planes) the \nobject view on the screen so "
    "that the target Face is visible. \nAnd hit one Face at time.  To finish just hit the "
    "FINISH button.");

ColObjRec HitNEdges = Template<EdgeTraits>(
    "Specify edges to be collected.  Hit FINISH when done.", "A Number of Edges Collector",
    "The A Number of Edges Collector allows you to select a number of edges. \nFor each edge "
    "adjust (rotate, translate, and use clipping planes) the \nobject view on the screen so "
    "that the target edge is visible. \nAnd hit one edge at time.  To finish just hit the "
    "FINISH button.");

ColObjRec HitFace = ColTemplate(
    "Specify face to be collected. ",
    "Face Collector",
    "The Face Collector allows you to select a Face. \nFor each Face adjust (rotate, "
    "translate, and use clipping planes) \nthe object view on the screen so that the target "
    "Face is visible. ",
    FaceSetup, FaceContin, FaceDisarm, FaceDestroy, FaceEcho, OffEcho);
