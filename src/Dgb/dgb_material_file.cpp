// The material file's writer and reader.
#include "Dgb/dgb_material_file.h"

#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// A key and the row field it carries.
struct KeyField {
  // Matched as a whole word and case-sensitively when a file is read, so "ex" is not "EX".
  const char* key;
  // Bytes from the start of a row. The field there must be a float, because field() and
  // set_field() copy sizeof(float) bytes.
  size_t offset;
};

// Takes the offset from the named struct, so a table must name the row type that its entry in
// kinds gives as row_size.
#define KF(T, key, field) \
  KeyField { key, offsetof(T, field) }

// The order of a table is the order of the blocks in a written file, which is why TEMP stands
// first. Reading looks keys up by name and does not depend on it.
const KeyField le_iso_keys[] = {
    KF(dgbLEIsoMat, "TEMP", ref_temp),        KF(dgbLEIsoMat, "EX", young_modulus),
    KF(dgbLEIsoMat, "NUXY", poisson_ratio),   KF(dgbLEIsoMat, "K1C", fracture_toughness),
    KF(dgbLEIsoMat, "DENS", density),         KF(dgbLEIsoMat, "ALPX", alpha11),
    KF(dgbLEIsoMat, "KXX", therm_cond11),     KF(dgbLEIsoMat, "C", spec_heat)};
// harden_name has no key, here or in the orthotropic table: it is a pointer, not a float, and a
// row read from a file has it null.
const KeyField ep_iso_keys[] = {
    KF(dgbEPIsoMat, "TEMP", ref_temp),      KF(dgbEPIsoMat, "EX", young_modulus),
    KF(dgbEPIsoMat, "NUXY", poisson_ratio), KF(dgbEPIsoMat, "YIELD", sigma_eff),
    KF(dgbEPIsoMat, "K1C", kIc),            KF(dgbEPIsoMat, "CTOA", CTOAc),
    KF(dgbEPIsoMat, "CTOA_INIT", CTOAc_Init), KF(dgbEPIsoMat, "DENS", density),
    KF(dgbEPIsoMat, "ALPX", alpha11),       KF(dgbEPIsoMat, "KXX", therm_cond11),
    KF(dgbEPIsoMat, "C", spec_heat)};
const KeyField le_ortho_keys[] = {
    KF(dgbLEOrthoMat, "TEMP", ref_temp), KF(dgbLEOrthoMat, "EX", E11),
    KF(dgbLEOrthoMat, "EY", E22),        KF(dgbLEOrthoMat, "EZ", E33),
    KF(dgbLEOrthoMat, "GXY", G12),       KF(dgbLEOrthoMat, "GYZ", G23),
    KF(dgbLEOrthoMat, "GXZ", G31),       KF(dgbLEOrthoMat, "NUXY", v12),
    KF(dgbLEOrthoMat, "NUYZ", v23),      KF(dgbLEOrthoMat, "NUXZ", v13),
    KF(dgbLEOrthoMat, "K1C1", kIc1),     KF(dgbLEOrthoMat, "K1C2", kIc2),
    KF(dgbLEOrthoMat, "DENS", density),  KF(dgbLEOrthoMat, "ALPX", alpha11),
    KF(dgbLEOrthoMat, "KXX", therm_cond11), KF(dgbLEOrthoMat, "C", spec_heat)};
const KeyField ep_ortho_keys[] = {
    KF(dgbEPOrthoMat, "TEMP", ref_temp),  KF(dgbEPOrthoMat, "EX", E11),
    KF(dgbEPOrthoMat, "EY", E22),         KF(dgbEPOrthoMat, "EZ", E33),
    KF(dgbEPOrthoMat, "GXY", G12),        KF(dgbEPOrthoMat, "GYZ", G23),
    KF(dgbEPOrthoMat, "GXZ", G31),        KF(dgbEPOrthoMat, "NUXY", v12),
    KF(dgbEPOrthoMat, "NUYZ", v23),       KF(dgbEPOrthoMat, "NUXZ", v13),
    KF(dgbEPOrthoMat, "YIELD", sigma_eff), KF(dgbEPOrthoMat, "K1C1", kIc1),
    KF(dgbEPOrthoMat, "K1C2", kIc2),      KF(dgbEPOrthoMat, "CTOA1", CTOAc1),
    KF(dgbEPOrthoMat, "CTOA2", CTOAc2),   KF(dgbEPOrthoMat, "DENS", density),
    KF(dgbEPOrthoMat, "ALPX", alpha11),   KF(dgbEPOrthoMat, "KXX", therm_cond11),
    KF(dgbEPOrthoMat, "C", spec_heat)};
