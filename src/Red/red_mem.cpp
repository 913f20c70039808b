// The topology section of the model file: every live descriptor of every
// kind as a record of 32-bit integers, links written as ids.
//
// Reading builds a complete set of pools aside and checks the section as it
// goes: the number of kinds, every kind header (kind number, id count, use
// count, item size), every record's kind, length and own id, and every id a
// record refers to, which must lie within its kind and belong to a record of
// the section. Only a section that passes replaces the topology in memory.
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Att/att.h"
#include "Red/red.h"
#include "Red/red_pool.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_memavail.h"

namespace {

// Values per record of each kind.
const int kind_fields[RED_NUM_KINDS] = {9, 6, 8, 5, 5, 5, 5, 9, 9, 11, 7};

// Limits of the reader: ids per kind (the largest id table the pools can
// address, as in memory), and item sizes.
constexpr int max_ids = (1 << 28) - 1;
constexpr int max_item_size = 4096;

// Slots per packet of a pool being read: a kind of millions of ids gets
// several packets rather than one allocation of gigabytes.
int read_packet_slots(int slot_size) {
  int most = static_cast<int>((1LL << 30) / slot_size);
  return most < (1 << 20) ? most : (1 << 20);
}

// The most bytes of slots a read may set up; 0 for what the process can
// take (see red_read_memory_limit).
long long slot_limit = 0;

// The bytes of slots a section may set up: the caller's limit, else what
// the process can take now (-1 when unknown). The slots of a section are all
// written as they are set up, so a section whose slots outgrow the free
// memory would drive the machine, or the program's control group, out of
// memory while it is read.
long long memory_for_slots() { return slot_limit > 0 ? slot_limit : utl_memory_available(); }

// The bytes of slots a section may set up for the bytes of file it comes
// from. The file holds nothing for a free slot, so ids beyond the records
// cost memory the file does not pay for; but every id was once a live
// descriptor, and a model written with all of them live takes a file about
// as large as their slots. A section may ask for 64 times the bytes left in
// its file (a model that killed all but one in 64 of its descriptors before
// it was written), and never less than 256 MB, so that any model of a
// session that fitted in memory reads back; a few kilobytes cannot ask for
// gigabytes.
constexpr long long slot_bytes_per_file_byte = 64;
constexpr long long least_slot_bytes = 256LL << 20;
long long slots_for_file(long left) {
  if (left < 0) return -1;
  const long long by_size = slot_bytes_per_file_byte * left;
  return by_size > least_slot_bytes ? by_size : least_slot_bytes;
}

int id_of(const void* p) { return p != nullptr ? *static_cast<const int*>(p) : 0; }

// The values of a descriptor's record; returns their number.
int encode(int kind, void* d, int* v) {
  Addr_union a;
  a.gen = d;
  v[0] = id_of(d);
  switch (kind) {
    case MODEL:
      v[1] = id_of(a.m->m_next);
      v[2] = id_of(a.m->m_last);
      v[3] = id_of(a.m->mr_ptr);
      v[4] = id_of(a.m->mf_ptr);
      v[5] = id_of(a.m->ml_ptr);
      v[6] = id_of(a.m->me_ptr);
      v[7] = id_of(a.m->mv_ptr);
      break;
    case REGION:
      v[1] = id_of(a.r->rm_ptr);
      v[2] = id_of(a.r->mr_next);
      v[3] = id_of(a.r->mr_last);
      v[4] = id_of(a.r->rs_ptr);
      break;
    case SHELL:
      v[1] = id_of(a.s->sr_ptr);
      v[2] = id_of(a.s->rs_next);
      v[3] = id_of(a.s->rs_last);
      v[5] = a.s->downptr;
      if (a.s->downptr == FACEUSE) {
        v[6] = id_of(a.s->dwn.sfu_ptr);
        v[7] = id_of(a.s->dwn_seu_ptr);
      } else if (a.s->downptr == VERTEXUSE) {
        v[6] = id_of(a.s->dwn.svu_ptr);
        v[7] = 0;
      } else {
        v[6] = id_of(a.s->dwn_seu_ptr);
        v[7] = 0;
      }
      break;
    case FACE:
      v[1] = id_of(a.f->f_next);
      v[2] = id_of(a.f->f_last);
      v[3] = id_of(a.f->ffu_ptr);
      break;
    case LOOP:
      v[1] = id_of(a.l->l_next);
      v[2] = id_of(a.l->l_last);
      v[3] = id_of(a.l->llu_ptr);
      break;
    case EDGE:
      v[1] = id_of(a.e->e_next);
      v[2] = id_of(a.e->e_last);
      v[3] = id_of(a.e->eeu_ptr);
      break;
    case VERTEX:
      v[1] = id_of(a.v->v_next);
      v[2] = id_of(a.v->v_last);
      v[3] = id_of(a.v->vvu_ptr);
      break;
    case FACEUSE:
      v[1] = id_of(a.fu->fus_ptr);
      v[2] = id_of(a.fu->sfu_next);
      v[3] = id_of(a.fu->sfu_last);
      v[4] = id_of(a.fu->fufu_mate_ptr);
      v[5] = id_of(a.fu->fulu_ptr);
      v[6] = a.fu->orientation;
      v[7] = id_of(a.fu->fuf_ptr);
      break;
    case LOOPUSE:
      v[1] = id_of(a.lu->lufu_ptr);
      v[2] = id_of(a.lu->fulu_next);
      v[3] = id_of(a.lu->fulu_last);
      v[4] = id_of(a.lu->lulu_mate_ptr);
      v[5] = id_of(a.lu->lul_ptr);
      v[7] = a.lu->downptr;
      v[8] = id_of(a.lu->dwn.lueu_ptr);
      break;
    case EDGEUSE:
      v[1] = id_of(a.eu->euvu_ptr);
      v[2] = id_of(a.eu->eueu_mate_ptr);
      v[3] = id_of(a.eu->eue_ptr);
      v[5] = a.eu->orientation;
      v[6] = a.eu->upptr;
      v[7] = id_of(a.eu->up.eus_ptr);
      v[8] = id_of(a.eu->fwd.lueu_cw);
      v[9] = id_of(a.eu->bck.lueu_ccw);
      v[10] = a.eu->upptr == LOOPUSE ? id_of(a.eu->eueu_radial_ptr) : 0;
      break;
    default:
      v[1] = id_of(a.vu->vu_next);
      v[2] = id_of(a.vu->vu_last);
      v[3] = id_of(a.vu->vuv_ptr);
      v[5] = a.vu->upptr;
      v[6] = (a.vu->upptr == SHELL || a.vu->upptr == LOOPUSE || a.vu->upptr == EDGEUSE)
                 ? id_of(a.vu->up.vus_ptr)
                 : 0;
      break;
  }
  const int n = kind_fields[kind];
  // The attribute mark sits at the same place as a_ptr among the fields.
  static const int mark_at[RED_NUM_KINDS] = {8, 5, 4, 4, 4, 4, 4, 8, 6, 4, 4};
  v[mark_at[kind]] = att_get_mark(*red_attr_field(kind, d));
  return n;
}

// ---------------------------------------------------------------------------
// Writing

struct Writer {
  FILE* fp;
  int ascii;
  bool ok = true;

