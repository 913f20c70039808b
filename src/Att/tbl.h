#pragma once
// Keyed slot tables: records of one fixed size in an array of slots, keyed
// by slot number. Keys stay stable while other records come and go; a
// deleted slot heads the chain of free slots, so the most recently deleted
// key is the next one handed out; the array grows by alloc_size slots when
// no slot is free.
//
// Tables are saved field by field through a record descriptor (att.h):
// the binary form keeps the 32-bit layout (slots of the record's 32-bit
// image size raised to a multiple of 8, free slots as zeros), the ASCII
// form lists the used records only.
#include <cstdio>

#include "Att/att.h"

typedef int tblSlot;
typedef int tblKey;
typedef void* tblPtr;
typedef enum : int { tblFalse = 0, tblTrue = 1 } tblBoolean;

typedef struct _tblState {
  int alloc_size;           // initial capacity and growth step
  int entry_size;           // bytes per slot, a multiple of 8
  int cur_alloc;            // slots allocated
  int num_entries;          // slots in use
  tblSlot first_free_slot;  // head of the free chain, -1 when none
  tblPtr data_list;         // cur_alloc * entry_size bytes
  tblSlot* free_list;       // per slot: next free slot (-1 ends), -2 in use
} tblState;
typedef tblState* tblHandle;

// A table of alloc_size free slots of entry_size bytes raised to a
// multiple of 8 (sizes below 1 count as 1).
void tblINIT(tblHandle* table, int entry_size, int alloc_size);
void tblFREE(tblHandle* table);
// Empties the table back to alloc_size free slots.
void tblCLEAR(tblHandle table);
int tblSIZE(tblHandle table);

// Copies entry_size bytes of the record into the first free slot.
void tblADD(tblHandle table, const void* record, tblKey* key);
// The invalid-key messages of these three and of tblGET go out under the
// console-echo rule; the table is then unchanged.
void tblREPLACE(tblHandle table, const void* record, tblKey key);
void tblDELETE(tblHandle table, tblKey key);
// The table's own copy of the record.
tblBoolean tblGET(tblHandle table, tblKey key, tblPtr* data);
// The table's own copy of the record of a key the caller knows to be in
// use: no check and no message.
inline tblPtr tblAT(tblHandle table, tblKey key) {
  return static_cast<char*>(table->data_list) + static_cast<long>(key) * table->entry_size;
}
tblBoolean tblVALIDKEY(tblHandle table, tblKey key);

// Walk in increasing key order: tblFIRST, then tblNEXT with the key just
// returned until it answers tblFalse.
tblBoolean tblFIRST(tblHandle table, tblPtr* data, tblKey* key);
tblBoolean tblNEXT(tblHandle table, tblPtr* data, tblKey* key);

void tblCOPY(tblHandle table, tblHandle* copy);

// The table section of the model file, binary (ascii 0) or ASCII;
// ascii_desc describes one record (needed in both forms). Reading checks
// the counters and the free chain against the file, reads into new
// arrays and replaces the table's contents only on success; slots are
// sized for the record as ascii_desc describes it now, so a table written
// with smaller records reads with the new fields zero. tblFalse after a
// message on any failure.
tblBoolean tblWRITE(FILE* fp, tblHandle table, int ascii, const AttItemDesc* ascii_desc);
tblBoolean tblREAD(FILE* fp, tblHandle table, int ascii, const AttItemDesc* ascii_desc);
