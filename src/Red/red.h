#pragma once
// Radial-edge topology: the eleven descriptor kinds, the five level models,
// the current model and model stack, the query level, the pooled storage of
// descriptors with their 1-based ids, generic make and kill, the database
// walker and the topology section of the model file.
//
// A model holds regions, regions hold shells, shells hold face-uses, wire
// edge-uses or one lone vertex-use; faces hold loops, loops hold edge-uses or
// one vertex-use. Faces, loops, edges and vertices are reached only through
// their uses (two face-uses per face, two loop-uses per loop, one edge-use
// per face side of an edge or two for a wire edge, one vertex-use per use of
// a vertex).
//
// In memory every link is a native pointer. In the model file every link is
// the 32-bit id (cnt) of the descriptor it points to, and the item sizes of
// the kinds are those of the original 32-bit layout (one 32-bit word per
// field), whatever the size of the records here.
#include <cstdint>
#include <cstdio>

#include "Sas/sas_msg.h"

// ---------------------------------------------------------------------------
// Enumerations (stored as 32-bit integers)

typedef enum desc_type : int {
  MODEL = 0,
  REGION = 1,
  SHELL = 2,
  FACE = 3,
  LOOP = 4,
  EDGE = 5,
  VERTEX = 6,
  FACEUSE = 7,
  LOOPUSE = 8,
  EDGEUSE = 9,
  VERTEXUSE = 10,
} Desc_type;

enum { RED_NUM_KINDS = 11 };

typedef enum orient_type : int {
  UNSPECIFIED = 0,
  SAME = 1,
  OPPOSITE = 2,
  INSIDE = 3,
  OUTSIDE = 4,
} Orient;

typedef enum dir_type : int { UNSP = 0, CW = 1, CCW = 2 } Direction;

typedef enum q_type : int { FIRST = 0, LAST = 1, NEXT = 2, PREVIOUS = 3 } Query_type;

// The level of a model.
typedef enum : int {
  GEN_MODEL = 0,
  GEO_MODEL = 1,
  SDM_MODEL = 2,
  SRG_MODEL = 3,
  SDV_MODEL = 4,
  MSH_MODEL = 5,
} M_sub_type;

// Number of query levels (slots of every per-level query cursor).
enum { NumQLevs = 10 };

// Untyped address of an attribute block; the topology never looks inside.
typedef void* Attr_ptr;

// ---------------------------------------------------------------------------
// Descriptors. Fields are in file order except where a comment says
// otherwise (the file is written field by field, never as a record); cnt,
// first in every record, is the id while the descriptor lives and minus
// the id while its slot is free.

struct model_desc;
struct region_desc;
struct shell_desc;
struct face_desc;
struct loop_desc;
struct edge_desc;
struct vertex_desc;
struct faceuse_desc;
struct loopuse_desc;
struct edgeuse_desc;
struct vertexuse_desc;

typedef struct model_desc {
  int cnt;
  struct model_desc* m_next;  // model ring
  struct model_desc* m_last;
  struct region_desc* mr_ptr;  // first region
  struct face_desc* mf_ptr;    // first face
  struct loop_desc* ml_ptr;    // first loop
  struct edge_desc* me_ptr;    // first edge
  struct vertex_desc* mv_ptr;  // first vertex
  Attr_ptr a_ptr;
} Model;

typedef struct region_desc {
  int cnt;
  struct model_desc* rm_ptr;  // owning model
  struct region_desc* mr_next;  // region ring of the model
  struct region_desc* mr_last;
  struct shell_desc* rs_ptr;  // first shell
  Attr_ptr a_ptr;
} Region;

typedef struct shell_desc {
  int cnt;
  struct region_desc* sr_ptr;  // owning region
  struct shell_desc* rs_next;  // shell ring of the region
  struct shell_desc* rs_last;
  Attr_ptr a_ptr;
  Desc_type downptr;  // FACEUSE, EDGEUSE or VERTEXUSE
  union {
    struct faceuse_desc* sfu_ptr;    // first face-use
    struct vertexuse_desc* svu_ptr;  // the lone vertex-use
  } dwn;
  struct edgeuse_desc* dwn_seu_ptr;  // first wire edge-use
} Shell;

typedef struct face_desc {
  int cnt;
  struct face_desc* f_next;  // face ring of the model
  struct face_desc* f_last;
  struct faceuse_desc* ffu_ptr;  // one of its two face-uses
  Attr_ptr a_ptr;
} Face;

