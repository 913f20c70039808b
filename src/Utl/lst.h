#pragma once
// General list: a singly linked list of fixed-size entries, each a private
// copy of the caller's record taken from the program heap.
//
// Each list carves its entries from blocks of its own: the first few share
// the block of the list's state, later ones come from chunks of growing
// size. An entry's copy sits right behind its links. A deleted entry's slot
// is reused by a later insert of the same list; the chunks go back to the
// heap with lstCLEAR and lstFREE. Entries never move, so positions and the
// copies' addresses stay valid as long as their entries exist.
//
// A position (lstPos) names the entry that follows it: at position p the list
// holds p->next. The first position is the stub in front of the first entry;
// the end position is the last entry, which holds nothing after it.
//
// Usual walk:
//   for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
//     lstPtr e; lstRETRIEVE(l, p, &e); ...
//   }
// Appending: lstINSERT at lstEND. Prepending: lstINSERT at lstFIRST.

typedef void* lstPtr;

typedef enum { lstFalse = 0, lstTrue = 1 } lstBoolean;

// Comparison: (address of the caller's record, address of a stored copy).
typedef lstBoolean (*lstBooleanFunc)(const void* record, const void* entry);

struct lstEntry {
  lstPtr data;      // the entry's copy, entry_size bytes
  lstEntry* next;   // the following entry, null after the last
};

typedef lstEntry* lstPos;

struct lstChunk;

struct lstState {
  int entry_size;        // bytes copied per entry
  int num_entries;
  lstEntry first_stub;   // holds no data, stands before the first entry
  lstEntry* last_entry;  // the last entry, or &first_stub when empty
  // Where new entries come from (the list's own business).
  lstEntry* free_slots;  // slots of deleted entries, chained through next
  lstChunk* chunks;      // chunks taken from the heap, newest first
  char* fresh;           // the next never-used slot ...
  char* fresh_end;       // ... up to here
};

typedef lstState* lstHandle;

// Creates an empty list and stores it in *handle.
void lstINIT(lstHandle* handle, int entry_size);
// Deletes every entry and frees the list; does nothing for a null handle.
// The handle variable keeps its old value.
void lstFREE(lstHandle* handle);
// Deletes every entry; the list stays usable.
void lstCLEAR(lstHandle list);

// Copies entry_size bytes of the record into a new entry held at pos.
void lstINSERT(lstHandle list, const void* record, lstPos pos);
// As lstINSERT unless lstINLIST finds a match.
void lstINSERT_UNIQUE(lstHandle list, const void* record, lstPos pos,
                      lstBooleanFunc match);
// Removes the entry held at pos (nothing at the end position).
void lstDELETE(lstHandle list, lstPos pos);
// Stores the address of the copy held at pos (the list's own), or null at
// the end position.
void lstRETRIEVE(lstHandle list, lstPos pos, lstPtr* entry);
// Finds the first entry for which match(record, entry) is lstTrue and stores
// its position; *pos is left alone when there is none.
lstBoolean lstINLIST(lstHandle list, const void* record, lstBooleanFunc match,
                     lstPos* pos);

lstPos lstFIRST(lstHandle list);
lstPos lstNEXT(lstHandle list, lstPos pos);
lstPos lstEND(lstHandle list);
// The next position, wrapping from the end position to the first one.
lstPos lstCIRC_NEXT(lstHandle list, lstPos pos);
// The position before pos; the end position when there is none.
lstPos lstPREVIOUS(lstHandle list, lstPos pos);
// The position holding the slot_num-th entry (1-based); the end position
// when slot_num is out of range.
lstPos lstNUM(lstHandle list, int slot_num);
// The 1-based number of the entry held at pos; 0 for the end position or a
// position not in the list.
int lstSLOT(lstHandle list, lstPos pos);
int lstSIZE(lstHandle list);
