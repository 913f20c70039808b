// Node and element renumbering: the graph orderings (Cuthill-McKee and
// Gibbs-Poole-Stockmeyer) and Sloan's profile reduction.
#include "Ait/ait_renum.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

#include "Ait/Ait.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"

using ait::elem_table;

namespace {

// ---------------------------------------------------------------------------
// The graph module's state.

struct Tvtx {
  int visited = 0;       // the vertex's current number (0: not numbered)
  std::vector<int> edg;  // neighbours
};

std::vector<Tvtx> vertex;
int nvtx = 0;

int degree(int k) { return static_cast<int>(vertex[k].edg.size()); }

// Neighbour lists in order of increasing degree; equal degrees keep the
// list order, which is that of decreasing vertex index.
void sort_adjacency() {
  for (Tvtx& v : vertex) {
    std::sort(v.edg.begin(), v.edg.end(), std::greater<int>());
    std::stable_sort(v.edg.begin(), v.edg.end(),
                     [](int a, int b) { return degree(a) < degree(b); });
  }
}

// A level structure rooted at one vertex over the vertices not excluded.
struct Levels {
  std::vector<int> order;  // vertices in breadth-first order
  std::vector<int> start;  // start of each level in order, then order.size()
  int depth() const { return static_cast<int>(start.size()) - 1; }
  int width() const {
    int w = 0;
    for (int l = 0; l < depth(); ++l) w = std::max(w, start[l + 1] - start[l]);
    return w;
  }
  // The first vertex reached at the greatest depth.
  int fol() const { return order[start[depth() - 1]]; }
};

// Breadth-first levels from root over the unnumbered vertices; level[] of
// every vertex reached is set (0-based).
Levels level_walk(int root, std::vector<int>& level) {
  Levels ls;
  std::vector<char> seen(nvtx, 0);
  ls.order.push_back(root);
  seen[root] = 1;
  size_t begin = 0;
  while (begin < ls.order.size()) {
    ls.start.push_back(static_cast<int>(begin));
    const size_t end = ls.order.size();
    const int lev = static_cast<int>(ls.start.size()) - 1;
    for (size_t i = begin; i < end; ++i) {
      level[ls.order[i]] = lev;
      for (int nb : vertex[ls.order[i]].edg)
        if (!seen[nb] && vertex[nb].visited == 0) {
          seen[nb] = 1;
          ls.order.push_back(nb);
        }
    }
    begin = end;
  }
  ls.start.push_back(static_cast<int>(ls.order.size()));
  return ls;
}

// The unnumbered vertex of smallest degree (first in index order), or -1.
int min_degree_unnumbered() {
  int best = -1;
  for (int k = 0; k < nvtx; ++k)
    if (vertex[k].visited == 0 && (best < 0 || degree(k) < degree(best))) best = k;
  return best;
}

// The pseudo-peripheral pair of the component of the smallest-degree
// unnumbered vertex: uroot the vertex whose level structure was deepest,
// vroot its far end.
void pseudo_peripheral(int& uroot, int& vroot) {
  std::vector<int> level(nvtx, -1);
  vroot = min_degree_unnumbered();
  Levels ls = level_walk(vroot, level);
  int depth = ls.depth();
  for (;;) {
    uroot = vroot;
    vroot = ls.fol();
    Levels next = level_walk(vroot, level);
    if (next.depth() <= depth) break;
    depth = next.depth();
    ls = std::move(next);
  }
}

// Breadth-first numbering of one component from root, numbers from next.
void cuthill_mckee_from(int root, int& next) {
  std::deque<int> queue{root};
  vertex[root].visited = next++;
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (int nb : vertex[v].edg)
      if (vertex[nb].visited == 0) {
        vertex[nb].visited = next++;
        queue.push_back(nb);
      }
  }
}

void reset_numbers() {
  for (Tvtx& v : vertex) v.visited = 0;
}

// Reverses the numbers first .. last of the vertices numbered in that range.
void reverse_range(int first, int last) {
  for (Tvtx& v : vertex)
    if (v.visited >= first && v.visited <= last) v.visited = first + last - v.visited;
}

