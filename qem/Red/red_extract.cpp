// Feature extraction: the bounding chains grouped into loops around faces,
// each chain merged into one model curve and each loop of three or four
// chains bounded by a new patch.
#include <algorithm>
#include <string>
#include <vector>

#include "Red/red_chain.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Red/red_features.h"
#include "qem/Sas/sas.h"

namespace {

// The starting value of red_patch_by_curves. The result of the message becomes the patch, so a
// caller has to test it for 0 before using it.
void model_patch(OdcObject model, int n, OdcObject* curves, OdcObject* patch) {
  std::string name = OdcPtrResult<const char>(OdcSendMsg(model, "uniqueSurfaceName"));
  OdcObject dup = 0;
  *patch = static_cast<OdcObject>(OdcSendMsg(model, "addPatchByCurves", n, OdcPtrArg(curves),
                                             OdcPtrArg(name.c_str()), OdcPtrArg(&dup)));
}

// The step bound of one loop search and the most chains in a loop.
constexpr int kMaxSteps = 5000;
constexpr int kMaxLoop = 4;

struct LoopEdge {
  KeyEdge* edge;
  // The chains from which this one has already been entered. next_edge will not repeat such a step
  // until clear_skip removes the entry.
  std::vector<KeyEdge*> skip;
};

struct LoopStack {
  KeyEdge* cur_edge;
  EdgeDir direction;
  // The vertex where the path leaves cur_edge: its last vertex when walked FORWARD, its first when
  // REVERSE.
  Vertex* cur_vt;
};

// The state of one RED_CreateLoops call.
struct Search {
  int num_chains = 0;
  KeyEdge* chains = nullptr;
  std::vector<LoopEdge> info;
  std::vector<LoopStack> stack;  // capacity num_chains
  int steps = 0;
  // Length limit for the path. It starts at the sum of all chains and drops to the best loop
  // found, which prunes longer paths early.
  float shortest = 0.0f;

  // Finds the entry by pointer difference, so k must point into chains itself, and info must hold
  // one entry per chain in the same order.
  LoopEdge& of(const KeyEdge* k) { return info[static_cast<std::size_t>(k - chains)]; }
  Vertex* first(const KeyEdge* k) const { return k->vts[0]; }
  Vertex* last(const KeyEdge* k) const { return k->vts[k->num_vts - 1]; }
  bool on_stack(const KeyEdge* k) const {
    for (const LoopStack& s : stack)
      if (s.cur_edge == k) return true;
    return false;
  }
  bool skips(const KeyEdge* d, const KeyEdge* c) {
    const auto& s = of(d).skip;
    return std::find(s.begin(), s.end(), c) != s.end();
  }

  // The bottom chain is pushed FORWARD by RED_CreateLoops, so the path begins at that chain's
  // first vertex and closes when the top chain ends there.
  bool loop_closed() const {
    return !stack.empty() && stack.back().cur_vt == first(stack.front().cur_edge);
  }

  // Lets the steps out of x be tried again when x is reached by another path. Chains still on the
  // stack keep their entries, so callers run this before popping x: x then stays barred from the
  // chain that led to it.
  void clear_skip(const KeyEdge* x) {
    for (LoopEdge& le : info) {
      if (on_stack(le.edge)) continue;
      auto it = std::find(le.skip.begin(), le.skip.end(), x);
      if (it != le.skip.end()) {
        *it = le.skip.back();
        le.skip.pop_back();
      }
    }
  }

  bool push(KeyEdge* k, EdgeDir dir) {
    if (static_cast<int>(stack.size()) >= num_chains) return false;
    stack.push_back({k, dir, dir == FORWARD ? last(k) : first(k)});
    return true;
  }

  // Gives the distinct faces around an edge, or an empty list when it has none. Entries start as
  // null, which is why the users test each face before comparing.
  static std::vector<Face*> faces(Edge* e) {
    int n = 0;
    red_g_nfe_unique(e, &n);
    std::vector<Face*> f(static_cast<std::size_t>(std::max(n, 0)), nullptr);
    if (n > 0) red_g_f_on_e(e, f.data(), n);
    return f;
  }

