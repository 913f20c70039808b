// Side files of an ANSYS deck: the neutral mesh files, nodal and surface
// pressure response files, and one material file per material.
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_material_file.h"
#include "Pos/resp_codes.h"
#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"

// Turns the translator's element, node, pressure and material tables into text side files. The
// mesh and nodal response writers make a first pass to count lines, since the counts stand in the
// header, and a second pass that emits with the same tests through a TrnOut; the two passes must
// skip the same elements and nodes. The surface pressure and material writers build their text
// whole and hand it to trn_write_file. Element kinds and flavours must be set before the mesh and
// nodal response files are written, because the node orders are chosen from them. The writers
// return 1 on success and 0 on failure.
int trn_write_file(const std::string& name, const std::string& text, bool say) {
  FILE* fp = std::fopen(name.c_str(), "w");
  if (fp == nullptr) {
    if (say) utl_echo("Error opening file %s\n", name.c_str());
    return 0;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
  // Buffered text may reach the disk only at the close, so a full disk can show up here first. The
  // close also runs after a short write, so the handle is released either way.
  const bool closed = std::fclose(fp) == 0;
  if (!(ok && closed)) {
    if (say) utl_echo("Error writing file %s\n", name.c_str());
    return 0;
  }
  return 1;
}

namespace {

void add_v(std::string* s, const char* fmt, va_list ap) {
  char buf[256];
  va_list again;
  // The first vsnprintf uses up ap, so a second formatting needs its own copy taken beforehand.
  va_copy(again, ap);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  // A result of 255 characters still fits beside the terminating null; 256 or more goes to the
  // heap buffer. A negative n, a formatting error, appends nothing.
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
    s->append(buf, static_cast<size_t>(n));
  } else if (n >= 0) {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, again);
    s->append(big.data(), static_cast<size_t>(n));
  }
  va_end(again);
}

// The buffer goes to the file once it holds this much.
constexpr size_t out_chunk = size_t{1} << 20;

// After one failed write ok stays false and later text is dropped, so the buffer stays bounded and
// trn_out_close reports the failure once.
void out_flush(TrnOut* o) {
  if (o->fp != nullptr && !o->buf.empty() && o->ok)
    o->ok = std::fwrite(o->buf.data(), 1, o->buf.size(), o->fp) == o->buf.size();
  o->buf.clear();
}

void out_keep(TrnOut* o) {
  if (o->buf.size() >= out_chunk) out_flush(o);
}

}  // namespace

void trn_add(std::string* s, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  add_v(s, fmt, ap);
  va_end(ap);
}

TrnOut::~TrnOut() {
  // Text still in buf is not written here. trn_out_close sets fp to null, so a file it closed is
  // not closed twice.
  if (fp != nullptr) std::fclose(fp);
}

TrnOut& TrnOut::operator+=(const std::string& s) {
  buf += s;
  out_keep(this);
  return *this;
}

TrnOut& TrnOut::operator+=(const char* s) {
  buf += s;
  out_keep(this);
  return *this;
}

TrnOut& TrnOut::operator+=(char c) {
  buf += c;
  out_keep(this);
  return *this;
}

void trn_put_int(TrnOut* out, int v, const char* after) {
  char digits[16];
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code needs no test. No null is written, hence the append up to r.ptr.
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
  out->buf.append(digits, r.ptr);
  out->buf += after;
  out_keep(out);
}

void trn_put_g(TrnOut* out, double v, const char* after) {
  // Six significant digits, the shorter of fixed and exponent form, as
  // printf's "%g" gives them.
  char digits[32];
  // For example 0.5 gives "0.5" and 1234567 gives "1.23457e+06". Six digits with sign and exponent
  // stay well under 32 characters.
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 6);
  out->buf.append(digits, r.ptr);
  out->buf += after;
  out_keep(out);
}

void trn_add(TrnOut* out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  add_v(&out->buf, fmt, ap);
  va_end(ap);
  out_keep(out);
}

int trn_out_open(TrnOut* out, const std::string& name, bool say) {
  out->name = name;
  out->say = say;
  out->ok = true;
  out->buf.clear();
  // A flush comes only after an append has reached the chunk size, so the extra 4096 bytes let the
  // append that crosses it fit without a reallocation.
  out->buf.reserve(out_chunk + 4096);
  out->fp = std::fopen(name.c_str(), "w");
  if (out->fp == nullptr) {
    if (say) utl_echo("Error opening file %s\n", name.c_str());
    return 0;
  }
  return 1;
}