#undef KF

// What the writer and reader need to treat the four row types alike: a row is handled as raw
// bytes, row r starts at r * row_size, and each key adds its offset.
struct Kind {
  const char* word;
  const KeyField* keys;
  int n_keys;
  size_t row_size;
  bool ortho;
};

// The count comes from sizeof, so keys has to be the array itself; a pointer would give a wrong
// n_keys.
#define KIND(word, keys, T, ortho) \
  Kind { word, keys, int(sizeof keys / sizeof keys[0]), sizeof(T), ortho }
// Indexed by mat_type, so the order must stay 0 ISOLE, 1 ISOEP, 2 ORTHOLE, 3 ORTHOEP.
const Kind kinds[4] = {KIND("ISOLE", le_iso_keys, dgbLEIsoMat, false),
                       KIND("ISOEP", ep_iso_keys, dgbEPIsoMat, false),
                       KIND("ORTHOLE", le_ortho_keys, dgbLEOrthoMat, true),
                       KIND("ORTHOEP", ep_ortho_keys, dgbEPOrthoMat, true)};
#undef KIND

// The rows of a record's kind: the table, or the reference row alone.
struct Rows {
  // Points into the caller's record and owns nothing, so it is valid only as long as that record
  // and its table.
  const char* base = nullptr;
  int n = 0;
  // Stays 0 for the isotropic kinds, which have no coordinate system.
  int cs_num = 0;
};

template <class Sub>
Rows rows_of(const Sub& s) {
  Rows r;
  // Both the count and the pointer must be set; otherwise the reference row stands in as a table
  // of one row, so n is at least 1.
  if (s.num_temp > 0 && s.temp_data) {
    r.base = reinterpret_cast<const char*>(s.temp_data);
    r.n = s.num_temp;
  } else {
    r.base = reinterpret_cast<const char*>(&s.ref_mat);
    r.n = 1;
  }
  return r;
}

// Any mat_type other than 0 to 2 lands on ep_ortho, so the caller has to rule out unknown kinds
// first, as DgbMaterialFileText does through the kind word.
Rows rows_of(const DgbMP& mp) {
  switch (mp.mat_type) {
    case 0: return rows_of(mp.le_iso);
    case 1: return rows_of(mp.ep_iso);
    case 2: {
      Rows r = rows_of(mp.le_ortho);
      r.cs_num = mp.le_ortho.cs_num;
      return r;
    }
    default: {
      Rows r = rows_of(mp.ep_ortho);
      r.cs_num = mp.ep_ortho.cs_num;
      return r;
    }
  }
}

// Copying the bytes reads a float out of a char pointer without breaking the aliasing or alignment
// rules.
float field(const char* row, size_t offset) {
  float v;
  std::memcpy(&v, row + offset, sizeof v);
  return v;
}

void set_field(char* row, size_t offset, float v) { std::memcpy(row + offset, &v, sizeof v); }

// The attribute lets the compiler check literal formats against their arguments. Formats passed on
// as variables, as in DgbMaterialFileBlock, have to be matched by the caller.
void appendf(std::string* s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string* s, const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  // vsnprintf returns the full length even when buf is too short: a 300-character result gives n =
  // 300, which takes the second path below.
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (size_t(n) < sizeof buf) {
    s->append(buf, size_t(n));
    return;
  }
  // One extra byte for the terminator that vsnprintf writes; the resize after printing drops it
  // again.
  std::string big(size_t(n) + 1, '\0');
  // The first vsnprintf used up ap, so the arguments must be started again for the second pass.
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  big.resize(size_t(n));
  *s += big;
}

