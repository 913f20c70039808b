// Field descriptors: the ASCII converters, the common field walk and the
// 32-bit binary image of a record (layout rules in att.h).
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <vector>

#include "Att/att.h"
#include "Utl/utl_echo.h"

// Fields of a record are moved between memory and a file by walking a descriptor, an array of
// items ended by ATT_END_TYPE, each item giving type, offset, repetitions and stride. The ASCII
// side goes from AttASCIIOut or AttASCIIIn through AttRecOp to one converter per value, and these
// share the streams and the direction kept in file-level variables. The streams must therefore be
// set before a walk starts. The binary side goes through image_walk, which computes the offsets
// once for sizing, encoding and decoding, so the three cannot disagree about the layout. AttBinOut
// and AttBinIn pass a whole image at a time between that walk and the file.
const AttItemDesc AttInt_desc[2] = {{ATT_INT_TYPE, 0, 1, 4}, {0, 0, 0, 0}};
const AttItemDesc AttLong_desc[2] = {{ATT_LONG_TYPE, 0, 1, 4}, {0, 0, 0, 0}};
const AttItemDesc AttShort_desc[2] = {{ATT_SHORT_TYPE, 0, 1, 2}, {0, 0, 0, 0}};
const AttItemDesc AttChar_desc[2] = {{ATT_CHAR_TYPE, 0, 1, 1}, {0, 0, 0, 0}};
const AttItemDesc AttFloat_desc[2] = {{ATT_FLOAT_TYPE, 0, 1, 4}, {0, 0, 0, 0}};
const AttItemDesc AttDouble_desc[2] = {{ATT_DOUBLE_TYPE, 0, 1, 8}, {0, 0, 0, 0}};
// The capacity of 0 limits this descriptor to ASCII output, where the length is then found with
// strlen. ASCII input refuses a string without capacity, and image_walk returns -1 for it.
const AttItemDesc AttString_desc[2] = {{ATT_STRING_TYPE, 0, 1, 0}, {0, 0, 0, 0}};
// With a single repetition the stride is multiplied only by 0, so 4 does not cut the vector short:
// type_info supplies the three components of 4 bytes each.
const AttItemDesc AttFloatV3_desc[2] = {{ATT_FLOATV3_TYPE, 0, 1, 4}, {0, 0, 0, 0}};
const AttItemDesc AttFloatV2_desc[2] = {{ATT_FLOATV2_TYPE, 0, 1, 4}, {0, 0, 0, 0}};
const AttItemDesc AttDoubleV3_desc[2] = {{ATT_DOUBLEV3_TYPE, 0, 1, 8}, {0, 0, 0, 0}};
const AttItemDesc AttDoubleV2_desc[2] = {{ATT_DOUBLEV2_TYPE, 0, 1, 8}, {0, 0, 0, 0}};

