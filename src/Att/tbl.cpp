// Keyed slot tables and their file section (layouts in att.h and tbl.h).
#include "Att/tbl.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_heap.h"
#include "Utl/utl_mem.h"

namespace {

// Keeps fixed-size records in numbered slots and saves or restores the whole table. data_list
// holds the records and free_list runs parallel to it: an entry is -2 for a slot in use, otherwise
// the next free slot, or -1 at the end of the chain that starts at first_free_slot. A record's key
// is its slot number, so it survives growth and can be given out again after a deletion. Adding
// takes the head of the chain and deleting puts the slot back there. Reading builds a second table
// and swaps it in only after its checks.
enum : tblSlot { SLOT_END = -1, SLOT_USED = -2 };

// Rounds up to a multiple of 8: 13 gives 20 / 8 * 8 = 16, and 16 stays 16.
int round8(int n) { return (n + 7) / 8 * 8; }

char* slot_at(tblHandle t, tblSlot s) {
  return static_cast<char*>(t->data_list) + static_cast<std::size_t>(s) * t->entry_size;
}

// The product is formed in 64 bits and must fit an unsigned size. An empty table still asks for 1
// byte.
unsigned bytes_for(long long count, long long size) {
  long long n = count * size;
  if (count < 0 || size < 0 || n > UINT_MAX) utl_out_of_memory();
  return static_cast<unsigned>(n > 0 ? n : 1);
}

// Chains slots from..to-1 in increasing order, ending with -1.
void chain_fresh(tblHandle t, tblSlot from, tblSlot to) {
  for (tblSlot s = from; s < to; ++s) t->free_list[s] = s + 1 < to ? s + 1 : SLOT_END;
}

void start_empty(tblHandle t) {
  t->cur_alloc = t->alloc_size;
  t->num_entries = 0;
  t->data_list = utl_malloc(bytes_for(t->cur_alloc, t->entry_size));
  t->free_list = static_cast<tblSlot*>(utl_malloc(bytes_for(t->cur_alloc, sizeof(tblSlot))));
  chain_fresh(t, 0, t->cur_alloc);
  t->first_free_slot = t->cur_alloc > 0 ? 0 : SLOT_END;
}

// Called only when the chain is empty, so overwriting first_free_slot loses no slot. With 10 slots
// and a step of 10, slots 10 to 19 are chained and 10 becomes the head. The data may move, so
// record pointers must not be kept across tblADD.
void grow(tblHandle t) {
  long long n = static_cast<long long>(t->cur_alloc) + t->alloc_size;
  if (n > INT_MAX) utl_out_of_memory();
  t->data_list = utl_realloc(t->data_list, bytes_for(n, t->entry_size));
  // The grown part of a block reads zero: the new slots start cleared.
  t->free_list = static_cast<tblSlot*>(utl_realloc(t->free_list, bytes_for(n, sizeof(tblSlot))));
  chain_fresh(t, t->cur_alloc, static_cast<tblSlot>(n));
  t->first_free_slot = t->cur_alloc;
  t->cur_alloc = static_cast<int>(n);
}

// The lowest slot in use from slot s on.
tblBoolean used_from(tblHandle t, tblSlot s, tblPtr* data, tblKey* key) {
  // Goes by slot number alone, so the current record may be deleted during an iteration. data and
  // key stay unchanged when nothing is found.
  for (; s < t->cur_alloc; ++s) {
    if (t->free_list[s] == SLOT_USED) {
      *data = slot_at(t, s);
      *key = s;
      return tblTrue;
    }
  }
  return tblFalse;
}

tblBoolean io_failed(const char* macro, const char* func) {
  AttIoFailed(macro, func);
  return tblFalse;
}

tblBoolean read_failed(const char* what, long long value) {
  std::printf("tblREAD: %s (%lld)\n", what, value);
  return tblFalse;
}

// The table read from a file, before it replaces the caller's contents.
struct Loaded {
  // The destructor releases the arrays on each early return of tblREAD; a null pointer means not
  // yet allocated or already handed over.
  tblState state{};
  ~Loaded() {
    if (state.data_list) utl_free(state.data_list);
    if (state.free_list) utl_free(state.free_list);
  }
};

bool read_counters(FILE* fp, int ascii, tblState* s) {
  if (!ascii)
    return AttGetInt(fp, &s->alloc_size) && AttGetInt(fp, &s->entry_size) &&
           AttGetInt(fp, &s->cur_alloc) && AttGetInt(fp, &s->num_entries) &&
           AttGetInt(fp, &s->first_free_slot);
  // The ASCII converters take their input from the file set here, so this must precede the first
  // AttASCIIIn.
  AttSetInfile(fp);
  AttItemDesc four[] = {{ATT_INT_TYPE, 0, 4, 4}, {0, 0, 0, 0}};
  std::int32_t c[4];
  if (!AttASCIIIn(c, four) || !AttASCIIIn(&s->first_free_slot, AttLong_desc)) return false;
  s->alloc_size = c[0];
  s->entry_size = c[1];
  s->cur_alloc = c[2];
  s->num_entries = c[3];
  return true;
}

// Every free slot lies on the chain exactly once and the chain ends with
// -1; the number of used slots is num_entries.
const char* chain_fault(const tblState& s) {
  // This pass must come first: it rejects links outside the table, so that the walk below stays
  // within seen and free_list. tblREAD has checked the range of first_free_slot itself.
  int used = 0;
  for (tblSlot i = 0; i < s.cur_alloc; ++i) {
    tblSlot v = s.free_list[i];
    if (v == SLOT_USED)
      ++used;
    else if (v < SLOT_END || v >= s.cur_alloc)
      return "free chain holds a slot outside the table";
  }
  if (used != s.num_entries) return "number of used slots differs from the entry count";
  std::vector<bool> seen(s.cur_alloc);
  int free_seen = 0;
  for (tblSlot i = s.first_free_slot; i != SLOT_END; i = s.free_list[i]) {
    if (s.free_list[i] == SLOT_USED) return "free chain runs into a used slot";
    // Without this test a chain from 1 to 3 and back to 1 would never end.
    if (seen[i]) return "free chain runs in a circle";
    seen[i] = true;
    ++free_seen;
  }
  // For 4 slots with free_list -2, 3, -2, -1 and first free slot 1, the walk visits 1 and 3, which
  // equals 4 - 2 used. A free slot off the chain would never be given out.
  if (free_seen != s.cur_alloc - used) return "free chain misses free slots";
  return nullptr;
}

}  // namespace

