// The attribute store: blocks, marks and the attribute section of the
// model file (file layouts in att.h).
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Att/att.h"
#include "Utl/utl_mem.h"

// Keeps attribute blocks in one circular, doubly linked list, with a header placed directly in
// front of the memory callers see, and converts that list to and from a file section. Public calls
// receive application addresses and step back to the header, where an id check guards the access.
// Marks are positions in the walk from the head, so blocks must be numbered before writing, and
// reading insists on the same numbering. Both directions depend on the registered descriptor
// routine; the in and out routines are optional hooks around the conversion.
Att_store att_store = {0, nullptr, nullptr, 0};

namespace {

AttInRtn in_rtn = nullptr;
AttOutRtn out_rtn = nullptr;
int io_registered = 0;
AttBSizeRtn att_b_size = nullptr;
int bsize_reg = 0;
AttDescRtn desc_rtn = nullptr;
int desc_reg = 0;

// The application portion starts one whole header past h; header_of is the exact inverse.
void* app_of(Att_internal* h) { return h + 1; }

Att_internal* header_of(void* address) {
  Att_internal* h = static_cast<Att_internal*>(address) - 1;
  if (h->att_id != ATT_ID) {
    std::printf("Invalid attribute address\n");
    std::fflush(stdout);
    std::abort();
  }
  return h;
}

// The block starts as a circle of one and is neither linked into the store nor counted; the caller
// does both. size covers the application portion only, as the header is added here.
Att_internal* new_block(int type, int size, int ref_cnt) {
  auto* h = static_cast<Att_internal*>(utl_malloc(sizeof(Att_internal) + size));
  h->att_id = ATT_ID;
  h->ref_cnt = ref_cnt;
  h->type = type;
  h->size = size;
  h->next = h->last = h;
  return h;
}

// Links h into the circle just before *head (so that it comes last in a
// walk from *head); h becomes the head when the circle was empty.
void link_before(Att_internal** head, Att_internal* h) {
  if (!*head) {
    h->next = h->last = h;
    *head = h;
    return;
  }
  Att_internal* first = *head;
  // With A and B in the circle and A as head, adding C gives A, B, C. The old tail is reached
  // through first->last, so that pointer may only be overwritten last.
  h->next = first;
  h->last = first->last;
  first->last->next = h;
  first->last = h;
}

void free_circle(Att_internal* head) {
  if (!head) return;
  Att_internal* h = head;
  do {
    Att_internal* next = h->next;
    h->att_id = 0;
    utl_free(h);
    h = next;
  } while (h != head);
}

// va_table with one entry per block in walk order; marks are stored in the
// blocks when set_marks.
void build_table(bool set_marks) {
  if (att_store.va_table) utl_free(att_store.va_table);
  att_store.va_size = att_store.num_nodes + 1;
  att_store.va_table = static_cast<void**>(utl_calloc(att_store.va_size, sizeof(void*)));
  int k = 0;
  if (Att_internal* h = att_store.att_dll_head) {
    do {
      // Slots run from 1 to num_nodes, with entry 0 left null. If the circle holds more blocks
      // than the counter says, this stops before writing past the table, and k then differs from
      // num_nodes, which triggers the abort below.
      if (++k >= att_store.va_size) break;
      if (set_marks) h->mark = k;
      att_store.va_table[k] = app_of(h);
      h = h->next;
    } while (h != att_store.att_dll_head);
  }
  if (k != att_store.num_nodes) {
    std::printf("Internal attribute consistency error\n");
    std::fflush(stdout);
    std::abort();
  }
}

void read_failure(const char* what, int k, int value) {
  if (k > 0)
    std::printf("att_read: block %d: %s (%d)\n", k, what, value);
  else
    std::printf("att_read: %s (%d)\n", what, value);
}

// Reads the literal text (after any white space) from fp.
bool match_text(FILE* fp, const char* text) {
  // c is always one character ahead of the text being compared, so after a full match it holds the
  // first character that follows, which is pushed back for the next reader.
  int c;
  while ((c = std::fgetc(fp)) != EOF && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
  }
  for (const char* p = text; *p; ++p) {
    if (c != static_cast<unsigned char>(*p)) return false;
    c = std::fgetc(fp);
  }
  if (c != EOF) std::ungetc(c, fp);
  return true;
}

// Discards n bytes of fp.
bool skip_bytes(FILE* fp, long n) {
  char buf[4096];
  while (n > 0) {
    long part = n < static_cast<long>(sizeof buf) ? n : static_cast<long>(sizeof buf);
    if (std::fread(buf, 1, part, fp) != static_cast<std::size_t>(part)) return false;
    n -= part;
  }
  return true;
}

// One block of the section: the new block, or null after a message.
Att_internal* read_block(FILE* fp, int ascii, int k, long* left) {
  int f_size, ref_cnt, type, size, mark;
  if (ascii) {
    std::int32_t head[4];
    // One item describes four consecutive ints, 4 bytes apart. The ASCII header order is type,
    // size, reference count, mark, unlike the binary order read below.
    AttItemDesc four[] = {{ATT_INT_TYPE, 0, 4, 4}, {0, 0, 0, 0}};
    if (!AttASCIIIn(head, four)) {
      AttIoFailed("ioFSCANF4", "att_read");
      return nullptr;
    }
    type = head[0];
    f_size = size = head[1];
    ref_cnt = head[2];
    mark = head[3];
  } else if (!AttGetInt(fp, &f_size) || !AttGetInt(fp, &ref_cnt) || !AttGetInt(fp, &type) ||
             !AttGetInt(fp, &size) || !AttGetInt(fp, &mark)) {
    AttIoFailed("ioREAD", "att_read");
    return nullptr;
  }
  // The five header integers take 20 bytes. A negative left means the stream length is unknown,
  // and the size bound is then skipped.
  if (!ascii && *left >= 0) *left -= 20;
  if (f_size < 0 || (!ascii && *left >= 0 && f_size > *left)) {
    read_failure("size does not fit the file", k, f_size);
    return nullptr;
  }
  if (size != f_size) {
    read_failure("size differs from the bytes that follow", k, size);
    return nullptr;
  }
  if (ref_cnt < 1) {
    read_failure("reference count below 1", k, ref_cnt);
    return nullptr;
  }
  // Blocks are stored in mark order, so requiring mark k at position k lets att_read use the
  // position directly as the va_table index.
  if (mark != k) {
    read_failure("mark is not the block's position", k, mark);
    return nullptr;
  }
  const AttItemDesc* desc = nullptr;
  desc_rtn(type, f_size, &desc);
  int image_size = desc ? AttBinSize(desc) : -1;
  if (image_size < 0) {
    read_failure("no descriptor for the block type", k, type);
    return nullptr;
  }
  // Memory is sized for the native record, not the file image, since pointers are wider in memory.
  // The registered size routine can only enlarge the block, never shrink it below what the
  // descriptor reaches.
  int block_size = AttNativeExtent(desc);
  if (bsize_reg && att_b_size(type) > block_size) block_size = att_b_size(type);
  if (block_size <= 0 || block_size > INT_MAX / 2) {
    read_failure("block type has no usable size", k, type);
    return nullptr;
  }
  Att_internal* h = new_block(type, block_size, ref_cnt);
  h->mark = k;
  bool ok;
  if (ascii) {
    ok = AttASCIIIn(app_of(h), desc);
    if (!ok) read_failure("bad value in block of type", k, type);
  } else {
    // With a 16-byte image, a 24-byte block decodes 16 bytes and skips 8, while a 12-byte block
    // decodes 12 and skips none. Either way the stream ends up at the next block's header.
    int take = f_size < image_size ? f_size : image_size;
    std::vector<unsigned char> image(take);
    ok = std::fread(image.data(), 1, take, fp) == static_cast<std::size_t>(take) &&
         skip_bytes(fp, static_cast<long>(f_size) - take);
    if (!ok) AttIoFailed("ioREAD", "att_read");
    if (ok && !AttBinDecode(app_of(h), desc, image.data(), take)) {
      read_failure("unterminated string or real not finite in block of type", k, type);
      ok = false;
    }
    if (*left >= 0) *left -= f_size;
  }
  if (!ok) {
    h->att_id = 0;
    utl_free(h);
    return nullptr;
  }
  return h;
}

}  // namespace