int trn_out_close(TrnOut* out) {
  // No message here: a failed open has already given its own.
  if (out->fp == nullptr) return 0;
  out_flush(out);
  const bool closed = std::fclose(out->fp) == 0;
  out->fp = nullptr;
  if (!(out->ok && closed)) {
    if (out->say) utl_echo("Error writing file %s\n", out->name.c_str());
    return 0;
  }
  return 1;
}

namespace {

// The node order of an element in the neutral mesh file of one dimension:
// null (count 0) for an element of the other dimension or none, null with
// *bad set for a kind without an order.
const int* conn_order(int dim, const ElemInfo& e, int* count, bool* bad) {
  *count = 0;
  *bad = false;
  // Material -1 marks an element to be left out, which is not an error, so bad stays false.
  if (e.mat == -1) return nullptr;
  const bool shell = e.type == 1 || e.type == 2;
  const int* order = shell ? nullptr : trn_linear_order(e.type, e.flavor, count);
  // This test comes before the one on dimension, so a kind without an order stops the file of
  // either dimension.
  if (!shell && order == nullptr) {
    *bad = true;
    return nullptr;
  }
  // A brick with dim 2 gives false != true and is skipped, as is a shell with dim 3. The count
  // filled in by trn_linear_order is then reset.
  if (shell != (dim == 2)) {
    *count = 0;
    return nullptr;
  }
  // Both orders keep the first corner and reverse the direction round the face.
  static const int tri[] = {0, 2, 1}, quad[] = {0, 3, 2, 1};
  if (shell) {
    *count = e.type == 1 ? 3 : 4;
    return e.type == 1 ? tri : quad;
  }
  return order;
}

// The neutral mesh file of one dimension: header, element lines, node
// lines. 0 at an element of a kind without an order, before the file is
// made.
int conn_file(int dim, int num_elem, const ElemInfo* elems, int num_node, const NodeInfo* nodes,
              const std::string& name) {
  int lines = 0, count = 0;
  bool bad = false;
  for (int i = 0; i < num_elem; ++i) {
    if (conn_order(dim, elems[i], &count, &bad) != nullptr) ++lines;
    if (bad) {
      utl_echo("ERROR: element %d of type (%d)\n", elems[i].num, elems[i].type);
      return 0;
    }
  }
  int node_lines = 0;
  for (int i = 0; i < num_node; ++i) node_lines += nodes[i].node != -1;
  TrnOut out;
  if (!trn_out_open(&out, name, true)) return 0;
  // The node count is written twice, before the dimension. All nodes in use are listed, whether or
  // not an element of this dimension refers to them.
  trn_add(&out, "%d %d %d %d\n", lines, node_lines, node_lines, dim);
  for (int i = 0; i < num_elem; ++i) {
    const ElemInfo& e = elems[i];
    const int* order = conn_order(dim, e, &count, &bad);
    if (order == nullptr) continue;
    trn_put_int(&out, e.num, " ");
    trn_put_int(&out, count, " ");
    for (int k = 0; k < count; ++k) trn_put_int(&out, e.n[order[k]], dim == 2 && k + 1 == count ? "" : " ");
    out += '\n';
  }
  for (int i = 0; i < num_node; ++i)
    if (nodes[i].node != -1) {
      // Nodes are named by their slot i, not by nodes[i].node, because the element lines above
      // hold slots too.
      trn_put_int(&out, i, " ");
      trn_put_g(&out, nodes[i].x, " ");
      trn_put_g(&out, nodes[i].y, " ");
      trn_put_g(&out, nodes[i].z, "\n");
    }
  return trn_out_close(&out);
}

// Response-file node orders of the shapes, by kind and flavour.
struct MrpOrder {
  // Only the first count entries of f1 and other are meaningful; the shorter shapes leave the rest
  // zero.
  int kind, code, count;
  int f1[20], other[20];
};
// The quadratic rows alternate corners and mid-side nodes. In the 20-node row, other runs through
// 0 to 3 interleaved with 8 to 11, then 16 to 19, then 4 to 7 interleaved with 12 to 15; f1 goes
// round the same rings the opposite way.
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
  // The linear tetrahedron's two table rows are equal, so its exchanged order comes from here
  // instead of from the table.
  static const int t0[] = {0, 2, 1, 3};
  return first ? o->f1 : kind == 4 ? t0 : o->other;
}

