#pragma once
// Node-set hash table of the deck translators (shared by kalvern and qem):
// entries carry the caller's key and a set of one to four node numbers;
// two entries name the same face, edge or node when their sets are equal,
// whatever order the nodes were listed in.
//
// Sets live in 500 buckets (sum of the nodes mod 500), newest entry first.
// Beside the buckets an index by sorted set and one by key make insertion,
// duplicate search and deletion constant time on average.
//
// A node set is an int array: element 0 the count n, elements 1..n the
// nodes. Insert, Duplicate and Equal (on a key and count match) sort the
// caller's array in place, ascending.

#include "Utl/utl_compare.h"  // CompareKey, the order of the sets

#define TRN_HASH_BUCKETS 500

typedef struct TrnHashDataRec* TrnHashData;

struct TrnHashDataRec {
  int key;
  int key_array[5];  // count, then the sorted nodes (unused places 0)
  TrnHashData next;      // next entry of the same bucket
  TrnHashData prev;      // previous entry of the same bucket, or null at the head
  TrnHashData set_next;  // next older entry of the same set
  TrnHashData key_next;  // next older entry of the same key
};

struct TrnHashIndex;

struct TrnHashTableRec {
  int cur_num;                           // entries inserted; deletions keep it
  TrnHashData table[TRN_HASH_BUCKETS];   // bucket heads, newest first
  TrnHashIndex* index;                   // lookups by set and by key
};

typedef TrnHashTableRec* TrnHashTable;

TrnHashTable TrnNewHashTable();
// Enters (key, set) unless the set's bucket holds that key with that set;
// returns cur_num after the call.
int TrnHashInsert(TrnHashTable tbl, int key, int* node_set);
// Compares with the first entry of bucket `index` only: -1 empty bucket, 1
// when key and set agree, else 0.
int TrnHashEqual(TrnHashTable tbl, int index, int key, int* node_set);
// Writes the set's bucket to *index; returns the key of the newest entry
// with an equal set and another key, or -1 (the caller's array is left
// unsorted when the bucket is empty).
int TrnHashDuplicate(TrnHashTable tbl, int key, int* node_set, int* index);
// Unlinks and frees the newest entry of bucket `index` with that key.
void TrnHashDelete(TrnHashTable tbl, int key, int index);
void TrnHashFree(TrnHashTable tbl);