void* att_alloc(int type, int size) {
  if (size <= 0) return nullptr;
  Att_internal* h = new_block(type, size, 1);
  link_before(&att_store.att_dll_head, h);
  // link_before leaves the new block at the tail; moving the head onto it makes it the first in
  // the walk without relinking.
  att_store.att_dll_head = h;
  ++att_store.num_nodes;
  return app_of(h);
}

void att_inc_ref(void* address) { ++header_of(address)->ref_cnt; }

void att_free(void* address) {
  Att_internal* h = header_of(address);
  if (--h->ref_cnt > 0) return;
  // The head must move off h before h is released. A lone block is its own neighbour, so the store
  // becomes empty instead.
  if (att_store.att_dll_head == h) att_store.att_dll_head = h->next == h ? nullptr : h->next;
  h->last->next = h->next;
  h->next->last = h->last;
  h->att_id = 0;
  utl_free(h);
  --att_store.num_nodes;
}

int att_get_type(void* address) { return header_of(address)->type; }
int att_get_size(void* address) { return header_of(address)->size; }

void att_mark() { build_table(true); }

int att_get_mark(void* address) { return address ? header_of(address)->mark : 0; }

void* att_get_address(int mark) {
  if (mark <= 0) return nullptr;
  // Builds the table on first use without changing the marks held in the blocks.
  if (!att_store.va_table) build_table(false);
  return mark < att_store.va_size ? att_store.va_table[mark] : nullptr;
}

