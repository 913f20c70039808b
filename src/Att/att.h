#pragma once
// Attribute blocks and the field descriptors that convert records to and
// from their file forms.
//
// Every attribute block of the program lives in one store: a zeroed,
// reference-counted piece of the program heap with a hidden header in
// front of it. Callers hold only the address of the application portion.
// The store numbers its blocks (marks) so that references between blocks
// and from the topology can be saved as small integers, and it writes and
// reads all blocks as the attribute section of the model file.
//
// File forms. Every binary form written through this package keeps the
// layout of the original 32-bit program: little-endian 32-bit integers and
// floats, 16-bit shorts, 8-bit chars, 8-byte doubles, and a 32-bit zero in
// place of every pointer (ignored on reading). Records in memory are native
// (pointers are 64 bits wide), so a record is never dumped as it stands:
// writers and readers convert it field by field, driven by the same
// AttItemDesc descriptor that gives its ASCII form. The binary image of a
// record lists the descriptor's values in descriptor order, each at its
// 32-bit width and aligned to min(width, 4) from the start of the image;
// the image size is rounded up to the largest such alignment. A descriptor
// that lists every field of a record in storage order (pointers as
// ATT_PTR_TYPE) therefore yields the 32-bit program's layout of the record.
// An image shorter than the descriptor reads as if zero-filled at the end
// (a record that has grown since the file was written), and bytes beyond
// the descriptor's image are ignored.
//
// The ASCII form holds one value per line: "%d" for int, long, short, char
// and pointer-index values, "%14.8e" for floats, "%24.18le" for doubles;
// a string is its length, then the numeric code of each character.
//
// Results: the converters AttCvt* return 0 on success and 1 on failure;
// every other function that can fail returns 1 on success and 0 on failure
// and has printed a message naming what went wrong.
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------
// Field descriptors

typedef int AttType;
typedef int AttOff;

// One item of a descriptor: record_count repetitions of a value group of
// the given type at offset, offset + record_size, ... (byte offsets in the
// native record). A descriptor is an array of items ended by type 0.
typedef struct _AttItemDesc {
  AttType type;
  AttOff offset;
  int record_count;
  int record_size;
} AttItemDesc;

// Type ids of descriptor items. Native field widths: int and long are
// 32-bit integers (int32_t), short 16 bits, char 8 bits, float and double
// as in C. ATT_PTRINT_TYPE is a pointer-sized field (intptr_t) that holds a
// 32-bit index while the record is saved. ATT_STRING_TYPE is a char array
// in place; its capacity in bytes (terminator included) is the item's
// record_size, and a string item with record_size 0 has no known capacity,
// so it can be written in ASCII but neither read nor written in binary.
// ATT_PTR_TYPE is a native pointer that is not saved: the binary image
// holds a 32-bit zero for it, the ASCII form holds nothing, and reading
// leaves the field alone.
enum : AttType {
  ATT_END_TYPE = 0,
  ATT_INT_TYPE = 1,
  ATT_LONG_TYPE = 2,
  ATT_SHORT_TYPE = 3,
  ATT_CHAR_TYPE = 4,
  ATT_FLOAT_TYPE = 5,
  ATT_DOUBLE_TYPE = 6,
  ATT_STRING_TYPE = 7,
  ATT_PTRINT_TYPE = 8,
  ATT_PTR_TYPE = 9,
  ATT_FLOATV3_TYPE = 10,
  ATT_DOUBLEV3_TYPE = 11,
  ATT_FLOATV2_TYPE = 12,
  ATT_DOUBLEV2_TYPE = 13,
  ATT_LAST_TYPE = 13,
};

// Direction of a conversion and of the in-routine (1 after a block was
// written, 0 after it was read).
typedef enum : int { DOING_INPUT = 0, DOING_OUTPUT = 1 } Io_type;

// One-value descriptors, each ended by a type-0 item.
extern const AttItemDesc AttInt_desc[2];
extern const AttItemDesc AttLong_desc[2];
extern const AttItemDesc AttShort_desc[2];
extern const AttItemDesc AttChar_desc[2];
extern const AttItemDesc AttFloat_desc[2];
extern const AttItemDesc AttDouble_desc[2];
extern const AttItemDesc AttString_desc[2];
extern const AttItemDesc AttFloatV3_desc[2];
extern const AttItemDesc AttFloatV2_desc[2];
extern const AttItemDesc AttDoubleV3_desc[2];
extern const AttItemDesc AttDoubleV2_desc[2];

// ---------------------------------------------------------------------------
// ASCII conversion (one value per line)

// The streams of the ASCII converters; process-wide, so conversions must
// not interleave.
void AttSetOutfile(FILE* fp);
void AttSetInfile(FILE* fp);

