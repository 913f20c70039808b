// The ABAQUS input deck (".inp") as a neutral mesh: the nodes of its *NODE
// blocks and the solid and shell elements of its *ELEMENT blocks. The deck
// is read and checked whole before anything is written; a deck refused
// leaves the neutral mesh empty, after the reason and a line naming the
// deck and its line.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

const size_t kLine = 254;

// Shape codes by the element type's leading characters, in the order they
// are compared, with the values an element's data gives (its number and
// nodes).
struct AbaqusType {
  const char* prefix;
  int code;
  int values;
};
const AbaqusType kTypes[] = {
    {"C3D8", 8, 9},   {"C3D6", 6, 7},   {"C3D4", 4, 5}, {"C3D20", 20, 21},
    {"C3D10", 10, 11}, {"S3", 1, 4},     {"S4", 2, 5},
};

// A keyword in one of its three spellings, alone or followed by its
// parameters (after a comma): "*NODE PRINT" and "*NODE OUTPUT" are other
// keywords.
bool keyword(const std::string& s, const char* const (&forms)[3]) {
  for (const char* f : forms) {
    const size_t n = std::strlen(f);
    if (s.compare(0, n, f) != 0) continue;
    const size_t next = s.find_first_not_of(" \t", n);
    return next == std::string::npos || s[next] == ',';
  }
  return false;
}
bool node_keyword(const std::string& s) {
  static const char* const forms[3] = {"*NODE", "*node", "*Node"};
  return keyword(s, forms);
}
bool element_keyword(const std::string& s) {
  static const char* const forms[3] = {"*ELEMENT", "*element", "*Element"};
  return keyword(s, forms);
}

// The shape code of an element keyword line: its second word (commas read
// as blanks) past the five characters of "TYPE=".
int shape_of(const std::string& line) {
  std::string text = line;
  std::replace(text.begin(), text.end(), ',', ' ');
  char first[256], second[256];
  if (std::sscanf(text.c_str(), "%255s %255s", first, second) != 2) return 0;
  if (std::strlen(second) < 5) return 0;
  const char* type = second + 5;
  for (const AbaqusType& t : kTypes)
    if (std::strncmp(type, t.prefix, std::strlen(t.prefix)) == 0) return t.code;
  return 0;
}

int values_of(int code) {
  for (const AbaqusType& t : kTypes)
    if (t.code == code) return t.values;
  return 0;
}

// The integers of a data line, each followed by an optional comma; false at
// anything else.
bool int_fields(const std::string& s, std::vector<long long>* out) {
  const char* p = s.c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return true;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    out->push_back(v);
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == ',') ++p;
    else if (*p != '\0') return false;
  }
}

// A node line: its number and two or three coordinates (z 0 when absent).
bool node_fields(const std::string& s, int* node, double* xyz) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE || v < -2147483647LL || v > 2147483647LL) return false;
  *node = static_cast<int>(v);
  p = end;
  int n = 0;
  xyz[2] = 0;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    if (*p != ',') return false;
    ++p;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;  // a trailing comma
    if (n == 3) return false;
    const double x = std::strtod(p, &end);
    if (end == p || !std::isfinite(x)) return false;
    xyz[n++] = x;
    p = end;
  }
  return n >= 2;
}

struct Element {
  int code;  // 8, 6, 4, 10, 1 or 2 (twenty-node bricks as 8)
  int num;
  int n[10];
  int line;
};

struct Abaqus {
  TrnDeckLines& d;
  TrnDeckNodes nodes;
  std::vector<Element> elems;
  int last_block = 0;  // shape code of the last element block

  bool node(const std::string& s) {
    int num = 0;
    double xyz[3];
    if (!node_fields(s, &num, xyz)) return d.refuse("a node line needs its number and two or three coordinates") >= 0;
    return nodes.add(d, num, xyz);
  }

