// The Crack and ThreeDCrk classes and their subclasses: creation,
// destruction, the validity test, the crack records of the model file, and
// the per-front result records.
#include "CrkObj/crk_crack.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "Att/att.h"
#include "CrkObj/crk_intern.h"
#include "CrkObj/crk_local.h"
#include "CrkObj/crk_shell.h"
#include "Gas/gas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Creates, frees, writes and reads crack objects that are driven by messages. Each class has an
// instance record and a factory record, and both chains lead through Crack, so "new", "read",
// "write" and "free" each do one level's work and leave the rest to the level above. A ThreeDCrk
// adds per-front arrays and a history that it owns itself; alloc_fronts is the number of slots
// allocated, num_fronts the number in use. The write and read methods must keep the same field
// order. crk_RegisterClasses makes the classes known by name.
const DgbCrkOpt crk_default_options = {0, 24, 1, 0, 0, 1, 0};

// ---------------------------------------------------------------------------
// Heap helpers

void* crk_zalloc(long n, unsigned size) {
  // A count of zero or less gives null instead of an empty block, and crk_release accepts null, so
  // empty arrays need no special case.
  if (n <= 0) return nullptr;
  return utl_calloc(static_cast<unsigned>(n), size);
}

void crk_release(void* p) {
  if (p) utl_free(p);
}

// Walks the superclass links, so an InternCrk, SurfCrk or SymCrk is accepted as well, while a
// plain Crack or another object gives null. The cast relies on the ThreeDCrk fields standing first
// in every subclass record.
ThreeDCrkRec* crk_3d(OdcObject crk) {
  OdcObjectRec* o = OdcObjectAddress(crk);
  if (!o) return nullptr;
  for (OdcClassRec* c = o->class_; c; c = c->superclass)
    if (c == &ThreeDCrkClassRec) return reinterpret_cast<ThreeDCrkRec*>(o);
  return nullptr;
}

int crk_is_3d(OdcObject crk) { return crk_3d(crk) != nullptr; }

static CrackRec* crack_rec(OdcObject crk) {
  return reinterpret_cast<CrackRec*>(OdcObjectAddress(crk));
}

// v holds the major and minor version. Kii and Kiii are present from 2.3 on: 2.2 fails, 2.3 and
// 3.0 pass. A null version counts as one that has them.
int crk_vers_has_k23(const int* v) { return !v || v[0] > 2 || (v[0] == 2 && v[1] > 2); }
// The same rule with the limit at 3.1, so 3.0 has no front region.
int crk_vers_has_region(const int* v) { return !v || v[0] > 3 || (v[0] == 3 && v[1] > 0); }

// ---------------------------------------------------------------------------
// Per-front result records

static void free_sifresp(SifResp* r) {
  crk_release(r->pt_list);
  crk_release(r->edge_list);
  crk_release(r->loc_triad);
  crk_release(r->cd_points);
  crk_release(r->cd_disp);
  crk_release(r->cd_dist);
  crk_release(r->csi);
  crk_release(r->ki);
  crk_release(r->kii);
  crk_release(r->kiii);
  crk_release(r->dir);
  crk_release(r->ext);
  crk_release(r->new_pts);
  crk_release(r->fit_pts);
  crk_release(r->temp);
  crk_release(r->emod);
  crk_release(r->nu);
  crk_release(r->angle);
  std::memset(r, 0, sizeof *r);
}

void crk_free_sifresp(SifResp* r) { free_sifresp(r); }

void FreeSifResp(OdcObject crack, int front) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->alloc_fronts) return;
  free_sifresp(&c->sif_resp[front]);
}

// Empties the slot before filling it, so the old arrays are not lost, but pointers into them
// become stale. With n <= 0 the slot stays empty.
void AllocSifResp(OdcObject crack, int front, int n) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || front < 0 || front >= c->alloc_fronts) return;
  SifResp* r = &c->sif_resp[front];
  free_sifresp(r);
  if (n <= 0) return;
  // Every array gets one entry more than n_sdv records: n = 4 gives 5 entries and n_sdv 4.
  const long k = static_cast<long>(n) + 1;
  r->n_sdv = n;
  r->pt_list = static_cast<GeoPoint*>(crk_zalloc(k, sizeof(GeoPoint)));
  r->edge_list = static_cast<Edge**>(crk_zalloc(k, sizeof(Edge*)));
  r->loc_triad = static_cast<LocBasis*>(crk_zalloc(k, sizeof(LocBasis)));
  r->cd_points = static_cast<GeoPoint*>(crk_zalloc(k, sizeof(GeoPoint)));
  r->cd_disp = static_cast<LocPoint*>(crk_zalloc(k, sizeof(LocPoint)));
  r->cd_dist = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->csi = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->ki = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->kii = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->kiii = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->dir = static_cast<GeoPoint*>(crk_zalloc(k, sizeof(GeoPoint)));
  r->ext = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->new_pts = static_cast<GeoPoint*>(crk_zalloc(k, sizeof(GeoPoint)));
  r->fit_pts = static_cast<Reg_pnt*>(crk_zalloc(k, sizeof(Reg_pnt)));
  r->temp = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->emod = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->nu = static_cast<float*>(crk_zalloc(k, sizeof(float)));
  r->angle = static_cast<float*>(crk_zalloc(k, sizeof(float)));
}

