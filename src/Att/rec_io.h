#pragma once
// Values of the exchange records (meshes, coordinate systems, materials)
// in their two file forms. A record starts with a header text beginning
// with "%+"; binary files hold it as a 32-bit length and the characters,
// then the values in their 32-bit little-endian image; ASCII files hold
// the header on a line and then one value per line. Values go through the
// attribute descriptors and converters of Att/att.h.
//
// The first failure prints its message and marks the stream failed; every
// later call on a failed stream does nothing and returns false, so a
// reader or writer can run through its values and test once.
#include <cstdio>

#include "Att/att.h"

struct RecIo {
  FILE* fp;
  int ascii;
  const char* fn;  // the reader's or writer's name, for messages
  bool failed;
};

// Starts writing or reading a record (ASCII: directs the attribute
// converters to fp).
RecIo recio_begin_write(FILE* fp, int ascii, const char* fn);
RecIo recio_begin_read(FILE* fp, int ascii, const char* fn);

bool recio_put_header(RecIo& io, const char* text);
// Reads the header; false when it is missing, longer than 79 characters or
// does not begin with "%+".
bool recio_get_header(RecIo& io);

// The values a descriptor lists.
bool recio_put(RecIo& io, const void* rec, const AttItemDesc* desc);
bool recio_get(RecIo& io, void* rec, const AttItemDesc* desc);

inline bool recio_put_int(RecIo& io, int v) { return recio_put(io, &v, AttInt_desc); }
inline bool recio_put_float(RecIo& io, float v) { return recio_put(io, &v, AttFloat_desc); }
inline bool recio_get_int(RecIo& io, int* v) { return recio_get(io, v, AttInt_desc); }
inline bool recio_get_float(RecIo& io, float* v) { return recio_get(io, v, AttFloat_desc); }

// Marks the stream failed with the message "<fn>(): <text>.\n" on standard
// output (also after an earlier failure, to say where it happened).
bool recio_refuse(RecIo& io, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