void cuthill_mckee(bool reverse) {
  sort_adjacency();
  reset_numbers();
  int next = 1;
  while (min_degree_unnumbered() >= 0) {
    const int first = next;
    int uroot = 0, vroot = 0;
    pseudo_peripheral(uroot, vroot);
    cuthill_mckee_from(uroot, next);
    if (reverse) reverse_range(first, next - 1);
  }
}

enum class Reversal { never, always, gps };

// Gibbs-Poole-Stockmeyer numbering of one component, numbers from next.
void gps_component(Reversal rev, int& next) {
  int uroot = 0, vroot = 0;
  pseudo_peripheral(uroot, vroot);
  if (degree(uroot) < degree(vroot)) std::swap(uroot, vroot);
  std::vector<int> lv(nvtx, -1), lu(nvtx, -1);
  const Levels from_v = level_walk(vroot, lv);
  const Levels from_u = level_walk(uroot, lu);
  const int depth = std::max(from_v.depth(), from_u.depth());
  // The preferred structure: the narrower one, uroot's on ties.
  const bool prefer_v = from_v.width() < from_u.width();

  std::vector<int> level(nvtx, -1), count(depth, 0);
  std::vector<int> members = from_v.order;
  for (int x : members)
    if (lu[x] >= 0 && lv[x] + lu[x] == depth - 1) {
      level[x] = lv[x];
      ++count[level[x]];
    }
  // The remaining vertices in components, largest first.
  std::vector<std::vector<int>> comps;
  std::vector<char> done(nvtx, 0);
  for (int x : members) {
    if (level[x] >= 0 || done[x]) continue;
    std::vector<int> comp{x};
    done[x] = 1;
    for (size_t i = 0; i < comp.size(); ++i)
      for (int nb : vertex[comp[i]].edg)
        if (!done[nb] && level[nb] < 0 && vertex[nb].visited == 0) {
          done[nb] = 1;
          comp.push_back(nb);
        }
    comps.push_back(std::move(comp));
  }
  std::stable_sort(comps.begin(), comps.end(),
                   [](const std::vector<int>& a, const std::vector<int>& b) {
                     return a.size() > b.size();
                   });
  bool largest_from_v = true;
  for (size_t c = 0; c < comps.size(); ++c) {
    std::vector<int> cv = count, cu = count;
    for (int x : comps[c]) {
      ++cv[std::clamp(lv[x], 0, depth - 1)];
      ++cu[std::clamp(depth - 1 - lu[x], 0, depth - 1)];
    }
    const int wv = *std::max_element(cv.begin(), cv.end());
    const int wu = *std::max_element(cu.begin(), cu.end());
    const bool use_v = wv < wu || (wv == wu && prefer_v);
    if (c == 0) largest_from_v = use_v;
    for (int x : comps[c]) {
      level[x] = std::clamp(use_v ? lv[x] : depth - 1 - lu[x], 0, depth - 1);
      ++count[level[x]];
    }
  }
  // Level by level, within a level in breadth-first order from vroot.
  const int first = next;
  for (int l = 0; l < depth; ++l)
    for (int x : members)
      if (level[x] == l) vertex[x].visited = next++;
  const bool reverse =
      rev == Reversal::always || (rev == Reversal::gps && (comps.empty() || largest_from_v));
  if (reverse) reverse_range(first, next - 1);
}

void gibbs_poole_stockmeyer(Reversal rev) {
  sort_adjacency();
  reset_numbers();
  int next = 1;
  while (min_degree_unnumbered() >= 0) gps_component(rev, next);
}

}  // namespace

void RedInitGraph(int n) {
  RedEndGraph();
  nvtx = n > 0 ? n : 0;
  vertex.assign(nvtx, Tvtx{});
  for (int k = 0; k < nvtx; ++k) vertex[k].visited = k + 1;
}

void addadj(int owner, int neighbour) {
  if (owner < 0 || owner >= nvtx || neighbour < 0 || neighbour >= nvtx || owner == neighbour)
    return;
  std::vector<int>& e = vertex[owner].edg;
  if (std::find(e.begin(), e.end(), neighbour) == e.end()) e.push_back(neighbour);
}