  static bool share_face(Edge* a, Edge* b) {
    std::vector<Face*> fa = faces(a), fb = faces(b);
    for (Face* f : fb)
      if (f && std::find(fa.begin(), fa.end(), f) != fa.end()) return true;
    return false;
  }

  float stack_length() const {
    float s = 0.0f;
    for (const LoopStack& e : stack) s += e.cur_edge->length;
    return s;
  }

  // Extends the path by one chain; false when none qualifies, or when the
  // chain pushed turns back onto the path or makes it too long (it then
  // stays on the stack for the caller to pop).
  bool next_edge(KeyEdge** tried) {
    const LoopStack top = stack.back();
    KeyEdge* c = top.cur_edge;
    Vertex* v = top.cur_vt;
    // A chain of n vertices has n - 1 edges, so the last is edges[n - 2]. With 4 vertices the path
    // leaves by edges[2] when FORWARD and by edges[0] when REVERSE.
    Edge* c_edge = top.direction == FORWARD ? c->edges[c->num_vts - 2] : c->edges[0];
    for (int i = 0; i < num_chains; ++i) {
      KeyEdge* d = &chains[i];
      if (d == c || d->num_vts < 2) continue;
      const bool starts = first(d) == v;
      // A chain can be entered at its far end only while its use count is at most 1; entering at
      // its first vertex has no such limit. A chain with both ends at v is taken FORWARD.
      if (!starts && !(last(d) == v && d->used <= 1)) continue;
      if (skips(d, c)) continue;
      Edge* d_edge = starts ? d->edges[0] : d->edges[d->num_vts - 2];
      // Consecutive chains must border a common face where they meet, which keeps the path going
      // round one face instead of wandering across the model.
      if (!share_face(c_edge, d_edge)) continue;
      auto& sk = of(d).skip;
      // Recorded before the push, so a step that turns out to be bad is not chosen again from c on
      // the next call.
      if (std::find(sk.begin(), sk.end(), c) == sk.end()) sk.push_back(c);
      *tried = d;
      if (!push(d, starts ? FORWARD : REVERSE)) return false;
      Vertex* far = stack.back().cur_vt;
      // Only the end vertices of earlier chains are compared. The start vertex of the path is not
      // among them, so coming back to it is allowed and closes the loop.
      for (std::size_t k = 0; k + 1 < stack.size(); ++k)
        if (stack[k].cur_vt == far) return false;
      return stack_length() <= shortest;
    }
    return false;
  }

  // Depth-first search that resumes from the current stack. It returns 1 with a closed path of 3
  // or 4 chains left on the stack, and 0 when the start chain has no way on or the step bound is
  // passed.
  int find_loop() {
    for (;;) {
      const int n = static_cast<int>(stack.size());
      if (n > 2 && n <= kMaxLoop && loop_closed()) return 1;
      if (++steps > kMaxSteps) return 0;
      if (n > kMaxLoop) {
        // A path longer than a loop can be is cut back at once.
        clear_skip(stack.back().cur_edge);
        stack.pop_back();
        continue;
      }
      KeyEdge* tried = nullptr;
      if (next_edge(&tried)) continue;
      KeyEdge* released = tried ? tried : stack.back().cur_edge;
      // next_edge fails in two ways: with tried on the stack, which needs just that chain popped,
      // or with the stack as it was, where the old top is the dead end. Comparing the top with
      // tried tells them apart.
      if (tried == nullptr || stack.back().cur_edge != tried) {
        // Nothing was pushed: the top chain has no way on.
        clear_skip(released);
        if (stack.size() <= 1) {
          stack.clear();
          return 0;
        }
        stack.pop_back();
      } else {
        clear_skip(released);
        stack.pop_back();
      }
    }
  }

  // A looser test than next_edge makes: it ignores shared faces and use counts, so a fork reported
  // here may still yield no step.
  bool other_path(std::size_t p) {
    const LoopStack& e = stack[p];
    for (int i = 0; i < num_chains; ++i) {
      KeyEdge* d = &chains[i];
      if (d == e.cur_edge || d->num_vts < 2) continue;
      if ((first(d) == e.cur_vt || last(d) == e.cur_vt) && !skips(d, e.cur_edge)) return true;
    }
    return false;
  }

