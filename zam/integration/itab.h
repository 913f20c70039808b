// Integration-rule tables: small tables of (distance, code, order1, order2)
// rows from which the integrators pick a rule by a distance ratio or a shape
// parameter. A row is chosen by the first row whose distance is at most the
// value looked up; a usable table ends with a row of distance 0 or less.
#pragma once

constexpr int itab_table_count = 25;   // tables 0..24
constexpr int itab_row_capacity = 10;  // storage per table
constexpr int itab_rule_limit = 9;     // rules a table takes

struct ItabRow {
  double distance;
  int code, order1, order2;
  int chosen[2];  // how often the row was chosen (kept for inspection)
};
struct ItabTables {
  int table_size[itab_table_count];
  ItabRow Table[itab_table_count][itab_row_capacity];
};
extern ItabTables itab;

// Defines the solver's tables (called once at start-up).
void itab_define();
void itab_init(int table);
// Appends a row; a table number outside 0..24 or a rule beyond the ninth is
// ignored.
void itab_add_rule(int table, double distance, int code, int order1, int order2);
// Sets code and orders from the row chosen by value. A table outside
// 0..24, empty or without a closing row prints
// " Integration request error, table %d \n", leaves the outputs unset and
// returns false.
bool itab_lookup(int table, double value, int& code, int& order1, int& order2);
