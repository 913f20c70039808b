#pragma once
// Face and edge hash tables of the mesher: triangles (by their set of three
// node indices) and edges (by their two nodes, either order) mapped to
// integer keys. Equal records may be inserted any number of times; there
// is no removal. Listing all records gives them grouped by the sum of their
// node indices modulo 500, ascending, newest first within a group.
//
// Lookups go through a bucket array that grows with the table, so they do
// not slow down as it fills.
#include <vector>

#include "Utl/utl_compare.h"  // CompareKey

typedef struct _VmxHashFaceRec {
  int key;
  int key_array[3];  // ascending
  int next;          // next record of the same bucket (index), -1 at the end
} VmxHashFaceRec, *VmxHashFace;

typedef struct _VmxHashFaceTableRec {
  int cur_num;         // records inserted
  int cap;             // room in recs
  int nbucket;         // bucket count (a power of two)
  VmxHashFaceRec* recs;  // in insertion order
  int* table;          // bucket heads, newest first
} VmxHashFaceTableRec, *VmxHashFaceTable;

typedef struct _VmxHashEdgeRec {
  int key;
  int key_array[2];  // as inserted
  int next;
} VmxHashEdgeRec, *VmxHashEdge;

typedef struct _VmxHashEdgeTableRec {
  int cur_num;
  int cap;
  int nbucket;
  VmxHashEdgeRec* recs;
  int* table;
} VmxHashEdgeTableRec, *VmxHashEdgeTable;

VmxHashFaceTable VmxNewHashFaceTable();
// The new record count, or 0 (nothing added) when the index sum is negative.
int VmxHashFaceInsert(VmxHashFaceTable table, int key, int n0, int n1, int n2);
// As VmxHashFaceInsert; *same gets the index of the newest record that was
// already there with the node set, -1 when there was none or nothing is
// added. Filling a table this way links each record to the one before it
// in its set while that one is still at hand.
int VmxHashFaceInsertSame(VmxHashFaceTable table, int key, int n0, int n1, int n2, int* same);
// Records with the node set: 0, 1 or 2 with their keys in keys (newest
// first); 3 as soon as a third is found (keys then not written).
int VmxHashFaceRetrieve(VmxHashFaceTable table, int* keys, int n0, int n1, int n2);
// As VmxHashFaceRetrieve, with the records' indices in recs (newest first)
// in place of their keys.
int VmxHashFaceRetrieveRecs(VmxHashFaceTable table, int* recs, int n0, int n1, int n2);
// Number of records; *array a new heap block (utl_free) of four ints per
// record (key, sorted nodes), null when the table is empty.
int VmxHashFaceRetrieveAll(VmxHashFaceTable table, int* count, int** array);
// Per record, in insertion order, its position in RetrieveAll's listing:
// what RetrieveAll lists without building the list.
std::vector<int> VmxHashFaceListPositions(VmxHashFaceTable table);
// Key of the newest record with the node set, or -1.
int VmxHashFaceSame(VmxHashFaceTable table, int n0, int n1, int n2);
void VmxHashFaceFree(VmxHashFaceTable table);
// Room for n records in all, so that filling a table of known size does not
// regrow it; changes nothing else.
void VmxHashFaceReserve(VmxHashFaceTable table, int n);

VmxHashEdgeTable VmxNewHashEdgeTable();
int VmxHashEdgeInsert(VmxHashEdgeTable table, int key, int n0, int n1);
// As VmxHashFaceInsertSame, for the edge in either orientation.
int VmxHashEdgeInsertSame(VmxHashEdgeTable table, int key, int n0, int n1, int* same);
// Records of the edge in either orientation, 0 to 3 with their keys; 4 as
// soon as a fourth is found.
int VmxHashThreeEdgeRetrieve(VmxHashEdgeTable table, int* keys, int n0, int n1);
// Three ints per record: key and the two nodes as inserted.
int VmxHashEdgeRetrieveAll(VmxHashEdgeTable table, int* count, int** array);
std::vector<int> VmxHashEdgeListPositions(VmxHashEdgeTable table);
int VmxHashEdgeSame(VmxHashEdgeTable table, int n0, int n1);
void VmxHashEdgeFree(VmxHashEdgeTable table);
void VmxHashEdgeReserve(VmxHashEdgeTable table, int n);

