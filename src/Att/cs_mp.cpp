// Coordinate-system and material records.
#include "Att/cs_mp.h"

#include <cstddef>
#include <cstring>

#include "Att/rec_io.h"
#include "Utl/utl_mem.h"

namespace {

// Coordinate-system and material records are created, converted from older layouts, written and
// read here. Two descriptor tables fix the order of the values in a file, and write_record and
// read_record pass them with the record to the recio functions, so both directions use the same
// table. New records start from zeroed memory, and functions that create one assign the caller's
// pointer last. The caller then owns the record and gives it back through csFree or mpFree.
#define AT(rec, f) static_cast<AttOff>(offsetof(rec, f))

// The values of a coordinate system in file order.
const AttItemDesc cs_desc[] = {
    {ATT_INT_TYPE, AT(csHandle, type), 1, 4},
    {ATT_FLOATV3_TYPE, AT(csHandle, origin), 1, 12},
    {ATT_FLOATV3_TYPE, AT(csHandle, local), 2, 12},
    {ATT_FLOATV3_TYPE, AT(csHandle, rot), 1, 12},
    {ATT_INT_TYPE, AT(csHandle, vec_rot), 1, 4},
    {ATT_END_TYPE, 0, 0, 0},
};

// The 30 values of a material in file order: the runs of floats and of
// ints lie next to each other in the record.
static_assert(offsetof(mpHandle, sigma_eff) == offsetof(mpHandle, E11) + 9 * sizeof(float));
// From kIc1 to ref_temp there are 16 floats, so ref_temp must lie 15 floats further on. A field
// inserted or moved in mpHandle breaks the build here instead of silently shifting values in
// files.
static_assert(offsetof(mpHandle, ref_temp) == offsetof(mpHandle, kIc1) + 15 * sizeof(float));
static_assert(offsetof(mpHandle, cs_num) == offsetof(mpHandle, ref_mat) + sizeof(int));
// The counts add up to 1 + 10 + 1 + 16 + 2 = 30 values. A run is addressed by its first field and
// a stride of 4, so changing the order of fields within a run changes the file form too.
const AttItemDesc mp_desc[] = {
    {ATT_INT_TYPE, AT(mpHandle, mat_type), 1, 4},
    {ATT_FLOAT_TYPE, AT(mpHandle, E11), 10, 4},
    {ATT_INT_TYPE, AT(mpHandle, harden_num), 1, 4},
    {ATT_FLOAT_TYPE, AT(mpHandle, kIc1), 16, 4},
    {ATT_INT_TYPE, AT(mpHandle, ref_mat), 2, 4},
    {ATT_END_TYPE, 0, 0, 0},
};
#undef AT

template <typename T>
T* new_record() {
  // Zeroed memory is relied upon: the functions below assign only fields whose value differs from
  // 0 or comes from an old record.
  return static_cast<T*>(utl_calloc(1, sizeof(T)));
}

// The common shape of csWrite and mpWrite.
int write_record(FILE* fp, int ascii, const char* fn, const char* header, const void* rec,
                 const AttItemDesc* desc) {
  RecIo io = recio_begin_write(fp, ascii, fn);
  recio_put_header(io, header);
  return recio_put(io, rec, desc) ? 1 : 0;
}

// The common shape of csRead and mpRead: the record is handed out only
// when it has been read in full.
template <typename T>
int read_record(FILE* fp, int ascii, const char* fn, T** out, const AttItemDesc* desc) {
  *out = nullptr;
  RecIo io = recio_begin_read(fp, ascii, fn);
  // The header is checked before anything is allocated, so this exit has nothing to free.
  if (!recio_get_header(io)) return 0;
  T* rec = new_record<T>();
  if (!recio_get(io, rec, desc)) {
    recio_refuse(io, "cannot read the values of the record");
    // A failed read may have filled some fields already, so the record is dropped and the caller
    // keeps the null set at the start.
    utl_free(rec);
    return 0;
  }
  *out = rec;
  return 1;
}

}  // namespace

void csInit(csHandle** cs) { *cs = new_record<csHandle>(); }

void csUpdate(gasCoordSys_v2_2* old_cs, csHandle** cs) {
  csHandle* c = new_record<csHandle>();
  c->type = old_cs->type;
  // The size is that of the destination array, which matches the old one in length and element
  // type: 3 floats here, 6 for the axis vectors.
  std::memcpy(c->origin, old_cs->origin, sizeof c->origin);
  std::memcpy(c->local, old_cs->local, sizeof c->local);
  *cs = c;
}