void RedAddElement(int count, const int* vertices) {
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j) addadj(vertices[i], vertices[j]);
}

void RedEndGraph() {
  vertex.clear();
  vertex.shrink_to_fit();
  nvtx = 0;
}

void RedComputeBP(int* bandwidth, int* profile) {
  int bw = 0, sum = 0;
  for (int k = 0; k < nvtx; ++k) {
    int low = vertex[k].visited;
    for (int nb : vertex[k].edg) low = std::min(low, vertex[nb].visited);
    const int d = vertex[k].visited - low;
    bw = std::max(bw, d);
    sum += d;
  }
  *bandwidth = bw + 1;
  *profile = nvtx + sum;
}

int RedVertexNumber(int k) { return k >= 0 && k < nvtx ? vertex[k].visited : 0; }

void RedCM() { cuthill_mckee(false); }
void RedRCM() { cuthill_mckee(true); }
void RedGPS() { gibbs_poole_stockmeyer(Reversal::gps); }
void RedRGPS() { gibbs_poole_stockmeyer(Reversal::always); }
void RedNGPS() { gibbs_poole_stockmeyer(Reversal::never); }

std::vector<int> RedOrderGraph(int scheme) {
  int bw = 0, prof = 0;
  RedComputeBP(&bw, &prof);
  utl_echo("\nInitial: bandwidth = %d   profile = %d\n", bw, prof);
  switch (scheme) {
    case aitRCM: RedRCM(); break;
    case aitGPS: RedGPS(); break;
    case aitRGPS: RedRGPS(); break;
    case aitNGPS: RedNGPS(); break;
    default: RedCM(); break;
  }
  RedComputeBP(&bw, &prof);
  utl_echo("\n bandwidth = %d   profile = %d\n", bw, prof);
  std::vector<int> numbers(nvtx);
  for (int k = 0; k < nvtx; ++k) numbers[k] = vertex[k].visited;
  return numbers;
}

// ---------------------------------------------------------------------------
// Sloan's ordering.