// Grows the four per-front arrays to n slots (new slots empty).
void crk_grow_fronts(ThreeDCrkRec* c, int n) {
  if (n <= c->alloc_fronts) return;
  // Moves one array into a larger block. The copy is shallow, so lists and result arrays held by a
  // slot pass to the new block, and only the old block itself is freed. Pointers into the old
  // arrays are invalid afterwards.
  auto grow = [&](void* old, unsigned size) {
    void* p = crk_zalloc(n, size);
    if (old) {
      std::memcpy(p, old, static_cast<std::size_t>(c->alloc_fronts) * size);
      utl_free(old);
    }
    return p;
  };
  c->end_bdry_vt = static_cast<Vertex**>(grow(c->end_bdry_vt, sizeof(Vertex*)));
  c->end_bdry_edge = static_cast<Edge**>(grow(c->end_bdry_edge, sizeof(Edge*)));
  c->fronts = static_cast<CrkFrontLists*>(grow(c->fronts, sizeof(CrkFrontLists)));
  c->sif_resp = static_cast<SifResp*>(grow(c->sif_resp, sizeof(SifResp)));
  // Must come after the four calls, which use alloc_fronts as the number of old entries to copy.
  c->alloc_fronts = n;
}


// ---------------------------------------------------------------------------
// Crack

extern OdcClassRec _CrackClassRec;
// Declared ahead because the factory methods name their own class record, while the records at the
// end need the tables that list those methods.
extern OdcClassRec _ThreeDCrkClassRec;
extern OdcClassRec _InternCrkClassRec;
extern OdcClassRec _SurfCrkClassRec;
extern OdcClassRec _SymCrkClassRec;

// Removes the crack from the faces and edges that name it as owner, then from the crack table, and
// last passes "free" to the superclass. The handle must stay valid until that last call.
static ODC_METHOD(crack_free) {
  redPushModel();
  if (!red_i_emptydb()) red_setmodel(GEO_MODEL);
  // The level is tested again because an empty database skips the switch above, which leaves
  // whatever model was current.
  if (curr_model && red_model_level(curr_model) == GEO_MODEL) {
    if (Face* head = curr_model->mf_ptr) {
      Face* f = head;
      do {
        OdcObject o = 0;
        // Only marks that belong to this crack are taken off; another crack's faces stay as they
        // are.
        if (f->a_ptr && sas_GetCrkGeoFace(f, &o) && o == self) sas_RemoveCrkGeoFace(f);
        f = f->f_next;
      } while (f && f != head);
    }
    if (Edge* head = curr_model->me_ptr) {
      Edge* e = head;
      do {
        OdcObject o = 0;
        if (e->a_ptr && sas_GetCrkGeoEdge(e, &o) && o == self) sas_RemoveCrkGeoEdge(e);
        e = e->e_next;
      } while (e && e != head);
    }
  }
  // No return lies between the push and this pop, so the two stay balanced on every path.
  redPopModel();
  // A crack read but never placed in the table has no entry to remove.
  if (gas_GetCRKtag(self) != -1) gas_RemoveCRK(self);
  return OdcSendSuper(self, &CrackClassRec, "free");
}

// a1 is the file, and a nonzero a2 asks for ASCII. ASCII puts type and name on a line each; binary
// writes the type, the name length and then the characters without a terminator.
static ODC_METHOD(crack_write) {
  FILE* fp = OdcPtrResult<FILE>(a1);
  CrackRec* c = crack_rec(self);
  if (!OdcSendSuper(self, &CrackClassRec, "write", a1, a2)) return 0;
  const int len = static_cast<int>(strnlen(c->name, sizeof c->name - 1));
  if (a2) {
    if (std::fprintf(fp, "%d\n", c->my_type) < 0 || std::fprintf(fp, "%s\n", c->name) < 0) {
      AttIoFailed("ioFPRINTF1", "Crack.Write");
      return 0;
    }
    return 1;
  }
  bool ok = AttPutInt(fp, c->my_type) && AttPutInt(fp, len);
  ok = ok && (len == 0 || std::fwrite(c->name, 1, static_cast<std::size_t>(len), fp) ==
                              static_cast<std::size_t>(len));
  if (!ok) {
    AttIoFailed("ioWRITE", "Crack.Write");
    return 0;
  }
  return 1;
}