  void failed(const char* macro, const char* func) {
    AttIoFailed(macro, func);
    ok = false;
  }
  // One integer: in ASCII followed by the separator.
  void put(int value, const char* sep, const char* func) {
    if (ascii) {
      if (std::fprintf(fp, "%d%s", value, sep) < 0) failed("ioFPRINTF1", func);
    } else if (!AttPutInt(fp, value)) {
      failed("ioWRITE", func);
    }
  }
};

Writer* writer = nullptr;

// ---------------------------------------------------------------------------
// Reading

// A link taken from a file, checked once every record has been read.
struct Pending {
  void* target;
  int kind;
  int id;
};

struct Reader {
  FILE* fp;
  int ascii;
  Header_list* headers;
  Va_header* va;
  std::vector<Pending> links;
  Model* first_model = nullptr;
  bool failed = false;

  void bad(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (failed) return;
    failed = true;
    std::printf("red_mem_read : bad topology section: ");
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::printf("\n");
    std::fflush(stdout);
  }

  bool get(int* value, const char* macro, const char* func) {
    bool got = ascii ? get_ascii(value) : AttGetInt(fp, value) != 0;
    if (!got && !failed) {
      AttIoFailed(ascii ? macro : "ioREAD", func);
      bad("the section ends early or holds a value that is not a 32-bit integer");
    }
    return got;
  }