typedef struct loop_desc {
  int cnt;
  struct loop_desc* l_next;  // loop ring of the model
  struct loop_desc* l_last;
  struct loopuse_desc* llu_ptr;  // one of its two loop-uses
  Attr_ptr a_ptr;
} Loop;

typedef struct edge_desc {
  int cnt;
  struct edge_desc* e_next;  // edge ring of the model
  struct edge_desc* e_last;
  struct edgeuse_desc* eeu_ptr;  // one of its edge-uses
  Attr_ptr a_ptr;
} Edge;

typedef struct vertex_desc {
  int cnt;
  struct vertex_desc* v_next;  // vertex ring of the model
  struct vertex_desc* v_last;
  struct vertexuse_desc* vvu_ptr;  // one of its vertex-uses
  Attr_ptr a_ptr;
} Vertex;

typedef struct faceuse_desc {
  int cnt;
  struct shell_desc* fus_ptr;     // owning shell
  struct faceuse_desc* sfu_next;  // face-use ring of the shell
  struct faceuse_desc* sfu_last;
  struct faceuse_desc* fufu_mate_ptr;  // the use of the other side
  struct loopuse_desc* fulu_ptr;       // first loop-use
  Orient orientation;
  struct face_desc* fuf_ptr;  // face
  Attr_ptr a_ptr;
} Faceuse;

typedef struct loopuse_desc {
  int cnt;
  struct faceuse_desc* lufu_ptr;  // owning face-use
  struct loopuse_desc* fulu_next;  // loop-use ring of the face-use
  struct loopuse_desc* fulu_last;
  struct loopuse_desc* lulu_mate_ptr;  // the loop's use on the other face-use
  struct loop_desc* lul_ptr;           // loop
  Attr_ptr a_ptr;
  Desc_type downptr;  // EDGEUSE or VERTEXUSE
  union {
    struct edgeuse_desc* lueu_ptr;    // first edge-use
    struct vertexuse_desc* luvu_ptr;  // the lone vertex-use
  } dwn;
} Loopuse;

// The vertex-use and the next edge-use, which a walk round a loop reads
// together, lie side by side (bytes 8 to 23), nearly always in one cache
// line; the file record keeps its own order.
typedef struct edgeuse_desc {
  int cnt;
  struct vertexuse_desc* euvu_ptr;  // vertex-use at its start
  union {
    struct edgeuse_desc* lueu_cw;  // loop ring, forward
    struct edgeuse_desc* seu_next;  // wire ring of the shell
  } fwd;
  struct edgeuse_desc* eueu_mate_ptr;
  struct edge_desc* eue_ptr;  // edge
  Attr_ptr a_ptr;
  Orient orientation;
  Desc_type upptr;  // LOOPUSE or SHELL
  union {
    struct shell_desc* eus_ptr;
    struct loopuse_desc* eulu_ptr;
  } up;
  union {
    struct edgeuse_desc* lueu_ccw;
    struct edgeuse_desc* seu_last;
  } bck;
  struct edgeuse_desc* eueu_radial_ptr;
} Edgeuse;

typedef struct vertexuse_desc {
  int cnt;
  struct vertexuse_desc* vu_next;  // use ring of the vertex
  struct vertexuse_desc* vu_last;
  struct vertex_desc* vuv_ptr;  // vertex
  Attr_ptr a_ptr;
  Desc_type upptr;  // SHELL, LOOPUSE or EDGEUSE
  union {
    struct shell_desc* vus_ptr;
    struct loopuse_desc* vulu_ptr;
    struct edgeuse_desc* vueu_ptr;
  } up;
} Vertexuse;

// A descriptor address of any kind; the generic operations take and return
// gen.
typedef union {
  void* gen;
  Model* m;
  Region* r;
  Shell* s;
  Face* f;
  Loop* l;
  Edge* e;
  Vertex* v;
  Faceuse* fu;
  Loopuse* lu;
  Edgeuse* eu;
  Vertexuse* vu;
} Addr_union;