namespace {

// These three variables are shared by all ASCII converters and are not per thread or per call. A
// converter called directly, outside AttASCIIOut and AttASCIIIn, works in whatever direction was
// set last, which is output at program start.
FILE* out_fd = nullptr;
FILE* in_fd = nullptr;
Io_type direction = DOING_OUTPUT;

// What a type id means: values per repetition, width of a value in the
// native record and in the binary image (0 for strings: the capacity).
struct TypeInfo {
  int values;
  int native_width;
  int file_width;
};

// Returns false for an unknown id and leaves info unset, so callers must test the result first.
// Pointer-sized types have a native width that follows the platform but always 4 bytes in the
// image, which keeps files the same on 32-bit and 64-bit hosts.
bool type_info(AttType type, TypeInfo* info) {
  switch (type) {
    case ATT_INT_TYPE:
    case ATT_LONG_TYPE:
    case ATT_FLOAT_TYPE: *info = {1, 4, 4}; return true;
    case ATT_SHORT_TYPE: *info = {1, 2, 2}; return true;
    case ATT_CHAR_TYPE: *info = {1, 1, 1}; return true;
    case ATT_DOUBLE_TYPE: *info = {1, 8, 8}; return true;
    case ATT_STRING_TYPE: *info = {1, 0, 0}; return true;
    case ATT_PTRINT_TYPE: *info = {1, static_cast<int>(sizeof(std::intptr_t)), 4}; return true;
    case ATT_PTR_TYPE: *info = {1, static_cast<int>(sizeof(void*)), 4}; return true;
    case ATT_FLOATV3_TYPE: *info = {3, 4, 4}; return true;
    case ATT_DOUBLEV3_TYPE: *info = {3, 8, 8}; return true;
    case ATT_FLOATV2_TYPE: *info = {2, 4, 4}; return true;
    case ATT_DOUBLEV2_TYPE: *info = {2, 8, 8}; return true;
    default: return false;
  }
}

// --- ASCII values ----------------------------------------------------------

int write_failed(const char* name) {
  std::printf(" %s  : printf error \n", name);
  return 1;
}

int read_failed(const char* name, const char* format) {
  std::printf(" %s %s : fscanf error \n", name, format);
  return 1;
}

// The result is 0 for success, the convention of all converters here and the opposite of AttRecOp.
// A stream that was never set counts as a write error.
int put_line(const char* name, const char* format, long long value) {
  if (!out_fd || std::fprintf(out_fd, format, value) < 0) return write_failed(name);
  return 0;
}

void skip_space(FILE* fp) {
  int c;
  while ((c = std::fgetc(fp)) != EOF && std::isspace(c)) {
  }
  // The character that ended the loop belongs to the next word and is pushed back; ungetc
  // guarantees one such character, which is all that is needed.
  if (c != EOF) std::ungetc(c, fp);
}

// The next blank-separated word of the in-stream, then the white space
// after it. False at the end of the stream or for a word too long to be a
// number.
bool next_word(char* word, int size) {
  if (!in_fd) return false;
  skip_space(in_fd);
  int n = 0;
  int c;
  while ((c = std::fgetc(in_fd)) != EOF && !std::isspace(c)) {
    // One byte stays reserved for the terminator, so a 64-byte buffer takes words of up to 63
    // characters. A longer word is given up in the middle, with its remainder still in the stream.
    if (n == size - 1) return false;
    word[n++] = static_cast<char>(c);
  }
  word[n] = 0;
  if (c != EOF) std::ungetc(c, in_fd);
  skip_space(in_fd);
  return n > 0;
}

bool read_integer(long long lo, long long hi, long long* value) {
  char word[64];
  if (!next_word(word, sizeof word)) return false;
  char* end;
  // strtoll reports a value beyond 64 bits only through errno and does not clear it on success, so
  // an old error would otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(word, &end, 10);
  // The word must be a number to its last character: "12x" and "3.0" both stop before the
  // terminator and are refused. The caller's value is written only after the range test as well.
  if (errno || *end || v < lo || v > hi) return false;
  *value = v;
  return true;
}

template <typename T>
int convert_integer(void* value, const char* name, const char* in_format, long long lo,
                    long long hi) {
  T v;
  if (direction == DOING_OUTPUT) {
    // The field is reached through a byte offset, so it is copied rather than dereferenced as a T,
    // which avoids assumptions about alignment and aliasing.
    std::memcpy(&v, value, sizeof v);
    return put_line(name, "%lld\n", static_cast<long long>(v));
  }
  long long x;
  if (!read_integer(lo, hi, &x)) return read_failed(name, in_format);
  // The bounds may be wider than T, and then the cast keeps the low bits: 70000 read into a 16-bit
  // field becomes 70000 - 65536 = 4464.
  v = static_cast<T>(x);
  std::memcpy(value, &v, sizeof v);
  return 0;
}

template <typename T>
int convert_real(void* value, const char* name, const char* out_format, const char* in_format) {
  T v;
  if (direction == DOING_OUTPUT) {
    std::memcpy(&v, value, sizeof v);
    if (!out_fd || std::fprintf(out_fd, out_format, static_cast<double>(v)) < 0)
      return write_failed(name);
    return 0;
  }
  char word[64];
  if (!next_word(word, sizeof word)) return read_failed(name, in_format);
  char* end;
  // A float is parsed by strtof directly, because going through double would round twice and could
  // miss the nearest float.
  v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(word, &end))
                                 : static_cast<T>(std::strtod(word, &end));
  // This also catches words that are no number at all, since end then still points at their first
  // character. Errno is not consulted: "1e39" becomes infinite as a float and fails the test
  // below, while "1e-60" becomes 0 and is stored.
  if (*end) return read_failed(name, in_format);
  // "nan", "inf" or a value past the type's range (read as infinite) is no
  // value of a model: refused, not stored.
  if (!std::isfinite(v)) {
    std::printf(" %s : \"%s\" is not a finite number\n", name, word);
    return 1;
  }
  std::memcpy(value, &v, sizeof v);
  return 0;
}

