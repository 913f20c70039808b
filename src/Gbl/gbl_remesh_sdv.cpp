// Edge subdivisions of the remeshing: the sides of a crack face, the edges
// running into crack mouths and tips, and the coarsening at crack mouths.
#include <algorithm>
#include <cmath>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_remesh_local.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"

using namespace gbl_remesh;

namespace {

// One listed edge with its flag set fixes the whole segment; edges missing from the list give
// index -1 and are passed over.
bool segment_fixed(const GblSegment& s, Edge* const* edges, const int* fixed, int n) {
  for (Edge* e : s.edges) {
    const int i = list_index(edges, n, e);
    if (i >= 0 && fixed[i] == 1) return true;
  }
  return false;
}

// A null edge and an edge without an attribute record both count as having no subdivision.
int nseg(Edge* e) {
  return e != nullptr && e->a_ptr != nullptr
             ? static_cast<int>(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr)))
             : 0;
}

}  // namespace

// The outputs get their defaults before the edge's record is read, so an edge without one yields
// count 0 and ratio 1, still with return value 1.
int gbl_auto_CurEdgeSdv(Edge* edge, int* count, float* ratio) {
  *count = nseg(edge);
  *ratio = 1.0f;
  if (edge != nullptr && edge->a_ptr != nullptr) {
    const float* r = sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(edge->a_ptr)));
    if (r != nullptr) *ratio = *r;
  }
  return 1;
}

// count works both ways: 0 on entry asks for a count derived from length, a positive value is
// imposed on the segment. The value left in it is what gbl_auto_SubdivideEdges hands to the next
// side.
int gbl_auto_SubdivideSegment(std::vector<GblSegment>& segments, int segment, double length,
                              float* ratio, int* count, Edge** edges, int* fixed, int n_edges) {
  LevelGuard level(SRG_MODEL);
  GblSegment& s = segments[segment];
  // A fixed segment keeps its subdivision, because a neighbouring face may already share it; its
  // present segments are summed into count if the caller brought 0.
  if (segment_fixed(s, edges, fixed, n_edges)) {
    if (*count == 0)
      for (Edge* e : s.edges) *count += nseg(e);
    return 1;
  }
  std::vector<double> len;
  double total = 0.0;
  for (Edge* e : s.edges) {
    len.push_back(end_distance(e));
    total += len.back();
  }
  int N = std::max(nearest_int(total, length), 1);
  if (*count > 0)
    N = *count;
  else
    *count = N;
  const int m = static_cast<int>(s.edges.size());
  std::vector<int> ni(m);
  int sum = 0;
  // N is shared out by length. Three equal edges with N = 5 get 2 each, sum 6, so the first drops
  // to 1; with N = 4 they get 1 each and the first rises to 2.
  for (int i = 0; i < m; ++i) sum += ni[i] = nearest_int(N * len[i], total);
  // Lower or raise the counts in turn from the first edge until they sum
  // to N; no edge is lowered below one segment.
  for (int i = 0, idle = 0; sum > N && idle < m; i = (i + 1) % m) {
    if (ni[i] > 1) {
      --ni[i];
      --sum;
      idle = 0;
    } else {
      // Counts the edges in a row that cannot be lowered; after a full round of m the loop ends,
      // as it would otherwise spin when N is smaller than the number of edges.
      ++idle;
    }
  }
  for (int i = 0; sum < N && m > 0; i = (i + 1) % m) {
    ++ni[i];
    ++sum;
  }
  for (int i = 0; i < m; ++i) {
    float r = *ratio;
    red_setmodel(SRG_MODEL);
    // A very short edge may have a share of 0 and still gets one segment.
    red_sdv_ve(s.edges[i], std::max(ni[i], 1), &r, 1);
    for (int j = 0; j < n_edges; ++j)
      if (edges[j] == s.edges[i]) fixed[j] = 1;
  }
  return 1;
}