namespace {

using Adj = std::vector<std::vector<int>>;

int sdegree(const Adj& adj, int k) { return static_cast<int>(adj[k].size()); }

// Rooted level structure over the entries whose mask is 0; construction
// stops as soon as a level is maxwid wide or wider. Levels as in Levels.
void rootls(const Adj& adj, int root, int maxwid, std::vector<int>& mask, Levels& ls,
            int& width) {
  ls.order.assign(1, root);
  ls.start.clear();
  mask[root] = 1;
  width = 1;
  size_t lstop = 0;
  int lwdth = 1;
  while (lwdth > 0) {
    const size_t lstrt = lstop;
    lstop = ls.order.size();
    ls.start.push_back(static_cast<int>(lstrt));
    for (size_t i = lstrt; i < lstop; ++i)
      for (int nb : adj[ls.order[i]])
        if (mask[nb] == 0) {
          ls.order.push_back(nb);
          mask[nb] = 1;
        }
    lwdth = static_cast<int>(ls.order.size() - lstop);
    width = std::max(width, lwdth);
    if (width >= maxwid) break;
  }
  if (lwdth == 0) ls.start.push_back(static_cast<int>(lstop));
  for (int x : ls.order) mask[x] = 0;
}

// Insertion sort of list by ascending key.
void isorti(std::vector<int>& list, const std::vector<int>& key) {
  for (size_t i = 1; i < list.size(); ++i) {
    const int t = list[i];
    size_t j = i;
    while (j > 0 && key[list[j - 1]] > key[t]) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = t;
  }
}

// Pseudo-diameter of the component of the unnumbered entry of smallest
// degree (mask 0: unnumbered): start and end entries, the component's
// entries, and in dist the distance of each from the end entry.
void diamtr(const Adj& adj, std::vector<int>& mask, int& snode, int& enode,
            std::vector<int>& comp, std::vector<int>& dist) {
  const int n = static_cast<int>(adj.size());
  int mindeg = n + 1;
  snode = -1;
  for (int i = 0; i < n; ++i)
    if (mask[i] == 0 && sdegree(adj, i) < mindeg) {
      snode = i;
      mindeg = sdegree(adj, i);
    }
  Levels ls;
  int width = 0;
  rootls(adj, snode, n + 1, mask, ls, width);
  int sdepth = ls.depth();
  const int nc = static_cast<int>(ls.order.size());
  comp = ls.order;
  enode = snode;
  std::vector<int> key(n, 0);
  bool restart = true;
  while (restart) {
    restart = false;
    // The entries of the last level, one of each degree, by ascending degree.
    std::vector<int> last(ls.order.begin() + ls.start[sdepth - 1],
                          ls.order.begin() + ls.start[sdepth]);
    for (int x : last) key[x] = sdegree(adj, x);
    isorti(last, key);
    std::vector<int> shrunk;
    for (int x : last)
      if (shrunk.empty() || key[x] != key[shrunk.back()]) shrunk.push_back(x);
    int ewidth = nc + 1;
    for (int node : shrunk) {
      Levels t;
      rootls(adj, node, ewidth, mask, t, width);
      if (width < ewidth) {
        if (t.depth() > sdepth) {
          snode = node;
          sdepth = t.depth();
          ls = std::move(t);
          restart = true;
          break;
        }
        enode = node;
        ewidth = width;
      }
    }
  }
  Levels e;
  rootls(adj, enode, nc + 1, mask, e, width);
  for (int l = 0; l < e.depth(); ++l)
    for (int i = e.start[l]; i < e.start[l + 1]; ++i) dist[e.order[i]] = l;
}

// Numbers one component from snode with the priority w1 * distance - w2 *
// (current degree + 1); numbers continue from lstnum.
void numbers(const Adj& adj, const std::vector<int>& comp, int snode, std::vector<int>& dist,
             std::vector<int>& mask, std::vector<int>& newnum, int& lstnum) {
  constexpr int w1 = 1, w2 = 2;
  enum : int { inactive = 0, preactive = 1, active = 2, postactive = 3 };
  std::vector<int>& prio = dist;
  std::vector<int> status(adj.size(), postactive);
  for (int x : comp) {
    prio[x] = w1 * dist[x] - w2 * (sdegree(adj, x) + 1);
    status[x] = inactive;
  }
  std::vector<int> queue{snode};
  status[snode] = preactive;
  while (!queue.empty()) {
    size_t addres = 0;
    int maxprt = prio[queue[0]];
    for (size_t i = 1; i < queue.size(); ++i)
      if (prio[queue[i]] > maxprt) {
        addres = i;
        maxprt = prio[queue[i]];
      }
    const int next = queue[addres];
    queue[addres] = queue.back();
    queue.pop_back();
    if (status[next] == preactive)
      for (int nb : adj[next]) {
        prio[nb] += w2;
        if (status[nb] == inactive) {
          queue.push_back(nb);
          status[nb] = preactive;
        }
      }
    newnum[next] = ++lstnum;
    mask[next] = 1;
    status[next] = postactive;
    for (int nb : adj[next])
      if (status[nb] == preactive) {
        prio[nb] += w2;
        status[nb] = active;
        for (int nab : adj[nb]) {
          prio[nab] += w2;
          if (status[nab] == inactive) {
            queue.push_back(nab);
            status[nab] = preactive;
          }
        }
      }
  }
}

}  // namespace

int ait_profil(const std::vector<std::vector<int>>& adj, const std::vector<int>& number) {
  const int n = static_cast<int>(adj.size());
  int profile = n;
  for (int i = 0; i < n; ++i) {
    int low = number[i];
    for (int nb : adj[i]) low = std::min(low, number[nb]);
    profile += number[i] - low;
  }
  return profile;
}