// --- binary values ----------------------------------------------------------

void put_le(unsigned char* image, int at, std::uint64_t value, int width) {
  // Shifting makes the byte order independent of the host: 0x01020304 with width 4 is stored as 04
  // 03 02 01.
  for (int i = 0; i < width; ++i) image[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Bytes beyond size count as 0 instead of being read. With size 6, at 4 and width 4, the bytes 4
// and 5 form the low half and the high half is 0.
std::uint64_t get_le(const unsigned char* image, int size, int at, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i)
    if (at + i < size) v |= static_cast<std::uint64_t>(image[at + i]) << (8 * i);
  return v;
}

// Alignment is capped at 4, so an 8-byte double may start at any multiple of 4; widths 1 and 2
// align to themselves.
int align_of(int file_width) { return file_width < 4 ? (file_width > 0 ? file_width : 1) : 4; }

// The walk shared by every conversion: calls visit(type, native address,
// image offset, file width, capacity) for every value of the descriptor,
// with image offsets laid out by the 32-bit rules. Returns the image size,
// or -1 when visit fails or an item has no binary form (unknown type,
// string without capacity).
template <typename Visit>
int image_walk(const AttItemDesc* desc, unsigned char* record, Visit visit) {
  // As an example, a short, a double and a char land at 0, 4 and 12. The end at 13 is then rounded
  // up to the largest alignment, giving an image of 16 bytes.
  int at = 0;
  int max_align = 1;
  bool ok = true;
  for (const AttItemDesc* item = desc; item->type != ATT_END_TYPE; ++item) {
    TypeInfo t;
    // The walk stops at the bad item, after earlier items have been visited, so a decode can
    // return -1 with part of the record already filled.
    if (!type_info(item->type, &t)) return -1;
    int width = t.file_width;
    int native = t.native_width;
    if (item->type == ATT_STRING_TYPE) {
      if (item->record_size <= 0) return -1;
      width = native = item->record_size;
    }
    // Strings are byte aligned whatever their capacity; passing the width would align a 32-byte
    // string to 4 and shift what follows.
    int align = align_of(item->type == ATT_STRING_TYPE ? 1 : width);
    if (align > max_align) max_align = align;
    for (int r = 0; r < item->record_count; ++r) {
      // Sizing passes no record, and the address stays null so that no arithmetic is done on a
      // null pointer. The stride counts from one repetition to the next, while the components
      // inside a repetition follow each other without gaps.
      unsigned char* base =
          record ? record + item->offset + static_cast<long>(r) * item->record_size : nullptr;
      for (int v = 0; v < t.values; ++v) {
        at = (at + align - 1) / align * align;
        // After the first refusal no further value is visited; the loops run on, but the result is
        // -1 whatever offset they reach.
        if (ok && !visit(item->type, base ? base + v * native : nullptr, at, width)) ok = false;
        at += width;
      }
    }
  }
  if (!ok) return -1;
  return (at + max_align - 1) / max_align * max_align;
}

}  // namespace

// The stream is only remembered, never closed here, so the caller has to keep it open while
// converters use it.
void AttSetOutfile(FILE* fp) { out_fd = fp; }
void AttSetInfile(FILE* fp) { in_fd = fp; }

