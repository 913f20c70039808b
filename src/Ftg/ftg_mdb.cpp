/*
 * Loads the material tables, lets a caller browse them level by level and looks up growth
 * properties by code. A file is checked as a whole before it is cached, so the later walks simply
 * follow its lines up to a null pointer. FtgMdbMatInit picks a table and shows the top level;
 * FtgMdbProcessSelection then changes the level and has FtgMdbShowOptions refill the browse record
 * and the option list, which must stay in step. The browse record borrows its table from the
 * cache, and FtgMdbSetDataDir cuts that link when it empties the cache.
 */
#include "Ftg/ftg_mdb.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

#ifndef KALV_DATA_DIR
#define KALV_DATA_DIR "data"
#endif

// ---------------------------------------------------------------------------
// Table files

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// One comma-ended number: blanks, the number, blanks, the comma.
bool number_field(const char*& p) {
  while (is_blank(*p)) ++p;
  char* end;
  errno = 0;
  double v = std::strtod(p, &end);
  // strtod returns an infinity on overflow and also reads words such as "nan", so both are turned
  // down here along with a field that holds no number.
  if (end == p || !std::isfinite(v)) return false;
  p = end;
  while (is_blank(*p)) ++p;
  if (*p != ',') return false;
  ++p;
  return true;
}

// Exactly n fields must fill the text, each with its own comma: for n = 2, "1.0, 2.0," passes,
// while "1.0, 2.0" and "1.0, 2.0, 3.0," fail.
bool numbers(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (!number_field(p)) return false;
  while (is_blank(*p)) ++p;
  return *p == '\0';
}

// Without a blank find_first_of gives npos and the whole line comes back; check_table uses that
// equality of sizes to detect an entry without a text.
std::string code_of(const std::string& l) { return l.substr(0, l.find_first_of(" \t")); }

struct TableCheck {
  const char* path;
  int line = 0;
  std::string error;
  bool fail(const std::string& what) {
    error = what;
    return false;
  }
};

bool check_table(const std::vector<std::string>& lines, TableCheck& c) {
  // Shortest and longest code by section, indexed with section - 1; section 4 takes 9 or 10
  // characters, which still fit the 11-byte code buffers.
  static const size_t code_len[4][2] = {{1, 1}, {2, 2}, {4, 4}, {9, 10}};
  int section = 0;
  std::set<std::string> parents, codes;
  bool in_record = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    c.line = (int)i + 1;
    // The lines are later handed out as C strings, where an embedded NUL would hide the rest of
    // the line.
    if (l.find('\0') != std::string::npos) return c.fail("NUL byte in line");
    if (!l.empty() && l[0] == '*') {
      if (in_record) return c.fail("property record cut short by a marker");
      if (l.size() < 2 || l[1] != '1' + section)
        return c.fail("expected the section marker \"*" + std::to_string(section + 1) + "\"");
      ++section;
      // The codes of the section just ended become the permitted prefixes for the next one. With
      // "A" in section 1, "AB" is accepted in section 2 and "BC" is not.
      parents = codes;
      codes.clear();
      continue;
    }
    if (section == 0) return c.fail("line before the first section marker");
    if (section <= 4) {
      std::string code = code_of(l);
      size_t lo = code_len[section - 1][0], hi = code_len[section - 1][1];
      if (code.size() < lo || code.size() > hi)
        return c.fail("entry code \"" + code + "\" has the wrong length for its section");
      if (code.size() == l.size()) return c.fail("entry without a text");
      if (section > 1) {
        bool has_parent = false;
        for (size_t k = 1; k < code.size() && !has_parent; ++k)
          has_parent = parents.count(code.substr(0, k)) > 0;
        if (!has_parent) return c.fail("entry code \"" + code + "\" extends no entry of the section before");
      }
      codes.insert(code);
      continue;
    }
    if (!in_record) {
      std::string code = code_of(l);
      if (code.empty() || code.size() > 10) return c.fail("property record without a condition code");
      if (!numbers(l.c_str() + code.size(), 6))
        return c.fail("property record line 1 needs 6 comma-ended numbers");
      in_record = true;
    } else {
      if (l.empty() || !is_blank(l[0])) return c.fail("property record line 2 must begin with a blank");
      if (!numbers(l.c_str(), 8)) return c.fail("property record line 2 needs 8 comma-ended numbers");
      in_record = false;
    }
  }
  c.line = 0;
  if (section < 5) return c.fail("the table ends before section " + std::to_string(section + 1));
  if (in_record) return c.fail("the table ends inside a property record");
  return true;
}

}  // namespace