  bool back_to_last_fork() {
    if (stack.size() < 2) return false;
    // Starts at the chain below the top and works down to the first. With 4 chains it tests 2, 1
    // and 0; a fork at 1 leaves chains 0 and 1 on the stack.
    for (std::size_t p = stack.size() - 1; p-- > 0;) {
      if (other_path(p)) {
        stack.resize(p + 1);
        return true;
      }
      clear_skip(stack[p].cur_edge);
    }
    return false;
  }

  // Copies the path into newly allocated arrays that the holder must release with free_loop; the
  // chains themselves are only pointed to.
  BoundLoop unload() const {
    BoundLoop l{};
    l.num_edges = static_cast<int>(stack.size());
    l.loop_edges = static_cast<KeyEdge**>(utl_calloc(unsigned(l.num_edges), sizeof(KeyEdge*)));
    l.direction = static_cast<EdgeDir*>(utl_calloc(unsigned(l.num_edges), sizeof(EdgeDir)));
    for (int i = 0; i < l.num_edges; ++i) {
      l.loop_edges[i] = stack[static_cast<std::size_t>(i)].cur_edge;
      l.direction[i] = stack[static_cast<std::size_t>(i)].direction;
      l.loop_length += l.loop_edges[i]->length;
    }
    return l;
  }
};

// Goes by the pointers and not by num_edges, so a loop emptied by setting its count to 0 still
// gives back both arrays.
void free_loop(BoundLoop* l) {
  if (l->loop_edges) utl_free(l->loop_edges);
  if (l->direction) utl_free(l->direction);
  *l = BoundLoop{};
}

// Every chain of a is matched in b.
bool same_chains(const BoundLoop& a, const BoundLoop& b) {
  // Order and direction are ignored, so the same loop found from another start chain or walked the
  // other way counts as equal.
  if (a.num_edges != b.num_edges) return false;
  for (int i = 0; i < a.num_edges; ++i)
    if (std::find(b.loop_edges, b.loop_edges + b.num_edges, a.loop_edges[i]) ==
        b.loop_edges + b.num_edges)
      return false;
  return true;
}

float chain_length(const KeyEdge& k) {
  float len = 0.0f;
  for (int e = 0; e < k.num_vts - 1; ++e) {
    auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(k.edges[e]->a_ptr)));
    // An edge without a geometry description or length function adds nothing, so a chain's length
    // can be 0.
    if (d && d->geo_func && d->geo_func->len_func) len += d->geo_func->len_func(k.edges[e]->a_ptr);
  }
  return len;
}

// Appends to the result array, growing it by 50 when full.
struct Results {
  int count = 0;
  int alloc = 0;
  OdcObject* list = nullptr;
  void add(OdcObject h, int headroom = 0) {
    // Grows while headroom further slots would not stay free. With alloc 10 and headroom 2, the
    // entry at count 8 already raises alloc to 60. The block may move, so the list pointer has to
    // be handed back to the caller.
    if (count + headroom >= alloc) {
      alloc += 50;
      list = static_cast<OdcObject*>(
          utl_realloc(list, unsigned(alloc) * unsigned(sizeof(OdcObject))));
    }
    list[count++] = h;
  }
  bool has(OdcObject h) const { return std::find(list, list + count, h) != list + count; }
};

// A face of the database that a loop bounds: the face shared by the edges
// of its first two chains where they meet (null when there is none).
Face* loop_face(const BoundLoop& l) {
  if (l.num_edges < 2) return nullptr;
  const KeyEdge* c = l.loop_edges[0];
  const KeyEdge* d = l.loop_edges[1];
  Edge* at_end = l.direction[0] == FORWARD ? c->edges[c->num_vts - 2] : c->edges[0];
  Edge* at_start = l.direction[1] == FORWARD ? d->edges[0] : d->edges[d->num_vts - 2];
  std::vector<Face*> a = Search::faces(at_end);
  std::vector<Face*> b = Search::faces(at_start);
  for (Face* f : a)
    if (f && std::find(b.begin(), b.end(), f) != b.end()) return f;
  return nullptr;
}

