// Object table, selector interning, permanent memory, class preparation and
// message sending.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Odcp/odcP.h"
#include "Utl/utl_mem.h"

// Runs a message-passing object system in which integer handles name objects, small integer codes
// name selectors, and a send turns both into a function call. OdcSendMsg resolves the handle
// through the object table, prepares the class on first use, turns the message text into its code
// and finds the method in the cache or along the superclass chain. Preparing a class interns its
// selector names, so it has to come before the message text is looked up. The state is held in
// plain globals without locking, so calls must not overlap between threads.
OdcOTBEntry* objTable = nullptr;
unsigned alloc_OTB = 0;
// Head of the list of free slots; 0 doubles as the end mark and tells OdcAddToOTB to grow the
// table.
unsigned first_free_slot = 0;

CacheEntry* method_cache = nullptr;

NodeRec* nodeTable[ODC_BUCKETS];
const char** scodeToStringTable = nullptr;
unsigned maxScodes = 0;
// Codes start at 1 so that 0 can stand for a text that has no code.
OdcScode nextScode = 1;

// Next unused byte of the current piece; neverFreeTableSize counts the bytes left from here on.
char* neverFreeTable = nullptr;
unsigned neverFreeTableSize = 0;

void OdcFatal(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

// ---------------------------------------------------------------- memory

// Every piece begins with the address of the piece before it, so that the
// leak checker sees the abandoned rests of old pieces as still held.
static void* perm_pieces = nullptr;

// Cuts the request, rounded up to a multiple of 8, off the front of the current piece: 13 bytes
// take 16. When too little is left, a new piece is started, larger than usual if the request needs
// it. What is handed out cannot be given back singly.
void* OdcPermAlloc(unsigned length) {
  // The margin of 16 keeps the rounding, and the 8 bytes added for the link, from wrapping round.
  if (length > UINT_MAX - 16) OdcFatal("OdcPermAlloc: request too large");
  length = (length + 7) & ~7u;
  if (neverFreeTableSize < length) {
    unsigned piece = length > unsigned(ODC_PERM_PIECE) ? length : unsigned(ODC_PERM_PIECE);
    auto* block = static_cast<void**>(utl_malloc(piece + 8));
    block[0] = perm_pieces;
    perm_pieces = block;
    neverFreeTable = reinterpret_cast<char*>(block) + 8;
    neverFreeTableSize = piece;
  }
  void* p = neverFreeTable;
  neverFreeTable += length;
  neverFreeTableSize -= length;
  return p;
}

// The source comes first, unlike in memmove. The areas may overlap, and with length 0 neither
// pointer is used.
void OdcByteCopy(const void* src, void* dst, unsigned len) {
  if (len) std::memmove(dst, src, len);
}

// ---------------------------------------------------------- object table

// Chains slots [from, to) to their successors, the last ending the chain.
static void chain_free_slots(unsigned from, unsigned to) {
  for (unsigned i = from; i < to; i++) {
    objTable[i].next = i + 1 < to ? i + 1 : 0;
    objTable[i].free = 1;
  }
}

void OdcInitObjectTable() {
  if (objTable) return;
  objTable = static_cast<OdcOTBEntry*>(utl_calloc(ODC_OTB_GROWTH, sizeof(OdcOTBEntry)));
  alloc_OTB = ODC_OTB_GROWTH;
  chain_free_slots(1, alloc_OTB);
  objTable[0].next = 0;  // slot 0 is never handed out
  objTable[0].free = 1;
  first_free_slot = 1;
}

OdcObject OdcAddToOTB(void* object) {
  OdcInitObjectTable();
  if (first_free_slot == 0) {
    // Grow by half the table (at least one step) so that filling the table
    // costs linear time; new slots are handed out in index order either way.
    unsigned old = alloc_OTB;
    unsigned step = old / 2 > unsigned(ODC_OTB_GROWTH) ? old / 2 : unsigned(ODC_OTB_GROWTH);
    if (old > (UINT_MAX / sizeof(OdcOTBEntry)) - step) OdcFatal("Object table is full");
    objTable = static_cast<OdcOTBEntry*>(
        utl_realloc(objTable, (old + step) * unsigned(sizeof(OdcOTBEntry))));
    alloc_OTB = old + step;
    // The old chain was empty, so the new slots alone form the list. Handles are indexes and
    // survive the move of the table; pointers to its entries do not.
    chain_free_slots(old, alloc_OTB);
    first_free_slot = old;
  }
  OdcObject handle = first_free_slot;
  first_free_slot = static_cast<unsigned>(objTable[handle].next);
  objTable[handle].object = object;
  objTable[handle].free = 0;
  return handle;
}

// Puts the slot at the head of the free list, so the handle freed last is the next one given out.
// The test of the free mark makes a second removal do nothing; without it the slot would be
// chained to itself. The object's memory is left alone.
void OdcRemoveFromOTB(OdcObject handle) {
  if (handle == 0 || handle >= alloc_OTB || objTable[handle].free) return;
  objTable[handle].next = first_free_slot;
  objTable[handle].free = 1;
  first_free_slot = handle;
}

OdcObjectRec* OdcObjectAddress(OdcObject handle) {
  if (handle == 0 || handle >= alloc_OTB || objTable[handle].free) return nullptr;
  return static_cast<OdcObjectRec*>(objTable[handle].object);
}

// The caller has to set class_ in the new object before the first message, because OdcSendMsg
// reads it to find the method.
OdcObject OdcNewObject(unsigned size) { return OdcAddToOTB(utl_malloc(size)); }

void OdcFreeObject(OdcObject handle) {
  OdcObjectRec* object = OdcObjectAddress(handle);
  if (!object) return;
  utl_free(object);
  OdcRemoveFromOTB(handle);
}

// Scans the table from slot 1, so the cost grows with its size and the lowest matching handle
// wins. On a miss *handle is left untouched.
int OdcGetObject(const void* address, OdcObject* handle) {
  for (unsigned i = 1; i < alloc_OTB; i++) {
    if (!objTable[i].free && objTable[i].object == address) {
      *handle = i;
      return 1;
    }
  }
  return 0;
}

// ------------------------------------------------------------- selectors

static unsigned signature(const char* text) {
  // A base 27 hash that may wrap: "ab" gives 97 * 27 + 98 = 2717. The cast to signed char gives
  // bytes above 127 the same value whether plain char is signed or not.
  unsigned sig = 0;
  for (const char* c = text; *c; c++) sig = sig * 27 + static_cast<unsigned>(static_cast<signed char>(*c));
  return sig;
}

static NodeRec* find_node(const char* text, unsigned sig) {
  // The mask reaches all buckets only if ODC_BUCKETS is a power of two. Comparing the full
  // signature first spares most string comparisons.
  for (NodeRec* n = nodeTable[sig & (ODC_BUCKETS - 1)]; n; n = n->next)
    if (n->sig == sig && std::strcmp(n->name, text) == 0) return n;
  return nullptr;
}

void OdcAllocMoreScodeToStringTable() {
  maxScodes += ODC_SCODE_GROWTH;
  scodeToStringTable = static_cast<const char**>(
      utl_realloc(scodeToStringTable, maxScodes * unsigned(sizeof(const char*))));
}

// Returns the existing code of a known text, else assigns the next one. The name is copied to
// permanent memory, so the caller's text may go away while the code and its string stay valid.
OdcScode OdcStringToScode(const char* text) {
  if (!text) return 0;
  unsigned sig = signature(text);
  if (NodeRec* n = find_node(text, sig)) return n->scode;
  auto* node = static_cast<NodeRec*>(OdcPermAlloc(sizeof(NodeRec)));
  std::size_t len = std::strlen(text);
  if (len >= UINT_MAX) OdcFatal("OdcStringToScode: selector too long");
  node->name = static_cast<char*>(OdcPermAlloc(static_cast<unsigned>(len) + 1));
  std::memcpy(node->name, text, len + 1);
  node->sig = sig;
  NodeRec** bucket = &nodeTable[sig & (ODC_BUCKETS - 1)];
  node->next = *bucket;
  *bucket = node;
  while (nextScode >= maxScodes) OdcAllocMoreScodeToStringTable();
  node->scode = nextScode;
  scodeToStringTable[nextScode] = node->name;
  nextScode++;
  return node->scode;
}

// Looks up without interning, so sending an unknown message does not use up a code; the result 0
// makes lookup report no method.
OdcScode OdcFetchScode(const char* text) {
  if (!text) return 0;
  NodeRec* n = find_node(text, signature(text));
  return n ? n->scode : 0;
}

const char* OdcScodeToString(OdcScode code) {
  if (code == 0 || code >= nextScode) return nullptr;
  return scodeToStringTable[code];
}

// --------------------------------------------------------------- classes

void OdcCompileSelectorTable(OdcClassRec* class_) {
  // The field sel_table changes its type here, from source entries to compiled ones, so a second
  // run would misread it. The initialized mark in OdcInitializeClass prevents that.
  const auto* src = static_cast<const OdcSelEntry*>(class_->sel_table);
  if (class_->sel_length == 0 || !src) {
    class_->sel_table = nullptr;
    return;
  }
  auto* compiled = static_cast<OdcSelCompiledEntry*>(
      OdcPermAlloc(class_->sel_length * unsigned(sizeof(OdcSelCompiledEntry))));
  for (unsigned i = 0; i < class_->sel_length; i++) {
    compiled[i].scode = OdcStringToScode(src[i].selector);
    compiled[i].method = src[i].method;
  }
  class_->sel_table = compiled;
}

void OdcCompInstanceDesc(OdcClassRec* class_) {
  const auto* src = static_cast<const OdcInstItem*>(class_->inst_descr);
  if (class_->num_inst_items == 0 || !src) {
    class_->inst_descr = nullptr;
    return;
  }
  auto* compiled = static_cast<OdcCompInstItem*>(
      OdcPermAlloc(class_->num_inst_items * unsigned(sizeof(OdcCompInstItem))));
  for (unsigned i = 0; i < class_->num_inst_items; i++) {
    compiled[i].scode = OdcStringToScode(src[i].name);
    // The compiled item points back into the source table, which therefore has to outlive the
    // class.
    compiled[i].desc = &src[i];
  }
  class_->inst_descr = compiled;
}

void OdcInitializeClass(OdcClassRec* class_) {
  if (class_->initialized) return;
  // Set before the work so that the recursion along the superclasses ends even if the chain leads
  // back to this class.
  class_->initialized = 1;
  OdcCompileSelectorTable(class_);
  OdcCompInstanceDesc(class_);
  if (class_->superclass) OdcInitializeClass(class_->superclass);
}

// Class handles answer the instance messages of Object through the end of
// the factory chain.
void OdcInitializeObject() { _OdcObjectClassRec.superclass = OdcObjectClass; }

// Done by the first message: the method cache, the factory link and the
// object table.
static void odc_start() {
  // The cache pointer doubles as the started mark. lookup uses the cache without a test, so the
  // public send functions call this first.
  if (method_cache) return;
  method_cache = static_cast<CacheEntry*>(utl_calloc(ODC_CACHE_SIZE, sizeof(CacheEntry)));
  OdcInitializeObject();
  OdcInitObjectTable();
}

// ---------------------------------------------------------------- sending

unsigned OdcCacheSlot(const OdcClassRec* class_, OdcScode code) {
  // Different pairs can share a slot: a class at 0x1000 with code 69 and one at 0x1040 with code 5
  // both add up to 0x1045. Hence lookup compares class and code before it trusts an entry.
  return static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(class_) + code) &
                               (ODC_CACHE_SIZE - 1));
}