int FtgMdbReadTable(const char* path, std::vector<std::string>* out) {
  FILE* fp = std::fopen(path, "r");
  if (!fp) {
    utl_echo("Material table %s: cannot be opened\n", path);
    return 0;
  }
  std::vector<std::string> lines;
  std::string cur;
  int ch;
  // True while characters have been read since the last newline, so a final line without one is
  // still stored and a closing newline adds no empty line.
  bool pending = false;
  while ((ch = std::fgetc(fp)) != EOF) {
    pending = true;
    if (ch == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
      pending = false;
    } else {
      cur.push_back((char)ch);
    }
  }
  if (pending) lines.push_back(cur);
  // fgetc returns EOF for the end of the file and for an error alike; the difference must be asked
  // for before fclose.
  bool io_error = std::ferror(fp);
  std::fclose(fp);
  if (io_error) {
    utl_echo("Material table %s: read error\n", path);
    return 0;
  }
  TableCheck c;
  c.path = path;
  if (!check_table(lines, c)) {
    if (c.line > 0)
      utl_echo("Material table %s, line %d: %s\n", path, c.line, c.error.c_str());
    else
      utl_echo("Material table %s: %s\n", path, c.error.c_str());
    return 0;
  }
  *out = std::move(lines);
  return 1;
}

namespace {

// One cached table. The strings in lines own the text and ptrs points into them, so lines must not
// change while ptrs is in use. The initial single null pointer makes an unread or refused table an
// empty list.
struct Table {
  bool tried = false;
  std::vector<std::string> lines;
  std::vector<const char*> ptrs{nullptr};
};

Table tables[2];  // US, metric
std::string data_dir;
bool data_dir_set = false;

}  // namespace

void FtgMdbSetDataDir(const char* dir) {
  data_dir = dir ? dir : "";
  data_dir_set = dir != nullptr;
  // This frees the strings that earlier results of FtgMdbTable point into, so such pointers must
  // be fetched again. The browse record loses its table for the same reason and needs a new
  // FtgMdbMatInit.
  for (Table& t : tables) t = Table{};
  if (MdbDataRec_* m = FtgMdbData()) m->db = nullptr;
}

std::string FtgMdbDataDir() {
  if (data_dir_set) return data_dir;
  const char* env = std::getenv("KALV_DATA_DIR");
  return env && *env ? env : KALV_DATA_DIR;
}

const char* const* FtgMdbTable(int units) {
  Table& t = tables[(units == 2 || units == 3) ? 1 : 0];
  if (!t.tried) {
    // Set before the read, so a bad file is reported once and not tried again until the data
    // folder is set anew.
    t.tried = true;
    std::string path = FtgMdbDataDir() + ((&t == &tables[1]) ? "/ftg_mat_metric.txt" : "/ftg_mat_us.txt");
    std::vector<std::string> lines;
    if (FtgMdbReadTable(path.c_str(), &lines)) {
      t.lines = std::move(lines);
      t.ptrs.clear();
      // The pointers are taken from the strings in their final place, after the move into the
      // cache.
      for (const std::string& l : t.lines) t.ptrs.push_back(l.c_str());
      t.ptrs.push_back(nullptr);
    }
  }
  return t.ptrs.data();
}

// ---------------------------------------------------------------------------
// Option list