// Despite its name it works both ways, as the current direction says. The "%d" appears in the
// message of a failed read and takes no part in parsing.
int AttCvtIntToASCII(void* value) {
  return convert_integer<std::int32_t>(value, "AttCvtIntToASCII", "%d", INT32_MIN, INT32_MAX);
}
int AttCvtLongToASCII(void* value) {
  // The field is treated as 4 bytes wide even where the platform's long has 8, in line with the
  // width type_info gives for this type.
  return convert_integer<std::int32_t>(value, "AttCvtLongToASCII", "%ld", INT32_MIN, INT32_MAX);
}
// Reading stores the low 16 bits, as for chars the low byte.
int AttCvtShortToASCII(void* value) {
  return convert_integer<std::int16_t>(value, "AttCvtShortToASCII", "%hd", INT32_MIN, INT32_MAX);
}
int AttCvtCharToASCII(void* value) {
  return convert_integer<signed char>(value, "AttCvtCharToAscii", "%d", INT32_MIN, INT32_MAX);
}
int AttCvtFloatToASCII(void* value) {
  // Eight decimals after the leading digit make nine significant digits, enough for a float to
  // read back as the same value. The double format below gives nineteen, where seventeen suffice.
  return convert_real<float>(value, "AttCvtFloatToASCII", "%14.8e\n", "%f");
}
int AttCvtDoubleToASCII(void* value) {
  return convert_real<double>(value, "AttCvtDoubleToASCII", "%24.18le\n", "%lf");
}
// The field holds a pointer; while the record is saved it holds an index
// that must fit 32 bits.
int AttCvtPtrIntToASCII(void* value) {
  static const char* name = "AttCvtPtrIntToAscii";
  if (direction == DOING_OUTPUT) {
    std::intptr_t v;
    std::memcpy(&v, value, sizeof v);
    // Checked before printing because convert_integer would write the full native value, which the
    // reader's 32-bit bounds would later refuse.
    if (v < INT32_MIN || v > INT32_MAX) return write_failed(name);
  }
  return convert_integer<std::intptr_t>(value, name, "%d", INT32_MIN, INT32_MAX);
}

// A string is written as its length followed by one number per character, each on its own line:
// "Hi" becomes 2, 72, 105. Blanks and line breaks in the text therefore cannot confuse the word
// reader.
int AttCvtStringToASCII(void* value, int capacity) {
  static const char* name = "AttCvtStringToASCII";
  char* text = static_cast<char*>(value);
  if (direction == DOING_OUTPUT) {
    std::size_t len = capacity > 0 ? strnlen(text, capacity) : std::strlen(text);
    // No terminator within the capacity means the field holds no string, and writing its full
    // length would produce a value the reader refuses.
    if (capacity > 0 && len == static_cast<std::size_t>(capacity)) return write_failed(name);
    if (put_line(name, "%lld\n", static_cast<long long>(len))) return 1;
    for (std::size_t i = 0; i < len; ++i)
      if (put_line(name, "%lld\n", static_cast<signed char>(text[i]))) return 1;
    return 0;
  }
  long long len;
  // The limit leaves room for the terminator, so a field of 8 bytes accepts lengths 0 to 7. A
  // refused length leaves the field unchanged.
  if (capacity <= 0 || !read_integer(0, capacity - 1, &len)) return read_failed(name, "%d");
  for (long long i = 0; i < len; ++i) {
    long long c;
    if (!read_integer(INT32_MIN, INT32_MAX, &c)) {
      text[i] = 0;  // what was read stays a string within the field
      return read_failed(name, "%d");
    }
    text[i] = static_cast<char>(c);
  }
  text[len] = 0;
  return 0;
}

namespace {

// Vector types share the scalar converters because AttRecOp calls once per component. Only strings
// use the capacity.
int convert_value(AttType type, void* value, int capacity) {
  switch (type) {
    case ATT_INT_TYPE: return AttCvtIntToASCII(value);
    case ATT_LONG_TYPE: return AttCvtLongToASCII(value);
    case ATT_SHORT_TYPE: return AttCvtShortToASCII(value);
    case ATT_CHAR_TYPE: return AttCvtCharToASCII(value);
    case ATT_FLOAT_TYPE:
    case ATT_FLOATV3_TYPE:
    case ATT_FLOATV2_TYPE: return AttCvtFloatToASCII(value);
    case ATT_DOUBLE_TYPE:
    case ATT_DOUBLEV3_TYPE:
    case ATT_DOUBLEV2_TYPE: return AttCvtDoubleToASCII(value);
    case ATT_STRING_TYPE: return AttCvtStringToASCII(value, capacity);
    case ATT_PTRINT_TYPE: return AttCvtPtrIntToASCII(value);
    // Zero means success here, so a pointer field is passed over without a message, and on input
    // it keeps its present content.
    default: return 0;  // ATT_PTR_TYPE: not part of the ASCII form
  }
}

// The ASCII field walk behind AttASCIIIn and AttASCIIOut.
int AttRecOp(unsigned char* record, const AttItemDesc* desc) {
  if (!desc) {
    utl_echo(" Skipping null descriptor !!\n");
    // A null descriptor counts as success with nothing converted, since 1 is the good result of
    // this function.
    return 1;
  }
  int ok = 1;
  for (const AttItemDesc* item = desc; item->type != ATT_END_TYPE; ++item) {
    TypeInfo t;
    if (!type_info(item->type, &t)) {
      utl_echo(" Type id %d in ASCIIout \n", item->type);
      // An unknown type is reported and skipped without affecting the result, whereas image_walk
      // fails on it.
      continue;
    }
    int width = item->type == ATT_STRING_TYPE ? 0 : t.native_width;
    for (int r = 0; r < item->record_count; ++r) {
      unsigned char* base = record + item->offset + static_cast<long>(r) * item->record_size;
      for (int v = 0; v < t.values; ++v) {
        // A failed value does not end the walk: the remaining fields are still tried and the
        // result reports the failure at the end.
        if (convert_value(item->type, base + v * width, item->record_size)) {
          std::printf("Could not convert type %d to ASCII\n", item->type);
          ok = 0;
        }
      }
    }
  }
  return ok;
}

}  // namespace