  bool get_ascii(int* value) {
    int c;
    do c = std::fgetc(fp);
    while (c != EOF && std::isspace(c));
    char buf[16];
    int n = 0;
    if (c == '-' || c == '+') {
      buf[n++] = static_cast<char>(c);
      c = std::fgetc(fp);
    }
    int digits = 0;
    while (c != EOF && std::isdigit(c) && n < static_cast<int>(sizeof buf) - 1) {
      buf[n++] = static_cast<char>(c);
      ++digits;
      c = std::fgetc(fp);
    }
    if (c != EOF) std::ungetc(c, fp);
    if (digits == 0 || (c != EOF && std::isdigit(c))) return false;
    buf[n] = '\0';
    long long v = std::strtoll(buf, nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<int>(v);
    return true;
  }
};

Reader* reader = nullptr;

const char* const kind_names[RED_NUM_KINDS] = {
    "model", "region",  "shell",   "face",    "loop",     "edge",
    "vertex", "face-use", "loop-use", "edge-use", "vertex-use",
};

// Decodes the values of one record of a kind into its slot.
struct Decoder {
  Reader& r;
  int kind;
  const int* v;

  template <class T>
  T* link(int at, Desc_type target) {
    int id = v[at];
    if (id == 0) return nullptr;
    if (id < 0 || id > r.headers[target].cur_cnt) {
      r.bad("%s %d refers to %s %d, beyond the %d ids of its kind", kind_names[kind], v[0],
            kind_names[target], id, r.headers[target].cur_cnt);
      return nullptr;
    }
    void* p = trn(id, target);
    r.links.push_back({p, target, id});
    return static_cast<T*>(p);
  }

  Attr_ptr mark(int at) {
    if (v[at] < 0) r.bad("%s %d has the attribute mark %d", kind_names[kind], v[0], v[at]);
    return reinterpret_cast<Attr_ptr>(static_cast<intptr_t>(v[at] < 0 ? 0 : v[at]));
  }