// Prefers the longest segment that is already fixed, so that the face is built up from what its
// neighbours impose. Without a fixed one of positive length the longest of all n is taken; on a
// tie the lower index wins.
int gbl_auto_LongestSubdividedSegment(const std::vector<GblSegment>& segments, int n,
                                      int* segment, Edge** edges, const int* fixed,
                                      int n_edges) {
  int best = -1;
  for (int i = 0; i < n; ++i)
    if (segment_fixed(segments[i], edges, fixed, n_edges) &&
        (best < 0 || segments[i].length > segments[best].length))
      best = i;
  if (best < 0 || !(segments[best].length > 0.0f)) {
    best = 0;
    for (int i = 1; i < n; ++i)
      if (segments[i].length > segments[best].length) best = i;
  }
  *segment = best;
  return 1;
}

// Puts the two remaining sides in working order: a single fixed side goes first because its count
// cannot change, then the side with more edges, then the longer one, with a winning a tie. The
// lengths returned follow that new order.
int gbl_auto_OtherLongestSegment(const std::vector<GblSegment>& segments, int a, int b,
                                 Edge** edges, const int* fixed, int n_edges, int* first,
                                 int* second, int* one_fixed, float* first_length,
                                 float* second_length) {
  const bool fa = segment_fixed(segments[a], edges, fixed, n_edges);
  const bool fb = segment_fixed(segments[b], edges, fixed, n_edges);
  *one_fixed = fa != fb ? 1 : 0;
  bool a_first;
  if (fa != fb)
    a_first = fa;
  else if (segments[a].edges.size() != segments[b].edges.size())
    a_first = segments[a].edges.size() > segments[b].edges.size();
  else
    a_first = segments[a].length >= segments[b].length;
  *first = a_first ? a : b;
  *second = a_first ? b : a;
  *first_length = segments[*first].length;
  *second_length = segments[*second].length;
  return 1;
}

// Lets the count fall across the face but not rise. With transition 0.8 and 10 segments, an
// opposite side at least half as long gets 8 and a shorter one 4; a negative transition leaves the
// count alone.
int gbl_auto_OppositeLength(const std::vector<GblSegment>& segments, int opposite, int segment,
                            int* count) {
  const float t = auto_prop.transition;
  if (t < 0.0f) return 1;
  const int n = *count;
  const int m = segments[opposite].length >= 0.5f * segments[segment].length
                    ? nearest_int(double(t) * n, 1.0)
                    : nearest_int(0.5 * t * n, 1.0);
  if (m < n) *count = m;
  return 1;
}

// The sides share one running count n, so sides treated in succession get matching counts until n
// is set back to 0, which makes the next side derive its own from length. Returns 0 when the
// corners or sides of the face cannot be found.
int gbl_auto_SubdivideEdges(Face* face, double length, Edge** edges, int* fixed, int n_edges) {
  LevelGuard level(SRG_MODEL);
  Vertex* corners[4] = {};
  int m = 0;
  if (!gbl_auto_GetCornerVerts(face, corners, &m)) return 0;
  std::vector<GblSegment> segs;
  if (!gbl_auto_EdgeSegments(face, corners, m, &segs)) return 0;
  int fronts = 0, k = 0;
  for (int s = 0; s < m; ++s)
    for (Edge* e : segs[s].edges)
      if (sas_GetDCedge(e) == eFrntBdry) {
        ++fronts;
        k = s;
      }
  float ratio = 1.0f;
  int n = 0;
  int first = 0, second = 0, one_fixed = 0;
  float l1 = 0, l2 = 0;
  auto sub = [&](int s) {
    gbl_auto_SubdivideSegment(segs, s, length, &ratio, &n, edges, fixed, n_edges);
  };
  if (fronts == 1) {
    sub(k);
    if (m == 4) sub((k + 2) % 4);
    // The front's count ends with the side opposite it; the two sides leading away from the front
    // start afresh.
    n = 0;
    const int a = (k + 1) % m;
    const int b = m == 4 ? (k + 3) % 4 : (k + 2) % 3;
    gbl_auto_OtherLongestSegment(segs, a, b, edges, fixed, n_edges, &first, &second, &one_fixed,
                                 &l1, &l2);
    sub(first);
    sub(second);
    return 1;
  }
  gbl_auto_LongestSubdividedSegment(segs, m, &k, edges, fixed, n_edges);
  sub(k);
  if (m == 4) {
    gbl_auto_OppositeLength(segs, (k + 2) % 4, k, &n);
    sub((k + 2) % 4);
    gbl_auto_OtherLongestSegment(segs, (k + 1) % 4, (k + 3) % 4, edges, fixed, n_edges, &first,
                                 &second, &one_fixed, &l1, &l2);
    // A count too dense for the first remaining side is dropped: with length 1, l1 = 5 and n = 8
    // the side gets its own count instead.
    if (length > 0 && n > l1 / length) n = 0;
    sub(first);
    // Sides of very unequal length do not share a count, or the short one would be crowded with
    // segments.
    if (one_fixed == 0 && l1 > 2.0f * l2) n = 0;
    sub(second);
  } else {
    gbl_auto_OtherLongestSegment(segs, (k + 1) % 3, (k + 2) % 3, edges, fixed, n_edges, &first,
                                 &second, &one_fixed, &l1, &l2);
    sub(first);
    sub(second);
  }
  return 1;
}