// Accepts a token only if all of it is a decimal number, so "12x" and "3.0" fail. *v is written
// only on success.
bool whole_int(const std::string& t, long* v) {
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(t.c_str(), &end, 10);
  // The explicit limits matter where long is wider than int: callers narrow the result to int.
  // ERANGE covers values beyond long itself.
  if (*end != '\0' || errno == ERANGE || x < -2147483647L || x > 2147483647L) return false;
  *v = x;
  return true;
}

bool whole_float(const std::string& t, float* v) {
  if (t.empty()) return false;
  char* end = nullptr;
  const float x = std::strtof(t.c_str(), &end);
  // strtof gives infinity for a number too large for a float, such as 1e40, and also accepts the
  // words "inf" and "nan"; the finite test refuses them all.
  if (*end != '\0' || !std::isfinite(x)) return false;
  *v = x;
  return true;
}

}  // namespace

const char* DgbMaterialKindWord(int mat_type) {
  return mat_type >= 0 && mat_type < 4 ? kinds[mat_type].word : nullptr;
}

// Number 3, name "steel" and kind "ISOLE" give "Material:  3  steel  ISOLE". Null strings are
// written as empty.
std::string DgbMaterialFileHeader(int number, const char* name, const char* kind_word) {
  std::string s;
  appendf(&s, "Material:  %d  %s  %s\n", number, name ? name : "", kind_word ? kind_word : "");
  return s;
}

// Key "EX" with the values 1.5 and 30 gives the line "EX 2" and then "1.5 30 ". The default %g
// keeps six significant digits, so 1234567 is written as 1.23457e+06. value_format must take one
// double.
std::string DgbMaterialFileBlock(const char* key, const double* values, int n,
                                 const char* value_format, const char* key_format) {
  std::string s;
  appendf(&s, key_format, key, n);
  for (int i = 0; i < n; ++i) appendf(&s, value_format, values[i]);
  s += '\n';
  return s;
}

bool DgbMaterialFileText(const DgbMP* mp, std::string* text, std::string* err) {
  const char* word = DgbMaterialKindWord(mp->mat_type);
  if (!word) {
    *err = "Material kind " + std::to_string(mp->mat_type) + " has no material file form";
    return false;
  }
  const std::string name = mp->name ? mp->name : "";
  // The reader splits the header at white space, so a name of two words would push the kind out of
  // its place. These six characters are the ones it splits at.
  if (name.empty() || name.find_first_of(" \t\r\n\v\f") != std::string::npos) {
    *err = "Material name \"" + name + "\" is not one word; no material file written";
    return false;
  }
  const Rows rows = rows_of(*mp);
  // The reader refuses counts above the same limit, so a longer table would give a file that could
  // not be read back.
  if (rows.n > DGB_MAX_TEMP_ROWS) {
    *err = "Material " + name + " has " + std::to_string(rows.n) +
           " temperature rows, more than 20; no material file written";
    return false;
  }
  const Kind& k = kinds[mp->mat_type];
  std::string s = DgbMaterialFileHeader(mp->id, name.c_str(), word);
  if (k.ortho) appendf(&s, "CS_NUM %d\n", rows.cs_num);
  // One buffer serves all keys: each pass overwrites all rows.n entries with one column of the
  // table, turning rows of fields into one block per field.
  std::vector<double> values(size_t(rows.n));
  for (int key = 0; key < k.n_keys; ++key) {
    for (int r = 0; r < rows.n; ++r)
      values[size_t(r)] = field(rows.base + size_t(r) * k.row_size, k.keys[key].offset);
    s += DgbMaterialFileBlock(k.keys[key].key, values.data(), rows.n);
  }
  *text = std::move(s);
  return true;
}