int AttASCIIOut(const void* record, const AttItemDesc* desc) {
  // The direction must be set before the walk, as the converters take it from there. Casting const
  // away is harmless in this direction because they only copy out of the record.
  direction = DOING_OUTPUT;
  return AttRecOp(static_cast<unsigned char*>(const_cast<void*>(record)), desc);
}

int AttASCIIIn(void* record, const AttItemDesc* desc) {
  direction = DOING_INPUT;
  return AttRecOp(static_cast<unsigned char*>(record), desc);
}

int AttBinSize(const AttItemDesc* desc) {
  return image_walk(desc, nullptr, [](AttType, unsigned char*, int, int) { return true; });
}

// Finds how many bytes of the native record the descriptor reaches. The last repetition counts
// with its own size, not its stride: two floats with stride 16 from offset 0 end at 16 + 4 = 20,
// not 32. The maximum is taken because items need not be in offset order.
int AttNativeExtent(const AttItemDesc* desc) {
  int extent = 0;
  for (const AttItemDesc* item = desc; item->type != ATT_END_TYPE; ++item) {
    TypeInfo t;
    if (!type_info(item->type, &t) || item->record_count <= 0) continue;
    int last = item->type == ATT_STRING_TYPE ? item->record_size : t.values * t.native_width;
    int end = item->offset + (item->record_count - 1) * item->record_size + last;
    if (end > extent) extent = end;
  }
  return extent;
}

// The image must have room for AttBinSize bytes. Gaps left by alignment are not written, so the
// caller has to clear them beforehand, as AttBinOut does.
int AttBinEncode(const void* record, const AttItemDesc* desc, unsigned char* image) {
  auto rec = static_cast<unsigned char*>(const_cast<void*>(record));
  return image_walk(desc, rec, [image](AttType type, unsigned char* field, int at, int width) {
           switch (type) {
             case ATT_STRING_TYPE: {
               std::size_t len = strnlen(reinterpret_cast<char*>(field), width);
               if (len == static_cast<std::size_t>(width)) return false;
               // The rest of the field is cleared so that leftover bytes behind the terminator do
               // not reach the file and equal strings give equal images.
               std::memset(image + at, 0, width);
               std::memcpy(image + at, field, len);
               return true;
             }
             // An address means nothing in another run, so its 4 bytes are kept as 0 to hold the
             // layout.
             case ATT_PTR_TYPE: put_le(image, at, 0, 4); return true;
             case ATT_PTRINT_TYPE: {
               std::intptr_t v;
               std::memcpy(&v, field, sizeof v);
               if (v < INT32_MIN || v > INT32_MAX) return false;
               put_le(image, at, static_cast<std::uint32_t>(v), 4);
               return true;
             }
             default: {
               std::uint64_t v = 0;
               std::memcpy(&v, field, width);  // little-endian host
               put_le(image, at, v, width);
               return true;
             }
           }
         }) >= 0;
}