static ODC_METHOD(crack_name_of) { return OdcPtrArg(crack_rec(self)->name); }
static ODC_METHOD(crack_type_of) { return crack_rec(self)->my_type; }

// Factory "new"(crk_type, name).
static ODC_METHOD(crack_factory_new) {
  // self is the factory that got the message, so the object is of that class even when a subclass
  // factory arrives here through its superclass.
  auto o = static_cast<OdcObject>(OdcSendSuper(self, &_CrackClassRec, "new"));
  if (!o) return 0;
  const int type = static_cast<int>(a1);
  // The table entry is made here, and crack_free takes it out again. The read factory makes none.
  gas_AddCRK(static_cast<gasCrkType>(type), o);
  CrackRec* c = crack_rec(o);
  c->my_type = type;
  if (const char* name = OdcPtrResult<const char>(a2))
    std::snprintf(c->name, sizeof c->name, "%s", name);
  return o;
}

// Factory "read"(file, ascii, &ok): a new object of the receiving class with
// the Crack part read. A short or damaged part sets ok 0, frees the object
// and answers 0.
static ODC_METHOD(crack_factory_read) {
  FILE* fp = OdcPtrResult<FILE>(a1);
  int* ok = OdcPtrResult<int>(a3);
  auto o = static_cast<OdcObject>(OdcSendSuper(self, &_CrackClassRec, "new"));
  if (ok) *ok = 0;
  if (!o) return 0;
  CrackRec* c = crack_rec(o);
  bool good = true;
  if (a2) {
    good = std::fscanf(fp, "%d", &c->my_type) == 1 && std::fscanf(fp, "%79s", c->name) == 1;
    if (!good) AttIoFailed("ioFSCANF1", "Crack.Read");
  } else {
    int len = 0;
    good = AttGetInt(fp, &c->my_type) && AttGetInt(fp, &len);
    if (!good) {
      AttIoFailed("ioREAD", "Crack.Read");
    } else if (len < 0 || len > 79) {
      std::printf("Crack.Read(): the crack name length %d is outside 0 to 79.\n", len);
      good = false;
    } else if (len > 0 &&
               std::fread(c->name, 1, static_cast<std::size_t>(len), fp) != static_cast<std::size_t>(len)) {
      AttIoFailed("ioREAD", "Crack.Read");
      good = false;
    }
    // Binary names carry no terminator. A length of 79 puts it at index 79; a refused length
    // empties the name instead of writing outside it.
    c->name[len >= 0 && len < 80 ? len : 0] = '\0';
  }
  if (!good) {
    // The object is dropped directly, without the "free" message, as it was not put in the crack
    // table.
    OdcFreeObject(o);
    return 0;
  }
  if (ok) *ok = 1;
  return o;
}

// ---------------------------------------------------------------------------
// ThreeDCrk

static void init_3d(ThreeDCrkRec* c) {
  c->num_fronts = 0;
  c->num_verts = 0;
  c->num_edges = 0;
  c->area = c->volume = c->tolerance = 0.0f;
  // One blank slot exists from the start although num_fronts is 0, so slot 0 can be used without
  // growing the arrays.
  c->alloc_fronts = 1;
  c->end_bdry_vt = static_cast<Vertex**>(crk_zalloc(1, sizeof(Vertex*)));
  c->end_bdry_edge = static_cast<Edge**>(crk_zalloc(1, sizeof(Edge*)));
  c->fronts = static_cast<CrkFrontLists*>(crk_zalloc(1, sizeof(CrkFrontLists)));
  c->sif_resp = static_cast<SifResp*>(crk_zalloc(1, sizeof(SifResp)));
  c->crk_options = static_cast<DgbCrkOpt*>(crk_zalloc(1, sizeof(DgbCrkOpt)));
  *c->crk_options = crk_default_options;
  c->num_front_elems = 0;
  c->sif_hist_saved = 0;
  // A new crack likewise starts with one blank history record, so the count is 1 and matches the
  // allocation.
  c->fatig_step_num = 1;
  c->fatig_step_data = static_cast<FatigueData*>(crk_zalloc(1, sizeof(FatigueData)));
  c->front_region = 0;
  c->front_radius = 0.0f;
}

static void free_history(ThreeDCrkRec* c) {
  if (c->fatig_step_data) {
    for (int i = 0; i < c->fatig_step_num; ++i) {
      FatigueData& d = c->fatig_step_data[i];
      crk_release(d.pts);
      crk_release(d.Ki);
      crk_release(d.Kii);
      crk_release(d.Kiii);
    }
    utl_free(c->fatig_step_data);
  }
  c->fatig_step_data = nullptr;
  c->fatig_step_num = 0;
}

