// Side files of an ANSYS deck: the neutral mesh files, nodal and surface
// pressure response files, and one material file per material.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Pos/resp_codes.h"
#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"

int trn_write_file(const std::string& name, const std::string& text, bool say) {
  FILE* fp = std::fopen(name.c_str(), "w");
  if (fp == nullptr) {
    if (say) utl_echo("Error opening file %s\n", name.c_str());
    return 0;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
  const bool closed = std::fclose(fp) == 0;
  if (!(ok && closed)) {
    if (say) utl_echo("Error writing file %s\n", name.c_str());
    return 0;
  }
  return 1;
}

void trn_add(std::string* s, const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    s->append(buf, static_cast<size_t>(n));
    return;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  s->append(big.data(), static_cast<size_t>(n));
}

namespace {

// The neutral mesh file of one dimension: header, element lines, node
// lines. 0 at an element of a kind without an order.
int conn_text(int dim, int num_elem, const ElemInfo* elems, int num_node, const NodeInfo* nodes,
              std::string* out) {
  std::string body;
  int lines = 0;
  for (int i = 0; i < num_elem; ++i) {
    const ElemInfo& e = elems[i];
    if (e.mat == -1) continue;
    const bool shell = e.type == 1 || e.type == 2;
    int count = 0;
    const int* order = shell ? nullptr : trn_linear_order(e.type, e.flavor, &count);
    if (!shell && order == nullptr) {
      utl_echo("ERROR: element %d of type (%d)\n", e.num, e.type);
      return 0;
    }
    if (shell != (dim == 2)) continue;
    static const int tri[] = {0, 2, 1}, quad[] = {0, 3, 2, 1};
    if (shell) {
      count = e.type == 1 ? 3 : 4;
      order = e.type == 1 ? tri : quad;
    }
    trn_add(&body, "%d %d ", e.num, count);
    for (int k = 0; k < count; ++k) trn_add(&body, dim == 2 && k + 1 == count ? "%d" : "%d ", e.n[order[k]]);
    body += '\n';
    ++lines;
  }
  int node_lines = 0;
  for (int i = 0; i < num_node; ++i)
    if (nodes[i].node != -1) {
      trn_add(&body, "%d %g %g %g\n", i, nodes[i].x, nodes[i].y, nodes[i].z);
      ++node_lines;
    }
  out->clear();
  trn_add(out, "%d %d %d %d\n", lines, node_lines, node_lines, dim);
  *out += body;
  return 1;
}

// Response-file node orders of the shapes, by kind and flavour.
struct MrpOrder {
  int kind, code, count;
  int f1[20], other[20];
};
const MrpOrder mrp_orders[] = {
    {4, 18, 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
    {5, 15, 5, {0, 3, 2, 1, 4}, {0, 1, 2, 3, 4}},
    {6, 12, 6, {0, 2, 1, 3, 5, 4}, {0, 1, 2, 3, 4, 5}},
    {8, 9, 8, {0, 3, 2, 1, 4, 7, 6, 5}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {10, 19, 10, {0, 4, 1, 5, 2, 6, 7, 8, 9, 3}, {0, 6, 2, 5, 1, 4, 7, 9, 8, 3}},
    {13, 16, 13, {0, 8, 3, 7, 2, 6, 1, 5, 9, 12, 11, 10, 4}, {0, 5, 1, 6, 2, 7, 3, 8, 9, 10, 11, 12, 4}},
    {15, 13, 15, {0, 8, 2, 7, 1, 6, 12, 14, 13, 3, 11, 5, 10, 4, 9},
     {0, 6, 1, 7, 2, 8, 12, 13, 14, 3, 9, 4, 10, 5, 11}},
    {20, 10, 20, {0, 11, 3, 10, 2, 9, 1, 8, 16, 19, 18, 17, 4, 15, 7, 14, 6, 13, 5, 12},
     {0, 8, 1, 9, 2, 10, 3, 11, 16, 17, 18, 19, 4, 12, 5, 13, 6, 14, 7, 15}},
};

const MrpOrder* mrp_order(int kind) {
  for (const MrpOrder& o : mrp_orders)
    if (o.kind == kind) return &o;
  return nullptr;
}

}  // namespace

const int* trn_mrp_order(int kind, bool first, int* code, int* count) {
  const MrpOrder* o = mrp_order(kind);
  if (o == nullptr) return nullptr;
  *code = o->code;
  *count = o->count;
  static const int t0[] = {0, 2, 1, 3};
  return first ? o->f1 : kind == 4 ? t0 : o->other;
}

int trn_kind_code(int kind) {
  const MrpOrder* o = mrp_order(kind);
  return o ? o->code : -1;
}

int save_elements_linear(int num_elem, const ElemInfo* elems, int num_node, const NodeInfo* nodes,
                         const char* base) {
  std::string solid, shell;
  if (!conn_text(3, num_elem, elems, num_node, nodes, &solid)) return 0;
  if (!trn_write_file(std::string(base) + "_3d.conn", solid, true)) return 0;
  if (!conn_text(2, num_elem, elems, num_node, nodes, &shell)) return 0;
  return trn_write_file(std::string(base) + "_2d.conn", shell, true);
}

int save_MRP(const char* file, const ElemInfo* elems, int num_elem, const NodeInfo* nodes,
             int num_node, int nfv, const FEMDataInfo* values, const int* codes, int extrapolate) {
  std::string body;
  int lines = 0, node_lines = 0;
  for (int i = 0; i < num_elem; ++i) {
    const ElemInfo& e = elems[i];
    if (e.mat == -1) continue;
    int code = 0, count = 0;
    const int* order = trn_mrp_order(e.type, e.type == 4 ? e.flavor != 0 : e.flavor == 1, &code, &count);
    if (order == nullptr) {
      // Shells and unknown shapes have no element class here: left out.
      utl_echo("ERROR: element with type (%d)\n", e.type);
      continue;
    }
    trn_add(&body, "%d %d %d %d ", i + 1, e.mat, code, count);
    for (int k = 0; k < count; ++k) trn_add(&body, k + 1 < count ? "%d " : "%d\n", e.n[order[k]]);
    ++lines;
  }
  for (int i = 0; i < num_node; ++i)
    if (nodes[i].node != -1) {
      trn_add(&body, "%d  %g  %g  %g\n", i, nodes[i].x, nodes[i].y, nodes[i].z);
      ++node_lines;
    }
  for (int k = 0; k < nfv; ++k) trn_add(&body, "%d  ", codes[k]);
  body += '\n';
  for (int i = 0; i < num_node; ++i) {
    if (nodes[i].node == -1) continue;
    const bool has = values[i].node != -1;
    trn_add(&body, "%d  %d\n", has ? values[i].node : i, has ? 1 : 0);
    for (int k = 0; k < nfv; ++k) trn_add(&body, "%lg  ", values[i].data[k]);
    body += '\n';
  }
  std::string text = "%+ ansys nodal values\n";
  trn_add(&text, "%d %d %d %d %d %d\n", lines, node_lines, nfv, 0, 0, extrapolate);
  return trn_write_file(file, text + body, true);
}

int save_sfe_MRP(const char* file, const NodeInfo* nodes, int num_node, const SfeInfo* sfe,
                 int num_sfe) {
  HashTable used = NewHashTable();
  std::vector<int> slots;  // by number of first use
  std::string elems, values;
  int lines = 0;
  for (int r = 0; r < num_sfe; ++r) {
    const SfeInfo& s = sfe[r];
    if (s.num_node != 3 && s.num_node != 4) continue;  // no face: nothing to load
    bool ok = true;
    for (int k = 0; k < s.num_node; ++k) ok = ok && s.node[k] >= 0 && s.node[k] < num_node;
    if (!ok) continue;
    for (int k = 0; k < s.num_node; ++k)
      if (HashRetrieve(used, s.node[k]) < 0) {
        HashInsert(used, s.node[k]);
        slots.push_back(s.node[k]);
      }
    ++lines;
    trn_add(&elems, "%d %d %d %d ", lines, 0, s.num_node == 3 ? 2 : 3, s.num_node);
    for (int k = 0; k < s.num_node; ++k)
      trn_add(&elems, k + 1 < s.num_node ? "%d " : "%d\n", s.node[k]);
    trn_add(&values, "%d  %d  %d\n", lines, s.num_node, 1);
    for (int k = 0; k < s.num_node; ++k) trn_add(&values, "%16.9g ", s.pres[k]);
    values += '\n';
  }
  HashFree(used);
  std::string text = "%+ element surface pressure\n";
  trn_add(&text, "%d %d %d %d %d %d\n", lines, static_cast<int>(slots.size()), 0, 1, 0, 0);
  text += elems;
  for (int s : slots) trn_add(&text, "%d %16.9g %16.9g %16.9g\n", s, nodes[s].x, nodes[s].y, nodes[s].z);
  text += "7\n";
  text += values;
  return trn_write_file(file, text, true);
}

int CompareTemp(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

// Brings a table onto the merged temperature list: its own temperatures
// keep their values, the rest are taken from the nearest ones (the ends)
// or interpolated linearly in temperature.
void complete(MatTemp* t, const std::vector<double>& temps) {
  std::vector<double> data(temps.size(), 0.0);
  std::vector<char> real(temps.size(), 0);
  for (size_t i = 0; i < temps.size(); ++i)
    for (int k = 0; k < t->tcnt && k < static_cast<int>(t->temp.size()); ++k)
      if (t->temp_set[k] && t->data_set[k] && t->temp[k] == temps[i]) {
        data[i] = t->data[k];
        real[i] = 1;
        break;
      }
  int prev = -1;
  for (size_t i = 0; i < temps.size(); ++i) {
    if (!real[i]) continue;
    const int cur = static_cast<int>(i);
    if (prev < 0) {
      for (int j = 0; j < cur; ++j) data[j] = data[cur];
    } else {
      for (int j = prev + 1; j < cur; ++j)
        data[j] = data[prev] + (data[cur] - data[prev]) * (temps[j] - temps[prev]) /
                                   (temps[cur] - temps[prev]);
    }
    prev = cur;
  }
  if (prev >= 0)
    for (size_t j = static_cast<size_t>(prev) + 1; j < temps.size(); ++j) data[j] = data[prev];
  t->temp = temps;
  t->data = data;
  t->temp_set.assign(temps.size(), 1);
  t->data_set.assign(temps.size(), 1);
  t->tcnt = static_cast<int>(temps.size());
}

const char* const mat_code_table[] = {
    "TEMP", "EX",   "EY",   "EZ",   "ALPX", "ALPY", "ALPZ", "REFT", "PRXY", "PRYZ", "PRXZ", "NUXY", "NUYZ",
    "NUXZ", "GXY",  "GYZ",  "GXZ",  "DAMP", "MU",   "DENS", "C",    "ENTH", "KXX",  "KYY",  "KZZ",  "K1C"};

bool known_label(const std::string& l, const char* const* labels) {
  if (labels) {
    for (; *labels; ++labels)
      if (l == *labels) return true;
    return false;
  }
  for (const char* c : mat_code_table)
    if (l == c) return true;
  return false;
}

}  // namespace

int write_materials(const char* deck, const int* mat_ids, int num_mat, MatTemp* tables,
                    int num_tables, const char* mat_word, const char* value_format,
                    const char* const* labels) {
  for (int k = 0; k < num_mat; ++k) {
    const int id = mat_ids[k];
    std::vector<double> temps;
    for (int t = 0; t < num_tables; ++t) {
      if (tables[t].id != id) continue;
      for (int i = 0; i < tables[t].tcnt && i < static_cast<int>(tables[t].temp.size()); ++i)
        if (tables[t].temp_set[i] &&
            std::find(temps.begin(), temps.end(), tables[t].temp[i]) == temps.end())
          temps.push_back(tables[t].temp[i]);
    }
    if (temps.size() > 1) std::qsort(temps.data(), temps.size(), sizeof(double), CompareTemp);
    bool ortho = false;
    const MatTemp* first = nullptr;
    for (int t = 0; t < num_tables; ++t) {
      if (tables[t].id != id) continue;
      complete(&tables[t], temps);
      if (first == nullptr) first = &tables[t];
      if (tables[t].label == "EY") ortho = true;
    }
    const std::string name = std::string(deck) + "_mat_" + std::to_string(k + 1);
    utl_echo("Saving material %d to file: %s\n", k + 1, name.c_str());
    std::string text;
    trn_add(&text, "Material:  %d  %s_%d  %s\n", id, mat_word, id, ortho ? "ORTHOLE" : "ISOLE");
    trn_add(&text, "TEMP %d \n", first ? first->tcnt : 0);
    if (first)
      for (double v : first->temp) trn_add(&text, value_format, v);
    text += '\n';
    for (int t = 0; t < num_tables; ++t) {
      if (tables[t].id != id || !known_label(tables[t].label, labels)) continue;
      trn_add(&text, "%s %d \n", tables[t].label.c_str(), tables[t].tcnt);
      for (double v : tables[t].data) trn_add(&text, value_format, v);
      text += '\n';
    }
    if (!trn_write_file(name, text, true)) return 0;
  }
  return 1;
}
