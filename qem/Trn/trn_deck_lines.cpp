// The deck translators' line reader.
#include "qem/Trn/trn_deck_lines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "Trn/trn_ansys_parts.h"

// Reads a deck line by line, collects its nodes and turns elements and nodes into text that is
// written in one go. Lines come through next(), which need() builds on, and refusals end in
// refuse_at(), whose flag makes next() answer -1 from then on, even after rewind(). Nodes must all
// be added before trn_write_bricks() runs, since it checks the corners against them.
TrnDeckLines::TrnDeckLines(FILE* in, const char* name, const char* fallback, size_t limit)
    : in_(in), name_(name && *name ? name : fallback), limit_(limit) {}

// getline allocates buf_ with malloc, so it is released with free; in_ is not closed here.
TrnDeckLines::~TrnDeckLines() { std::free(buf_); }

int TrnDeckLines::next() {
  if (refused_) return -1;
  // text_ and line_ still describe the held line, so a refusal after it names the right place.
  if (held_) {
    held_ = false;
    return 1;
  }
  const ssize_t n = ::getline(&buf_, &cap_, in_);
  // getline answers -1 both at the end and on an error, and only ferror tells them apart. The line
  // that failed was not counted, hence line_ + 1.
  if (n < 0) {
    if (std::ferror(in_)) return refuse_at(line_ + 1, "the deck could not be read");
    return 0;
  }
  ++line_;
  size_t len = static_cast<size_t>(n);
  while (len > 0 && (buf_[len - 1] == '\n' || buf_[len - 1] == '\r')) --len;
  // Callers scan text_ as a C string, which would end early at a NUL inside the line.
  if (std::memchr(buf_, '\0', len) != nullptr) return refuse_at(line_, "the line is not text");
  // The line end is already removed, so with a limit of 254 a line of 254 characters and CR LF is
  // taken.
  if (len > limit_) {
    char what[80];
    std::snprintf(what, sizeof what, "line longer than %zu characters", limit_);
    return refuse_at(line_, what);
  }
  text_.assign(buf_, len);
  return 1;
}

bool TrnDeckLines::need(const char* what) {
  const int r = next();
  if (r == 0) {
    const std::string s = std::string("the deck ends inside ") + what;
    refuse_at(line_ + 1, s.c_str());
  }
  return r == 1;
}

bool TrnDeckLines::rewind() {
  // refuse_at() answers -1, so comparing with >= 0 turns a refusal into false; the same idiom
  // serves the other bool functions.
  if (std::fseek(in_, 0, SEEK_SET) != 0) return refuse_at(1, "the deck cannot be read again") >= 0;
  std::clearerr(in_);
  line_ = 0;
  held_ = false;
  text_.clear();
  return true;
}

int TrnDeckLines::refuse_at(int line, const char* what) {
  if (!refused_) std::printf("%s line %d: %s\n", name_.c_str(), line, what);
  refused_ = true;
  return -1;
}

int TrnDeckLines::refuse(const char* fmt, ...) {
  char what[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(what, sizeof what, fmt, ap);
  va_end(ap);
  return refuse_at(line_, what);
}

std::string trn_say(const char* fmt, int a, int b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

bool trn_write_conn(const TrnDeckLines& d, FILE* out, const std::string& text) {
  // fwrite may only fill the stream's buffer, so a full disk can first show at fflush.
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0) return true;
  std::printf("%s: the neutral mesh could not be written\n", d.name().c_str());
  return false;
}

bool TrnDeckNodes::add(TrnDeckLines& d, int num, const double* xyz) {
  if (num < 0 || num > TRN_DECK_MAX_NODE) return d.refuse("node number %d outside 0 to %d", num, TRN_DECK_MAX_NODE) >= 0;
  list.push_back(NodeInfo{num, -1, xyz[0], xyz[1], xyz[2]});
  const size_t at = static_cast<size_t>(num);
  // Doubling keeps rising numbers from resizing at each node: at size 100, number 100 grows the
  // table to 200 and number 500 to 501.
  if (at >= known.size()) known.resize(std::max(at + 1, known.size() * 2), 0);
  known[at] = 1;
  largest = std::max(largest, num);
  return true;
}

bool TrnDeckNodes::has(int num) const {
  return num >= 0 && static_cast<size_t>(num) < known.size() && known[static_cast<size_t>(num)];
}

void trn_add_nodes(std::string* text, const std::vector<NodeInfo>& nodes) {
  for (const NodeInfo& n : nodes) trn_add(text, "%d %g %g %g\n", n.node, n.x, n.y, n.z);
}

void trn_add_element(std::string* text, int num, int count, const int* nodes, const int* order) {
  trn_add(text, "%d %d", num, count);
  // With order 0 3 2 1, nodes 10 20 30 40 are written 10 40 30 20.
  for (int k = 0; k < count; ++k) trn_add(text, " %d", nodes[order ? order[k] : k]);
  *text += '\n';
}

bool trn_write_bricks(TrnDeckLines& d, FILE* out, const std::vector<TrnDeckBrick>& bricks,
                      const TrnDeckNodes& nodes, const char* verify) {
  if (bricks.empty()) return d.refuse_at(d.line(), "no element to translate") >= 0;
  // All bricks are checked before any text is made, so a refusal leaves out untouched.
  for (const TrnDeckBrick& e : bricks) {
    if (e.code != 8) {
      std::printf("ERROR: element with type (%d)\n", e.code);
      return d.refuse_at(e.line, "element of a type not translated") >= 0;
    }
    for (int k = 0; k < 8; ++k)
      if (!nodes.has(e.n[k])) return d.refuse_at(e.line, "an element names a node without a coordinates line") >= 0;
  }
  std::string text;
  // Eight nodes numbered 1 to 8 give the bound 8; numbered 101 to 108 they give 108.
  trn_add(&text, "%d %d %d\n", static_cast<int>(bricks.size()), nodes.count(), std::max(nodes.count(), nodes.largest));
  for (const TrnDeckBrick& e : bricks) {
    std::printf("%s", verify);
    trn_add_element(&text, e.num, 8, e.n);
  }
  trn_add_nodes(&text, nodes.list);
  return trn_write_conn(d, out, text);
}

std::string trn_conn_text(const std::vector<ElemInfo>& elems, const std::vector<NodeInfo>& nodes, int max_node) {
  std::string t;
  t.reserve(48 * elems.size() + 40 * nodes.size() + 32);
  trn_add(&t, "%d %d %d\n", static_cast<int>(elems.size()), static_cast<int>(nodes.size()), max_node);
  for (const ElemInfo& e : elems) {
    if (e.type == 5 || e.type == 6 || e.type == 8) {
      int count = 0;
      const int* order = trn_linear_order(e.type, 1, &count);
      trn_add_element(&t, e.num, count, e.n, order);
    } else {
      // Any code other than 5, 6, 8 and 10 is written with four nodes.
      trn_add_element(&t, e.num, e.type == 10 ? 10 : 4, e.n);
    }
  }
  trn_add_nodes(&t, nodes);
  return t;
}