// Finds the piece of the SRG edge that touches the vertex: among the SDV edges at the vertex's
// child, the one whose SRG parent is this edge. Returns 0 with length 0 if there is none or it has
// no extent.
int gbl_auto_DetermineEdgeLength(Edge* edge, Vertex* vertex, float* length) {
  LevelGuard level(SDV_MODEL);
  *length = 0.0f;
  Vertex* v_sdv = static_cast<Vertex*>(red_child_of(VERTEX, vertex, SRG_MODEL));
  if (v_sdv == nullptr) return 0;
  red_setmodel(SDV_MODEL);
  int ne = 0;
  red_g_nev(v_sdv, &ne);
  std::vector<Edge*> es(std::max(ne, 0));
  if (ne > 0) red_g_evlist(v_sdv, es.data(), ne);
  for (Edge* e : es) {
    sasTopEntity top{};
    // Preset so that a query that leaves the record untouched cannot pass for an edge.
    top.type = REGION;
    top.top.e = nullptr;
    sas_GetSdvEdgeParentEntity(e, SRG, &top);
    if (top.type == EDGE && top.top.e == edge) {
      *length = static_cast<float>(end_distance(e));
      return *length > 0.0f ? 1 : 0;
    }
  }
  return 0;
}

int gbl_auto_EdgeSdvFromSizes(double h_c, double h_f, double length, int crack_at_start,
                              int* count, float* ratio) {
  *count = 4;
  *ratio = 1.0f;
  // Written as negated comparisons so that a NaN size is refused too; the caller then keeps 4 even
  // segments.
  if (!(h_c > 0.0) || !(h_f > 0.0)) return 0;
  double r = crack_at_start ? h_c / h_f : h_f / h_c;
  r = std::clamp(r, 0.05, 20.0);
  const double h_max = std::max(h_c, h_f), h_min = std::min(h_c, h_f);
  if (h_min >= length) {
    *count = 1;
    *ratio = 1.0f;
    return 1;
  }
  // Sizes growing (or shrinking) in geometric steps from h_max towards
  // h_min over the edge.
  if (h_max == h_min) {
    // Equal sizes at both ends: even segments of that size.
    *count = std::max(nearest_int(length, h_min), 1);
    *ratio = 1.0f;
    return 1;
  }
  // Each size is the one before times 1 + q. For sizes 2 and 1 over length 5, q is -0.25 and the
  // sizes run 2, 1.5, 1.125, then 0.84 falls below 1: n = 3 and count = 5. The returns above keep
  // the divisor positive and q away from 0, where the sizes would not shrink.
  const double q = (h_min - h_max) / (length - h_min);
  double sum = 0.0, last = h_max;
  int n = 0;
  while (last >= h_min && n < 100000) {
    ++n;
    sum += last;
    last = h_max + q * sum;
  }
  *count = n + 2;
  *ratio = static_cast<float>(r);
  return 1;
}

