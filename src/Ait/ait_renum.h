#pragma once
// Renumbering of the analysis model's nodes or elements to reduce the
// bandwidth or the profile of the matrix whose graph joins nodes that
// share an element (or elements that share a node).
//
// Two families: the graph module (Cuthill-McKee, reverse Cuthill-McKee and
// the Gibbs-Poole-Stockmeyer variants) and Sloan's profile-reduction
// ordering. Every ordering numbers each connected component in turn, so a
// mesh of separate parts is numbered whole. The result of every entry
// point is an array of N ints: position k holds the new number (1 .. N) of
// the entry numbered k + 1.
#include <vector>

// ---------------------------------------------------------------------------
// Graph module: one graph at a time, in module-wide state.

// Graph schemes: 1 reverse Cuthill-McKee, 2 Gibbs-Poole-Stockmeyer, 3
// reversed GPS, 4 GPS never reversed, any other value Cuthill-McKee.
enum AitGraphScheme : int {
  aitCM = 0,
  aitRCM = 1,
  aitGPS = 2,
  aitRGPS = 3,
  aitNGPS = 4,
};

// Starts a graph of nvtx vertices (0 .. nvtx-1), none adjacent; a graph
// still held is freed first.
void RedInitGraph(int nvtx);
// One adjacency entry owner -> neighbour (ignored when it is already held,
// when owner == neighbour or when either is out of range).
void addadj(int owner, int neighbour);
// Every ordered pair of distinct vertices of the list becomes adjacent.
void RedAddElement(int count, const int* vertices);
// Frees the graph.
void RedEndGraph();
// Bandwidth and profile of the graph's current numbering: per vertex d =
// its number minus the smallest number among itself and its neighbours;
// bandwidth = largest d + 1, profile = N + the sum of d.
void RedComputeBP(int* bandwidth, int* profile);
// The current number of vertex k (0 when unnumbered or out of range).
int RedVertexNumber(int k);

// Orderings of the held graph; each numbers every vertex 1 .. N.
void RedCM();
void RedRCM();
void RedGPS();
void RedRGPS();
void RedNGPS();

// Orders the held graph by scheme, printing the bandwidth and profile
// before and after on the console echo; the new numbers (position k for
// vertex k).
std::vector<int> RedOrderGraph(int scheme);

// ---------------------------------------------------------------------------
// Sloan's ordering.

// Orders entries 0 .. N-1 whose neighbour lists are given (each neighbour
// once, the entry itself left out). Prints "Old profile: %d    New
// profile: %d\n" on the console echo. When the new numbering has a larger
// profile than the identity, the identity is kept and reported with the
// old profile. The new numbers (position k for entry k).
std::vector<int> profmin(const std::vector<std::vector<int>>& adj);
// The profile of a numbering (numbers 1 .. N by position): N plus, over
// all entries, the amount by which the entry's number exceeds the smallest
// number among its neighbours (0 when none is smaller).
int ait_profil(const std::vector<std::vector<int>>& adj, const std::vector<int>& number);

// ---------------------------------------------------------------------------
// The analysis model's graphs (the model must be built).

// Nodes joined when they belong to a common element; elements joined when
// their node lists share a node. Neighbour lists in the order met, each
// neighbour once.
std::vector<std::vector<int>> ait_node_graph();
std::vector<std::vector<int>> ait_elem_graph();

// Graph orderings of the model's nodes or elements by scheme, and Sloan's;
// empty when the model has no nodes (or elements).
std::vector<int> reorder_nodes(int scheme);
std::vector<int> reorder_elems(int scheme);
std::vector<int> reorder_nodes_Sloan();
std::vector<int> reorder_elems_Sloan();