// Frees everything the crack owns (a crack half read included).
static void free_3d_data(ThreeDCrkRec* c) {
  // Contents go before the arrays that hold them, and alloc_fronts must keep its value until the
  // loop is done. The arrays are tested for null because a read may have stopped between two
  // allocations.
  free_history(c);
  for (int i = 0; i < c->alloc_fronts; ++i) {
    if (c->fronts) {
      if (c->fronts[i].vlst) lstFREE(&c->fronts[i].vlst);
      if (c->fronts[i].elst) lstFREE(&c->fronts[i].elst);
      c->fronts[i].vlst = c->fronts[i].elst = nullptr;
    }
    if (c->sif_resp) free_sifresp(&c->sif_resp[i]);
  }
  crk_release(c->sif_resp);
  crk_release(c->fronts);
  crk_release(c->end_bdry_vt);
  crk_release(c->end_bdry_edge);
  crk_release(c->crk_options);
  c->sif_resp = nullptr;
  c->fronts = nullptr;
  c->end_bdry_vt = nullptr;
  c->end_bdry_edge = nullptr;
  c->crk_options = nullptr;
  c->num_fronts = c->alloc_fronts = c->sif_hist_saved = 0;
  crk_release(c->cd_verts);
  crk_release(c->front_edges);
  c->cd_verts = nullptr;
  c->front_edges = nullptr;
  c->num_verts = c->num_edges = 0;
}

// The arrays must go first, because once the superclass has freed the object their pointers are
// gone.
static ODC_METHOD(threed_free) {
  free_3d_data(crk_3d(self));
  return OdcSendSuper(self, &ThreeDCrkClassRec, "free");
}

// Writes the count, area, volume, tolerance, start marks, history and front region in the order
// read_3d takes them. A change here needs the same change there, with a version test for files
// already written.
static ODC_METHOD(threed_write) {
  FILE* fp = OdcPtrResult<FILE>(a1);
  ThreeDCrkRec* c = crk_3d(self);
  if (!OdcSendSuper(self, &ThreeDCrkClassRec, "write", a1, a2)) return 0;
  CrkRecOut out{fp, static_cast<int>(a2)};
  // Counts first with the same test the writing loop uses, since the number precedes the pairs. If
  // one of three starts has a vertex that no longer belongs to the crack, 2 is written and two
  // pairs follow.
  int n = 0;
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i)
    if (c->end_bdry_vt[i] && sas_VtIsPartOfCrkObj(c->end_bdry_vt[i], self)) ++n;
  out.i(n);
  out.f(c->area);
  out.f(c->volume);
  out.f(c->tolerance);
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i) {
    if (!c->end_bdry_vt[i] || !sas_VtIsPartOfCrkObj(c->end_bdry_vt[i], self)) continue;
    out.i(red_get_mark(c->end_bdry_vt[i], VERTEX));
    out.i(c->end_bdry_edge[i] ? red_get_mark(c->end_bdry_edge[i], EDGE) : 0);
  }
  out.i(c->fatig_step_num);
  for (int s = 0; s < c->fatig_step_num; ++s) {
    const FatigueData& d = c->fatig_step_data[s];
    // A record without points stores area 0 whatever the field holds.
    out.f(d.n_pts > 0 ? d.area : 0.0f);
    out.i(d.n_frt);
    out.i(d.n_pts);
    for (int p = 0; p < d.n_pts; ++p) {
      out.f(d.pts[p].x);
      out.f(d.pts[p].y);
      out.f(d.pts[p].z);
      out.f(d.Ki[p]);
      out.f(d.Kii[p]);
      out.f(d.Kiii[p]);
    }
  }
  out.i(c->front_region);
  out.f(c->front_radius);
  // Failures gather in out.ok and are tested once here, so part of the record may already be in
  // the file.
  if (!out.ok) {
    if (a2)
      std::printf("ThreeDCrk.Write(): an ASCII value could not be written.\n");
    else
      AttIoFailed("ioWRITE", "ThreeDCrk.Write");
    return 0;
  }
  return 1;
}

// The live descriptor of a mark, or null.
static void* live(int mark, Desc_type kind) {
  // Marks run from 1 to cur_cnt. Zero, negative and larger values from a damaged file give null
  // before any lookup.
  if (!red_list || mark < 1 || mark > red_list[kind].cur_cnt) return nullptr;
  return red_get_address(mark, kind);
}

// Factory "new"(crk_type, name).
static ODC_METHOD(threed_factory_new) {
  int type = static_cast<int>(a1);
  const char* name = OdcPtrResult<const char>(a2);
  // Any type but CRK_TYPE_SYM is replaced, and the passed name with it. So "new" to the InternCrk
  // or SurfCrk factory gives an object of that class with type CRK_TYPE_THREED and a generated
  // ThreeDCrk name, while a SymCrk keeps its own.
  if (type != CRK_TYPE_SYM) {
    type = CRK_TYPE_THREED;
    name = gas_UniqueCRKName(gasThreeDCrk);
  }
  char copy[80] = {};
  if (name) std::snprintf(copy, sizeof copy, "%s", name);
  auto o = static_cast<OdcObject>(
      OdcSendSuper(self, &_ThreeDCrkClassRec, "new", type, OdcPtrArg(copy)));
  if (!o) return 0;
  // The superclass sets only the Crack fields; without this call the front arrays, options and
  // history would be missing.
  init_3d(crk_3d(o));
  return o;
}

