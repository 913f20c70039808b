#pragma once
// The model's duplicate index: the middles of its curves and the centres of
// its patches sorted into cubic cells, and its groups by table key, so that
// a duplicate test looks only at the items that can lie within its
// tolerance. The tests walk what the index gives in table-key order and
// verify each item afresh, so they answer exactly as the walk of the whole
// table does.
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "Att/tbl.h"
#include "qem/Gobj/gobj.h"

typedef struct _QemGridEntry {
  tblKey key;  // the item's key in the model's table
  OdcObject obj;
  GeoPoint at;  // its middle or centre when it was entered
} QemGridEntry;

// Points in cells of edge h; points the cells cannot hold (not finite, or
// too far out for a cell number) are kept aside and given to every query.
class QemPointGrid {
 public:
  void clear(double h);
  double cell() const { return h_; }
  std::size_t size() const { return count_; }
  void add(const QemGridEntry& e);
  // Every entry whose point may lie closer than r to p (a superset of
  // them), in key order; every entry when the cells cannot bound the ball;
  // none when r is not above 0 (nothing lies closer than that).
  void near(const GeoPoint& p, float r, std::vector<QemGridEntry>* out) const;

 private:
  struct Key {
    long long x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  bool key_of(const GeoPoint& p, Key* k) const;
  double h_ = 1.0;
  std::size_t count_ = 0;
  std::unordered_map<Key, std::vector<QemGridEntry>, KeyHash> cells_;
  std::vector<QemGridEntry> aside_;
};

typedef struct QemDupIndex {
  bool valid = false;
  unsigned long epoch = 0;  // qem_indexed_geometry_epoch when built
  int entries = 0;          // the table's entry count it accounts for
  QemPointGrid curves, patches;
  std::map<tblKey, OdcObject> groups;
} QemDupIndex;

// The key tblADD gives the next record of the table.
tblKey qem_table_next_key(tblHandle table);
