// Name tables and the pool they are carved from.
#include "qem/Gobj/qemhash.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/gobj.h"

// Maps names to object handles through chained buckets, with the nodes and the name copies carved
// from a pool that belongs to the table. HashObject replaces an entry or enters a new one, and
// FetchObject returns a handle only if its object still bears the name. No node is freed singly;
// the pool goes as a whole. The bucket count must be a power of two, because bucket_of masks the
// signature instead of dividing.
int QemHashSignature(const char* name) {
  // Unsigned arithmetic lets long names wrap without signed overflow; "ab" gives 97 * 27 + 98 =
  // 2717.
  std::uint32_t h = 0;
  for (const char* c = name; *c; c++)
    h = h * 27u + static_cast<std::uint32_t>(static_cast<int>(static_cast<signed char>(*c)));
  return static_cast<int>(h);
}

// With 8 buckets, signature 2717 lands in bucket 2717 & 7 = 5.
static unsigned bucket_of(const QemHashTable* table, int sig) {
  return static_cast<unsigned>(sig) & (table->num_buckets - 1);
}

// Twice the buckets; each old chain is dealt out in order to the ends of
// the new ones, so nodes of one name keep their order (the newest first).
static void double_buckets(QemHashTable* table) {
  const unsigned n = table->num_buckets * 2;
  auto** heads = static_cast<QemHashNode**>(utl_calloc(n, sizeof(QemHashNode*)));
  // Each tail points at the link to fill next, at first the bucket head itself.
  std::vector<QemHashNode**> tails(n);
  for (unsigned b = 0; b < n; ++b) tails[b] = &heads[b];
  for (unsigned b = 0; b < table->num_buckets; ++b)
    for (QemHashNode* node = table->nodeTable[b]; node;) {
      QemHashNode* next = node->next;
      // The stored signature spares rehashing the name. Going from 8 to 16 buckets, 2717 moves
      // from 5 to 13; a node either stays or moves up by the old count.
      const unsigned to = static_cast<unsigned>(node->sig) & (n - 1);
      node->next = nullptr;
      *tails[to] = node;
      tails[to] = &node->next;
      node = next;
    }
  utl_free(table->nodeTable);
  table->nodeTable = heads;
  table->num_buckets = n;
}

QemHashNode* QemHashFind(const QemHashTable* table, const char* name) {
  int sig = QemHashSignature(name);
  for (QemHashNode* n = table->nodeTable[bucket_of(table, sig)]; n; n = n->next)
    if (n->sig == sig && std::strcmp(n->name, name) == 0) return n;
  return nullptr;
}

// Does not look for an existing entry: a second node of the same name goes in front and hides the
// older one from QemHashFind.
QemHashNode* QemHashEnter(QemHashTable* table, const char* name, OdcObject object) {
  // Growth must come before the head is taken below, because double_buckets frees the old bucket
  // array. The limit keeps the doubled count within unsigned.
  if (table->num_nodes >= 2 * table->num_buckets && table->num_buckets < (1u << 30))
    double_buckets(table);
  int sig = QemHashSignature(name);
  std::size_t len = std::strlen(name) + 1;
  auto* node = static_cast<QemHashNode*>(PermAlloc(table, sizeof(QemHashNode)));
  QemHashNode** head = &table->nodeTable[bucket_of(table, sig)];
  table->num_nodes++;
  node->next = *head;
  *head = node;
  node->sig = sig;
  node->name = static_cast<char*>(PermAlloc(table, len));
  ByteCopy(name, node->name, len);
  node->object = object;
  return node;
}

QemHashTable* NewHashTbl() {
  auto* table = static_cast<QemHashTable*>(utl_malloc(sizeof(QemHashTable)));
  table->nodeTable =
      static_cast<QemHashNode**>(utl_calloc(QEM_HASH_BUCKETS, sizeof(QemHashNode*)));
  table->tableList = nullptr;
  table->neverFreeTableSize = 0;
  table->neverFreeTable = nullptr;
  table->num_buckets = QEM_HASH_BUCKETS;
  table->num_nodes = 0;
  return table;
}

void HashObject(QemHashTable* table, const char* name, OdcObject object) {
  if (!name) return;
  if (QemHashNode* n = QemHashFind(table, name))
    n->object = object;
  else
    QemHashEnter(table, name, object);
}

OdcObject FetchObject(QemHashTable* table, const char* name) {
  if (!name) return 0;
  QemHashNode* n = QemHashFind(table, name);
  if (!n || !OdcObjectAddress(n->object)) return 0;
  // The handle may have been freed and given to another object since.
  if (!OdcSendMsg(n->object, "isKindOf", OdcPtrArg(GeoObjectClass))) return 0;
  const char* now = qem_gobj(n->object)->name;
  // An object renamed since it was entered is not returned under its old name.
  return now && std::strcmp(now, name) == 0 ? n->object : 0;
}

void FreeHashTbl(QemHashTable* table) {
  if (!table) return;
  // The pool holds the nodes and names but not the bucket array, which is freed separately.
  PermFree(table);
  utl_free(table->nodeTable);
  utl_free(table);
}

// Pool blocks: a link word (the block taken before), then the bytes handed out.
static constexpr std::size_t kLinkSize = 8;

void* PermAlloc(QemHashTable* table, std::size_t length) {
  // Lengths are rounded up to multiples of 8, 13 becoming 16, so that each piece starts at a
  // multiple of 8 from its block.
  length = (length + 7) & ~std::size_t(7);
  // When the rest of the block is too short it is abandoned and a new block begins; a request
  // above QEM_HASH_BLOCK gets a block of its own size.
  if (table->neverFreeTableSize < length) {
    std::size_t size = length < QEM_HASH_BLOCK ? std::size_t(QEM_HASH_BLOCK) : length;
    auto* block = static_cast<char*>(utl_malloc(static_cast<unsigned>(size + kLinkSize)));
    *reinterpret_cast<void**>(block) = table->tableList;
    table->tableList = block;
    table->neverFreeTable = block + kLinkSize;
    table->neverFreeTableSize = size;
  }
  void* out = table->neverFreeTable;
  table->neverFreeTable += length;
  table->neverFreeTableSize -= length;
  return out;
}

// Leaves the bucket heads untouched, so the chains must not be walked afterwards.
void PermFree(QemHashTable* table) {
  void* block = table->tableList;
  while (block) {
    // The link lies inside the block, so it is read before the block is freed.
    void* before = *static_cast<void**>(block);
    utl_free(block);
    block = before;
  }
  table->tableList = nullptr;
  table->neverFreeTable = nullptr;
  table->neverFreeTableSize = 0;
}

void ByteCopy(const void* src, void* dst, std::size_t len) { std::memmove(dst, src, len); }