std::vector<int> profmin(const std::vector<std::vector<int>>& adj) {
  const int n = static_cast<int>(adj.size());
  std::vector<int> mask(n, 0), newnum(n, 0), dist(n, 0), comp;
  int lstnum = 0;
  while (lstnum < n) {
    int snode = 0, enode = 0;
    diamtr(adj, mask, snode, enode, comp, dist);
    numbers(adj, comp, snode, dist, mask, newnum, lstnum);
  }
  std::vector<int> identity(n);
  for (int i = 0; i < n; ++i) identity[i] = i + 1;
  const int oldpro = ait_profil(adj, identity);
  int newpro = ait_profil(adj, newnum);
  if (newpro > oldpro) {
    newnum = identity;
    newpro = oldpro;
  }
  utl_echo("Old profile: %d    New profile: %d\n", oldpro, newpro);
  return newnum;
}

// ---------------------------------------------------------------------------
// The analysis model's graphs and the renumbering entry points.

namespace {

// The elements holding each node (index node - 1), in element order; an
// element holding a node twice is listed once.
std::vector<std::vector<int>> elems_about_nodes() {
  std::vector<std::vector<int>> about(ait_num_nodes > 0 ? ait_num_nodes : 0);
  if (ait_elems == nullptr) return about;
  for (int e = 1; e <= ait_num_elements; ++e) {
    const elcElemInfo& el = ait_elems[e];
    for (int i = 0; i < el.num_nodes && el.connectivity != nullptr; ++i) {
      const int n = el.connectivity[i];
      if (n < 1 || n > ait_num_nodes) continue;
      std::vector<int>& list = about[n - 1];
      if (list.empty() || list.back() != e - 1) list.push_back(e - 1);
    }
  }
  return about;
}

std::vector<int> graph_order(const std::vector<std::vector<int>>& adj, int scheme) {
  if (adj.empty()) return {};
  RedInitGraph(static_cast<int>(adj.size()));
  for (size_t k = 0; k < adj.size(); ++k)
    for (int nb : adj[k]) addadj(static_cast<int>(k), nb);
  std::vector<int> numbers = RedOrderGraph(scheme);
  RedEndGraph();
  return numbers;
}

std::vector<int> sloan_order(const std::vector<std::vector<int>>& adj) {
  if (adj.empty()) return {};
  return profmin(adj);
}

// Writes the new numbers to "reorder.dat", one "%d\n" line per old entry;
// false after a message when the file cannot be written.
bool write_reorder_file(const std::vector<int>& numbers) {
  FILE* fp = std::fopen("reorder.dat", "w");
  if (fp == nullptr) {
    utl_echo("reorder.dat: cannot be opened for writing; numbering unchanged.\n");
    return false;
  }
  bool ok = true;
  for (int n : numbers) ok = std::fprintf(fp, "%d\n", n) > 0 && ok;
  ok = std::fclose(fp) == 0 && ok;
  if (!ok) utl_echo("reorder.dat: write failed; numbering unchanged.\n");
  return ok;
}

// Moves entry k of a 1-based table to position numbers[k - 1].
template <class T>
void move_entries(T* table, const std::vector<int>& numbers) {
  if (table == nullptr) return;
  std::vector<T> old(table + 1, table + 1 + numbers.size());
  for (size_t k = 0; k < numbers.size(); ++k) table[numbers[k]] = old[k];
}

}  // namespace

std::vector<std::vector<int>> ait_node_graph() {
  const std::vector<std::vector<int>> about = elems_about_nodes();
  std::vector<std::vector<int>> adj(about.size());
  std::vector<int> stamp(about.size(), -1);
  for (size_t i = 0; i < about.size(); ++i) {
    stamp[i] = static_cast<int>(i);
    for (int e : about[i]) {
      const elcElemInfo& el = ait_elems[e + 1];
      for (int c = 0; c < el.num_nodes; ++c) {
        const int nb = el.connectivity[c] - 1;
        if (nb < 0 || nb >= static_cast<int>(about.size()) || stamp[nb] == static_cast<int>(i))
          continue;
        stamp[nb] = static_cast<int>(i);
        adj[i].push_back(nb);
      }
    }
  }
  return adj;
}

