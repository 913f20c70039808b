// The binary model file's codecs.
#include "qem/Gobj/qemxdr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemfile.h"
#include "qem/Gobj/qemobject.h"

// Converts a model description to and from an XDR stream, with one set of codecs serving both
// directions according to x_op. Output lets the model fill an empty description, encodes it and
// frees it. Input reads the whole stream into memory, decodes it, and hands the description to the
// model only once all of it has been accepted. Two statics are shared: decode_size, which bounds
// the counts while a buffer is decoded, and error_text, which keeps the reason of a failure.
// Arrays made by a decode hang on the description at once, so qem_free_desc can release a
// half-built one.
enum { QEM_EXTRA_VERSION = 203 };

static std::string error_text;
// Bytes of the buffer being decoded, 0 while encoding.
static unsigned decode_size = 0;

// The pointer leads into error_text, so it holds only until that string next changes.
const char* qem_xdr_error() { return error_text.c_str(); }

// The first reason wins: when a name is too long, the record codec's later "truncated group" does
// not replace the more exact text.
static bool_t fail(const char* why) {
  if (error_text.empty()) error_text = why;
  return FALSE;
}

// Encoding, or decoding with no size set, reports an unlimited rest so that the size checks pass.
static std::uint64_t bytes_left(XDR* x) {
  if (x->x_op != XDR_DECODE || decode_size == 0) return UINT64_MAX;
  const unsigned pos = xdr_getpos(x);
  return pos < decode_size ? decode_size - pos : 0;
}

// A count that must leave room for count records of at least min_bytes.
static bool_t count_fits(XDR* x, int count, std::uint64_t min_bytes, const char* what) {
  if (count < 0) return fail(what);
  // The product is taken in 64 bits, so even the largest int count times its record size cannot
  // wrap and slip under the limit.
  if (x->x_op == XDR_DECODE && std::uint64_t(count) * min_bytes > bytes_left(x)) return fail(what);
  return TRUE;
}

// XDR fills opaque data up to a multiple of four bytes: 5 becomes 8, 8 stays 8.
static unsigned pad4(unsigned n) { return (n + 3u) & ~3u; }

// A name carries its length twice, once written here and once by xdr_string. "abc" takes 4 + 4 + 4
// = 12 bytes and an empty name takes 8.
static bool_t xdr_name(XDR* x, char name[QEM_REC_NAME]) {
  u_int len = 0;
  if (x->x_op == XDR_ENCODE) len = u_int(strnlen(name, QEM_REC_NAME - 1));
  if (!xdr_u_int(x, &len)) return fail("truncated name");
  if (x->x_op == XDR_DECODE) {
    if (len > QEM_REC_NAME - 1) return fail("name longer than 79 characters");
    // What must still follow is the second length word and the padded characters.
    if (std::uint64_t(4) + pad4(len) > bytes_left(x)) return fail("truncated name");
  }
  // The zero fill ends the text for xdr_string, which measures it with strlen when encoding. When
  // decoding, the non-null pointer makes it write here instead of allocating, and len caps the
  // second length.
  char scratch[QEM_REC_NAME] = {};
  if (x->x_op == XDR_ENCODE) std::memcpy(scratch, name, len);
  char* p = scratch;
  if (!xdr_string(x, &p, len)) return fail("bad name");
  if (x->x_op == XDR_DECODE) {
    // Clearing the whole field keeps the name terminated, as len is at most 79.
    std::memset(name, 0, QEM_REC_NAME);
    std::memcpy(name, scratch, len);
  }
  return TRUE;
}

static bool_t xdr_coord(XDR* x, GeoCoord* c) {
  return xdr_float(x, &c->x) && xdr_float(x, &c->y) && xdr_float(x, &c->z);
}

static bool_t xdr_coords(XDR* x, int n, GeoCoord** coords) {
  // Twelve bytes are three XDR floats.
  if (!count_fits(x, n, 12, "coordinate count beyond the file")) return FALSE;
  if (x->x_op == XDR_DECODE)
    *coords = n > 0 ? static_cast<GeoCoord*>(utl_calloc(unsigned(n), sizeof(GeoCoord))) : nullptr;
  for (int i = 0; i < n; ++i)
    if (!xdr_coord(x, &(*coords)[i])) return fail("truncated coordinates");
  return TRUE;
}