void csFree(csHandle* cs) {
  if (cs) utl_free(cs);
}

int csWrite(FILE* fp, int ascii, csHandle* cs) {
  return write_record(fp, ascii, "csWrite", "%+ Creator: csWrite()", cs, cs_desc);
}

int csRead(FILE* fp, int ascii, csHandle** cs) {
  return read_record(fp, ascii, "csRead", cs, cs_desc);
}

void mpInit(mpHandle** mp) {
  mpHandle* m = new_record<mpHandle>();
  // One modulus, one shear modulus and one Poisson ratio are set; their counterparts for the other
  // directions stay 0, as does mat_type.
  m->E11 = 29000000.0f;
  m->G12 = 11000000.0f;
  m->v12 = 0.32f;
  m->sigma_eff = 36000.0f;
  m->kIc1 = 100.0f;
  m->density = 7860.0f;
  m->alpha11 = m->alpha22 = m->alpha33 = 1.3e-7f;
  m->therm_cond11 = m->therm_cond22 = m->therm_cond33 = 1.4e-4f;
  m->spec_heat = 40.5f;
  m->ref_temp = 70.0f;
  *mp = m;
}

namespace {

// mat_type .. density, the fields every material layout shares.
template <typename Old>
void copy_mechanical(const Old* o, mpHandle* m) {
  // Fields are copied by name because the old layouts begin with a 32-byte name and so have other
  // offsets than mpHandle. The template lets one body serve both old types, which share these
  // names without being related.
  m->mat_type = o->mat_type;
  m->E11 = o->E11;
  m->E22 = o->E22;
  m->E33 = o->E33;
  m->G12 = o->G12;
  m->G23 = o->G23;
  m->G31 = o->G31;
  m->v12 = o->v12;
  m->v23 = o->v23;
  m->v13 = o->v13;
  m->sigma_eff = o->sigma_eff;
  m->harden_num = o->harden_num;
  m->kIc1 = o->kIc1;
  m->kIc2 = o->kIc2;
  m->CTOAc1 = o->CTOAc1;
  m->CTOAc2 = o->CTOAc2;
  m->CTOAc1_Init = o->CTOAc1_Init;
  m->CTOAc2_Init = o->CTOAc2_Init;
  m->density = o->density;
}

}  // namespace

void mp2Update(gasMatProps_v2_2* old_mp, mpHandle** mp) {
  mpHandle* m = new_record<mpHandle>();
  copy_mechanical(old_mp, m);
  m->alpha11 = old_mp->alpha11;
  m->alpha22 = old_mp->alpha22;
  m->alpha33 = old_mp->alpha33;
  m->therm_cond11 = old_mp->therm_cond11;
  m->therm_cond22 = old_mp->therm_cond22;
  m->therm_cond33 = old_mp->therm_cond33;
  m->spec_heat = old_mp->spec_heat;
  m->enthalpy = old_mp->enthalpy;
  m->ref_temp = old_mp->ref_temp;
  // Nothing is assigned to cs_num, as this layout has no such field, and it keeps the 0 of the new
  // record.
  m->ref_mat = old_mp->ref_mat;
  *mp = m;
}

void mp1Update(gasMatProps_v2_1* old_mp, mpHandle** mp) {
  mpHandle* m = new_record<mpHandle>();
  copy_mechanical(old_mp, m);
  // The older layout has a single expansion coefficient, which is used for all three directions so
  // that the material expands equally in each.
  m->alpha11 = m->alpha22 = m->alpha33 = old_mp->alpha11;
  // The value equals the default of mpInit and does not come from the old record, whose ref_mat is
  // not taken over either.
  m->ref_temp = 70.0f;
  *mp = m;
}

void mpFree(mpHandle* mp) {
  if (mp) utl_free(mp);
}

int mpWrite(FILE* fp, int ascii, mpHandle* mp) {
  return write_record(fp, ascii, "mpWrite", "%+ Creator: mpWrite()", mp, mp_desc);
}

int mpRead(FILE* fp, int ascii, mpHandle** mp) {
  return read_record(fp, ascii, "mpRead", mp, mp_desc);
}