// Searches from start upwards, so a subclass's method hides an inherited one, and within a table
// the first entry with the code wins.
OdcMethod OdcFindMethod(OdcClassRec* start, OdcScode code) {
  if (code == 0) return nullptr;
  for (OdcClassRec* c = start; c; c = c->superclass) {
    OdcInitializeClass(c);
    const auto* table = static_cast<const OdcSelCompiledEntry*>(c->sel_table);
    for (unsigned i = 0; table && i < c->sel_length; i++)
      if (table[i].scode == code) return table[i].method;
  }
  return nullptr;
}

// The method for code from start, through the cache.
static OdcMethod lookup(OdcClassRec* start, OdcScode code) {
  if (code == 0) return nullptr;
  CacheEntry& e = method_cache[OdcCacheSlot(start, code)];
  if (e.class_ == start && e.scode == code) return e.method;
  OdcMethod m = OdcFindMethod(start, code);
  // The entry is keyed by the class where the search began, not the one that owns the method, so
  // inherited methods hit too. Misses are not stored and walk the chain again.
  if (m) e = {start, code, m};
  return m;
}

// A message nobody answers goes to "doesNotRecognize"; when that one is
// missing too the program ends here.
static void not_recognized(OdcObject target, const OdcObjectRec* object, const char* what) {
  if (!what) what = "";
  // This test ends the recursion: an unanswered "doesNotRecognize" sent below comes back here with
  // that very text.
  if (std::strcmp(what, "doesNotRecognize") == 0) {
    std::string text = std::string(object->class_->name) + "s do not know how to \"" + what +
                       "\" \n";
    OdcFatal(text.c_str());
  }
  OdcSendMsg(target, "doesNotRecognize", OdcPtrArg(what));
}

