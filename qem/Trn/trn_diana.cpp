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

struct Element {
  int code;  // 20 a CHX60 brick, 0 a type not translated
  int num;
  int n[8];  // corners
  int line;
};

struct Diana {
  TrnDeckLines& d;
  TrnDeckNodes nodes;
  std::vector<Element> elems;
  bool pending = false;  // the current line ended a block: examine it again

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
        pending = true;
        return true;
      }
      const int first_line = d.line();
      if (!d.need("an element's second line")) return false;
      TrnScan s2{d.text().c_str()};
      if (s2.ints(n + 10, 10) != 10) return d.refuse("element %d needs ten nodes on its second line", num) >= 0;
      for (int k = 0; k < 20; ++k)
        if (n[k] < 0) return d.refuse_at(first_line, "an element names a negative node number") >= 0;
      Element e{0, num, {}, first_line};
      if (type.size() <= kTypeName && type.compare(0, 5, "CHX60") == 0) {
        e.code = 20;
        for (int k = 0; k < 8; ++k) e.n[k] = n[kCorners[k]];
      } else {
        std::printf("Unknown element type (%d).\n", num);
      }
      elems.push_back(e);
    }
  }

  bool read() {
    for (;;) {
      if (!pending) {
        const int r = d.next();
        if (r < 0) return false;
        if (r == 0) return true;
      }
      pending = false;
      const std::string s = upper10(d.text());
      // 'COORDI' and its full form 'COORDINATES'.
      if (s.compare(0, 7, "'COORDI") == 0) {
        if (!coordinates()) return false;
      } else if (s.compare(0, 6, "CONNEC") == 0) {
        if (!connectivity()) return false;
      }
    }
  }

  bool write(FILE* out) {
    if (elems.empty()) return d.refuse_at(d.line(), "no element to translate") >= 0;
    for (const Element& e : elems) {
      if (e.code != 20) {
        std::printf("ERROR: element with type (%d)\n", e.code);
        return d.refuse_at(e.line, "element of a type not translated") >= 0;
      }
      for (int k = 0; k < 8; ++k)
        if (!nodes.has(e.n[k]))
          return d.refuse_at(e.line, "an element names a node without a coordinates line") >= 0;
    }
    // The bound is the node count unless the numbers run past it.
    std::string text;
    trn_add(&text, "%d %d %d\n", static_cast<int>(elems.size()), nodes.count(), std::max(nodes.count(), nodes.largest));
    for (const Element& e : elems) {
      std::printf("Verify element node order\n");
      trn_add_element(&text, e.num, 8, e.n);
    }
    nodes.write(&text);
    return trn_write_conn(d, out, text);
  }
};

}  // namespace

int Trn_DianaToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines d(fdi, name, "DIANA deck", kLine);
  Diana a{d, {}, {}, false};
  if (!a.read()) return 0;
  return a.write(fdo) ? 1 : 0;
}