// The a_ptr field of a descriptor of that kind (0 .. 10), read through the
// record of its kind: the records do not share a common layout, so a_ptr
// never reads through a record of another kind. Null for another kind.
inline Attr_ptr* red_attr_field(int kind, void* d) {
  Addr_union a;
  a.gen = d;
  switch (kind) {
    case MODEL: return &a.m->a_ptr;
    case REGION: return &a.r->a_ptr;
    case SHELL: return &a.s->a_ptr;
    case FACE: return &a.f->a_ptr;
    case LOOP: return &a.l->a_ptr;
    case EDGE: return &a.e->a_ptr;
    case VERTEX: return &a.v->a_ptr;
    case FACEUSE: return &a.fu->a_ptr;
    case LOOPUSE: return &a.lu->a_ptr;
    case EDGEUSE: return &a.eu->a_ptr;
    case VERTEXUSE: return &a.vu->a_ptr;
    default: return nullptr;
  }
}
// The attribute block of a descriptor of that kind; null for a null
// descriptor or another kind.
inline Attr_ptr red_attr_of(int kind, void* d) {
  Attr_ptr* field = d != nullptr ? red_attr_field(kind, d) : nullptr;
  return field != nullptr ? *field : nullptr;
}

// ---------------------------------------------------------------------------
// Level models, model stack, query level

// The head of the model ring.
typedef struct red_head {
  Model* model;
} Red_head;

extern Red_head red_model_head;  // the one instance
extern Model* curr_model;        // the current model, null when the database is empty

// The model stack: levels pushed by redPushModel.
typedef struct {
  M_sub_type* model_stack;
  int stack_ptr;   // entries in use
  int stack_size;  // capacity, 0 before first use
} Red_model_stack;
extern Red_model_stack red_model_stack;

extern unsigned curqlev;  // the query level, 0 .. NumQLevs - 1

// Makes the model of that level current (warnings NOT_INITIALIZED,
// NO_SM_MODEL when it cannot).
void red_setmodel(M_sub_type type);
void red_getcurrmodel(Model** m);
// 1 when there is no current model.
int red_i_emptydb();
// Makes m the head of the model ring and the current model.
void red_setup_model(Model* m);
// The ring head and the current model become null.
void red_reset_model();
void redPushModel();
void redPopModel();
// 0 .. 9 become the query level; a larger value is a terminal error.
void red_set_qlevel(unsigned curr_level);
// The level of a model, read through the attribute schema (GEN_MODEL for
// none).
int red_model_level(Model* m);

// ---------------------------------------------------------------------------
// Calls to the layers above, installed by them at start-up

// Attribute blocks: att_instance (kind, descriptor) returns the block of a
// new descriptor, att_delete (kind, block) releases one. The make and kill
// primitives call them; until the attribute schema installs its own, the
// first returns null and the second does nothing.
typedef Attr_ptr (*Att_instance_fn)(Desc_type kind, void* descriptor);
typedef void (*Att_delete_fn)(Desc_type kind, Attr_ptr a_ptr);
extern Att_instance_fn att_instance;
extern Att_delete_fn att_delete;

// The model accessor of the attribute schema (message, model's a_ptr); the
// topology sends it CHK_MODEL_TYPE only (the model's level). Until installed it answers 0.
typedef int (*Red_model_accessor)(int message, Attr_ptr a_ptr);
extern Red_model_accessor red_sas_model;

// The accessors of the attribute schema that the topology reads: regions,
// faces, vertices and vertex-uses, each called as (message, entity's a_ptr,
// data). A GET message copies what it answers into data; GET_F_GEOMDESC
// answers the face's geometry descriptor (Fgeomdesc_attr, Red/red_geom.h)
// as the result, null when the face has none. Until the schema installs
// its own, every accessor answers 0 and writes nothing. The messages read
// are GET_REGION_BOX (six floats: x-min, x-max, y-min, y-max, z-min,
// z-max), GET_FACE_BOX (four floats: u-min, u-max, v-min, v-max),
// GET_F_GEOMDESC, GET_XYZ (three floats) and GET_UV (two floats).
typedef intptr_t (*Red_sas_accessor)(int message, Attr_ptr a_ptr, void* data);
extern Red_sas_accessor red_sas_region;
extern Red_sas_accessor red_sas_face;
extern Red_sas_accessor red_sas_vertex;
extern Red_sas_accessor red_sas_vertexuse;

// The program-state dispatcher (message, a1, a2), told of every change of
// the topology. Until installed it does nothing.
typedef int (*Red_state_dispatcher)(int message, intptr_t a1, intptr_t a2);
extern Red_state_dispatcher red_kalvcurr;

// ---------------------------------------------------------------------------
// Generic make, kill and the database walker