bool_t __xdr_Qem_GroupClass(XDR* x, QemGroupClass_* r) {
  return xdr_name(x, r->name) && xdr_int(x, &r->group) && xdr_int(x, &r->grp_id) ? TRUE
                                                                                   : fail("truncated group");
}

bool_t __xdr_Qem_PointClass(XDR* x, QemPointClass_* r) {
  return xdr_name(x, r->name) && xdr_coord(x, &r->point) && xdr_int(x, &r->group)
             ? TRUE
             : fail("truncated point");
}

bool_t __xdr_Qem_Curve_Class(XDR* x, QemCurveClass_* r) {
  if (!xdr_name(x, r->name)) return FALSE;
  if (!xdr_int(x, &r->curve_type) || !xdr_int(x, &r->num_coord)) return fail("truncated curve");
  // The kind and its point count are checked before xdr_coords allocates; an encoder's record is
  // taken as its caller filled it.
  if (x->x_op == XDR_DECODE) {
    if (r->curve_type == QEM_CURVE_LINE) {
      if (r->num_coord != 2) return fail("line without two points");
    } else if (r->curve_type == QEM_CURVE_SPLINE) {
      if (r->num_coord < 2) return fail("spline curve of fewer than two points");
    } else {
      return fail("unknown curve type");
    }
  }
  if (!xdr_coords(x, r->num_coord, &r->coords)) return FALSE;
  return xdr_int(x, &r->group) && xdr_coord(x, &r->centroid) ? TRUE : fail("truncated curve");
}

// Planar patches may have no extra points. Triangular ones list single indices among their ten
// points, where 0, 3, 5 and 9 are refused. Spline patches list index pairs that must lie on the
// border of the grid.
static bool_t extra_valid(const QemPatchClass_* r) {
  const int n = r->num_extra;
  const int* e = r->extra_pts;
  if (r->patch_type == QEM_PATCH_PLANAR) return n == 0;
  if (r->patch_type == QEM_PATCH_TRIANGULAR) {
    for (int i = 0; i < n; ++i)
      if (!(e[i] == 1 || e[i] == 2 || e[i] == 4 || e[i] == 6 || e[i] == 7 || e[i] == 8))
        return FALSE;
    return TRUE;
  }
  // An odd count has to go first, because the loop reads e[i + 1].
  if (n % 2) return FALSE;
  const int su = r->num_u - 1, sv = r->num_v - 1;
  for (int i = 0; i < n; i += 2) {
    const int a = e[i], b = e[i + 1];
    if (a < 0 || a > su || b < 0 || b > sv) return FALSE;
    // With num_u 4 and num_v 3, su is 3 and sv is 2: the pair (0, 1) passes, (1, 1) is inside the
    // grid and fails.
    if (!(a == 0 || a == su || b == 0 || b == sv)) return FALSE;
  }
  return TRUE;
}