  void fill(void* d) {
    Addr_union a;
    a.gen = d;
    switch (kind) {
      case MODEL:
        a.m->m_next = link<Model>(1, MODEL);
        a.m->m_last = link<Model>(2, MODEL);
        a.m->mr_ptr = link<Region>(3, REGION);
        a.m->mf_ptr = link<Face>(4, FACE);
        a.m->ml_ptr = link<Loop>(5, LOOP);
        a.m->me_ptr = link<Edge>(6, EDGE);
        a.m->mv_ptr = link<Vertex>(7, VERTEX);
        a.m->a_ptr = mark(8);
        break;
      case REGION:
        a.r->rm_ptr = link<Model>(1, MODEL);
        a.r->mr_next = link<Region>(2, REGION);
        a.r->mr_last = link<Region>(3, REGION);
        a.r->rs_ptr = link<Shell>(4, SHELL);
        a.r->a_ptr = mark(5);
        break;
      case SHELL:
        a.s->sr_ptr = link<Region>(1, REGION);
        a.s->rs_next = link<Shell>(2, SHELL);
        a.s->rs_last = link<Shell>(3, SHELL);
        a.s->a_ptr = mark(4);
        a.s->downptr = static_cast<Desc_type>(v[5]);
        if (v[5] == FACEUSE) {
          a.s->dwn.sfu_ptr = link<Faceuse>(6, FACEUSE);
          a.s->dwn_seu_ptr = link<Edgeuse>(7, EDGEUSE);
        } else if (v[5] == VERTEXUSE) {
          a.s->dwn.svu_ptr = link<Vertexuse>(6, VERTEXUSE);
          a.s->dwn_seu_ptr = nullptr;
        } else {
          a.s->dwn.sfu_ptr = nullptr;
          a.s->dwn_seu_ptr = link<Edgeuse>(6, EDGEUSE);
        }
        break;
      case FACE:
        a.f->f_next = link<Face>(1, FACE);
        a.f->f_last = link<Face>(2, FACE);
        a.f->ffu_ptr = link<Faceuse>(3, FACEUSE);
        a.f->a_ptr = mark(4);
        break;
      case LOOP:
        a.l->l_next = link<Loop>(1, LOOP);
        a.l->l_last = link<Loop>(2, LOOP);
        a.l->llu_ptr = link<Loopuse>(3, LOOPUSE);
        a.l->a_ptr = mark(4);
        break;
      case EDGE:
        a.e->e_next = link<Edge>(1, EDGE);
        a.e->e_last = link<Edge>(2, EDGE);
        a.e->eeu_ptr = link<Edgeuse>(3, EDGEUSE);
        a.e->a_ptr = mark(4);
        break;
      case VERTEX:
        a.v->v_next = link<Vertex>(1, VERTEX);
        a.v->v_last = link<Vertex>(2, VERTEX);
        a.v->vvu_ptr = link<Vertexuse>(3, VERTEXUSE);
        a.v->a_ptr = mark(4);
        break;
      case FACEUSE:
        a.fu->fus_ptr = link<Shell>(1, SHELL);
        a.fu->sfu_next = link<Faceuse>(2, FACEUSE);
        a.fu->sfu_last = link<Faceuse>(3, FACEUSE);
        a.fu->fufu_mate_ptr = link<Faceuse>(4, FACEUSE);
        a.fu->fulu_ptr = link<Loopuse>(5, LOOPUSE);
        a.fu->orientation = static_cast<Orient>(v[6]);
        a.fu->fuf_ptr = link<Face>(7, FACE);
        a.fu->a_ptr = mark(8);
        break;
      case LOOPUSE:
        a.lu->lufu_ptr = link<Faceuse>(1, FACEUSE);
        a.lu->fulu_next = link<Loopuse>(2, LOOPUSE);
        a.lu->fulu_last = link<Loopuse>(3, LOOPUSE);
        a.lu->lulu_mate_ptr = link<Loopuse>(4, LOOPUSE);
        a.lu->lul_ptr = link<Loop>(5, LOOP);
        a.lu->a_ptr = mark(6);
        a.lu->downptr = static_cast<Desc_type>(v[7]);
        if (v[7] == EDGEUSE)
          a.lu->dwn.lueu_ptr = link<Edgeuse>(8, EDGEUSE);
        else
          a.lu->dwn.luvu_ptr = link<Vertexuse>(8, VERTEXUSE);
        break;
      case EDGEUSE:
        a.eu->euvu_ptr = link<Vertexuse>(1, VERTEXUSE);
        a.eu->eueu_mate_ptr = link<Edgeuse>(2, EDGEUSE);
        a.eu->eue_ptr = link<Edge>(3, EDGE);
        a.eu->a_ptr = mark(4);
        a.eu->orientation = static_cast<Orient>(v[5]);
        a.eu->upptr = static_cast<Desc_type>(v[6]);
        if (v[6] == LOOPUSE) {
          a.eu->up.eulu_ptr = link<Loopuse>(7, LOOPUSE);
          a.eu->eueu_radial_ptr = link<Edgeuse>(10, EDGEUSE);
        } else {
          a.eu->up.eus_ptr = link<Shell>(7, SHELL);
          a.eu->eueu_radial_ptr = nullptr;
        }
        a.eu->fwd.lueu_cw = link<Edgeuse>(8, EDGEUSE);
        a.eu->bck.lueu_ccw = link<Edgeuse>(9, EDGEUSE);
        break;
      default:
        a.vu->vu_next = link<Vertexuse>(1, VERTEXUSE);
        a.vu->vu_last = link<Vertexuse>(2, VERTEXUSE);
        a.vu->vuv_ptr = link<Vertex>(3, VERTEX);
        a.vu->a_ptr = mark(4);
        a.vu->upptr = static_cast<Desc_type>(v[5]);
        if (v[5] == SHELL)
          a.vu->up.vus_ptr = link<Shell>(6, SHELL);
        else if (v[5] == LOOPUSE)
          a.vu->up.vulu_ptr = link<Loopuse>(6, LOOPUSE);
        else if (v[5] == EDGEUSE)
          a.vu->up.vueu_ptr = link<Edgeuse>(6, EDGEUSE);
        else
          a.vu->up.vus_ptr = nullptr;
        break;
    }
  }
};

// Pools of the section being read, for trn.
Header_list* reading_pools = nullptr;

}  // namespace

// ---------------------------------------------------------------------------

int red_mem_write(FILE* fp, int ascii) {
  Writer w{fp, ascii};
  writer = &w;
  const char* func = "red_mem_write";
  w.put(RED_NUM_KINDS, "\n", func);
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    int cur = 0, used = 0, size = red_kind_item_size[k];
    if (red_list != nullptr) {
      cur = red_list[k].cur_cnt;
      used = red_cnt_used(&red_list[k], &red_va_lists[k]);
      size = red_list[k].item_size;
    }
    if (ascii) {
      if (std::fprintf(fp, "%d %d %d %d\n", k, cur, used, size) < 0) w.failed("ioFPRINTF4", func);
    } else {
      for (int value : {k, cur, used, size}) w.put(value, "", func);
    }
  }
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    if (ascii) {
      if (std::fprintf(fp, "\n%d\n", k) < 0) w.failed("ioFPRINTF1", func);
    } else {
      w.put(k, "", func);
    }
    if (red_list != nullptr) red_fill_data(fp, k, &red_list[k], ascii);
  }
  writer = nullptr;
  return w.ok ? 1 : 0;
}