// Turns a new patch over when its normal opposes that of the face whose
// boundary it was made from, so that the patches of a solid all face out.
void orient_like_face(OdcObject patch, Face* f) {
  // Compares directions at one sample, the patch's middle parameters. Normals (0, 0, 1) and (0, 0,
  // -1) give -1 and reverse the patch; without a face or its normal the patch stays as made.
  GeoPoint want{};
  if (f == nullptr || !red_face_normal_at_centre(f, &want)) return;
  float u = 0.5f, v = 0.5f;
  GeoCoord got{};
  OdcSendMsg(patch, "normal", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&got));
  if (got.x * want.x + got.y * want.y + got.z * want.z < 0.0f) OdcSendMsg(patch, "reverse");
}

}  // namespace

void (*red_patch_by_curves)(OdcObject model, int n, OdcObject* curves,
                            OdcObject* patch) = model_patch;

float RED_KeyEdgeLength(const KeyEdge* k) { return chain_length(*k); }

// On entry num_loops is the capacity of the loops array, on return the number of loops stored. The
// used counts must be set beforehand, as they choose the start chains and are updated here.
int RED_CreateLoops(int num_chains, KeyEdge* chains, int* num_loops, BoundLoop** loops) {
  Search s;
  s.num_chains = num_chains;
  s.chains = chains;
  float total = 0.0f;
  for (int i = 0; i < num_chains; ++i) {
    chains[i].length = chain_length(chains[i]);
    total += chains[i].length;
    s.info.push_back({&chains[i], {}});
  }
  s.stack.reserve(static_cast<std::size_t>(num_chains));
  int alloc = std::max(*num_loops, 1);
  *num_loops = 0;
  // Each pass finds the shortest loop through one start chain. It either raises that chain's use
  // count or marks it -1, so the supply of start chains runs out and the search ends.
  for (;;) {
    KeyEdge* start = nullptr;
    // Chains in no loop go first, then those in one, since an edge between two faces can bound a
    // loop on each side.
    for (int want : {0, 1}) {
      for (int i = 0; i < num_chains && !start; ++i)
        if (chains[i].used == want && chains[i].num_vts >= 2) start = &chains[i];
      if (start) break;
    }
    if (!start) break;
    s.shortest = total;
    s.stack.clear();
    s.push(start, FORWARD);
    BoundLoop best{};
    bool have = false;
    for (;;) {
      s.steps = 0;
      if (!s.find_loop()) break;
      BoundLoop cand = s.unload();
      // Ties keep the loop found first, as a later one must be strictly shorter.
      if (!have || cand.loop_length < s.shortest) {
        if (have) free_loop(&best);
        best = cand;
        have = true;
        s.shortest = std::min(s.shortest, cand.loop_length);
      } else {
        free_loop(&cand);
      }
      if (!s.back_to_last_fork()) break;
    }
    bool repeated = false;
    for (int i = 0; have && i < *num_loops && !repeated; ++i)
      repeated = same_chains((*loops)[i], best);
    if (have && !repeated) {
      if (*num_loops >= alloc) {
        alloc += best.num_edges;
        *loops = static_cast<BoundLoop*>(
            utl_realloc(*loops, unsigned(alloc) * unsigned(sizeof(BoundLoop))));
      }
      (*loops)[(*num_loops)++] = best;
      for (int i = 0; i < best.num_edges; ++i) {
        KeyEdge* k = best.loop_edges[i];
        // A chain marked -1 has already failed as a start. Going straight to 2 keeps it from
        // becoming 0 and being picked as a start again.
        k->used = k->used == -1 ? 2 : k->used + 1;
      }
      utl_echo("Added loop %d to the list.\n", *num_loops);
    } else {
      if (have) free_loop(&best);
      start->used = -1;
    }
    // Skip entries belong to one start chain; left in place they would block valid steps for the
    // next.
    for (LoopEdge& le : s.info) le.skip.clear();
    s.stack.clear();
  }
  return 1;
}