bool_t __xdr_Qem_Patch_Class(XDR* x, QemPatchClass_* r, int version) {
  if (!xdr_name(x, r->name)) return FALSE;
  if (!xdr_int(x, &r->patch_type) || !xdr_int(x, &r->num_coord)) return fail("truncated patch");
  const bool decode = x->x_op == XDR_DECODE;
  if (decode) {
    if (r->patch_type == QEM_PATCH_PLANAR) {
      if (r->num_coord < 3) return fail("planar patch of fewer than three vertices");
    } else if (r->patch_type == QEM_PATCH_TRIANGULAR) {
      if (r->num_coord != 10) return fail("triangular patch without ten points");
    } else if (r->patch_type == QEM_PATCH_SPLINE) {
      if (r->num_coord < 4) return fail("spline patch of fewer than four points");
    } else {
      return fail("unknown patch type");
    }
  }
  if (!xdr_coords(x, r->num_coord, &r->coords)) return FALSE;
  if (!xdr_int(x, &r->num_u) || !xdr_int(x, &r->num_v) || !xdr_int(x, &r->group) ||
      !xdr_int(x, &r->material) || !xdr_int(x, &r->interior) || !xdr_int(x, &r->normal_dir) ||
      !xdr_coord(x, &r->centroid))
    return fail("truncated patch");
  // The grid size follows the coordinates in the record, so it can be compared only now. The
  // 64-bit product matters: 46341 by 46341 is already past the range of int.
  if (decode && r->patch_type == QEM_PATCH_SPLINE &&
      (r->num_u < 2 || r->num_v < 2 || std::int64_t(r->num_u) * r->num_v != r->num_coord))
    return fail("spline patch grid does not match its points");
  // Records of older versions end here. This also sets the count to 0 in a record being encoded;
  // qem_free_desc goes by the pointer, so an array it holds is still released.
  if (version < QEM_EXTRA_VERSION) {
    r->num_extra = 0;
    return TRUE;
  }
  if (!xdr_int(x, &r->num_extra)) return fail("truncated patch");
  if (!count_fits(x, r->num_extra, 4, "extra point count beyond the file")) return FALSE;
  if (decode)
    r->extra_pts = r->num_extra > 0
                       ? static_cast<int*>(utl_calloc(unsigned(r->num_extra), sizeof(int)))
                       : nullptr;
  for (int i = 0; i < r->num_extra; ++i)
    if (!xdr_int(x, &r->extra_pts[i])) return fail("truncated extra points");
  // Runs last because the spline rule needs num_u and num_v already checked.
  if (decode && !extra_valid(r)) return fail("bad extra points");
  return TRUE;
}

// Allocates only when decoding; an encoder's array is left as it is. Cleanup after a failure walks
// all n records, so it relies on utl_calloc giving null pointers in those not yet read.
template <class T>
static T* new_array(XDR* x, T** arr, int n) {
  if (x->x_op == XDR_DECODE)
    *arr = n > 0 ? static_cast<T*>(utl_calloc(unsigned(n), sizeof(T))) : nullptr;
  return *arr;
}

bool_t xdr_Qem_GroupClass(XDR* x, QemGroupClass_** arr, int n) {
  new_array(x, arr, n);
  for (int i = 0; i < n; ++i)
    if (!__xdr_Qem_GroupClass(x, &(*arr)[i])) return FALSE;
  return TRUE;
}

bool_t xdr_Qem_PointClass(XDR* x, QemPointClass_** arr, int n) {
  new_array(x, arr, n);
  for (int i = 0; i < n; ++i)
    if (!__xdr_Qem_PointClass(x, &(*arr)[i])) return FALSE;
  return TRUE;
}

bool_t xdr_Qem_Curve_Class(XDR* x, QemCurveClass_** arr, int n) {
  new_array(x, arr, n);
  for (int i = 0; i < n; ++i)
    if (!__xdr_Qem_Curve_Class(x, &(*arr)[i])) return FALSE;
  return TRUE;
}

bool_t xdr_Qem_Patch_Class(XDR* x, QemPatchClass_** arr, int n, int version) {
  new_array(x, arr, n);
  for (int i = 0; i < n; ++i)
    if (!__xdr_Qem_Patch_Class(x, &(*arr)[i], version)) return FALSE;
  return TRUE;
}

