// Values of the exchange records in binary and ASCII form.
#include "Att/rec_io.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr int header_max = 79;  // longest header a reader accepts

bool fail(RecIo& io, const char* macro) {
  AttIoFailed(macro, io.fn);
  io.failed = true;
  return false;
}

// The ASCII header line: leading white space (the end of the line before)
// is skipped, the first header_max characters are kept and the rest of the
// line is dropped. False when the file holds no further line.
bool get_header_line(FILE* fp, char* buf) {
  int c;
  do c = std::getc(fp);
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (c == EOF) return false;
  int n = 0;
  for (; c != EOF && c != '\n'; c = std::getc(fp))
    if (n < header_max) buf[n++] = static_cast<char>(c);
  buf[n] = '\0';
  return true;
}

}  // namespace

RecIo recio_begin_write(FILE* fp, int ascii, const char* fn) {
  if (ascii) AttSetOutfile(fp);
  return RecIo{fp, ascii, fn, false};
}

RecIo recio_begin_read(FILE* fp, int ascii, const char* fn) {
  if (ascii) AttSetInfile(fp);
  return RecIo{fp, ascii, fn, false};
}

bool recio_put_header(RecIo& io, const char* text) {
  if (io.failed) return false;
  if (io.ascii) return std::fprintf(io.fp, "%s\n", text) >= 0 || fail(io, "ioFPRINTF1");
  auto len = static_cast<int>(std::strlen(text));
  return (AttPutInt(io.fp, len) &&
          std::fwrite(text, 1, len, io.fp) == static_cast<std::size_t>(len)) ||
         fail(io, "ioWRITE");
}

bool recio_get_header(RecIo& io) {
  if (io.failed) return false;
  char buf[header_max + 1];
  if (io.ascii) {
    if (!get_header_line(io.fp, buf)) return recio_refuse(io, "no record header");
  } else {
    int len;
    if (!AttGetInt(io.fp, &len)) {
      fail(io, "ioREAD");
      return recio_refuse(io, "no record header");
    }
    if (len < 0 || len > header_max)
      return recio_refuse(io, "record header length %d out of range", len);
    if (std::fread(buf, 1, len, io.fp) != static_cast<std::size_t>(len)) {
      fail(io, "ioREAD");
      return recio_refuse(io, "file ends in the record header");
    }
    buf[len] = '\0';
  }
  if (std::strncmp(buf, "%+", 2) != 0)
    return recio_refuse(io, "record header does not begin with \"%%+\"");
  return true;
}

bool recio_put(RecIo& io, const void* rec, const AttItemDesc* desc) {
  if (io.failed) return false;
  if (io.ascii)
    return (AttASCIIOut(rec, desc) && !std::ferror(io.fp)) || fail(io, "ioWRITE");
  return AttBinOut(io.fp, rec, desc) || fail(io, "ioWRITE");
}

bool recio_get(RecIo& io, void* rec, const AttItemDesc* desc) {
  if (io.failed) return false;
  if (io.ascii) return AttASCIIIn(rec, desc) || fail(io, "ioREAD");
  return AttBinIn(io.fp, rec, desc) || fail(io, "ioREAD");
}

bool recio_refuse(RecIo& io, const char* fmt, ...) {
  std::printf("%s(): ", io.fn);
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::printf(".\n");
  std::fflush(stdout);
  io.failed = true;
  return false;
}