bool DgbWriteMaterialFile(const char* path, const DgbMP* mp, std::string* err) {
  std::string text;
  // The text is complete before the file is opened, so a refused material leaves an existing file
  // as it was.
  if (!DgbMaterialFileText(mp, &text, err)) return false;
  FILE* fp = std::fopen(path, "w");
  if (!fp) {
    *err = std::string("Material file ") + path + " cannot be created";
    return false;
  }
  const bool wrote = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
  // fclose flushes what is still buffered, so a full disk may show only here. It runs even when
  // fwrite fell short, so the stream is released either way.
  const bool closed = std::fclose(fp) == 0;
  if (!wrote || !closed) {
    *err = std::string("Material file ") + path + " could not be written";
    return false;
  }
  return true;
}

int DgbMaterialData::rows() const {
  switch (mat_type) {
    case 0: return int(le_iso.size());
    case 1: return int(ep_iso.size());
    case 2: return int(le_ortho.size());
    default: return int(ep_ortho.size());
  }
}

// Nothing is copied but the first row: name and temp_data point into this object, so changing the
// name or resizing a vector can leave the record dangling. The sub-records of the other kinds stay
// zero.
DgbMP DgbMaterialData::record() {
  DgbMP mp{};
  mp.name = name.data();
  mp.id = number;
  mp.mat_type = mat_type;
  switch (mat_type) {
    case 0:
      // Without rows the reference row stays zero and num_temp is 0, and the writer would then
      // write that zero row.
      if (!le_iso.empty()) mp.le_iso.ref_mat = le_iso[0];
      mp.le_iso.num_temp = int(le_iso.size());
      mp.le_iso.temp_data = le_iso.data();
      break;
    case 1:
      if (!ep_iso.empty()) mp.ep_iso.ref_mat = ep_iso[0];
      mp.ep_iso.num_temp = int(ep_iso.size());
      mp.ep_iso.temp_data = ep_iso.data();
      break;
    case 2:
      if (!le_ortho.empty()) mp.le_ortho.ref_mat = le_ortho[0];
      mp.le_ortho.cs_num = cs_num;
      mp.le_ortho.num_temp = int(le_ortho.size());
      mp.le_ortho.temp_data = le_ortho.data();
      break;
    default:
      if (!ep_ortho.empty()) mp.ep_ortho.ref_mat = ep_ortho[0];
      mp.ep_ortho.cs_num = cs_num;
      mp.ep_ortho.num_temp = int(ep_ortho.size());
      mp.ep_ortho.temp_data = ep_ortho.data();
      break;
  }
  return mp;
}