// Writes the record's fields to the out-stream / reads them from the
// in-stream. A null descriptor prints " Skipping null descriptor !!" and
// does nothing (result 1). An item of a type above 13 prints
// " Type id %d in ASCIIout " and is skipped; a value that cannot be
// converted prints "Could not convert type %d to ASCII" and the walk goes
// on. Result 1 when every value was converted, 0 otherwise. A failed read
// may leave the record partly filled.
int AttASCIIOut(const void* record, const AttItemDesc* desc);
int AttASCIIIn(void* record, const AttItemDesc* desc);

// The converters of one value, writing or reading according to the
// current direction. 0 on success, 1 on failure (after a message).
int AttCvtIntToASCII(void* value);
int AttCvtLongToASCII(void* value);
int AttCvtShortToASCII(void* value);
int AttCvtCharToASCII(void* value);
int AttCvtFloatToASCII(void* value);
int AttCvtDoubleToASCII(void* value);
int AttCvtPtrIntToASCII(void* value);
// capacity: bytes of the char array, terminator included (0: unknown,
// which only writing accepts).
int AttCvtStringToASCII(void* value, int capacity);

// ---------------------------------------------------------------------------
// Binary conversion (the 32-bit little-endian image)

// Size in bytes of the binary image of a record; -1 for a descriptor that
// has no binary form (unknown type, string of unknown capacity).
int AttBinSize(const AttItemDesc* desc);
// Bytes of the native record the descriptor reaches (offset of the end of
// its last value), 0 for an empty descriptor.
int AttNativeExtent(const AttItemDesc* desc);

// Builds the image of a record into image[0 .. AttBinSize). 1 on success;
// 0 when a value has no 32-bit form (a pointer index outside 32 bits).
int AttBinEncode(const void* record, const AttItemDesc* desc, unsigned char* image);
// Fills the record from an image of image_size bytes; missing bytes read as
// zero. 0 when a string has no terminator within its capacity.
int AttBinDecode(void* record, const AttItemDesc* desc, const unsigned char* image,
                 int image_size);

// Writes / reads one record's image to / from a stream. 0 on a short write
// or read or a value without a binary form (no message: callers print
// their own "io... macro failed" line).
int AttBinOut(FILE* fp, const void* record, const AttItemDesc* desc);
int AttBinIn(FILE* fp, void* record, const AttItemDesc* desc);

// One 32-bit little-endian integer.
int AttPutInt(FILE* fp, int value);
int AttGetInt(FILE* fp, int* value);

// Bytes left between the stream's position and the end of its file, or -1
// when the stream cannot tell (a pipe). Readers bound the counts they take
// from a file by it.
long AttStreamLeft(FILE* fp);

// Prints "<macro> macro failed in <func>().\n" on standard output, the
// report of a failed read or write of a file section.
void AttIoFailed(const char* macro, const char* func);

// ---------------------------------------------------------------------------
// Attribute blocks

// The header in front of every block (native layout).
typedef struct _att_internal {
  unsigned short att_id;  // ATT_ID in every valid block
  char pad[6];
  struct _att_internal* next;  // circle of all blocks, newest to oldest
  struct _att_internal* last;
  int ref_cnt;
  int type;  // the caller's type code
  int size;  // bytes of the application portion
  int mark;  // serial number for saving
} Att_internal;

enum { ATT_ID = 0xABCD };

// The store.
typedef struct _att_store {
  int num_nodes;               // number of blocks
  Att_internal* att_dll_head;  // newest block, null when there is none
  void** va_table;             // mark -> attribute address, entry 0 null
  int va_size;                 // entries in va_table (0: none)
} Att_store;

extern Att_store att_store;

// Routines of the attribute schema.
typedef void (*AttInRtn)(int type, void* address, int direction);
typedef void (*AttOutRtn)(int type, void* address);
typedef int (*AttBSizeRtn)(int type);
typedef void (*AttDescRtn)(int type, int size, const AttItemDesc** desc);

// A zeroed block with ref_cnt 1; null when size is 0 (or negative).
void* att_alloc(int type, int size);
void att_inc_ref(void* address);
// Drops one reference; at zero the block is released.
void att_free(void* address);
// The block's type and size (application bytes).
int att_get_type(void* address);
int att_get_size(void* address);
// Numbers all blocks 1, 2, ... from the newest and rebuilds va_table.
void att_mark();
// The block's mark, 0 for a null address.
int att_get_mark(void* address);
// va_table[mark]; null for mark 0 and for marks outside the table.
void* att_get_address(int mark);

void att_register_io(AttInRtn uin_rtn, AttOutRtn uout_rtn);
void att_register_bsize(AttBSizeRtn ubsize_rtn);
void att_register_desc(AttDescRtn udesc_rtn);

// Frees every block and empties the store (registrations stay).
void att_mm_delete();

// The attribute section of the model file, binary (ascii 0) or ASCII.
// Writing needs the descriptor routine and the blocks numbered by
// att_mark. Reading builds the new store aside and replaces the old one
// only when the whole section was read and checked; on failure the old
// store is kept. 1 on success, 0 on failure.
int att_write(FILE* fp, int ascii);
int att_read(FILE* fp, int ascii);