void att_register_io(AttInRtn uin_rtn, AttOutRtn uout_rtn) {
  in_rtn = uin_rtn;
  out_rtn = uout_rtn;
  io_registered = 1;
}

void att_register_bsize(AttBSizeRtn ubsize_rtn) {
  att_b_size = ubsize_rtn;
  bsize_reg = ubsize_rtn != nullptr;
}

void att_register_desc(AttDescRtn udesc_rtn) {
  desc_rtn = udesc_rtn;
  desc_reg = udesc_rtn != nullptr;
}

void att_mm_delete() {
  free_circle(att_store.att_dll_head);
  if (att_store.va_table) utl_free(att_store.va_table);
  att_store = {0, nullptr, nullptr, 0};
}

int att_write(FILE* fp, int ascii) {
  if (!desc_reg) {
    std::printf("att_write: no descriptor routine registered\n");
    return 0;
  }
  if (ascii) {
    AttSetOutfile(fp);
    if (std::fprintf(fp, "No. of Att Blks: %d\n", att_store.num_nodes) < 0) {
      AttIoFailed("ioFPRINTF1", "att_write");
      return 0;
    }
  } else if (!AttPutInt(fp, att_store.num_nodes)) {
    AttIoFailed("ioWRITE", "att_write");
    return 0;
  }
  int k = 0;
  if (Att_internal* h = att_store.att_dll_head) {
    do {
      void* address = app_of(h);
      // A block allocated after att_mark goes in at the head and shifts the rest by one, so the
      // old mark 1 turns up at position 2 and writing stops.
      if (h->mark != ++k) {
        std::printf("att_write: block %d carries mark %d: blocks were not numbered\n", k,
                    h->mark);
        return 0;
      }
      if (io_registered && out_rtn) out_rtn(h->type, address);
      const AttItemDesc* desc = nullptr;
      desc_rtn(h->type, h->size, &desc);
      int f_size = desc ? AttBinSize(desc) : -1;
      bool ok = f_size >= 0;
      if (!ok) {
        std::printf("att_write: no descriptor for block type %d\n", h->type);
      } else if (ascii) {
        ok = std::fprintf(fp, "%d %d %d %d\n", h->type, f_size, h->ref_cnt, h->mark) >= 0;
        if (!ok) AttIoFailed("ioFPRINTF4", "att_write");
        ok = ok && AttASCIIOut(address, desc);
      } else {
        // f_size is written twice, as the byte count that follows and as the block size, because
        // read_block rejects a block where the two differ. The native h->size is not saved.
        ok = AttPutInt(fp, f_size) && AttPutInt(fp, h->ref_cnt) && AttPutInt(fp, h->type) &&
             AttPutInt(fp, f_size) && AttPutInt(fp, h->mark) && AttBinOut(fp, address, desc);
        if (!ok) AttIoFailed("ioWRITE", "att_write");
      }
      // Runs before the failure return, so every out_rtn call is followed by its in_rtn call even
      // when writing the block failed.
      if (io_registered && in_rtn) in_rtn(h->type, address, DOING_OUTPUT);
      if (!ok) return 0;
      h = h->next;
    } while (h != att_store.att_dll_head);
  }
  // Flushing forces buffered data out, so a late write error is reported here rather than lost
  // behind a success result.
  if (std::fflush(fp) != 0 || std::ferror(fp)) {
    AttIoFailed(ascii ? "ioFPRINTF4" : "ioWRITE", "att_write");
    return 0;
  }
  return 1;
}