// Answers false in both cases so that callers can return it directly. With in.ok clear, what names
// the field being read; otherwise it is the whole complaint about a bad value.
static bool read_fail(CrkRecIn& in, const char* what) {
  if (!in.ok)
    std::printf(in.ascii ? "ThreeDCrk.Read(): the crack record ends early (%s).\n"
                         : "ioREAD macro failed in ThreeDCrk.Read() (%s).\n",
                what);
  else
    std::printf("ThreeDCrk.Read(): %s.\n", what);
  return false;
}

// Reads the ThreeDCrk part into c; false (after a message naming the
// problem) for a short or damaged record.
static bool read_3d(ThreeDCrkRec* c, CrkRecIn& in, const int* vers) {
  int n = in.i();
  if (!in.ok) return read_fail(in, "number of front starts");
  // Tested before any allocation, so a damaged count cannot ask for a huge array. A pair of marks
  // is two values of 4 bytes, so 3 starts need 24 bytes in a binary file.
  if (!in.fits(n, 8, 2)) {
    char t[96];
    std::snprintf(t, sizeof t, "%d front starts do not fit in the bytes left", n);
    return read_fail(in, t);
  }
  // A negative count is treated as none, and one slot is still made, as for a new crack.
  c->num_fronts = n > 0 ? n : 0;
  c->alloc_fronts = n > 0 ? n : 1;
  c->end_bdry_vt = static_cast<Vertex**>(crk_zalloc(c->num_fronts + 1, sizeof(Vertex*)));
  c->end_bdry_edge = static_cast<Edge**>(crk_zalloc(c->num_fronts + 1, sizeof(Edge*)));
  c->fronts = static_cast<CrkFrontLists*>(crk_zalloc(c->alloc_fronts, sizeof(CrkFrontLists)));
  c->sif_resp = static_cast<SifResp*>(crk_zalloc(c->alloc_fronts, sizeof(SifResp)));
  c->crk_options = static_cast<DgbCrkOpt*>(crk_zalloc(1, sizeof(DgbCrkOpt)));
  *c->crk_options = crk_default_options;
  c->area = in.f();
  c->volume = in.f();
  c->tolerance = in.f();
  if (!in.ok) return read_fail(in, "area, volume, tolerance");
  for (int i = 0; i < c->num_fronts; ++i) {
    int vm = in.i();
    int em = in.i();
    if (!in.ok) return read_fail(in, "front start marks");
    c->end_bdry_vt[i] = static_cast<Vertex*>(live(vm, VERTEX));
    c->end_bdry_edge[i] = static_cast<Edge*>(live(em, EDGE));
    if (!c->end_bdry_vt[i] || !c->end_bdry_edge[i]) {
      char t[120];
      std::snprintf(t, sizeof t, "front start %d names no live %s (mark %d)", i,
                    c->end_bdry_vt[i] ? "edge" : "vertex", c->end_bdry_vt[i] ? em : vm);
      return read_fail(in, t);
    }
  }
  int s = in.i();
  if (!in.ok) return read_fail(in, "number of history records");
  // Twelve bytes are the least a history record takes: area, n_frt and the point count, with no
  // points.
  if (!in.fits(s, 12, 3)) {
    char t[96];
    std::snprintf(t, sizeof t, "%d history records do not fit in the bytes left", s);
    return read_fail(in, t);
  }
  const bool k23 = crk_vers_has_k23(vers);
  // Set before the records are read, so that free_history reaches all of them if the read stops
  // midway. With s = 0 one blank record remains, as in init_3d.
  c->fatig_step_num = s > 0 ? s : 1;
  c->fatig_step_data = static_cast<FatigueData*>(crk_zalloc(c->fatig_step_num, sizeof(FatigueData)));
  for (int k = 0; k < s; ++k) {
    FatigueData& d = c->fatig_step_data[k];
    d.area = in.f();
    d.n_frt = in.i();
    int np = in.i();
    if (!in.ok) return read_fail(in, "history record");
    if (np < 0) {
      char t[96];
      std::snprintf(t, sizeof t, "history record %d has a negative number of points %d", k, np);
      return read_fail(in, t);
    }
    // Six values per point are x, y, z, Ki, Kii and Kiii; older files stop at Ki. Ten points take
    // 240 bytes or 160.
    const int per = k23 ? 6 : 4;
    if (!in.fits(np, 4L * per, per)) {
      char t[96];
      std::snprintf(t, sizeof t, "history record %d: %d points do not fit in the bytes left", k, np);
      return read_fail(in, t);
    }
    d.n_pts = np;
    d.pts = static_cast<GeoPoint*>(crk_zalloc(np, sizeof(GeoPoint)));
    d.Ki = static_cast<float*>(crk_zalloc(np, sizeof(float)));
    d.Kii = static_cast<float*>(crk_zalloc(np, sizeof(float)));
    d.Kiii = static_cast<float*>(crk_zalloc(np, sizeof(float)));
    for (int p = 0; p < np; ++p) {
      d.pts[p].x = in.f();
      d.pts[p].y = in.f();
      d.pts[p].z = in.f();
      d.Ki[p] = in.f();
      if (k23) {
        d.Kii[p] = in.f();
        d.Kiii[p] = in.f();
      }
    }
    if (!in.ok) return read_fail(in, "history points");
  }
  // In files before 3.1 the record ends here, so reading on would take values that belong to
  // whatever follows.
  if (crk_vers_has_region(vers)) {
    c->front_region = in.i();
    c->front_radius = in.f();
    if (!in.ok) return read_fail(in, "front region");
  }
  c->sif_hist_saved = 0;
  c->num_edges = 0;
  c->num_verts = 0;
  return true;
}