int red_fill_data(FILE* fp, int dsc, Header_list* header, int ascii) {
  Writer own{fp, ascii};
  Writer& w = writer != nullptr ? *writer : own;
  const char* func = "red_fill_data";
  auto put = [&](void* d) {
    int v[11];
    int n = encode(dsc, d, v);
    w.put(n, " ", func);
    for (int i = 0; i < n; ++i) w.put(v[i], " ", func);
    if (ascii && std::fputs("\n", fp) == EOF) w.failed("ioFPRINTF0", func);
  };
  // The records go out in id order; the kill primitives may let two
  // descriptors trade ids, so the id table, not the packets, gives it.
  if (red_list != nullptr && dsc >= 0 && dsc < RED_NUM_KINDS && header == &red_list[dsc]) {
    const Va_header& va = red_va_lists[dsc];
    for (int id = 1; id < va.list_size; ++id)
      if (va.list[id] != nullptr) put(va.list[id]);
  } else {
    red_each_live(*header, put);
  }
  return w.ok ? 1 : 0;
}

void* trn(int offset, Desc_type type) {
  Header_list* pools = reading_pools != nullptr ? reading_pools : red_list;
  if (offset <= 0 || pools == nullptr || static_cast<int>(type) < 0 ||
      static_cast<int>(type) >= RED_NUM_KINDS)
    return nullptr;
  const Header_list& h = pools[type];
  int base = 1;
  for (Pkt_header* pkt = h.list_head; pkt != nullptr; base += pkt->size, pkt = pkt->next)
    if (offset < base + pkt->size)
      return red_packet_slots(pkt) + static_cast<std::size_t>(offset - base) * h.slot_size;
  return nullptr;
}