// A new descriptor of that kind (null, after WRNG_MK_DESC, for another
// kind). Models, faces, loops, edges and vertices are linked into their
// rings; every other link is left to the caller.
void* red_make(Desc_type type);
// Destroys a descriptor; models, faces, loops, edges and vertices leave
// their rings first. The attribute block must have been released.
void red_kill(Desc_type type, void* addr);
// Steps through the models, or the regions, faces, edges or vertices of
// the current model, with one cursor per kind and level.
void* red_g_b(Query_type q_type, Desc_type type);
// Forgets every walker position (all pools were released).
void red_g_b_reset();

// ---------------------------------------------------------------------------
// Pooled storage

// A slot while it is free.
typedef struct _pkt_item {
  int cnt;  // minus the id
  struct _pkt_item* nxt_item;
} Pkt_item;

// A packet: this header, then size slots.
typedef struct _pkt_header {
  struct _pkt_header* next;
  struct _pkt_header* last;
  int size;
} Pkt_header;

// One pool per kind.
typedef struct _header_list {
  Pkt_header* list_head;
  Pkt_header* list_tail;
  Pkt_item* free_ptr;
  int alloc;      // slots per new packet
  int item_size;  // item size in the model file (bytes of the 32-bit layout)
  int cur_cnt;    // ids handed out so far
  int slot_size;  // bytes of a slot in memory
} Header_list;

// The id table of a kind: list[id] is the live descriptor of that id.
typedef struct _va_head {
  int list_size;  // entries, cur_cnt + 1
  void** list;
} Va_header;

extern Header_list* red_list;  // the eleven pools, null before first use
extern Va_header red_va_lists[RED_NUM_KINDS];

// Slots per packet and file item size of every kind.
extern const int red_kind_alloc[RED_NUM_KINDS];
extern const int red_kind_item_size[RED_NUM_KINDS];

// Counts the changes of the topology: each descriptor made, freed or
// given another id, each edge-use given another loop-use or start, each
// face turned, and each release of the pools. What is derived from the
// links (a face's corners, the order of a ring) stays valid while the count
// it was made at is the current one.
extern unsigned long red_topo_serial;
inline void red_topo_changed() { ++red_topo_serial; }
// Counts the stores of a vertex position and of a crack code (face, edge
// or vertex) made through the schema's accessors. Copies of them stay valid
// while both this count and the topology's are the ones they were made at.
extern unsigned long red_attr_serial;
inline void red_attr_changed() { ++red_attr_serial; }

void red_mm_init();
void red_mm_delete();
void red_mm_alloc(Header_list* head, Va_header* va_head);
void* red_desc_alloc(Desc_type dsc_type);
void red_desc_free(Desc_type dsc_type, void* addr);
// Two live descriptors of one kind trade their ids (and id-table entries).
void red_desc_swap_ids(Desc_type dsc_type, void* a, void* b);
int red_mem_free(Header_list* header);
// The descriptor of an id; null when its slot is free. mark must lie in
// 1 .. cur_cnt of the kind.
void* red_get_address(int mark, Desc_type dsc_type);
// The id of a live descriptor; 0 for a kind outside 0 .. 10.
int red_get_mark(void* addr, Desc_type dsc_type);
int red_cnt_used(Header_list* header, Va_header* va_header);

// ---------------------------------------------------------------------------
// The topology section of the model file (binary when ascii is 0)

// Writes all kinds. 1 on success; 0 after a failed write (each failure is
// reported on standard output).
int red_mem_write(FILE* fp, int ascii);
int red_fill_data(FILE* fp, int dsc, Header_list* header, int ascii);
// Replaces the whole topology by the section read. The section is checked
// as it is read (counts, item sizes, record kinds and lengths, every id
// against the kind it refers to); on a bad section a message naming the
// problem is printed, 0 is returned and the topology in memory is left as
// it was. 1 on success. Attribute marks stay in the a_ptr fields until
// red_set_atts.
int red_mem_read(FILE* fp, int ascii);
// The most bytes of slots red_mem_read sets up before it refuses a section
// (its headers give every kind's ids and item size up front); 0 (the
// default) for the memory the process can take when the read starts (see
// utl_memory_available).
// Returns the limit before.
long long red_read_memory_limit(long long bytes);
// Reads the used records of one kind into the pool prepared for it (the
// pools of the section being read). 1 on success, 0 after a message.
int red_read_data(FILE* fp, int dsc, int used, Header_list* header, Va_header* va_head, int ascii);
// The slot of id offset in the single packet of a kind just read; null for
// 0 and for an id the packet does not hold.
void* trn(int offset, Desc_type type);
// Turns every slot no record filled into a free slot.
void red_link_new(Header_list* header);
// Replaces the attribute marks in all descriptors by block addresses.
void red_set_atts();