// Measures the pieces that meet the edge at both ends and grades between them, so the edges there
// should be subdivided beforehand. If v0 is no crack vertex, v1 is taken as the crack end without
// a test.
int gbl_auto_DetermineEdgeSdv(Edge* edge, int* count, float* ratio) {
  LevelGuard level(SRG_MODEL);
  *count = 4;
  *ratio = 1.0f;
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
  red_g_ve(edge, &v0, &v1);
  if (v0 == nullptr || v1 == nullptr) return 0;
  const DCvt d0 = sas_GetDCvt(v0);
  const bool at_start = d0 == vOpenBdry || d0 == vMixedBdry;
  Vertex* crack_end = at_start ? v0 : v1;
  Vertex* far_end = at_start ? v1 : v0;
  auto edges_at = [](Vertex* v) {
    int ne = 0;
    red_setmodel(SRG_MODEL);
    red_g_nev(v, &ne);
    std::vector<Edge*> es(std::max(ne, 0));
    if (ne > 0) red_g_evlist(v, es.data(), ne);
    return es;
  };
  double sum = 0.0;
  int n = 0;
  for (Edge* e : edges_at(crack_end)) {
    red_setmodel(SRG_MODEL);
    const DCedge dc = sas_GetDCedge(e);
    if (dc != eOpenBdry && dc != eFrntBdry && !is_template_edge(geo_edge_of(e))) continue;
    float l = 0;
    if (gbl_auto_DetermineEdgeLength(e, crack_end, &l)) {
      sum += l;
      ++n;
    }
  }
  // Lengths 2 and 4 give 6 / 3 = 2; with nothing measured the size is 0 and the default
  // subdivision stands.
  const double h_c = n > 0 ? sum / (n + 1) : 0.0;
  sum = 0.0;
  n = 0;
  for (Edge* e : edges_at(far_end)) {
    red_setmodel(SRG_MODEL);
    if (nseg(e) <= 0) continue;
    float l = 0;
    if (gbl_auto_DetermineEdgeLength(e, far_end, &l)) {
      sum += l;
      ++n;
    }
  }
  const double h_f = n > 0 ? sum / (n + 1) : 0.0;
  red_setmodel(SRG_MODEL);
  const double len = red_edge_len != nullptr ? red_edge_len(edge) : end_distance(edge);
  return gbl_auto_EdgeSdvFromSizes(h_c, h_f, len > 0 ? len : end_distance(edge), at_start ? 1 : 0,
                                   count, ratio);
}

// The edges are gathered before the first is subdivided, so the walk round the model's ring is
// finished when changes begin.
void gbl_auto_SubdivideCrackEnds() {
  LevelGuard level(SRG_MODEL);
  std::vector<Edge*> ends;
  ends.reserve(10);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Edge* first = m != nullptr ? m->me_ptr : nullptr;
  for (Edge* e = first; e != nullptr;) {
    if (sas_GetDCedge(e) == eNot) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(e, &a, &b);
      auto crack_end = [](Vertex* v) {
        const DCvt d = v != nullptr ? sas_GetDCvt(v) : vNot;
        return d == vOpenBdry || d == vMixedBdry;
      };
      if (crack_end(a) || crack_end(b)) ends.push_back(e);
    }
    e = e->e_next;
    if (e == first) break;
  }
  for (Edge* e : ends) {
    int count = 4;
    float ratio = 1.0f;
    // The return value can be ignored, since count and ratio hold the defaults 4 and 1 on failure.
    gbl_auto_DetermineEdgeSdv(e, &count, &ratio);
    red_setmodel(SRG_MODEL);
    red_sdv_ve(e, count, &ratio, 1);
  }
}

// Returns 1 when no mesh face lacks an element type, which includes a model without faces; the
// meshing routines use it to decide on another attempt.
int gbl_auto_ChkFREEFace() {
  LevelGuard level(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    Mesh_f_type type = RED_NO_ELEMENT;
    red_chk_bemface(f, &type);
    if (type == RED_NO_ELEMENT) return 0;
    f = f->f_next;
    if (f == first) break;
  }
  return 1;
}