  // An element's data from its line and, while it lacks values, the lines
  // that continue it; false after a refusal.
  bool element(int code) {
    const int want = values_of(code);
    const int first_line = d.line();
    std::vector<long long> v;
    if (!int_fields(d.text(), &v)) return d.refuse("an element line holds integers separated by commas") >= 0;
    while (static_cast<int>(v.size()) < want) {
      const int r = d.next();
      if (r < 0) return false;
      if (r == 0 || (!d.text().empty() && d.text()[0] == '*'))
        return d.refuse_at(first_line, "an element line lacks nodes of its type") >= 0;
      if (!int_fields(d.text(), &v)) return d.refuse("an element line holds integers separated by commas") >= 0;
    }
    if (static_cast<int>(v.size()) > want) return d.refuse("an element line holds more nodes than its type") >= 0;
    Element e{code == 20 ? 8 : code, 0, {}, first_line};
    for (long long x : v)
      if (x < 0 || x > 2147483647LL) return d.refuse_at(first_line, "an element line holds a negative or too large number") >= 0;
    e.num = static_cast<int>(v[0]);
    const int count = std::min(want - 1, 10);
    for (int k = 0; k < count; ++k) e.n[k] = static_cast<int>(v[static_cast<size_t>(k) + 1]);
    elems.push_back(e);
    return true;
  }

  // Reads a block's data lines; the line that ended the block is held to
  // be examined as a keyword line.
  bool block(bool nodes_block) {
    int code = nodes_block ? 0 : shape_of(d.text());
    if (!nodes_block) last_block = code;
    for (;;) {
      const int r = d.next();
      if (r <= 0) return r == 0;
      const std::string& s = d.text();
      if (!nodes_block && element_keyword(s)) {
        std::printf("%s\n", s.c_str());
        code = last_block = shape_of(s);
        continue;
      }
      // Comment lines are passed over, inside blocks too.
      if (s.compare(0, 2, "**") == 0) continue;
      if (!s.empty() && s[0] == '*') {
        d.hold();
        return true;
      }
      if (s.find_first_not_of(" \t") == std::string::npos) continue;
      if (nodes_block) {
        if (!node(s)) return false;
        continue;
      }
      std::printf("%s\n", s.c_str());
      if (code == 0) continue;
      if (!element(code)) return false;
    }
  }

  bool read() {
    for (;;) {
      const int r = d.next();
      if (r <= 0) return r == 0;
      const std::string s = d.text();
      if (node_keyword(s)) {
        if (!block(true)) return false;
      } else if (element_keyword(s)) {
        if (!block(false)) return false;
      }
    }
  }

  bool write(FILE* out) {
    if (elems.empty()) return d.refuse_at(d.line(), "no element to translate") >= 0;
    std::string text;
    if (last_block == 1 || last_block == 2)
      trn_add(&text, "%d %d %d %d\n", static_cast<int>(elems.size()), nodes.count(), nodes.largest, 2);
    else
      trn_add(&text, "%d %d %d\n", static_cast<int>(elems.size()), nodes.count(), nodes.largest);
    for (const Element& e : elems) {
      const int count = e.code == 1 ? 3 : e.code == 2 ? 4 : e.code;
      for (int k = 0; k < count; ++k)
        if (!nodes.has(e.n[k])) {
          char what[96];
          std::snprintf(what, sizeof what, "element %d names node %d, which has no node line", e.num, e.n[k]);
          return d.refuse_at(e.line, what) >= 0;
        }
      if (e.code == 1 || e.code == 2) {
        trn_add_element(&text, e.num, count, e.n);
      } else if (e.code == 10) {
        // A linear tetrahedron of its first four nodes, its ten written.
        trn_add(&text, "%d %d", e.num, 4);
        for (int k = 0; k < 10; ++k) trn_add(&text, " %d", e.n[k]);
        text += '\n';
      } else {
        int written = 0;
        const int* order = trn_linear_order(e.code, 1, &written);
        trn_add_element(&text, e.num, written, e.n, order);
      }
    }
    trn_add_nodes(&text, nodes.list);
    return trn_write_conn(d, out, text);
  }
};

}  // namespace

int Trn_AbaqusToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines d(fdi, name, "ABAQUS deck", kLine);
  Abaqus a{d, {}, {}, 0};
  if (!a.read()) return 0;
  return a.write(fdo) ? 1 : 0;
}