bool DgbParseMaterialText(const std::string& text, const char* path, DgbMaterialData* out,
                          std::string* err) {
  const std::string file = path ? path : "";
  auto fail = [&](const std::string& what) {
    *err = "Material file " + file + ": " + what;
    return false;
  };
  // Everything is read as words between white space, so line breaks and the amount of spacing do
  // not matter.
  std::istringstream in(text);
  std::string word, number, name, kind_word;
  long num = 0;
  if (!(in >> word >> number >> name >> kind_word) || word != "Material:" ||
      !whole_int(number, &num))
    return fail("no header \"Material:  <number>  <name>  <kind>\"");
  // The material record keeps its name as a C string: a NUL inside would
  // cut it short unseen.
  if (name.find('\0') != std::string::npos) return fail("material name holds a NUL byte");
  // The index of the matching word becomes mat_type.
  int kind = -1;
  for (int k = 0; k < 4; ++k)
    if (kind_word == kinds[k].word) kind = k;
  if (kind < 0) return fail("unknown material kind " + kind_word);
  const Kind& k = kinds[kind];

  // The values of the used keys, by key.
  std::map<std::string, std::vector<float>> used;
  long cs_num = 0;
  std::string key;
  // The text may end only here, between blocks; running out of words further down is an error.
  while (in >> key) {
    std::string count_text;
    if (!(in >> count_text)) return fail("key " + key + ": the file ends inside the block");
    long count = 0;
    if (!whole_int(count_text, &count))
      return fail("key " + key + ": count " + count_text + " is not a whole number");
    // The number after CS_NUM is the system itself, not a count. Without this branch "CS_NUM 5"
    // would swallow the next five words as values. A repeated line replaces the earlier one.
    if (key == "CS_NUM") {
      if (count < 0) return fail("key CS_NUM: system " + count_text + " is not a system number");
      cs_num = count;
      continue;
    }
    bool is_used = false;
    for (int i = 0; i < k.n_keys; ++i)
      if (key == k.keys[i].key) is_used = true;
    // The limit is checked before any value is read, so a used block stores at most 20 values.
    if (is_used) {
      if (count < 1 || count > DGB_MAX_TEMP_ROWS)
        return fail("key " + key + ": count " + count_text + " is not 1 to 20");
      if (used.count(key)) return fail("key " + key + " is given twice");
    } else if (count < 0) {
      return fail("key " + key + ": count " + count_text + " is negative");
    }
    // Values of an unused key must still be read and be numbers, so that the next word is a key
    // again, but they are not kept.
    std::vector<float> values;
    for (long i = 0; i < count; ++i) {
      std::string t;
      if (!(in >> t)) return fail("key " + key + ": the file ends inside the block");
      float v = 0;
      if (!whole_float(t, &v)) return fail("key " + key + ": value " + t + " is not a number");
      if (is_used) values.push_back(v);
    }
    if (is_used) used[key] = std::move(values);
  }
  auto temp = used.find("TEMP");
  if (temp == used.end()) return fail("no TEMP block");
  const size_t n = temp->second.size();
  // Counts are compared only after all blocks are read, so TEMP need not come first in a file. The
  // map is sorted, so the first mismatch reported is the first by key name, ALPX before EX.
  for (const auto& [name_of_key, values] : used)
    if (values.size() != n)
      return fail("key " + name_of_key + ": count " + std::to_string(values.size()) +
                  " differs from TEMP's " + std::to_string(n));

  // Built aside and moved to *out at the end, so a refusal leaves the caller's data as it was.
  DgbMaterialData d;
  d.number = int(num);
  d.name = name;
  d.mat_type = kind;
  // A CS_NUM line in a file of an isotropic kind is accepted but has no effect.
  d.cs_num = k.ortho ? int(cs_num) : 0;
  // Zero bytes are the default for whatever the file does not give: a missing key leaves 0 in
  // every row, and harden_name is null.
  std::vector<char> rows(n * k.row_size, 0);
  for (int i = 0; i < k.n_keys; ++i) {
    auto it = used.find(k.keys[i].key);
    if (it == used.end()) continue;
    // An ISOLE row is eight floats, 32 bytes, with ref_temp at 28, so the second TEMP value goes
    // to byte 32 + 28 = 60.
    for (size_t r = 0; r < n; ++r) set_field(rows.data() + r * k.row_size, k.keys[i].offset, it->second[r]);
  }
  // Each vector's element type is the one its kind's row_size was taken from, so n elements are
  // exactly rows.size() bytes. The row types are plain structs, which is what allows the byte
  // copy.
  auto fill = [&](auto* v) {
    v->resize(n);
    if (n) std::memcpy(static_cast<void*>(v->data()), rows.data(), rows.size());
  };
  switch (kind) {
    case 0: fill(&d.le_iso); break;
    case 1: fill(&d.ep_iso); break;
    case 2: fill(&d.le_ortho); break;
    default: fill(&d.ep_ortho); break;
  }
  *out = std::move(d);
  return true;
}

bool DgbReadMaterialFile(const char* path, DgbMaterialData* out, std::string* err) {
  FILE* fp = std::fopen(path, "rb");
  if (!fp) {
    *err = std::string("Error opening material file: ") + path;
    return false;
  }
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before the stream is closed.
  const bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (failed) {
    *err = std::string("Material file ") + path + ": read error";
    return false;
  }
  return DgbParseMaterialText(text, path, out, err);
}
