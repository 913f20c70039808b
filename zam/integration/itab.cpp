#include "itab.h"

#include <atomic>
#include <cstdio>

#include "f_format.h"

ItabTables itab;

void itab_init(int table) {
  if (table < 0 || table >= itab_table_count) return;
  itab.table_size[table] = 0;
}

void itab_add_rule(int table, double distance, int code, int order1, int order2) {
  if (table < 0 || table >= itab_table_count) return;
  int& size = itab.table_size[table];
  if (size >= itab_rule_limit) return;
  itab.Table[table][size] = ItabRow{distance, code, order1, order2, {0, 0}};
  ++size;
}

bool itab_lookup(int table, double value, int& code, int& order1, int& order2) {
  if (table < 0 || table >= itab_table_count || itab.table_size[table] == 0 ||
      itab.Table[table][itab.table_size[table] - 1].distance > 0.0) {
    out_printf(" Integration request error, table %d \n", table);
    return false;
  }
  int size = itab.table_size[table], r = 0;
  while (r < size - 1 && itab.Table[table][r].distance > value) ++r;
  ItabRow& row = itab.Table[table][r];
  code = row.code;
  order1 = row.order1;
  order2 = row.order2;
  // assembly threads look rules up at the same time
  std::atomic_ref<int>(row.chosen[0]).fetch_add(1, std::memory_order_relaxed);
  return true;
}

void itab_define() {
  for (int t = 0; t < itab_table_count; ++t) itab_init(t);
  struct Row {
    int table;
    double distance;
    int code, order1, order2;
  };
  const Row rows[] = {
      // radial-rule tables
      {2, 2, 0, 6, 0}, {2, 1, 0, 8, 0}, {2, 0.5, 0, 10, 0}, {2, 0.25, 0, 12, 0},
      {2, -1, 0, 24, 0}, {6, -1, 0, 5, 0}, {7, -1, 5, 4, 0}, {8, -1, 15, 4, 0},
      {9, -1, 3, 4, 0}, {14, -1, 17, 5, 0},
      // Sijk on and off the element
      {3, -1, 2, 8, 8}, {11, 4, 1, 4, 0}, {11, 2, 1, 6, 0}, {11, 1, 1, 8, 0},
      {11, -1, 10, 14, 2},
      // Uik/Pik and the Vik families on and off the element
      {4, -1, 12, 6, 7}, {12, 2, 1, 6, 6}, {12, 1, 1, 8, 8}, {12, 0.5, 2, 8, 8},
      {12, 0.25, 2, 12, 12}, {12, 0.125, 2, 24, 24}, {12, -1, -2, 48, 48},
      // a graded product-rule table no integrator refers to
      {5, 1, 0, 6, 6}, {5, 0.5, 0, 6, 6}, {5, 0.25, 0, 8, 8}, {5, 0.125, 0, 12, 12},
      {5, 0.06, 0, 12, 24}, {5, -1, 0, 24, 48},
      // potential and load kernels off and on the element
      {21, -1, 1, 12, 12}, {22, -1, 12, 6, 9},
  };
  for (const Row& r : rows) itab_add_rule(r.table, r.distance, r.code, r.order1, r.order2);
}