int AttBinDecode(void* record, const AttItemDesc* desc, const unsigned char* image,
                 int image_size) {
  auto rec = static_cast<unsigned char*>(record);
  return image_walk(desc, rec,
                    [image, image_size](AttType type, unsigned char* field, int at, int width) {
                      switch (type) {
                        // The record's own pointer is left as it was; the image holds no usable
                        // value for it.
                        case ATT_PTR_TYPE: return true;
                        case ATT_STRING_TYPE: {
                          for (int i = 0; i < width; ++i)
                            field[i] = static_cast<unsigned char>(get_le(image, image_size, at + i, 1));
                          // The bytes have been stored by the time this test runs, so a string
                          // without terminator is refused but stays in the field.
                          return strnlen(reinterpret_cast<char*>(field), width) <
                                 static_cast<std::size_t>(width);
                        }
                        case ATT_PTRINT_TYPE: {
                          // The cast to a signed 32-bit value extends the sign: FFFFFFFF becomes
                          // -1 in a 64-bit field, not 4294967295.
                          std::intptr_t v = static_cast<std::int32_t>(get_le(image, image_size, at, 4));
                          std::memcpy(field, &v, sizeof v);
                          return true;
                        }
                        case ATT_FLOAT_TYPE:
                        case ATT_FLOATV2_TYPE:
                        case ATT_FLOATV3_TYPE:
                        case ATT_DOUBLE_TYPE:
                        case ATT_DOUBLEV2_TYPE:
                        case ATT_DOUBLEV3_TYPE: {
                          // no model holds a real that is not finite: refused,
                          // not stored, as in the ASCII form
                          std::uint64_t v = get_le(image, image_size, at, width);
                          double x;
                          // The bits are turned into a real just for the test. Widening a float to
                          // double keeps infinities and NaN, so one check serves both widths.
                          if (width == 4) {
                            float f;
                            const std::uint32_t w = static_cast<std::uint32_t>(v);
                            std::memcpy(&f, &w, 4);
                            x = f;
                          } else {
                            std::memcpy(&x, &v, 8);
                          }
                          if (!std::isfinite(x)) {
                            std::printf(" AttBinDecode : the real at byte %d is not a finite number\n",
                                        at);
                            // Fields before this one have been stored already, so after a failure
                            // the record must not be taken as complete.
                            return false;
                          }
                          std::memcpy(field, &v, width);  // little-endian host
                          return true;
                        }
                        default: {
                          std::uint64_t v = get_le(image, image_size, at, width);
                          std::memcpy(field, &v, width);  // little-endian host
                          return true;
                        }
                      }
                    }) >= 0;
}

int AttBinOut(FILE* fp, const void* record, const AttItemDesc* desc) {
  int size = AttBinSize(desc);
  if (size < 0) return 0;
  // The vector starts as zeros, which gives the alignment gaps a fixed content in the file.
  std::vector<unsigned char> image(size);
  if (!AttBinEncode(record, desc, image.data())) return 0;
  if (size == 0) return 1;  // a record without items writes nothing
  return std::fwrite(image.data(), 1, size, fp) == static_cast<std::size_t>(size);
}

int AttBinIn(FILE* fp, void* record, const AttItemDesc* desc) {
  int size = AttBinSize(desc);
  if (size < 0) return 0;
  std::vector<unsigned char> image(size);
  // The whole image is read before decoding starts, so a file that ends early leaves the record
  // untouched.
  if (size > 0 && std::fread(image.data(), 1, size, fp) != static_cast<std::size_t>(size)) return 0;
  return AttBinDecode(record, desc, image.data(), size);
}

int AttPutInt(FILE* fp, int value) { return AttBinOut(fp, &value, AttInt_desc); }
int AttGetInt(FILE* fp, int* value) { return AttBinIn(fp, value, AttInt_desc); }

long AttStreamLeft(FILE* fp) {
  struct stat st;
  int fd = fileno(fp);
  // Pipes and terminals have no size to compare with, so -1 means unknown, as distinct from 0 for
  // nothing left.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  long at = std::ftell(fp);
  if (at < 0) return -1;
  return st.st_size > at ? static_cast<long>(st.st_size - at) : 0;
}

void AttIoFailed(const char* macro, const char* func) {
  std::printf("%s macro failed in %s().\n", macro, func);
  // Flushing makes the message visible even if the program ends abnormally soon afterwards.
  std::fflush(stdout);
}