std::vector<std::vector<int>> ait_elem_graph() {
  const std::vector<std::vector<int>> about = elems_about_nodes();
  const int ne = ait_elems != nullptr && ait_num_elements > 0 ? ait_num_elements : 0;
  std::vector<std::vector<int>> adj(ne);
  std::vector<int> stamp(ne, -1);
  for (int e = 0; e < ne; ++e) {
    stamp[e] = e;
    const elcElemInfo& el = ait_elems[e + 1];
    for (int c = 0; c < el.num_nodes && el.connectivity != nullptr; ++c) {
      const int n = el.connectivity[c];
      if (n < 1 || n > static_cast<int>(about.size())) continue;
      for (int nb : about[n - 1])
        if (stamp[nb] != e) {
          stamp[nb] = e;
          adj[e].push_back(nb);
        }
    }
  }
  return adj;
}

std::vector<int> reorder_nodes(int scheme) { return graph_order(ait_node_graph(), scheme); }
std::vector<int> reorder_elems(int scheme) { return graph_order(ait_elem_graph(), scheme); }
std::vector<int> reorder_nodes_Sloan() { return sloan_order(ait_node_graph()); }
std::vector<int> reorder_elems_Sloan() { return sloan_order(ait_elem_graph()); }

void AitReorderElements() {
  const std::vector<int> numbers = reorder_elems_Sloan();
  if (numbers.empty() || !write_reorder_file(numbers)) return;
  move_entries(ait_elems, numbers);
  move_entries(elem_table, numbers);
  if (ait_elem_resp != nullptr) move_entries(ait_elem_resp, numbers);
  for (int e = 1; e <= ait_num_elements; ++e) {
    ait_elems[e].elem_num = e;
    if (ait_elem_resp != nullptr) ait_elem_resp[e].elem_num = e;
  }
  // Crack records follow their elements, mates renumbered with them.
  if (aitCrkElem.elem_info != nullptr) {
    move_entries(aitCrkElem.elem_info, numbers);
    for (int e = 1; e <= ait_num_elements; ++e) {
      aitCrkElemInfo& c = aitCrkElem.elem_info[e];
      if (c.num >= 1 && c.num <= ait_num_elements) c.num = e;
      if (c.mate >= 1 && c.mate <= ait_num_elements) c.mate = numbers[c.mate - 1];
    }
  }
  for (int e = 1; e <= ait_num_elements; ++e)
    if (elem_table[e].type == FACE && elem_table[e].layer_num == 0)
      sas_msh_face(SET_BEMELEM_NUM, sas_w(elem_table[e].top.f->a_ptr), e);
  // The query indexes were built from the old numbering, and so was the
  // result mesh's search index (the element records moved under it).
  ait_QueryIndexReset();
  if (aitElc != nullptr) aitElc->kdtree_created = 0;
}

void AitReorderNodes() {
  const std::vector<int> numbers = reorder_nodes_Sloan();
  if (numbers.empty() || !write_reorder_file(numbers)) return;
  move_entries(ait_nodes, numbers);
  move_entries(node_table, numbers);
  if (ait_node_resp != nullptr) move_entries(ait_node_resp, numbers);
  for (int n = 1; n <= ait_num_nodes; ++n) {
    ait_nodes[n].node_num = n;
    if (ait_node_resp != nullptr) ait_node_resp[n].node_num = n;
  }
  // Element connectivities and spring partners follow the nodes.
  for (int e = 1; ait_elems != nullptr && e <= ait_num_elements; ++e)
    for (int c = 0; c < ait_elems[e].num_nodes; ++c) {
      int& n = ait_elems[e].connectivity[c];
      if (n >= 1 && n <= ait_num_nodes) n = numbers[n - 1];
    }
  for (int n = 1; n <= ait_num_nodes; ++n) {
    int& r = node_table[n].rivet_node;
    if (r >= 1 && r <= ait_num_nodes) r = numbers[r - 1];
  }
  for (int n = 1; n <= ait_num_nodes; ++n) {
    const aitNodeMapping& nd = node_table[n];
    if (nd.layer_num != 0) continue;
    if (nd.type == VERTEX)
      sas_msh_vertex(SET_NODE_NUM, sas_w(nd.top.v->a_ptr), n);
    else if (nd.type == EDGE)
      sas_msh_edge(SET_NODE_NUM, sas_w(nd.top.e->a_ptr), n);
  }
  ait_QueryIndexReset();
}

