// The DIANA deck as a neutral mesh: the nodes of its 'COORDI' block and the
// twenty-node bricks (CHX60) of its CONNEC block, written by their corners.
// The deck is read and checked whole before anything is written; a deck
// refused leaves the neutral mesh empty, after the reason and a line naming
// the deck and its line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

const size_t kLine = 254;
// The longest element type name kept; longer names are no known type.
const size_t kTypeName = 32;
// Positions of a CHX60 brick's corners among its twenty nodes.
const int kCorners[8] = {0, 6, 4, 2, 12, 18, 16, 14};

std::string upper10(const std::string& s) {
  std::string t = s;
  for (size_t i = 0; i < t.size() && i < 10; ++i) t[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
  return t;
}


struct Diana {
  TrnDeckLines& d;
  TrnDeckNodes nodes;
  std::vector<TrnDeckBrick> elems;

  // The coordinates' lines while they give a node number and three
  // coordinates.
  bool coordinates() {
    for (;;) {
      const int r = d.next();
      if (r <= 0) return r == 0;
      TrnScan s{d.text().c_str()};
      int num = 0;
      double xyz[3];
      if (!s.int_(&num) || !s.real(&xyz[0]) || !s.real(&xyz[1]) || !s.real(&xyz[2])) return true;
      if (!nodes.add(d, num, xyz)) return false;
    }
  }

  // Two lines an element: number, type name and ten nodes, then ten more.
  bool connectivity() {
    for (;;) {
      const int r = d.next();
      if (r <= 0) return r == 0;
      TrnScan s{d.text().c_str()};
      int num = 0;
      std::string type;
      int n[20];
      if (!s.int_(&num) || !s.word(&type) || s.ints(n, 10) != 10) {
        d.hold();
        return true;
      }
      const int first_line = d.line();
      if (!d.need("an element's second line")) return false;
      TrnScan s2{d.text().c_str()};
      if (s2.ints(n + 10, 10) != 10) return d.refuse("element %d needs ten nodes on its second line", num) >= 0;
      for (int k = 0; k < 20; ++k)
        if (n[k] < 0) return d.refuse_at(first_line, "an element names a negative node number") >= 0;
      TrnDeckBrick e{0, num, {}, first_line};
      if (type.size() <= kTypeName && type.compare(0, 5, "CHX60") == 0) {
        e.code = 8;
        for (int k = 0; k < 8; ++k) e.n[k] = n[kCorners[k]];
      } else {
        std::printf("Unknown element type (%d).\n", num);
      }
      elems.push_back(e);
    }
  }

  bool read() {
    for (;;) {
      const int r = d.next();
      if (r <= 0) return r == 0;
      const std::string s = upper10(d.text());
      // 'COORDI' and its full form 'COORDINATES'.
      if (s.compare(0, 7, "'COORDI") == 0) {
        if (!coordinates()) return false;
      } else if (s.compare(0, 6, "CONNEC") == 0) {
        if (!connectivity()) return false;
      }
    }
  }

};

}  // namespace

int Trn_DianaToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines d(fdi, name, "DIANA deck", kLine);
  Diana a{d, {}, {}};
  if (!a.read()) return 0;
  return trn_write_bricks(d, fdo, a.elems, a.nodes, "Verify element node order\n") ? 1 : 0;
}