void tblINIT(tblHandle* table, int entry_size, int alloc_size) {
  auto* t = static_cast<tblState*>(utl_malloc(sizeof(tblState)));
  t->entry_size = round8(entry_size < 1 ? 1 : entry_size);
  // A step of at least 1 makes each grow() add a slot.
  t->alloc_size = alloc_size < 1 ? 1 : alloc_size;
  start_empty(t);
  *table = t;
}

void tblFREE(tblHandle* table) {
  tblHandle t = *table;
  if (!t) return;
  utl_free(t->data_list);
  utl_free(t->free_list);
  utl_free(t);
  *table = nullptr;
}

// Goes back to a single growth step but keeps the slot size. Keys given out earlier are void, and
// numbering starts again at 0.
void tblCLEAR(tblHandle t) {
  utl_free(t->data_list);
  utl_free(t->free_list);
  start_empty(t);
}

int tblSIZE(tblHandle t) { return t->num_entries; }

void tblADD(tblHandle t, const void* record, tblKey* key) {
  if (t->first_free_slot == SLOT_END) grow(t);
  tblSlot s = t->first_free_slot;
  std::memcpy(slot_at(t, s), record, t->entry_size);
  // The link has to be read before the slot is marked, since both use the same free_list entry.
  t->first_free_slot = t->free_list[s];
  t->free_list[s] = SLOT_USED;
  ++t->num_entries;
  *key = s;
}

tblBoolean tblVALIDKEY(tblHandle t, tblKey key) {
  return key >= 0 && key < t->cur_alloc && t->free_list[key] == SLOT_USED ? tblTrue : tblFalse;
}

void tblREPLACE(tblHandle t, const void* record, tblKey key) {
  if (!tblVALIDKEY(t, key)) {
    utl_echo("tblREPLACE: Invalid key of %d.\n", key);
    return;
  }
  std::memcpy(slot_at(t, key), record, t->entry_size);
}

void tblDELETE(tblHandle t, tblKey key) {
  if (!tblVALIDKEY(t, key)) {
    utl_echo("tblDELETE: Invalid data with key of %d.\n", key);
    return;
  }
  // The slot becomes the head of the chain, so the next tblADD reuses this key.
  t->free_list[key] = t->first_free_slot;
  t->first_free_slot = key;
  --t->num_entries;
}

tblBoolean tblGET(tblHandle t, tblKey key, tblPtr* data) {
  if (!tblVALIDKEY(t, key)) {
    utl_echo("tblGET: Invalid data with key of %d.\n", key);
    return tblFalse;
  }
  *data = slot_at(t, key);
  return tblTrue;
}