// Factory "read"(file, ascii, &ok, file version).
static ODC_METHOD(threed_factory_read) {
  int* ok = OdcPtrResult<int>(a3);
  int got = 0;
  // The Crack part reports through its own flag, so the caller's ok stays 0 until the ThreeDCrk
  // part is read as well.
  auto o = static_cast<OdcObject>(OdcSendSuper(self, &_ThreeDCrkClassRec, "read", a1, a2, OdcPtrArg(&got)));
  if (ok) *ok = 0;
  if (!got || !o) return 0;
  ThreeDCrkRec* c = crk_3d(o);
  CrkRecIn in{OdcPtrResult<FILE>(a1), static_cast<int>(a2)};
  if (!read_3d(c, in, OdcPtrResult<const int>(a4))) {
    // The arrays are freed by hand because "free" is not sent; after OdcFreeObject their pointers
    // would be gone.
    free_3d_data(c);
    OdcFreeObject(o);
    return 0;
  }
  if (ok) *ok = 1;
  return o;
}

// A crack is valid if at least one face of the geometry model belongs to it. The call makes
// GEO_MODEL current and does not put the former model back, so a caller that needs another model
// must select it again.
static ODC_METHOD(threed_is_valid) {
  red_setmodel(GEO_MODEL);
  if (!curr_model || !curr_model->mf_ptr) return 0;
  Face* head = curr_model->mf_ptr;
  Face* f = head;
  do {
    if (sas_FaceIsPartOfCrkObj(f, self)) return 1;
    f = f->f_next;
  } while (f && f != head);
  return 0;
}

// Subclass factories: "new" with no arguments.
static ODC_METHOD(intern_factory_new) {
  return OdcSendSuper(self, &_InternCrkClassRec, "new", CRK_TYPE_INTERN,
                      OdcPtrArg(gas_UniqueCRKName(gasInternCrk)));
}
static ODC_METHOD(surf_factory_new) {
  return OdcSendSuper(self, &_SurfCrkClassRec, "new", CRK_TYPE_SURF,
                      OdcPtrArg(gas_UniqueCRKName(gasSurfCrk)));
}
// The one subclass here whose type and name pass through the ThreeDCrk factory unchanged.
static ODC_METHOD(sym_factory_new) {
  char name[80];
  std::snprintf(name, sizeof name, "%s", gas_UniqueCRKName(gasSymCrk));
  return OdcSendSuper(self, &_SymCrkClassRec, "new", CRK_TYPE_SYM, OdcPtrArg(name));
}


// ---------------------------------------------------------------------------
// Class records

static const OdcSelEntry crack_selectors[] = {
    {"free", crack_free},
    {"write", crack_write},
    {"nameOf", crack_name_of},
    {"typeOf", crack_type_of},
};
static const OdcSelEntry crack_factory_selectors[] = {
    {"new", crack_factory_new},
    {"read", crack_factory_read},
};

// The first field is the class of the record itself, the second its superclass. Factory records
// chain to factory records and instance records to instance records, so "new" and "free" climb
// separate paths.
OdcClassRec _CrackClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "Crack Factory",
                              sizeof(OdcObjectRec), crack_factory_selectors,
                              unsigned(std::size(crack_factory_selectors)), 0, 0, nullptr};
OdcClassRec CrackClassRec = {&_CrackClassRec, &OdcObjectClassRec, "Crack", sizeof(CrackRec),
                             crack_selectors, unsigned(std::size(crack_selectors)), 0, 0, nullptr};