// The components of an item path, split at points, empty ones skipped.
static std::vector<std::string> ParseInstRefMsg(const char* path) {
  std::vector<std::string> parts;
  std::string cur;
  for (const char* c = path;; c++) {
    // The terminator is handled like a point so that the last component is stored too; "a..b"
    // gives "a" and "b".
    if (*c == '.' || *c == '\0') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
      if (*c == '\0') break;
    } else {
      cur += *c;
    }
  }
  return parts;
}

// The address of item code in object, searched along its class chain.
static char* FindAddr(OdcObjectRec* object, OdcScode code) {
  for (OdcClassRec* c = object->class_; c; c = c->superclass) {
    OdcInitializeClass(c);
    const auto* items = static_cast<const OdcCompInstItem*>(c->inst_descr);
    // Offsets count from the start of the whole object, for inherited items as well.
    for (unsigned i = 0; items && i < c->num_inst_items; i++)
      if (items[i].scode == code) return reinterpret_cast<char*>(object) + items[i].desc->offset;
  }
  return nullptr;
}

static OdcReturnVal InstRef(OdcObject target, OdcObjectRec* object, const char* msg) {
  std::vector<std::string> parts = ParseInstRefMsg(msg + 1);
  if (parts.empty()) {
    not_recognized(target, object, msg);
    return 0;
  }
  char* address = nullptr;
  // For "&owner.name" the first round finds the address of owner, and the second reads the handle
  // stored there and finds name in that object. The last item is not followed; its address inside
  // the object is the result.
  for (std::size_t i = 0; i < parts.size(); i++) {
    if (i > 0) {
      OdcObject held;
      std::memcpy(&held, address, sizeof held);
      object = OdcObjectAddress(held);
      // A dead or empty handle along the path gives 0 quietly, whereas an unknown item name is
      // reported to the original target.
      if (!object || !object->class_) return 0;
    }
    address = FindAddr(object, OdcStringToScode(parts[i].c_str()));
    if (!address) {
      not_recognized(target, OdcObjectAddress(target), parts[i].c_str());
      return 0;
    }
  }
  return OdcPtrArg(address);
}