// Walks the edges from end to end and collects vertex positions; an open chain of 3 edges gives 4
// points. The array is reallocated before the chain is checked, so the caller must free it even
// after a 0.
int RED_merge_edges(Edge** edges, int count, int* num_pts, GeoCoord** pts) {
  if (count < 2) return 0;
  *pts = static_cast<GeoCoord*>(
      utl_realloc(*pts, unsigned(count + 1) * unsigned(sizeof(GeoCoord))));
  Vertex *begin = nullptr, *end = nullptr;
  if (red_chk_continchain(count, edges, &begin, &end) != 1) return 0;
  Vertex* at = begin;
  int n = 0;
  (*pts)[n++] = red_vertex_position(at);
  for (int i = 0; i < count && at != end; ++i) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(edges[i], &a, &b);
    // Moves to the edge's other end. This relies on each edge touching the vertex reached by the
    // one before it.
    at = a == at ? b : a;
    (*pts)[n++] = red_vertex_position(at);
  }
  *num_pts = n;
  return 1;
}

// Stops at the first chain that gives no curve and returns 0. Curves already made stay in out,
// where the caller must free them.
ODC_METHOD(re_merge_qem_edges) {
  const auto model = static_cast<OdcObject>(a1);
  auto* chains = OdcPtrResult<BoundEdge>(a2);
  const int count = static_cast<int>(a3);
  auto* out = OdcPtrResult<OdcObject>(a4);
  for (int i = 0; i < count; ++i) {
    const BoundEdge& b = chains[i];
    OdcObject curve = 0;
    std::string name = OdcPtrResult<const char>(OdcSendMsg(model, "uniqueCurveName"));
    if (b.n_edges == 1) {
      Edge* e = b.edges[0];
      const Sas_word eb = sas_w(e->a_ptr);
      const int type = static_cast<int>(sas_edge(GET_E_GEOTYPE, eb));
      if (type == LINE_EDGE) {
        Vertex *v0 = nullptr, *v1 = nullptr;
        red_g_ve(e, &v0, &v1);
        GeoCoord p0 = red_vertex_position(v0), p1 = red_vertex_position(v1);
        curve = static_cast<OdcObject>(OdcSendFactoryMsg(
            LineClass, "new", OdcPtrArg(&p0), OdcPtrArg(&p1), OdcPtrArg(name.c_str())));
      } else if (type == BSPL_EDGE) {
        auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, eb));
        const Spl_crv* c = d ? d->data : nullptr;
        // Skips the first entry: with n = 5 the curve gets the four entries 1 to 4. Fewer than two
        // remaining entries make no curve.
        if (c && c->n - 1 >= 2)
          curve = static_cast<OdcObject>(OdcSendFactoryMsg(
              SplCrvClass, "new", c->n - 1, OdcPtrArg(c->coords + 1), OdcPtrArg(name.c_str())));
      }
    } else if (b.n_edges > 1) {
      // The chain check gets a copy of the pointers, so it cannot disturb the edge array that
      // belongs to the feature chain.
      std::vector<Edge*> edges(b.edges, b.edges + b.n_edges);
      int n = 0;
      GeoCoord* pts = nullptr;
      if (RED_merge_edges(edges.data(), b.n_edges, &n, &pts))
        curve = static_cast<OdcObject>(OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(pts),
                                                         OdcPtrArg(name.c_str())));
      if (pts) utl_free(pts);
    }
    if (curve == 0) return 0;
    out[i] = curve;
  }
  return 1;
}

