// ABAQUS ASCII results files. A file is a run of records, each opened by
// "*" and made of words written without separators: "I" with two digits w
// and then w digits (an integer), "D" and 22 characters (a real, with "D"
// or "E" before its exponent), "A" and 8 characters (text). Lines are 80
// characters long and may break anywhere, inside words too. A record's
// first word is its length in words (these two counted), its second the
// record key; the rest are its attributes.
#include "Trn/trn_abaqus.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Trn/trn_ansys_parts.h"

int VALID_MODEL_FLAG = 0;

namespace {

// A word of a record: type 1 integer, 2 real, 3 text, 0 none.
struct Rec_Attrib {
  int type = 0;
  char field[24] = {};
};

enum : int { kLexEnd = 0, kLexRecord = 4, kLexOther = -1 };

void say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// The next character of the file, and putting one back.
int lex_f_getc(FILE* fp) { return std::fgetc(fp); }
void lex_f_ungetc(int c, FILE* fp) { std::ungetc(c, fp); }

// The next record start: kLexRecord after "*", kLexEnd at the end of the
// file (or a character past 127), kLexOther for anything else.
int lex_file(FILE* fp) {
  const int c = lex_f_getc(fp);
  if (c == EOF || c > 127) return kLexEnd;
  if (c == '*') return kLexRecord;
  return kLexOther;
}

// The record's characters up to the next "*" or the end of the file, line
// breaks left out (they may fall anywhere, inside words too).
void lex_record(FILE* fp, std::string* text) {
  text->clear();
  for (;;) {
    const int c = lex_f_getc(fp);
    if (c == EOF) return;
    if (c == '*' || c > 127) {
      lex_f_ungetc(c, fp);
      return;
    }
    if (c == '\n' || c == '\r') continue;
    text->push_back(static_cast<char>(c));
  }
}

// Reads one word at *pos; false (attribute left empty) at an unknown
// letter, at the end of the text, or for an integer word wider than the
// field ("wide" set).
bool lex_word(const std::string& text, size_t* pos, Rec_Attrib* a, bool* wide) {
  *a = Rec_Attrib();
  *wide = false;
  size_t p = *pos;
  if (p >= text.size()) return false;
  const char letter = text[p++];
  size_t width = 0;
  int type = 0;
  switch (letter) {
    case 'I': {
      if (p + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[p])) ||
          !std::isdigit(static_cast<unsigned char>(text[p + 1])))
        return false;
      width = static_cast<size_t>((text[p] - '0') * 10 + (text[p + 1] - '0'));
      p += 2;
      if (width > sizeof a->field - 1) {
        *wide = true;
        return false;
      }
      type = 1;
      break;
    }
    case 'D': width = 22; type = 2; break;
    case 'A': width = 8; type = 3; break;
    default: return false;
  }
  if (p + width > text.size()) return false;
  a->type = type;
  std::memcpy(a->field, text.data() + p, width);
  a->field[width] = '\0';
  *pos = p + width;
  return true;
}

bool attr_int(const Rec_Attrib& a, long* v) {
  if (a.type != 1 || a.field[0] == '\0') return false;
  char* end = nullptr;
  errno = 0;
  *v = std::strtol(a.field, &end, 10);
  while (*end == ' ') ++end;
  return errno == 0 && *end == '\0';
}

// A real word, "D" exponents read as "E".
bool attr_real(const Rec_Attrib& a, double* v) {
  if (a.type != 2) return false;
  char f[sizeof a.field];
  std::memcpy(f, a.field, sizeof f);
  for (char& c : f)
    if (c == 'D' || c == 'd') c = 'E';
  char* end = nullptr;
  *v = std::strtod(f, &end);
  if (end == f) return false;
  while (*end == ' ') ++end;
  return *end == '\0' && std::isfinite(*v);
}

// Fills up to length - 2 attributes; stops at a word that does not read.
// false when a word was wider than its field.
bool parse_attributes(const std::string& text, long length, size_t pos, std::vector<Rec_Attrib>* at) {
  at->clear();
  for (long k = 0; k < length - 2; ++k) {
    Rec_Attrib a;
    bool wide = false;
    if (!lex_word(text, &pos, &a, &wide)) return !wide;
    at->push_back(a);
  }
  return true;
}

// The entry of a record's node: null (after the message) when the first
// attribute is no integer, and for nodes the model does not hold (past
// its count: *past set).
_RespVals* record_node(const std::vector<Rec_Attrib>& at, int num_nodes,
                       std::vector<_RespVals>* vals, bool* past, long* node) {
  if (at.empty() || !attr_int(at[0], node)) {
    say("Invalid element record!\n");
    return nullptr;
  }
  if (*node <= 0) return nullptr;
  if (*node > num_nodes) {
    *past = true;
    return nullptr;
  }
  return &(*vals)[static_cast<size_t>(*node - 1)];
}