tblBoolean tblFIRST(tblHandle t, tblPtr* data, tblKey* key) { return used_from(t, 0, data, key); }

tblBoolean tblNEXT(tblHandle t, tblPtr* data, tblKey* key) {
  return *key < 0 ? used_from(t, 0, data, key) : used_from(t, *key + 1, data, key);
}

void tblCOPY(tblHandle t, tblHandle* copy) {
  auto* c = static_cast<tblState*>(utl_malloc(sizeof(tblState)));
  *c = *t;
  // The struct copy above also brought the old pointers; both arrays are now duplicated, so that
  // keys agree but later changes to one table do not reach the other.
  unsigned data = bytes_for(t->cur_alloc, t->entry_size);
  unsigned chain = bytes_for(t->cur_alloc, sizeof(tblSlot));
  c->data_list = utl_malloc(data);
  c->free_list = static_cast<tblSlot*>(utl_malloc(chain));
  std::memcpy(c->data_list, t->data_list, data);
  std::memcpy(c->free_list, t->free_list, chain);
  *copy = c;
}

tblBoolean tblWRITE(FILE* fp, tblHandle t, int ascii, const AttItemDesc* ascii_desc) {
  int image_size = ascii_desc ? AttBinSize(ascii_desc) : -1;
  if (image_size < 0) {
    std::printf("tblWRITE: the record descriptor has no file form\n");
    return tblFalse;
  }
  // The slot size written comes from the descriptor, not from entry_size, which may be larger in
  // memory.
  int file_entry = round8(image_size);
  if (ascii) {
    AttSetOutfile(fp);
    std::int32_t c[4] = {t->alloc_size, file_entry, t->cur_alloc, t->num_entries};
    AttItemDesc four[] = {{ATT_INT_TYPE, 0, 4, 4}, {0, 0, 0, 0}};
    AttItemDesc chain[] = {{ATT_LONG_TYPE, 0, t->cur_alloc, 4}, {0, 0, 0, 0}};
    bool ok = AttASCIIOut(c, four) && AttASCIIOut(&t->first_free_slot, AttLong_desc) &&
              AttASCIIOut(t->free_list, chain);
    tblPtr data;
    tblKey key;
    for (tblBoolean more = tblFIRST(t, &data, &key); ok && more; more = tblNEXT(t, &data, &key))
      ok = AttASCIIOut(data, ascii_desc);
    if (!ok || std::fflush(fp) != 0 || std::ferror(fp)) return io_failed("ioWRITE", "tblWRITE");
    return tblTrue;
  }
  if (!AttPutInt(fp, t->alloc_size) || !AttPutInt(fp, file_entry) || !AttPutInt(fp, t->cur_alloc) ||
      !AttPutInt(fp, t->num_entries) || !AttPutInt(fp, t->first_free_slot))
    return io_failed("ioWRITE", "tblWRITE");
  std::vector<unsigned char> image(file_entry);
  // Binary form has an image for every slot, zeros for a free one, with the chain behind them;
  // ASCII has the chain first and then the used records only.
  for (tblSlot s = 0; s < t->cur_alloc; ++s) {
    std::fill(image.begin(), image.end(), 0);
    if (t->free_list[s] == SLOT_USED && !AttBinEncode(slot_at(t, s), ascii_desc, image.data())) {
      std::printf("tblWRITE: record %d has a value without a file form\n", s);
      return tblFalse;
    }
    if (std::fwrite(image.data(), 1, file_entry, fp) != static_cast<std::size_t>(file_entry))
      return io_failed("ioWRITE", "tblWRITE");
  }
  for (tblSlot s = 0; s < t->cur_alloc; ++s)
    if (!AttPutInt(fp, t->free_list[s])) return io_failed("ioWRITE", "tblWRITE");
  if (std::fflush(fp) != 0 || std::ferror(fp)) return io_failed("ioWRITE", "tblWRITE");
  return tblTrue;
}

