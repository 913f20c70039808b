#pragma once
// Helpers shared by the accessors of the attribute schema.
#include "Sas/sas.h"

// Prints "Invalid message passed to class : <name> \n" and aborts.
[[noreturn]] void sas_unanswered(const char* name);
// Prints the text of a level base that received INSTANCE and aborts.
[[noreturn]] void sas_base_instance(const char* name);

// The level accessor of an entity kind (MODEL .. VERTEX) at a sub_type
// (1 GEO .. 5 MSH); none for other values.
Sas_accessor sas_level_accessor(Desc_type kind, int sub_type);
// The attribute kind of the level block of an entity kind at a sub_type;
// -1 when that level has no block.
int sas_level_kind(Desc_type kind, int sub_type);


// Whether a fracture code is on the main or the other crack side.
inline bool sas_main_side(int frac_code) { return (frac_code & 0xff00) == 0x100; }
inline bool sas_other_side(int frac_code) { return (frac_code & 0xff00) == 0x1000; }

// The crack mate of a descriptor of kind FACE, EDGE or VERTEX (through its
// entity block), none when it has none.
void* sas_mate_of(Desc_type kind, void* descriptor);
// The entity block of the crack mate of an entity block of that kind on
// the main side, or none (not on the main side, or no mate).
void* sas_main_mate_block(Desc_type kind, void* entity_block);

// ---------------------------------------------------------------------------
// Link conversion (CTXT_FREE and CTXT_FULL)

// A conversion of one block: free (links to marks) or full (marks to
// links); io the direction flag of CTXT_FULL.
struct Sas_cvt {
  bool free;
  int io;
  void* block;  // for messages
};

// A link to a descriptor of the given kind.
void sas_cvt_desc(const Sas_cvt& c, void** field, Desc_type kind, const char* name);
// A link to a block whose attribute kind lies in kind_lo .. kind_hi.
void sas_cvt_block(const Sas_cvt& c, void** field, int kind_lo, int kind_hi, const char* name);
// A link that the file does not carry: written as 0 and restored after
// writing; read as none.
void sas_cvt_hidden(const Sas_cvt& c, void** field);
// An up link with its kind: converted as a link of that kind when allowed
// is set, hidden otherwise.
void sas_cvt_up(const Sas_cvt& c, void** field, int upptr, bool allowed, const char* name);

template <class T>
void** sas_f(T** field) {
  return reinterpret_cast<void**>(field);
}

// Reports a bad value read from the file (first report only) and marks the
// read failed.
void sas_read_bad(const void* block, const char* field, const char* what, long value);
// Whether a read failed since the last sas_read_reset.
bool sas_read_failed();
void sas_read_reset();

// Restores the display functions and geometry tables after a read; the
// geometry descriptor part of in_rtn.
void sas_geomdesc_restore(int kind, void* block, int io);

// The allowed-parent test of the up links: kind of the child entity
// (FACE, EDGE, VERTEX; REGION has no kind field), its level (SDM .. MSH)
// and the parent's Desc_type.
bool sas_parent_allowed(Desc_type child, Hchy_level level, int parent_kind);

// Sends a level message to the crack mate of an entity on the main side
// (entity arguments replaced by their crack mates) when there is one.
// args_kinds: the Desc_type of each of the two arguments, or -1 for a
// plain value.
void sas_to_mate(Sas_accessor acc, int message, Desc_type kind, void* entity_block, Sas_word a2,
                 int kind2, Sas_word a3, int kind3);

// The level block of an entity block of a kind when the entity is at the
// given sub_type (1 GEO .. 5 MSH); none otherwise.
void* sas_data_of(Desc_type kind, void* entity_block, int sub_type);

// The two link words at the front of an SDM, SRG or SDV level block.
inline void** sas_links(void* level_block) { return static_cast<void**>(level_block); }

// Converts a split pair: the two links when flag is set, else hidden.
void sas_cvt_pair(const Sas_cvt& c, int flag, void** l0, void** l1, Desc_type kind,
                  const char* n0, const char* n1);

// Installs the hooks of the topology's checks and look-ups (Red/red_chk.h).
void sas_install_chk_hooks();