OdcReturnVal OdcSendMsg(OdcObject target, const char* msg, OdcArg a1, OdcArg a2, OdcArg a3,
                        OdcArg a4, OdcArg a5, OdcArg a6) {
  odc_start();
  OdcObjectRec* object = OdcObjectAddress(target);
  if (!object || !object->class_) return 0;
  // Has to precede OdcFetchScode: the class's selectors get their codes here, and before that the
  // first message to a class could yield code 0.
  OdcInitializeClass(object->class_);
  if (msg && msg[0] == '&') return InstRef(target, object, msg);
  OdcMethod m = lookup(object->class_, OdcFetchScode(msg));
  if (!m) {
    not_recognized(target, object, msg);
    return 0;
  }
  return m(target, msg, a1, a2, a3, a4, a5, a6);
}

// Here class_ is the class whose method is running, not the target's own. With C derived from B
// and B from A, a method of B passes B even for an instance of C; starting above C would find B's
// method again and recurse.
OdcReturnVal OdcSendSuper(OdcObject target, OdcClassRec* class_, const char* msg, OdcArg a1,
                          OdcArg a2, OdcArg a3, OdcArg a4, OdcArg a5) {
  odc_start();
  if (!class_) return 0;
  OdcObjectRec* object = OdcObjectAddress(target);
  if (!object || !object->class_) return 0;
  OdcInitializeClass(class_);
  OdcMethod m = class_->superclass ? lookup(class_->superclass, OdcFetchScode(msg)) : nullptr;
  if (!m) {
    not_recognized(target, object, msg);
    return 0;
  }
  return m(target, msg, a1, a2, a3, a4, a5, 0);
}

static bool has_handle(OdcClassRec* c) {
  OdcObject h;
  return OdcGetObject(c, &h) != 0;
}

// Sends to a class by giving its record a handle like any object's. OdcSendMsg then reads the
// record's class_, the factory, and searches there.
OdcReturnVal OdcSendFactoryMsg(OdcClassRec* target, const char* msg, OdcArg a1, OdcArg a2,
                               OdcArg a3, OdcArg a4, OdcArg a5) {
  odc_start();
  if (!target) return 0;
  OdcObject handle;
  if (!OdcGetObject(target, &handle)) {
    handle = OdcAddToOTB(target);
    // Superclasses get handles as well, up to the first that already has one.
    for (OdcClassRec* c = target->superclass; c && !has_handle(c); c = c->superclass)
      OdcAddToOTB(c);
    OdcClassRec* factory = target->class_;
    if (factory && !has_handle(factory)) {
      OdcAddToOTB(factory);
      // Stops at _OdcObjectClassRec because its superclass link, set by OdcInitializeObject, leads
      // out of the factory chain to OdcObjectClass.
      for (OdcClassRec* c = factory; c != &_OdcObjectClassRec;) {
        c = c->superclass;
        if (!c || has_handle(c)) break;
        OdcAddToOTB(c);
      }
    }
  }
  return OdcSendMsg(handle, msg, a1, a2, a3, a4, a5, 0);
}