tblBoolean tblREAD(FILE* fp, tblHandle t, int ascii, const AttItemDesc* ascii_desc) {
  int image_size = ascii_desc ? AttBinSize(ascii_desc) : -1;
  if (image_size < 0) {
    std::printf("tblREAD: the record descriptor has no file form\n");
    return tblFalse;
  }
  long left = AttStreamLeft(fp);
  Loaded in;
  tblState& s = in.state;
  if (!read_counters(fp, ascii, &s)) return io_failed(ascii ? "ioFSCANF1" : "ioREAD", "tblREAD");
  if (s.alloc_size < 1) return read_failed("growth step below 1", s.alloc_size);
  if (s.entry_size < 0 || s.entry_size % 8) return read_failed("bad slot size", s.entry_size);
  if (s.cur_alloc < 0) return read_failed("slot count below 0", s.cur_alloc);
  // Each slot takes its bytes and 4 for the chain in binary, at least two
  // characters in ASCII.
  long long per_slot = ascii ? 2 : static_cast<long long>(s.entry_size) + 4;
  // Keeps a false count from causing a huge allocation. left was measured before the five 4-byte
  // counters, hence the 20. Ten binary slots of 16 bytes need 10 * 20 = 200 bytes more. A negative
  // left skips the test.
  if (left >= 0 && static_cast<long long>(s.cur_alloc) * per_slot > left - (ascii ? 0 : 20))
    return read_failed("slot count does not fit the file", s.cur_alloc);
  if (s.num_entries < 0 || s.num_entries > s.cur_alloc)
    return read_failed("entry count outside the table", s.num_entries);
  if (s.first_free_slot < SLOT_END || s.first_free_slot >= s.cur_alloc)
    return read_failed("first free slot outside the table", s.first_free_slot);

  int file_entry = s.entry_size;
  int need = round8(AttNativeExtent(ascii_desc));
  // Slots in memory must hold the native record and are never made smaller than the caller's: with
  // 40-byte slots and a need of 24, they stay at 40.
  s.entry_size = t->entry_size > need ? t->entry_size : need;
  if (static_cast<long long>(s.cur_alloc) * s.entry_size > UINT_MAX)
    return read_failed("slot count too large for memory", s.cur_alloc);
  // A growth step the heap cannot give would end the program at the next
  // tblADD or tblCLEAR.
  if (static_cast<long long>(s.alloc_size) * s.entry_size > UINT_MAX)
    return read_failed("growth step too large for memory", s.alloc_size);
  s.data_list = utl_malloc(bytes_for(s.cur_alloc, s.entry_size));
  s.free_list = static_cast<tblSlot*>(utl_malloc(bytes_for(s.cur_alloc, sizeof(tblSlot))));

  if (ascii) {
    AttItemDesc chain[] = {{ATT_LONG_TYPE, 0, s.cur_alloc, 4}, {0, 0, 0, 0}};
    if (!AttASCIIIn(s.free_list, chain)) return io_failed("ioFSCANF1", "tblREAD");
    // The chain decides which slots take values below, so it must be sound before any record is
    // read.
    if (const char* fault = chain_fault(s)) return read_failed(fault, s.first_free_slot);
    for (tblSlot i = 0; i < s.cur_alloc; ++i)
      if (s.free_list[i] == SLOT_USED && !AttASCIIIn(slot_at(&s, i), ascii_desc))
        return read_failed("bad value in record", i);
  } else {
    // Only the part of each slot the descriptor knows is kept.
    int keep = file_entry < image_size ? file_entry : image_size;
    // The chain follows the slots here, so the images are held until it is known which are used.
    // Of a 32-byte file slot with a 27-byte image, 27 bytes are kept and 5 skipped.
    std::vector<unsigned char> images(static_cast<std::size_t>(s.cur_alloc) * keep);
    // The slot size is the file's: only slots that the file holds bound it.
    std::vector<unsigned char> rest(s.cur_alloc > 0 ? file_entry - keep : 0);
    for (tblSlot i = 0; i < s.cur_alloc; ++i) {
      if (std::fread(images.data() + static_cast<std::size_t>(i) * keep, 1, keep, fp) !=
              static_cast<std::size_t>(keep) ||
          std::fread(rest.data(), 1, rest.size(), fp) != rest.size())
        return io_failed("ioREAD", "tblREAD");
    }
    for (tblSlot i = 0; i < s.cur_alloc; ++i)
      if (!AttGetInt(fp, &s.free_list[i])) return io_failed("ioREAD", "tblREAD");
    if (const char* fault = chain_fault(s)) return read_failed(fault, s.first_free_slot);
    for (tblSlot i = 0; i < s.cur_alloc; ++i)
      if (s.free_list[i] == SLOT_USED &&
          !AttBinDecode(slot_at(&s, i), ascii_desc,
                        images.data() + static_cast<std::size_t>(i) * keep, keep))
        return read_failed("unterminated string or real not finite in record", i);
  }
  // No failure return follows, so a failed read leaves the caller's table as it was.
  utl_free(t->data_list);
  utl_free(t->free_list);
  *t = s;
  // The arrays now belong to t; the destructor of in would free them if these pointers stayed set.
  s.data_list = nullptr;
  s.free_list = nullptr;
  return tblTrue;
}