// Parses the attributes of a record of `length` words and key `key`
// (from position pos of its text) and applies the record; *past set when
// it names a node past the model's.
void lex_record_key_attributes(const std::string& text, long length, long key, size_t pos,
                               int num_nodes, std::vector<_RespVals>* vals, bool* past) {
  std::vector<Rec_Attrib> at;
  if (!parse_attributes(text, length, pos, &at)) {
    say("Invalid record!\n");
    return;
  }
  long node = 0;
  switch (key) {
    case 101:
    case 15: {
      _RespVals* e = record_node(at, num_nodes, vals, past, &node);
      if (e == nullptr) return;
      const bool add = key == 15 && e->nid == node;
      if (key == 101) e->nid = static_cast<int>(node);
      const int first = key == 101 ? 0 : 6;
      for (size_t k = 1; k < at.size() && first + static_cast<int>(k) - 1 < 12; ++k) {
        double v = 0.0;
        if (!attr_real(at[k], &v)) {
          say("Invalid element set entry!\n");
          return;
        }
        double& r = e->resp[first + k - 1];
        r = add ? r + std::fabs(v) : v;
      }
      return;
    }
    case 1911: {
      long request = 0;
      if (at.size() < 2 || !attr_int(at[0], &request) || at[1].type != 3)
        say("Invalid element record!\n");
      return;
    }
    case 1921:
      std::fputs("Scanning .fil file...\n", stderr);
      return;
    default:
      return;
  }
}

// Reads a record's length and key, then its attributes.
void lex_record_key(const std::string& text, int num_nodes, std::vector<_RespVals>* vals,
                    bool* past) {
  size_t pos = 0;
  Rec_Attrib w;
  bool wide = false;
  long length = 0, key = 0;
  if (!lex_word(text, &pos, &w, &wide) || !attr_int(w, &length)) {
    say("Missing # of entries for record\n");
    return;
  }
  if (!lex_word(text, &pos, &w, &wide) || !attr_int(w, &key)) {
    say("Invalid record!\n");
    return;
  }
  lex_record_key_attributes(text, length, key, pos, num_nodes, vals, past);
}

}  // namespace

int read_abaqus_results(FILE* fp, const char* fil_name, int num_nodes, std::vector<_RespVals>* vals) {
  if (fp == nullptr) {
    std::fprintf(stderr, "Cannot open file: (%s)\n", fil_name ? fil_name : "");
    return 0;
  }
  std::string text;
  bool past = false;
  for (;;) {
    const int r = lex_file(fp);
    if (r == kLexEnd) break;
    if (r != kLexRecord) {
      say("Processing of file failed:\n");
      return 0;
    }
    lex_record(fp, &text);
    lex_record_key(text, num_nodes, vals, &past);
  }
  if (std::ferror(fp)) {
    std::printf("Error reading file %s\n", fil_name ? fil_name : "");
    std::fflush(stdout);
    return 0;
  }
  if (past) {
    std::printf("%s names nodes past the model's %d\n", fil_name ? fil_name : "", num_nodes);
    std::fflush(stdout);
    return 0;
  }
  return 1;
}

std::string write_KALVE_text(const std::vector<_RespVals>& vals, int num_nodes) {
  std::string out;
  for (int i = 0; i < num_nodes && i < static_cast<int>(vals.size()); ++i) {
    const _RespVals& e = vals[static_cast<size_t>(i)];
    trn_add(&out, "D %d", e.nid - 1);
    for (double v : e.resp) trn_add(&out, " %e", v);
    out.push_back('\n');
  }
  return out;
}

bool write_KALVE_file(const char* ffr_name, const std::vector<_RespVals>& vals, int num_nodes) {
  if (trn_write_file(ffr_name ? ffr_name : "", write_KALVE_text(vals, num_nodes), false)) return true;
  std::fprintf(stderr, "Cannot open file: (%s)\n", ffr_name ? ffr_name : "");
  return false;
}

int abaqus_convert_fil(FILE* fp, const char* fil_name, const char* ffr_name, int num_nodes) {
  VALID_MODEL_FLAG = 1;
  if (num_nodes < 0) num_nodes = 0;
  std::vector<_RespVals> vals(static_cast<size_t>(num_nodes) + 1, _RespVals{0, {}});
  say("Scanning .fil file...\n");
  if (fp != nullptr) {
    if (!read_abaqus_results(fp, fil_name, num_nodes, &vals)) VALID_MODEL_FLAG = 0;
    std::fclose(fp);
  }
  if (VALID_MODEL_FLAG && !write_KALVE_file(ffr_name, vals, num_nodes)) VALID_MODEL_FLAG = 0;
  return VALID_MODEL_FLAG;
}