bool_t xdr_Qem_ClassDesc(XDR* x, Qem_ClassDesc_** pdesc) {
  Qem_ClassDesc_* d = *pdesc;
  if (x->x_op == XDR_DECODE) {
    // Handed to the caller before anything is read, so that it can free the description whatever
    // fails later.
    d = static_cast<Qem_ClassDesc_*>(utl_calloc(1, sizeof(Qem_ClassDesc_)));
    *pdesc = d;
  }
  // The counts are decoded into a copy, since a count in d without its array would mislead
  // qem_free_desc.
  Qem_ClassDesc_ counts = *d;
  if (!xdr_int(x, &counts.version) || !xdr_int(x, &counts.num_groups) ||
      !xdr_int(x, &counts.num_points) || !xdr_int(x, &counts.num_curves) ||
      !xdr_int(x, &counts.num_patches))
    return fail("truncated header");
  d->version = counts.version;
  if (x->x_op == XDR_DECODE) {
    if (counts.num_groups < 0 || counts.num_points < 0 || counts.num_curves < 0 ||
        counts.num_patches < 0)
      return fail("negative count");
    // The smallest encoded size of each record, with an empty name of 8 bytes: a group adds two
    // ints (16), a point a coordinate and an int (24), a curve three ints and its centroid (32), a
    // patch eight ints and its centroid (52).
    const std::uint64_t least = std::uint64_t(counts.num_groups) * 16 +
                                std::uint64_t(counts.num_points) * 24 +
                                std::uint64_t(counts.num_curves) * 32 +
                                std::uint64_t(counts.num_patches) * 52;
    if (least > bytes_left(x)) return fail("counts beyond the file");
  }
  // each count is set as its array is made, so a failure frees what exists
  d->num_groups = counts.num_groups;
  if (!xdr_Qem_GroupClass(x, &d->groups, d->num_groups)) return FALSE;
  d->num_points = counts.num_points;
  if (!xdr_Qem_PointClass(x, &d->points, d->num_points)) return FALSE;
  d->num_curves = counts.num_curves;
  if (!xdr_Qem_Curve_Class(x, &d->curves, d->num_curves)) return FALSE;
  d->num_patches = counts.num_patches;
  return xdr_Qem_Patch_Class(x, &d->patches, d->num_patches, d->version);
}

// Takes null and partly decoded descriptions. The inner arrays go before the record array that
// points to them.
void qem_free_desc(Qem_ClassDesc_* d) {
  if (!d) return;
  if (d->groups) utl_free(d->groups);
  if (d->points) utl_free(d->points);
  if (d->curves) {
    for (int i = 0; i < d->num_curves; ++i)
      if (d->curves[i].coords) utl_free(d->curves[i].coords);
    utl_free(d->curves);
  }
  if (d->patches) {
    for (int i = 0; i < d->num_patches; ++i) {
      if (d->patches[i].coords) utl_free(d->patches[i].coords);
      if (d->patches[i].extra_pts) utl_free(d->patches[i].extra_pts);
    }
    utl_free(d->patches);
  }
  utl_free(d);
}

int qem_trn_xdr_output(Qem_ClassDesc_* desc, FILE* fd) {
  XDR x;
  xdrstdio_create(&x, fd, XDR_ENCODE);
  const bool_t ok = xdr_Qem_ClassDesc(&x, &desc);
  xdr_destroy(&x);  // flushes the stream
  // The error flag is read after the flush, since a write held in the buffer may fail only there.
  return ok && !std::ferror(fd);
}

int qem_xdr_output(OdcObject model, FILE* fd) {
  auto* d = static_cast<Qem_ClassDesc_*>(utl_calloc(1, sizeof(Qem_ClassDesc_)));
  OdcSendMsg(model, "xDR_Write", OdcPtrArg(d));
  const int ok = qem_trn_xdr_output(d, fd);
  qem_free_desc(d);
  return ok;
}

int qem_xdr_input(OdcObject model, FILE* fd) {
  error_text.clear();
  // The whole file is held in memory because the count checks need its total size.
  std::vector<char> buf;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), fd)) > 0;)
    buf.insert(buf.end(), chunk, chunk + n);
  if (std::ferror(fd)) {
    error_text = "read error";
    return 0;
  }
  if (buf.size() > 0x7fffffffu) {
    error_text = "file too large";
    return 0;
  }
  XDR x;
  xdrmem_create(&x, buf.data(), u_int(buf.size()), XDR_DECODE);
  // Set just for this decode and cleared after it, so that a codec called elsewhere is not
  // measured against this buffer.
  decode_size = unsigned(buf.size());
  Qem_ClassDesc_* d = nullptr;
  const bool_t ok = xdr_Qem_ClassDesc(&x, &d);
  decode_size = 0;
  xdr_destroy(&x);
  if (!ok) {
    if (error_text.empty()) error_text = "bad file";
    qem_free_desc(d);
    return 0;
  }
  // The flag is up only while the model builds itself, and the former value is put back so that
  // nested reads keep it.
  const int saved = model_from_file;
  model_from_file = 1;
  OdcSendMsg(model, "xDR_Read", OdcPtrArg(d));
  model_from_file = saved;
  // The model must have copied whatever it keeps, as the arrays go away here.
  qem_free_desc(d);
  return 1;
}