namespace {

char** opt_list = nullptr;
// opt_cap counts the slot for the closing null pointer, opt_count does not.
int opt_count = 0, opt_cap = 0;
MdbDataRec_* mdb_data = nullptr;

// Copies n characters, cut to fit, and ends them with a null. With size 11 and n 12, ten
// characters are kept. The size must be at least 1.
void copy_cut(char* dst, size_t size, const char* src, size_t n) {
  if (n >= size) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

void StrNewList() {
  for (int i = 0; i < opt_count; ++i) utl_free(opt_list[i]);
  opt_count = 0;
  if (opt_list) opt_list[0] = nullptr;
}

void StrAddString(const char* s) {
  if (!opt_list) {
    opt_cap = 21;
    opt_list = (char**)utl_calloc(opt_cap, sizeof(char*));
  } else if (opt_count >= opt_cap - 1) {
    opt_cap += 20;
    opt_list = (char**)utl_realloc(opt_list, opt_cap * sizeof(char*));
  }
  size_t n = std::strlen(s);
  char* copy = (char*)utl_malloc((unsigned)n + 1);
  std::memcpy(copy, s, n + 1);
  opt_list[opt_count++] = copy;
  opt_list[opt_count] = nullptr;
}

char** StrGetList() {
  if (!opt_list) {
    opt_cap = 21;
    opt_list = (char**)utl_calloc(opt_cap, sizeof(char*));
  }
  return opt_list;
}

int StrListCount() { return opt_count; }

// ---------------------------------------------------------------------------
// Browse

MdbDataRec_* FtgMdbData() { return mdb_data; }

int FtgMdbMatInit(int units) {
  if (!mdb_data) mdb_data = (MdbDataRec_*)utl_calloc(1, sizeof(MdbDataRec_));
  mdb_data->db = FtgMdbTable(units);
  mdb_data->cur_level = 0;
  // Marker positions belong to one table and would mislead the search in another.
  std::memset(mdb_data->db_pts, 0, sizeof mdb_data->db_pts);
  std::memset(mdb_data->level_codes, 0, sizeof mdb_data->level_codes);
  std::memset(mdb_data->level_labels, 0, sizeof mdb_data->level_labels);
  char code[11];
  FtgMdbShowOptions(0, "", code);
  return 1;
}

// Lists the entries of section level + 1 whose codes begin with prefix and returns 0. Level 4
// instead takes the first matching property record, copies its code (up to 10 characters and the
// null) to the caller and returns 1. The result is -1 without a table, for a level out of range or
// for a missing marker.
int FtgMdbShowOptions(int level, const char* prefix, char* code) {
  MdbDataRec_* m = mdb_data;
  StrNewList();
  StrAddString(level == 0 ? " *** user defined *** " : " *** go back *** ");
  if (!m || !m->db || level < 0 || level > 4) return -1;
  const char* const* db = m->db;
  m->num_entries = 0;
  if (m->db_pts[level] == 0) {
    char digit = (char)('1' + level);
    int from = level > 0 ? m->db_pts[level - 1] : 0;
    int found = -1;
    // The first pass starts at the marker of the level above, the second at the top of the table
    // in case that start was too late.
    for (int pass = 0; pass < 2 && found < 0; ++pass, from = 0)
      for (int i = from; db[i]; ++i)
        if (db[i][0] == '*' && db[i][1] == digit) {
          found = i;
          break;
        }
    if (found < 0) {
      utl_echo("Cannot Find Level (%d) in the Materials Data Base\n", level);
      return -1;
    }
    m->db_pts[level] = found;
  }
  size_t plen = std::strlen(prefix);
  for (int i = m->db_pts[level] + 1; db[i]; ++i) {
    const char* l = db[i];
    if (l[0] == '*') {
      // The end of this section is the marker of the next, so going one level down needs no
      // search.
      if (level < 4) m->db_pts[level + 1] = i;
      break;
    }
    size_t clen = std::strcspn(l, " ");
    // The second line of a property record that starts with a space has clen 0 and drops out here
    // for any non-empty prefix.
    if (clen < plen || std::strncmp(l, prefix, plen) != 0) continue;
    if (plen > 0 && clen == 0) continue;
    if (level == 4) {
      copy_cut(m->codes[0], sizeof m->codes[0], l, clen);
      copy_cut(m->labels[0], sizeof m->labels[0], l + clen, std::strlen(l + clen));
      m->num_entries = 1;
      copy_cut(code, 11, l, clen);
      return 1;
    }
    // The scan goes on past a full listing because it still has to reach the next marker.
    if (m->num_entries >= 30) continue;  // the listing holds 30 entries
    // Entry k becomes item k + 1 of the option list, whose item 0 is the "user defined" or "go
    // back" row.
    int k = m->num_entries++;
    copy_cut(m->codes[k], sizeof m->codes[k], l, clen);
    copy_cut(m->labels[k], sizeof m->labels[k], l + clen, std::strlen(l + clen));
    StrAddString(m->labels[k]);
  }
  return 0;
}

int FtgMdbProcessSelection(int item, int* level, char* code) {
  MdbDataRec_* m = mdb_data;
  if (!m) return -1;
  int r;
  if (item <= 0) {
    if (m->cur_level > 0) --m->cur_level;
    // level_codes[k] keeps the prefix with which level k was listed. After "A" and then "AB" were
    // chosen the level is 2; item 0 returns to level 1 and lists it with "A" again.
    r = FtgMdbShowOptions(m->cur_level, m->level_codes[m->cur_level], code);
  } else {
    // Only the items of the option list can be chosen.
    if (item >= opt_count || item > m->num_entries) {
      *level = m->cur_level;
      return -1;
    }
    char chosen_code[11], chosen_label[120];
    // Copied out first, since FtgMdbShowOptions overwrites the listing while it still reads the
    // prefix.
    std::memcpy(chosen_code, m->codes[item - 1], sizeof chosen_code);
    std::memcpy(chosen_label, m->labels[item - 1], sizeof chosen_label);
    if (m->cur_level < 4) ++m->cur_level;
    std::memcpy(m->level_codes[m->cur_level], chosen_code, sizeof chosen_code);
    std::memcpy(m->level_labels[m->cur_level], chosen_label, sizeof chosen_label);
    r = FtgMdbShowOptions(m->cur_level, chosen_code, code);
  }
  *level = m->cur_level;
  return r;
}

// Tests a code and changes no state: its first 1, 2 and 4 characters and then the whole code must
// each begin an entry of sections 1 to 4. The result is 1 if all four are found, otherwise 0.
int FtgSetMaterial(const char* code) {
  const char* const* db = mdb_data && mdb_data->db ? mdb_data->db : FtgMdbTable(0);
  static const size_t need[4] = {1, 2, 4, 0};
  size_t clen = std::strlen(code);
  int i = 0;
  // Up to the first marker.
  while (db[i] && db[i][0] != '*') ++i;
  for (int sec = 0; sec < 4; ++sec) {
    if (!db[i]) return 0;
    ++i;  // past the marker
    size_t n = need[sec] ? need[sec] : clen;
    if (n > clen) return 0;
    bool found = false;
    // The loop runs on after a hit so that i ends at the next marker, where the following section
    // starts.
    for (; db[i] && db[i][0] != '*'; ++i)
      if (!found && std::strncmp(db[i], code, n) == 0 && std::strlen(db[i]) >= n) found = true;
    if (!found) return 0;
  }
  return 1;
}

// Copies the text up to a comma, newline or end into field, cut to size - 1 characters, and
// returns the place after the comma. At the end of the text it stays there, so further calls give
// empty fields. From "1.5,2" it takes "1.5" and returns "2".
const char* GetMatVal(const char* src, char* field, int size) {
  int n = 0;
  while (*src && *src != ',' && *src != '\n') {
    if (n + 1 < size) field[n++] = *src;
    ++src;
  }
  field[n] = '\0';
  return *src == ',' ? src + 1 : src;
}

// Fills rec from the property record whose code equals the given one in full; C = -1 reports that
// none was found. The table must have been chosen by FtgMdbMatInit, as there is no fallback to the
// US table here.
void FtgMdbGetMatProps(const char* code, _FtgFNKPropsRec* rec) {
  const char* const* db = mdb_data && mdb_data->db ? mdb_data->db : nullptr;
  int i = 0;
  if (db)
    while (db[i] && !(db[i][0] == '*' && db[i][1] == '5')) ++i;
  if (!db || !db[i]) {
    rec->C = -1.0;
    return;
  }
  for (++i; db[i]; ++i) {
    const char* l = db[i];
    size_t wlen = std::strcspn(l, " \t");
    if (wlen == 0 || std::strlen(code) != wlen || std::strncmp(l, code, wlen) != 0) continue;
    if (!db[i + 1]) break;
    // The work is done on a copy of the caller's record: a field that sscanf cannot read keeps its
    // earlier value, and fields outside the table are preserved.
    _FtgFNKPropsRec r = *rec;
    char field[64];
    const char* p = std::strchr(l, ' ');
    p = p ? p + 1 : l + wlen;
    for (int k = 0; k < 6; ++k) {
      p = GetMatVal(p, field, sizeof field);
      std::sscanf(field, "%lf", FtgFNKProp(&r, k));
    }
    // The second line carries on the numbering with properties 6 to 13.
    p = db[i + 1];
    for (int k = 6; k < 14; ++k) {
      p = GetMatVal(p, field, sizeof field);
      std::sscanf(field, "%lf", FtgFNKProp(&r, k));
    }
    copy_cut(r.mat_code, sizeof r.mat_code, code, wlen);
    *rec = r;
    return;
  }
  rec->C = -1.0;
}