int trn_kind_code(int kind) {
  const MrpOrder* o = mrp_order(kind);
  return o ? o->code : -1;
}

int save_elements_linear(int num_elem, const ElemInfo* elems, int num_node, const NodeInfo* nodes,
                         const char* base) {
  // Corner orders are applied during writing, so the elements must not have been through
  // reorder_eleminfo: for flavour 1 the order is its own inverse and a second use would undo the
  // first. A failure here leaves the 2D file unwritten.
  if (!conn_file(3, num_elem, elems, num_node, nodes, std::string(base) + "_3d.conn")) return 0;
  return conn_file(2, num_elem, elems, num_node, nodes, std::string(base) + "_2d.conn");
}

int save_MRP(const char* file, const ElemInfo* elems, int num_elem, const NodeInfo* nodes,
             int num_node, int nfv, const FEMDataInfo* values, const int* codes, int extrapolate) {
  auto order_of = [&](const ElemInfo& e, int* code, int* count) -> const int* {
    if (e.mat == -1) return nullptr;
    // A linear tetrahedron takes the first order for any flavour but 0, the other kinds only for
    // flavour 1. With flavour 2, a tetrahedron gets f1 and a brick gets other.
    return trn_mrp_order(e.type, e.type == 4 ? e.flavor != 0 : e.flavor == 1, code, count);
  };
  int lines = 0, node_lines = 0, code = 0, count = 0;
  for (int i = 0; i < num_elem; ++i) {
    const ElemInfo& e = elems[i];
    if (order_of(e, &code, &count) != nullptr) ++lines;
    // Shells and unknown shapes have no element class here: left out.
    else if (e.mat != -1) utl_echo("ERROR: element with type (%d)\n", e.type);
  }
  for (int i = 0; i < num_node; ++i) node_lines += nodes[i].node != -1;
  TrnOut out;
  if (!trn_out_open(&out, file, true)) return 0;
  out += "%+ ansys nodal values\n";
  trn_add(&out, "%d %d %d %d %d %d\n", lines, node_lines, nfv, 0, 0, extrapolate);
  for (int i = 0; i < num_elem; ++i) {
    const ElemInfo& e = elems[i];
    const int* order = order_of(e, &code, &count);
    if (order == nullptr) continue;
    // The element number is the position in the array plus one, not e.num, so elements left out
    // leave gaps in the numbering.
    for (int v : {i + 1, e.mat, code, count}) trn_put_int(&out, v, " ");
    for (int k = 0; k < count; ++k) trn_put_int(&out, e.n[order[k]], k + 1 < count ? " " : "\n");
  }
  for (int i = 0; i < num_node; ++i)
    if (nodes[i].node != -1) {
      trn_put_int(&out, i, "  ");
      trn_put_g(&out, nodes[i].x, "  ");
      trn_put_g(&out, nodes[i].y, "  ");
      trn_put_g(&out, nodes[i].z, "\n");
    }
  for (int k = 0; k < nfv; ++k) trn_add(&out, "%d  ", codes[k]);
  out += '\n';
  for (int i = 0; i < num_node; ++i) {
    if (nodes[i].node == -1) continue;
    // A node without values still gets its line, with its own slot and a 0 flag, and nfv numbers
    // after it, so the records keep one layout. nfv must not exceed the six entries of data.
    const bool has = values[i].node != -1;
    trn_put_int(&out, has ? values[i].node : i, "  ");
    trn_put_int(&out, has ? 1 : 0, "\n");
    for (int k = 0; k < nfv; ++k) trn_put_g(&out, values[i].data[k], "  ");
    out += '\n';
  }
  return trn_out_close(&out);
}

