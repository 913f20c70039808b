#pragma once
// Number hash table: maps the caller's integers (node or element numbers,
// any int, negative ones included) to a dense internal numbering 0, 1, 2, ...
// in the order in which the numbers are first inserted.
//
// The table and its records come from the program heap. The chains grow with
// the contents (the bucket count doubles when the records outnumber the
// buckets), so inserting or finding a number stays constant time on average.

typedef struct HashDataRec* HashData;

struct HashDataRec {
  int ext_num;    // the caller's number
  int int_num;    // the internal number given to it
  HashData next;  // the next record of the same chain, or null
};

struct HashTableRec {
  int cur_num;      // next internal number = count of numbers inserted
  int num_buckets;  // chain heads in table, a power of two
  int num_records;  // records in all chains
  HashData* table;  // chain heads
};

typedef HashTableRec* HashTable;

// An empty table.
HashTable NewHashTable();
// The internal number of ext_num, giving it the next one when it is new.
int HashInsert(HashTable tbl, int ext_num);
// The internal number of ext_num, or -1 when it is not in the table.
int HashRetrieve(HashTable tbl, int ext_num);
// Stores value as the number held for ext_num, adding the record when it is
// new, without handing out an internal number (cur_num is left alone). For
// tables used as a plain int-to-int map.
void HashAssign(HashTable tbl, int ext_num, int value);
// Releases every record and the table.
void HashFree(HashTable tbl);