int red_read_data(FILE* fp, int dsc, int used, Header_list* header, Va_header* va_head,
                  int /*ascii*/) {
  if (reader == nullptr || reader->fp != fp) return 0;
  Reader& r = *reader;
  const char* func = "red_read_data";
  for (int rec = 0; rec < used && !r.failed; ++rec) {
    int n;
    if (!r.get(&n, "ioFSCANF1", func)) break;
    if (n != kind_fields[dsc]) {
      r.bad("a %s record has %d values instead of %d", kind_names[dsc], n, kind_fields[dsc]);
      break;
    }
    int v[11];
    for (int i = 0; i < n; ++i)
      if (!r.get(&v[i], "ioFSCANF1", func)) return 0;
    int id = v[0];
    if (id <= 0 || id > header->cur_cnt) {
      r.bad("a %s record has the id %d, outside 1..%d", kind_names[dsc], id, header->cur_cnt);
      break;
    }
    void* d = trn(id, static_cast<Desc_type>(dsc));
    if (*static_cast<int*>(d) != 0) {
      r.bad("two %s records have the id %d", kind_names[dsc], id);
      break;
    }
    *static_cast<int*>(d) = id;
    va_head->list[id] = d;
    Decoder{r, dsc, v}.fill(d);
    if (dsc == MODEL && r.first_model == nullptr) r.first_model = static_cast<Model*>(d);
  }
  return r.failed ? 0 : 1;
}

void red_link_new(Header_list* header) {
  Pkt_header* pkt = header->list_head;
  int id = 1;
  for (; pkt != nullptr; pkt = pkt->next) {
    char* slot = red_packet_slots(pkt);
    for (int i = 0; i < pkt->size; ++i, ++id, slot += header->slot_size) {
      auto* item = reinterpret_cast<Pkt_item*>(slot);
      if (item->cnt != 0) continue;
      item->cnt = -id;
      item->nxt_item = header->free_ptr;
      header->free_ptr = item;
    }
  }
}

namespace {

// The kind headers; the packets of every kind once all headers passed.
bool read_headers(Reader& r, int used[RED_NUM_KINDS]) {
  const char* func = "red_mem_read";
  int kinds;
  if (!r.get(&kinds, "ioFSCANF1", func)) return false;
  if (kinds != RED_NUM_KINDS) {
    r.bad("it names %d kinds instead of %d", kinds, RED_NUM_KINDS);
    return false;
  }
  long long least_bytes = 0, slot_bytes = 0;
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    int h[4];
    for (int& value : h)
      if (!r.get(&value, "ioFSCANF4", func)) return false;
    Header_list& hl = r.headers[k];
    if (h[0] != k) {
      r.bad("kind header %d names kind %d", k, h[0]);
      return false;
    }
    if (h[1] < 0 || h[1] > max_ids) {
      r.bad("%s ids run to %d, outside 0..%d", kind_names[k], h[1], max_ids);
      return false;
    }
    if (h[2] < 0 || h[2] > h[1]) {
      r.bad("%d %s records are announced for %d ids", h[2], kind_names[k], h[1]);
      return false;
    }
    if (h[3] <= 0 || h[3] > max_item_size) {
      r.bad("the %s item size %d is outside 1..%d", kind_names[k], h[3], max_item_size);
      return false;
    }
    hl.cur_cnt = h[1];
    used[k] = h[2];
    if (h[3] > hl.item_size) {
      hl.item_size = h[3];
      hl.slot_size = red_slot_size(k, hl.item_size);
    }
    // The slots and the id table the kind needs once read.
    slot_bytes += static_cast<long long>(hl.cur_cnt) * hl.slot_size +
                  static_cast<long long>(hl.cur_cnt + 1) * static_cast<long long>(sizeof(void*));
    // Every record takes at least one character and a separator per value.
    least_bytes += static_cast<long long>(used[k]) * (1 + kind_fields[k]) * (r.ascii ? 2 : 4);
  }
  long left = AttStreamLeft(r.fp);
  if (left >= 0 && least_bytes > left) {
    r.bad("the headers announce more records than the file holds");
    return false;
  }
  long long for_file = slots_for_file(left);
  if (for_file >= 0 && slot_bytes > for_file) {
    r.bad("the headers announce %lld bytes of slots, more than the %lld bytes the %ld bytes "
          "left in the file may ask for",
          slot_bytes, for_file, left);
    return false;
  }
  long long memory = memory_for_slots();
  if (memory >= 0 && slot_bytes > memory) {
    r.bad("the headers announce %lld bytes of slots, more than the %lld bytes of memory free",
          slot_bytes, memory);
    return false;
  }
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    Header_list& hl = r.headers[k];
    int per_packet = read_packet_slots(hl.slot_size);
    for (int made = 0; made < hl.cur_cnt; made += per_packet)
      red_packet_new(&hl, hl.cur_cnt - made < per_packet ? hl.cur_cnt - made : per_packet);
    red_va_resize(&r.va[k], hl.cur_cnt + 1);
  }
  return true;
}

