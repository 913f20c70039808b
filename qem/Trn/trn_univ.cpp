// The I-DEAS universal file as a neutral mesh: the nodes of dataset 2411
// and the twenty-node bricks (descriptor 116) and fifteen-node wedges
// (descriptor 113) of dataset 2412, written by their corners. The file is
// read and checked whole before anything is written; a file refused leaves
// the neutral mesh empty, after the reason and a line naming the file and
// its line.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

const size_t kLine = 254;
// The largest node and element labels taken: every node label up to the
// largest is written.
const int kMaxLabel = 10000000;

struct Coord {
  bool set = false;
  double x = 0, y = 0, z = 0;
};

struct Element {
  int code;  // 8 brick, 6 wedge
  int c[8];  // corners
  int line;
};

// The first integer of a line, or false.
bool first_int(const std::string& s, int* v) {
  TrnScan t{s.c_str()};
  return t.int_(v);
}

struct Univ {
  TrnDeckLines& d;
  std::vector<Coord> coords;       // by node label
  std::map<int, Element> elems;    // by element label
  int largest = 0, num_nodes = 0;

  // Dataset 2411: a record of the label and three values, one of the
  // coordinates (D exponents read as E), until the label -1.
  bool nodes() {
    for (;;) {
      if (!d.need("the node dataset")) return false;
      TrnScan s{d.text().c_str()};
      int v[4];
      if (s.ints(v, 4) < 1) return d.refuse("a node record needs its label") >= 0;
      if (v[0] == -1) return true;
      if (v[0] < 1 || v[0] > kMaxLabel) return d.refuse("node label %d outside 1 to %d", v[0], kMaxLabel) >= 0;
      if (!d.need("a node's coordinates")) return false;
      std::string text = d.text();
      std::replace(text.begin(), text.end(), 'D', 'E');
      TrnScan c{text.c_str()};
      double xyz[3];
      if (!c.real(&xyz[0]) || !c.real(&xyz[1]) || !c.real(&xyz[2]))
        return d.refuse("a node's coordinates record needs three reals") >= 0;
      if (static_cast<size_t>(v[0]) >= coords.size()) coords.resize(std::max<size_t>(static_cast<size_t>(v[0]) + 1, coords.size() * 2));
      Coord& p = coords[static_cast<size_t>(v[0])];
      p.set = true;
      p.x = xyz[0];
      p.y = xyz[1];
      p.z = xyz[2];
      largest = std::max(largest, v[0]);
      ++num_nodes;
    }
  }

  // Reads the node labels of an element: records of eight.
  bool labels(int count, int* out) {
    for (int at = 0; at < count;) {
      if (!d.need("an element's node records")) return false;
      TrnScan s{d.text().c_str()};
      const int want = std::min(8, count - at);
      if (s.ints(out + at, want) != want) return d.refuse("a node record needs %d node labels", want) >= 0;
      at += want;
    }
    return true;
  }

  // Dataset 2412 until the label -1.
  bool elements() {
    for (;;) {
      if (!d.need("the element dataset")) return false;
      TrnScan s{d.text().c_str()};
      int v[6];
      const int n = s.ints(v, 6);
      if (n >= 1 && v[0] == -1) return true;
      if (n != 6) return d.refuse("an element record needs six integers") >= 0;
      const int label = v[0], descriptor = v[1], count = v[5];
      const int line = d.line();
      std::printf("Element %d\n", label);
      if (label < 1 || label > kMaxLabel) return d.refuse("element label %d outside 1 to %d", label, kMaxLabel) >= 0;
      if (count < 1 || count > 1000) return d.refuse("element %d of %d nodes", label, count) >= 0;
      // Beams carry a record of their orientation before their nodes.
      if (descriptor >= 11 && descriptor <= 24 && !d.need("a beam's orientation record")) return false;
      std::vector<int> nodes(static_cast<size_t>(count));
      if (!labels(count, nodes.data())) return false;
      Element e{0, {}, line};
      if (descriptor == 116 || descriptor == 113) {
        const bool brick = descriptor == 116;
        if (count != (brick ? 20 : 15))
          return d.refuse_at(line, brick ? "a descriptor 116 element has 20 nodes" : "a descriptor 113 element has 15 nodes") >= 0;
        static const int brick_corners[8] = {0, 2, 4, 6, 12, 14, 16, 18};
        static const int wedge_corners[6] = {0, 2, 4, 9, 11, 13};
        e.code = brick ? 8 : 6;
        for (int k = 0; k < e.code; ++k) e.c[k] = nodes[static_cast<size_t>(brick ? brick_corners[k] : wedge_corners[k])];
        elems[label] = e;
      } else {
        std::printf("Found element type %d\n", descriptor);
      }
    }
  }

  // Passes over a dataset up to its closing line.
  bool skip(int code) {
    for (;;) {
      const int r = d.next();
      if (r < 0) return false;
      if (r == 0) return d.refuse_at(d.line() + 1, ("the file ends inside dataset " + std::to_string(code)).c_str()) >= 0;
      int v = 0;
      if (first_int(d.text(), &v) && v == -1) return true;
    }
  }

  bool read() {
    for (;;) {
      const int r = d.next();
      if (r < 0) return false;
      if (r == 0) return true;
      int v = 0;
      if (!first_int(d.text(), &v) || v != -1) continue;
      const int at = d.next();
      if (at < 0) return false;
      if (at == 0) return true;
      int code = 0;
      if (!first_int(d.text(), &code)) return d.refuse("a dataset opens with its number") >= 0;
      std::printf("Found code : %d\n", code);
      if (code == 2411) {
        if (!nodes()) return false;
      } else if (code == 2412) {
        // The element dataset ends the reading.
        return elements();
      } else if (!skip(code)) {
        return false;
      }
    }
  }

  bool write(FILE* out) {
    std::printf("Number of nodes is : %d\n", num_nodes);
    if (elems.empty()) return d.refuse_at(d.line(), "no element to translate") >= 0;
    for (const auto& [label, e] : elems)
      for (int k = 0; k < e.code; ++k)
        if (e.c[k] < 1 || e.c[k] > largest || !coords[static_cast<size_t>(e.c[k])].set) {
          char what[96];
          std::snprintf(what, sizeof what, "element %d names node %d, which has no node record", label, e.c[k]);
          return d.refuse_at(e.line, what) >= 0;
        }
    std::string text;
    trn_add(&text, "%d %d\n", static_cast<int>(elems.size()), largest);
    for (const auto& [label, e] : elems) {
      int count = 0;
      const int* order = trn_linear_order(e.code, 1, &count);
      trn_add_element(&text, label, count, e.c, order);
    }
    for (int i = 1; i <= largest; ++i) {
      const Coord& p = coords[static_cast<size_t>(i)];
      trn_add(&text, "%d %e %e %e\n", i, p.x, p.y, p.z);
    }
    text += "-1\n";
    return trn_write_conn(d, out, text);
  }
};

}  // namespace

int Trn_UnivToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines d(fdi, name, "universal file", kLine);
  Univ u{d, {}, {}, 0, 0};
  if (!u.read()) return 0;
  return u.write(fdo) ? 1 : 0;
}