// A ThreeDCrk answers only what is listed here or in a superclass table. The entry count is taken
// from the array, so adding a line is enough.
static const OdcSelEntry threed_selectors[] = {
    {"free", threed_free},
    {"write", threed_write},
    {"isCrackValid", threed_is_valid},
    {"getFEMJIntegralPts", crk_m_getFEMJIntegralPts},
    {"computeFEMJIntegral", crk_m_computeFEMJIntegral},
    {"getJIntegralPts", crk_m_getJIntegralPts},
    {"doJIntegralZAM", crk_m_doJIntegralZAM},
    {"computeJIntegral", crk_m_computeJIntegral},
    {"getUCCIPts", crk_m_getUCCIPts},
    {"computeUCCI", crk_m_computeUCCI},
    {"getPtsAroundCrkFrt", crk_m_getPtsAroundCrkFrt},
    {"setMeshCdPoints", crk_m_setMeshCdPoints},
    {"fillCrackFrontPoints", crk_m_fillCrackFrontPoints},
    {"fillSifsAtGeomPts", crk_m_fillSifsAtGeomPts},
    {"fillSifsAtNodes", crk_m_fillSifsAtNodes},
    {"fillSifsAtMeshPts", crk_m_fillSifsAtMeshPts},
    {"getNumFronts", crk_m_getNumFronts},
    {"getTipVertex", crk_m_getTipVertex},
    {"setTipVertex", crk_m_setTipVertex},
    {"getTipEdge", crk_m_getTipEdge},
    {"getFrontVLST", crk_m_getFrontVLST},
    {"getFrontELST", crk_m_getFrontELST},
    {"getNumCrkFrntEdges", crk_m_getNumCrkFrntEdges},
    {"getFrontFromEdge", crk_m_getFrontFromEdge},
    {"getFrontEdge", crk_m_getFrontEdge},
    {"getFrontFromVert", crk_m_getFrontFromVert},
    {"fillFrontLists", crk_m_fillFrontLists},
    {"getTipVertices", crk_m_getTipVertices},
    {"getCrkFaceFromPt", crk_m_getCrkFaceFromPt},
    {"setNumSubdvPts", crk_m_setNumSubdvPts},
    {"getNumSubdvPts", crk_m_getNumSubdvPts},
    {"getSubdvPts", crk_m_getSubdvPts},
    {"setSubdvPts", crk_m_setSubdvPts},
    {"getSubVolumePts", crk_m_getSubVolumePts},
    {"setCrackArea", crk_m_setCrackArea},
    {"getCrackArea", crk_m_getCrackArea},
    {"setCrackVolume", crk_m_setCrackVolume},
    {"getCrackVolume", crk_m_getCrackVolume},
    {"setCrackTolerance", crk_m_setCrackTolerance},
    {"getCrackTolerance", crk_m_getCrackTolerance},
    {"crackFrontLength", crk_m_crackFrontLength},
    {"totalFrontLength", crk_m_totalFrontLength},
    {"closedFront", crk_m_closedFront},
    {"getCrackType", crk_m_getCrackType},
    {"setNumCrkFrntElems", crk_m_setNumCrkFrntElems},
    {"getNumCrkFrntElems", crk_m_getNumCrkFrntElems},
    {"crackMouthLength", crk_m_crackMouthLength},
    {"computeSIFHistory", crk_m_computeSIFHistory},
    {"saveSIFHistory", crk_m_saveSIFHistory},
    {"displaySifs", crk_m_displaySifs},
    {"setSifs", crk_m_setSifs},
    {"setSifsAtNodes", crk_m_setSifsAtNodes},
    {"getSifs", crk_m_getSifs},
    {"getSifsAuto", crk_m_getSifsAuto},
    {"returnSifs", crk_m_returnSifs},
    {"printSifsAuto", crk_m_printSifsAuto},
    {"getExtDir", crk_m_getExtDir},
    {"getExtDirAuto", crk_m_getExtDirAuto},
    {"getMaxMinExtension", crk_m_getMaxMinExtension},
    {"setExtFrtPts", crk_m_setExtFrtPts},
    {"setExtFrtPtsAuto", crk_m_setExtFrtPtsAuto},
    {"setNewFrtPts", crk_m_setNewFrtPts},
    {"getNewFrtPts", crk_m_getNewFrtPts},
    {"showNewFront", crk_m_showNewFront},
    {"showNewFront_Helper", crk_m_showNewFront_Helper},
    {"showNewFrontAuto", crk_m_showNewFrontAuto},
    {"growCrack", crk_m_growCrack},
    {"tearMoreFaces", crk_m_tearMoreFaces},
    {"mergeCracks", crk_m_mergeCracks},
    {"sifsAvail", crk_m_sifsAvail},
    {"extAvail", crk_m_extAvail},
    {"fitAvail", crk_m_fitAvail},
    {"getSIFHistory", crk_m_getSIFHistory},
    {"fileInfo", crk_m_fileInfo},
    {"initiate", crk_m_initiate},
    {"oldNucleation", crk_m_oldNucleation},
    {"deleteCrack", crk_m_deleteCrack},
    {"delSubVolume", crk_m_delSubVolume},
    {"setFrontRegionFlag", crk_m_setFrontRegionFlag},
    {"getFrontRegionFlag", crk_m_getFrontRegionFlag},
    {"setFrontRegion", crk_m_setFrontRegion},
    {"getFrontRegion", crk_m_getFrontRegion},
    {"getHyFracDir", crk_m_getHyFracDir},
};
static const OdcSelEntry threed_factory_selectors[] = {
    {"new", threed_factory_new},
    {"read", threed_factory_read},
};