int save_sfe_MRP(const char* file, const NodeInfo* nodes, int num_node, const SfeInfo* sfe,
                 int num_sfe) {
  // The hash only answers whether a slot was met before; slots keeps the order of first use, in
  // which the node lines are written.
  HashTable used = NewHashTable();
  std::vector<int> slots;  // by number of first use
  std::string elems, values;
  int lines = 0;
  for (int r = 0; r < num_sfe; ++r) {
    const SfeInfo& s = sfe[r];
    if (s.num_node != 3 && s.num_node != 4) continue;  // no face: nothing to load
    bool ok = true;
    for (int k = 0; k < s.num_node; ++k) ok = ok && s.node[k] >= 0 && s.node[k] < num_node;
    // One slot out of range drops the whole face before it is counted, so the numbering stays
    // without gaps.
    if (!ok) continue;
    for (int k = 0; k < s.num_node; ++k)
      if (HashRetrieve(used, s.node[k]) < 0) {
        HashInsert(used, s.node[k]);
        slots.push_back(s.node[k]);
      }
    // Numbers start at 1, and the same number heads the face's element line and its value record,
    // which ties the two together.
    ++lines;
    trn_add(&elems, "%d %d %d %d ", lines, 0, s.num_node == 3 ? 2 : 3, s.num_node);
    for (int k = 0; k < s.num_node; ++k)
      trn_add(&elems, k + 1 < s.num_node ? "%d " : "%d\n", s.node[k]);
    trn_add(&values, "%d  %d  %d\n", lines, s.num_node, 1);
    for (int k = 0; k < s.num_node; ++k) trn_add(&values, "%16.9g ", s.pres[k]);
    values += '\n';
  }
  HashFree(used);
  // The header needs both counts, known only after the loop, so element and value lines were
  // gathered in separate strings and are joined here with the node lines between them.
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
  // Compares instead of subtracting: a difference of 0.5 cut to int would make unequal
  // temperatures look equal.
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
        // Exact comparison works because the merged list was copied from these same numbers. When
        // a table repeats a temperature, its first filled entry wins.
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
      // With 10 at temperature 0 and 20 at 100, a gap at 50 gets 10 + 10 * 50 / 100 = 15. The
      // merged list has no duplicates, so the divisor is not zero.
      for (int j = prev + 1; j < cur; ++j)
        data[j] = data[prev] + (data[cur] - data[prev]) * (temps[j] - temps[prev]) /
                                   (temps[cur] - temps[prev]);
    }
    prev = cur;
  }
  // Past the last known temperature the value stays constant. A table with no filled entry skips
  // this and stays all zero.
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
                    const char* const* labels, const char* key_format,
                    int (*say)(const char*, ...)) {
  // Each material is handled in three steps: merge the temperatures of its tables, complete every
  // table onto that list, then write the file. A failed write stops the run, leaving the earlier
  // files in place.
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
    // complete interpolates between neighbours, so the list must ascend.
    if (temps.size() > 1) std::qsort(temps.data(), temps.size(), sizeof(double), CompareTemp);
    bool ortho = false;
    const MatTemp* first = nullptr;
    for (int t = 0; t < num_tables; ++t) {
      if (tables[t].id != id) continue;
      complete(&tables[t], temps);
      // After completion all tables of the material share one temperature list, so the first can
      // supply the TEMP block for all.
      if (first == nullptr) first = &tables[t];
      if (tables[t].label == "EY") ortho = true;
    }
    // The file is numbered by position but the material inside it by id: for ids 5 and 9, the
    // second file ends in _mat_2 and holds the name ending in _9.
    const std::string name = std::string(deck) + "_mat_" + std::to_string(k + 1);
    say("Saving material %d to file: %s\n", k + 1, name.c_str());
    const std::string mat_name = std::string(mat_word) + "_" + std::to_string(id);
    std::string text =
        DgbMaterialFileHeader(id, mat_name.c_str(), DgbMaterialKindWord(ortho ? 2 : 0));
    if (ortho) text += "CS_NUM 0\n";
    if (first)
      text += DgbMaterialFileBlock("TEMP", first->temp.data(), int(first->temp.size()),
                                   value_format, key_format);
    else
      text += DgbMaterialFileBlock("TEMP", nullptr, 0, value_format, key_format);
    for (int t = 0; t < num_tables; ++t) {
      // Tables with other labels are not written, yet their temperatures have already widened the
      // merged list, and an EY table has already set ortho.
      if (tables[t].id != id || !known_label(tables[t].label, labels)) continue;
      text += DgbMaterialFileBlock(tables[t].label.c_str(), tables[t].data.data(),
                                   int(tables[t].data.size()),
                                   value_format, key_format);
    }
    if (!trn_write_file(name, text, true)) return 0;
  }
  return 1;
}