ODC_METHOD(re_extract_features) {
  const auto model = static_cast<OdcObject>(a1);
  int* count = OdcPtrResult<int>(a2);
  OdcObject** objects = OdcPtrResult<OdcObject*>(a3);
  RadialEdgePart& r = red_part(self);
  if (r.extracted == 0) OdcSendMsg(self, "hilightKeyFeatures", model);

  Results res;
  // Takes over the caller's array with its capacity. Growing may move it, so the caller must go on
  // with the address written back at the end.
  res.alloc = *count;
  res.list = *objects;
  for (int i = 0; i < r.num_end_key; ++i) {
    OdcObject pt = 0;
    if (GetVertQemObject(model, r.end_key[i], &pt)) res.add(pt);
  }

  // Must match the number of elements allocated on the next line, because RED_CreateLoops reads it
  // as the capacity.
  int num_loops = 10;
  auto* loops = static_cast<BoundLoop*>(utl_calloc(10, sizeof(BoundLoop)));
  utl_echo("Creating loops from the bounding edges.\n");
  RED_CreateLoops(r.num_all, r.all_bound_edges, &num_loops, &loops);

  for (int i = 0; i < num_loops; ++i)
    for (int j = 0; j < num_loops; ++j) {
      if (i == j || loops[i].num_edges == 0 || loops[i].num_edges != loops[j].num_edges) continue;
      int equal = 0;
      for (int a = 0; a < loops[i].num_edges; ++a)
        for (int b = 0; b < loops[j].num_edges; ++b)
          equal += loops[i].loop_edges[a] == loops[j].loop_edges[b];
      // All chains match, so the later loop is emptied and not removed. Its arrays remain for
      // free_loop, and the passes below skip it.
      if (equal == loops[j].num_edges) loops[j].num_edges = 0;
    }
  int left = 0;
  for (int i = 0; i < num_loops; ++i) left += loops[i].num_edges != 0;
  utl_echo("%d bounding loops were found.\n", left);

  for (int i = 0; i < num_loops; ++i) {
    const BoundLoop& l = loops[i];
    if (l.num_edges == 0) continue;
    if (i % 10 == 0) utl_echo("Attempting to create surface %d\n", i);
    std::vector<BoundEdge> be(static_cast<std::size_t>(l.num_edges));
    for (int c = 0; c < l.num_edges; ++c)
      be[static_cast<std::size_t>(c)] = {l.loop_edges[c]->num_vts - 1, l.loop_edges[c]->edges,
                                         nullptr};
    // Zero-filled so that after a failed merge only the curves really made are freed.
    std::vector<OdcObject> curves(be.size(), 0);
    if (!OdcSendMsg(self, "mergeQemEdges", model, OdcPtrArg(be.data()), l.num_edges,
                    OdcPtrArg(curves.data()))) {
      for (OdcObject c : curves)
        if (c) OdcSendMsg(c, "free");
      continue;
    }
    for (OdcObject& c : curves) {
      OdcSendMsg(c, "uniformParam");
      float tol = 0.0f;
      OdcSendMsg(c, "tolerance", OdcPtrArg(&tol));
      OdcObject dup = 0;
      if (OdcSendMsg(model, "duplicateCurve", c, OdcPtrArg(&tol), OdcPtrArg(&dup)) && dup) {
        OdcSendMsg(c, "free");
        // The model's own curve replaces the new one in the array, so the patch below is built on
        // curves the model already holds.
        c = dup;
      } else {
        model_from_file = 1;
        OdcSendMsg(model, "addCurve", c);
        model_from_file = 0;
      }
      // Neighbouring loops share chains, and the second merge can resolve to a curve already
      // listed.
      if (!res.has(c)) res.add(c);
    }
    if (l.num_edges == 3 || l.num_edges == 4) {
      OdcObject patch = 0;
      red_patch_by_curves(model, l.num_edges, curves.data(), &patch);
      // When no patch was made, the loop's curves still stay in the result.
      if (patch) {
        orient_like_face(patch, loop_face(l));
        res.add(patch);
      }
    }
  }

  for (int i = 0; i < r.num_all; ++i) {
    const KeyEdge* k = &r.all_bound_edges[i];
    bool in_loop = false;
    for (int j = 0; j < num_loops && !in_loop; ++j)
      in_loop = std::find(loops[j].loop_edges, loops[j].loop_edges + loops[j].num_edges, k) !=
                loops[j].loop_edges + loops[j].num_edges;
    if (in_loop) continue;
    for (int e = 0; e < k->num_vts - 1; ++e) {
      OdcObject c = 0;
      if (GetEdgeQemObject(model, k->edges[e], &c)) res.add(c, 2);
      OdcObject pt = 0;
      // Only inner vertices are taken: a chain of 4 vertices adds up to 3 curves and the points at
      // vertices 1 and 2.
      if (e > 0 && GetVertQemObject(model, k->vts[e], &pt)) res.add(pt, 2);
    }
  }

  *count = res.count;
  *objects = res.list;
  for (int i = 0; i < num_loops; ++i) free_loop(&loops[i]);
  utl_free(loops);
  // Lets the next call reuse the stored chains instead of running the key-feature search again.
  r.extracted = 1;
  return self;
}
