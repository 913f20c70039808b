// The MARC deck as a neutral mesh: the nodes of its COORDINATES block and
// the eight-node bricks (type 7) of its CONNECTIVITY block, in deck order.
// The counts come from the SIZING line, else from the blocks' headers. The
// deck is read and checked whole before anything is written; a deck refused
// leaves the neutral mesh empty, after the reason and a line naming the deck
// and its line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_deck_lines.h"
#include "qem/Trn/trn_fields.h"

namespace {

const size_t kLine = 254;

// The line with commas as blanks and its first `upper` characters in
// upper case.
std::string plain(const std::string& s, size_t upper) {
  std::string t = s;
  std::replace(t.begin(), t.end(), ',', ' ');
  for (size_t i = 0; i < t.size() && i < upper; ++i) t[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
  return t;
}


struct Marc {
  TrnDeckLines& d;
  int size_elems = -1, size_nodes = -1;  // from SIZING; -1 none
  TrnDeckNodes nodes;
  std::vector<TrnDeckBrick> elems;

  bool sizing() {
    for (int r; (r = d.next()) != 0;) {
      if (r < 0) return false;
      const std::string s = plain(d.text(), 8);
      if (s.compare(0, 6, "SIZING") != 0) continue;
      int unused = 0, ne = 0, nn = 0;
      if (s.size() > 7 && std::sscanf(s.c_str() + 7, "%d %d %d", &unused, &ne, &nn) == 3) {
        if (ne < 0 || nn < 0) return d.refuse("negative count on the SIZING line") >= 0;
        size_elems = ne;
        size_nodes = nn;
      }
      break;
    }
    return d.rewind();
  }

  // The count a block reads: SIZING's, else its header's second value.
  bool header_count(int sized, const char* what, int* count) {
    if (!d.need(what)) return false;
    const std::string s = plain(d.text(), 0);
    int v[4] = {0, 0, 0, 0};
    const int n = std::sscanf(s.c_str(), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
    *count = sized;
    if (sized < 0) {
      if (n < 2) return d.refuse("the header of %s needs its count", what) >= 0;
      *count = v[1];
    }
    if (*count < 0) return d.refuse("negative count in the header of %s", what) >= 0;
    return true;
  }

  bool coordinates() {
    int count = 0;
    if (!header_count(size_nodes, "the coordinates", &count)) return false;
    for (int i = 0; i < count; ++i) {
      if (!d.need("the coordinates")) return false;
      const std::string s = plain(d.text(), 0);
      char w[4][256];
      if (std::sscanf(s.c_str(), "%255s %255s %255s %255s", w[0], w[1], w[2], w[3]) != 4)
        return d.refuse("a node line needs its number and three coordinates") >= 0;
      int num = 0;
      char extra = 0;
      if (std::sscanf(w[0], "%d%c", &num, &extra) != 1) return d.refuse("node number %s not a number", w[0]) >= 0;
      double xyz[3];
      for (int k = 0; k < 3; ++k) {
        const int len = static_cast<int>(std::strlen(w[k + 1]));
        if (len > 19 || !MarcFloat(w[k + 1], len, &xyz[k]))
          return d.refuse("coordinate \"%s\" is no real of at most 19 characters", w[k + 1]) >= 0;
      }
      if (!nodes.add(d, num, xyz)) return false;
    }
    return true;
  }

  bool connectivity() {
    int count = 0;
    if (!header_count(size_elems, "the connectivity", &count)) return false;
    for (int i = 0; i < count; ++i) {
      if (!d.need("the connectivity")) return false;
      const std::string s = plain(d.text(), 0);
      TrnDeckBrick e{0, 0, {}, d.line()};
      int type = 0;
      if (std::sscanf(s.c_str(), "%d %d", &e.num, &type) != 2)
        return d.refuse("an element line needs its number and type") >= 0;
      if (type == 7) {
        int v[10];
        if (std::sscanf(s.c_str(), "%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7], &v[8], &v[9]) != 10)
          return d.refuse("element %d of type 7 needs eight nodes", e.num) >= 0;
        std::copy(v + 2, v + 10, e.n);
        e.code = 8;
      } else {
        std::printf("Unknown element type (%d).\n", type);
      }
      elems.push_back(e);
    }
    return true;
  }

  bool read() {
    if (!sizing()) return false;
    for (int r; (r = d.next()) != 0;) {
      if (r < 0) return false;
      // The block words are compared before the commas of their lines
      // become blanks.
      std::string head = d.text().substr(0, 12);
      for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (head.compare(0, 11, "COORDINATES") == 0) {
        if (!coordinates()) return false;
      } else if (head.compare(0, 12, "CONNECTIVITY") == 0) {
        if (!connectivity()) return false;
      }
    }
    return true;
  }

};

}  // namespace

int Trn_MarcToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines d(fdi, name, "MARC deck", kLine);
  Marc m{d, -1, -1, {}, {}};
  if (!m.read()) return 0;
  return trn_write_bricks(d, fdo, m.elems, m.nodes, "Verify node order\n") ? 1 : 0;
}