OdcClassRec _ThreeDCrkClassRec = {&_OdcObjectClassRec, &_CrackClassRec, "ThreeDCrk Factory",
                                  sizeof(OdcObjectRec), threed_factory_selectors,
                                  unsigned(std::size(threed_factory_selectors)), 0, 0, nullptr};
OdcClassRec ThreeDCrkClassRec = {&_ThreeDCrkClassRec, &CrackClassRec, "ThreeDCrk",
                                 sizeof(ThreeDCrkRec), threed_selectors,
                                 unsigned(std::size(threed_selectors)), 0, 0, nullptr};

static const OdcSelEntry intern_selectors[] = {{"initiatePennyIntern", crk_m_initiatePennyIntern}};
static const OdcSelEntry surf_selectors[] = {{"initiatePartThru", crk_m_initiatePartThru},
                                             {"initiatePennySurf", crk_m_initiatePennySurf},
                                             {"initiateSurfLoop", crk_m_initiateSurfLoop}};
// Only "new" is replaced; "read" is found in the ThreeDCrk factory above, and self still makes it
// an object of the subclass.
static const OdcSelEntry intern_factory_selectors[] = {{"new", intern_factory_new}};
static const OdcSelEntry surf_factory_selectors[] = {{"new", surf_factory_new}};
static const OdcSelEntry sym_factory_selectors[] = {{"new", sym_factory_new}};

OdcClassRec _InternCrkClassRec = {&_OdcObjectClassRec, &_ThreeDCrkClassRec, "InternCrk Factory",
                                  sizeof(OdcObjectRec), intern_factory_selectors,
                                  unsigned(std::size(intern_factory_selectors)), 0, 0, nullptr};
// ThreeDCrkSubRec gives the size for all three subclasses and must begin with the ThreeDCrk
// fields, because crk_3d casts to them.
OdcClassRec InternCrkClassRec = {&_InternCrkClassRec, &ThreeDCrkClassRec, "InternCrk",
                                 sizeof(ThreeDCrkSubRec), intern_selectors,
                                 unsigned(std::size(intern_selectors)), 0, 0, nullptr};
OdcClassRec _SurfCrkClassRec = {&_OdcObjectClassRec, &_ThreeDCrkClassRec, "SurfCrk Factory",
                                sizeof(OdcObjectRec), surf_factory_selectors,
                                unsigned(std::size(surf_factory_selectors)), 0, 0, nullptr};
OdcClassRec SurfCrkClassRec = {&_SurfCrkClassRec, &ThreeDCrkClassRec, "SurfCrk",
                               sizeof(ThreeDCrkSubRec), surf_selectors,
                               unsigned(std::size(surf_selectors)), 0, 0, nullptr};
OdcClassRec _SymCrkClassRec = {&_OdcObjectClassRec, &_ThreeDCrkClassRec, "SymCrk Factory",
                               sizeof(OdcObjectRec), sym_factory_selectors,
                               unsigned(std::size(sym_factory_selectors)), 0, 0, nullptr};
// The SymCrk methods are listed elsewhere, so their count comes as a constant and must agree with
// that table.
OdcClassRec SymCrkClassRec = {&_SymCrkClassRec, &ThreeDCrkClassRec, "SymCrk",
                              sizeof(ThreeDCrkSubRec), crk_sym_selectors,
                              CRK_SYM_NUM_SELECTORS, 0, 0, nullptr};

// Registers ThreeDCrk and its three subclasses under the names in their records, then the shell
// class. Plain Crack is not registered here.
void crk_RegisterClasses() {
  gas_RegisterCrkClass("ThreeDCrk", &ThreeDCrkClassRec);
  gas_RegisterCrkClass("SurfCrk", &SurfCrkClassRec);
  gas_RegisterCrkClass("InternCrk", &InternCrkClassRec);
  gas_RegisterCrkClass("SymCrk", &SymCrkClassRec);
  crk_RegisterShellClass();
}