int att_read(FILE* fp, int ascii) {
  if (!desc_reg) {
    std::printf("att_read: no descriptor routine registered\n");
    return 0;
  }
  int count = 0;
  long left = AttStreamLeft(fp);
  if (ascii) {
    AttSetInfile(fp);
    if (!match_text(fp, "No. of Att Blks:") || !AttASCIIIn(&count, AttInt_desc)) {
      AttIoFailed("ioFSCANF1", "att_read");
      return 0;
    }
  } else {
    if (!AttGetInt(fp, &count)) {
      AttIoFailed("ioREAD", "att_read");
      return 0;
    }
    if (left >= 0) left -= 4;
  }
  // The smallest block takes 20 bytes in binary and 8 in ASCII.
  long least = ascii ? 8 : 20;
  // Bounds the count before any block is allocated: with 100 bytes left, a binary section can
  // claim at most 5 blocks.
  if (count < 0 || (left >= 0 && count > left / least)) {
    read_failure("block count does not fit the file", 0, count);
    return 0;
  }
  std::vector<Att_internal*> blocks;
  Att_internal* head = nullptr;
  for (int k = 1; k <= count; ++k) {
    Att_internal* h = read_block(fp, ascii, k, &left);
    if (!h) {
      free_circle(head);
      return 0;
    }
    // head stays on the first block read, so each later one is appended and file order is
    // preserved.
    link_before(&head, h);
    blocks.push_back(h);
  }
  // Replace the store; the blocks keep the order of the file, newest first.
  att_mm_delete();
  att_store.num_nodes = count;
  att_store.att_dll_head = head;
  att_store.va_size = count + 1;
  att_store.va_table = static_cast<void**>(utl_calloc(att_store.va_size, sizeof(void*)));
  for (int k = 1; k <= count; ++k) att_store.va_table[k] = app_of(blocks[k - 1]);
  // The hooks run only once the whole store and va_table are in place, so a routine can resolve a
  // mark through att_get_address even if that block comes later in the file.
  if (io_registered && in_rtn)
    for (Att_internal* h : blocks) in_rtn(h->type, app_of(h), DOING_INPUT);
  return 1;
}