// A ring the walkers step through must come back to its first member or
// end: one whose links close onto a later member would keep every walk of
// it going for ever. No ring holds more members than the kind has records.
template <class T, T* T::*Next>
bool ring_closes(Reader& r, T* head, int records, int kind, const void* model) {
  int steps = 0;
  for (T* p = head; p != nullptr;) {
    p = p->*Next;
    if (p == head) return true;
    if (++steps > records) {
      r.bad("the %s ring of model %d does not come back to its first %s", kind_names[kind],
            *static_cast<const int*>(model), kind_names[kind]);
      return false;
    }
  }
  return true;
}

bool rings_close(Reader& r, const int* used) {
  if (!ring_closes<Model, &Model::m_next>(r, r.first_model, used[MODEL], MODEL, r.first_model))
    return false;
  int models = 0;
  for (Model* m = r.first_model; m != nullptr && models < used[MODEL]; ++models) {
    if (!ring_closes<Region, &Region::mr_next>(r, m->mr_ptr, used[REGION], REGION, m) ||
        !ring_closes<Face, &Face::f_next>(r, m->mf_ptr, used[FACE], FACE, m) ||
        !ring_closes<Edge, &Edge::e_next>(r, m->me_ptr, used[EDGE], EDGE, m) ||
        !ring_closes<Vertex, &Vertex::v_next>(r, m->mv_ptr, used[VERTEX], VERTEX, m))
      return false;
    m = m->m_next;
    if (m == r.first_model) break;
  }
  return true;
}

bool read_section(Reader& r) {
  int used[RED_NUM_KINDS];
  if (!read_headers(r, used)) return false;
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    int kind;
    if (!r.get(&kind, "ioFSCANF1", "red_mem_read")) return false;
    if (kind != k) {
      r.bad("the records of kind %d open with kind %d", k, kind);
      return false;
    }
    if (!red_read_data(r.fp, k, used[k], &r.headers[k], &r.va[k], r.ascii)) return false;
  }
  for (const Pending& p : r.links) {
    if (*static_cast<int*>(p.target) <= 0) {
      r.bad("a link refers to %s %d, which has no record", kind_names[p.kind], p.id);
      return false;
    }
  }
  if (!rings_close(r, used)) return false;
  for (int k = 0; k < RED_NUM_KINDS; ++k) red_link_new(&r.headers[k]);
  return true;
}

}  // namespace

long long red_read_memory_limit(long long bytes) {
  const long long was = slot_limit;
  slot_limit = bytes > 0 ? bytes : 0;
  return was;
}

int red_mem_read(FILE* fp, int ascii) {
  Header_list headers[RED_NUM_KINDS];
  Va_header va[RED_NUM_KINDS];
  red_pool_init(headers, va);
  Reader r{fp, ascii, headers, va, {}};
  reader = &r;
  reading_pools = headers;
  bool ok = read_section(r);
  reading_pools = nullptr;
  reader = nullptr;
  if (!ok) {
    red_pool_release(headers, va);
    return 0;
  }
  red_mm_delete();
  red_list = static_cast<Header_list*>(utl_calloc(RED_NUM_KINDS, sizeof(Header_list)));
  std::memcpy(red_list, headers, sizeof headers);
  std::memcpy(red_va_lists, va, sizeof va);
  if (r.first_model != nullptr) red_setup_model(r.first_model);
  return 1;
}

void red_set_atts() {
  if (red_list == nullptr) return;
  // The blocks replace the marks: whatever was kept of the old blocks (the
  // box pick's copies of positions and crack sides) is read again.
  red_topo_changed();
  for (int k = 0; k < RED_NUM_KINDS; ++k)
    red_each_live(red_list[k], [k](void* d) {
      Attr_ptr* a = red_attr_field(k, d);
      if (*a != nullptr) *a = att_get_address(static_cast<int>(reinterpret_cast<intptr_t>(*a)));
    });
}
