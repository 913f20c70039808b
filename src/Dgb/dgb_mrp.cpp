// The response-set dialog and its four sheets. Every sub-dialog parses its
// sheet into a scratch list that replaces the working copy's only when the
// sub-dialog's own checks pass.
#include "Dgb/dgb_mrp.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_message.h"
#include "Elc/elc_types.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_results.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// ------------------------------------------------------------ working copy

struct Local {
  std::string name;
  int num_crk_elems = 0;
  int extrapolate = 0;
  int num_node_values = 0;
  int num_elem_values = 0;
  std::vector<NodePoint> nodes;
  std::vector<ElemData> elems;
  std::vector<int> node_codes;
  std::vector<NodeValues> node_values;
  std::vector<int> elem_codes;
  std::vector<ElemValues> elem_values;
};
Local work;
std::string name_buffer;  // the accepted name, pointed to by the record

std::vector<DgbRespName> resp_names;
std::vector<const char*> resp_list = {nullptr};  // names, null-terminated

int clamp_count(int n, int most) { return n < 0 ? 0 : n > most ? most : n; }

template <class T>
std::vector<T> take(const T* p, int n) {
  return p && n > 0 ? std::vector<T>(p, p + n) : std::vector<T>();
}

void record_to_local(const dgbMRP& r) {
  work = Local();
  work.name = r.name ? r.name : "MRP Dialog Creator";
  work.num_crk_elems = r.num_crk_elems;
  work.extrapolate = r.extrapolate;
  work.nodes = take(r.nodes, r.num_nodes);
  work.elems = take(r.elems, r.num_elems);
  for (ElemData& e : work.elems) e.num_nodes = clamp_count(e.num_nodes, DGB_MRP_MAX_ELEM_NODES);
  work.num_node_values = r.node_resp_codes ? clamp_count(r.num_node_values, DGB_MRP_MAX_CODES) : 0;
  work.num_elem_values = r.elem_resp_codes ? clamp_count(r.num_elem_values, DGB_MRP_MAX_CODES) : 0;
  work.node_codes = take(r.node_resp_codes, work.num_node_values);
  work.elem_codes = take(r.elem_resp_codes, work.num_elem_values);
  work.node_values = take(r.node_values, int(work.nodes.size()));
  work.elem_values = take(r.elem_values, int(work.elems.size()));
}

// A heap copy of n entries of v (zero past its end); null for none.
template <class T>
T* heap_copy(const std::vector<T>& v, size_t n) {
  if (n == 0) return nullptr;
  T* p = (T*)utl_calloc(n, sizeof(T));
  for (size_t i = 0; i < n && i < v.size(); ++i) p[i] = v[i];
  return p;
}

void acknowledge(const char* text) {
  const char* lines[] = {text, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// The working copy into the record; 0 (record untouched) without nodes or
// elements.
int MapDgbLocalToDgbMRP(dgbMRP* r) {
  if (work.nodes.empty()) {
    acknowledge("Nodes not defined");
    dgb_mrp_error("MapDgbLocalToDgbMRP", "No nodes defined!");
    return 0;
  }
  if (work.elems.empty()) {
    acknowledge("Elements not defined");
    dgb_mrp_error("MapDgbLocalToDgbMRP", "No elements defined!");
    return 0;
  }
  name_buffer = work.name;
  dgb_mrp_free(r);
  r->created = 1;
  r->name = name_buffer.data();
  r->num_nodes = int(work.nodes.size());
  r->num_elems = int(work.elems.size());
  r->num_node_values = work.num_node_values;
  r->num_elem_values = work.num_elem_values;
  r->num_crk_elems = work.num_crk_elems;
  r->extrapolate = work.extrapolate;
  r->nodes = heap_copy(work.nodes, work.nodes.size());
  r->elems = heap_copy(work.elems, work.elems.size());
  r->node_resp_codes = heap_copy(work.node_codes, size_t(work.num_node_values));
  r->elem_resp_codes = heap_copy(work.elem_codes, size_t(work.num_elem_values));
  if (work.num_node_values > 0) r->node_values = heap_copy(work.node_values, work.nodes.size());
  if (work.num_elem_values > 0) r->elem_values = heap_copy(work.elem_values, work.elems.size());
  return 1;
}

// ------------------------------------------------------------ response codes

const char* const pick_bc = "PICK BC";

std::string code_name(int code) {
  if (code <= 0) return pick_bc;
  for (const DgbRespName& n : resp_names)
    if (n.resp_code == code) return n.resp;
  dgb_mrp_error("Resp_Code_GetString", "no response code defined");
  return "NO_RESP";
}

int name_code(const std::string& name) {
  if (name == pick_bc) {
    dgb_mrp_error("Resp_Code", "pick appropriate response code");
    return -1;
  }
  for (const DgbRespName& n : resp_names)
    if (name == n.resp) return n.resp_code;
  dgb_mrp_error("Resp_Code", "no response code defined");
  return -1;
}

// ------------------------------------------------------------ sheets

std::string fmt_int(int v) { return std::to_string(v); }
std::string fmt_float(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", (double)v);
  return buf;
}
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
int parse_int(const std::string& s) {
  int v = 0;
  return std::sscanf(s.c_str(), "%d", &v) == 1 ? v : 0;
}
float parse_float(const std::string& s) {
  float v = 0;
  return std::sscanf(s.c_str(), "%f", &v) == 1 ? v : 0.0f;
}

enum { SHEET = 1, SHEET_ACCEPT = 1, SHEET_CANCEL = 2 };
enum SheetKind { NODES, ELEMS, NODE_BCS, ELEM_BCS };
constexpr int TRUNCATE_AT = 50;

struct SheetText {
  const char* title;
  const char* truncated;
  int field_type;  // 1 integer, 2 float
  int width;
};
const SheetText sheet_text[4] = {
    {"Define MRP Nodes", "MRP Nodes - truncated list", 2, 8},
    {"Define MRP Element Connectivity", "MRP Element Connectivity - truncated list", 1, 5},
    {"Define MRP Node BC Values", "MRP Node BC Values - truncated list", 2, 14},
    {"Define MRP Element BC Values", "MRP Element BC Values - truncated list", 2, 12},
};

Arg sheet_args[] = {{(String) "facCols", 4},        {(String) "facRows", 20},
                    {(String) "facColsShown", 4},   {(String) "facRowsShown", 10},
                    {(String) "facEditable", 1},    {(String) "facFieldSize", 8},
                    {(String) "facFieldType", 2},   {(String) "facInfiniteRows", 1}};
FacDialogItem sheet_items[] = {
    {1, 1, 9, 1, "", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 9, 7, "", &facSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
};

struct Sheet {
  DgbForm form;
  SheetKind kind = NODES;
  std::vector<std::string> headers;
};
Sheet sheet;

void sheet_accept(Widget, XtPointer, int) { dgb_form_end(&sheet.form, SHEET_ACCEPT); }
void sheet_cancel(Widget, XtPointer, int) { dgb_form_end(&sheet.form, SHEET_CANCEL); }
void sheet_clear(Widget, XtPointer, int) {
  dgb_form_clear_sheet(&sheet.form, SHEET);
  dgb_journal("  cleared");
}
const FacButtonItem edit_sheet_buttons[] = {{"Clear", sheet_clear, nullptr},
                                            {"Accept", sheet_accept, nullptr},
                                            {"Cancel", sheet_cancel, nullptr}};
const FacButtonItem truncated_buttons[] = {{"Dismiss - do not edit", sheet_cancel, nullptr}};

Widget sheet_widget() {
  return !sheet.form.headless && sheet.form.dialog ? FacDialogGetItemWidget(sheet.form.dialog, SHEET)
                                                   : nullptr;
}

void set_header(int col, const std::string& text) {
  if (col < 1 || col > int(sheet.headers.size())) return;
  sheet.headers[size_t(col - 1)] = text;
  if (Widget w = sheet_widget()) FacSpreadSheetSetColLabel(w, col, text.c_str());
  dgb_journal("  header " + std::to_string(col) + " " + text);
}

const char* const type_help[] = {"enter integer id for element type",
                                 "                                 ",
                                 "1  -> 2-node line element",
                                 "2  -> 3-node triangular element",
                                 "3  -> 4-node quadrilateral  element",
                                 "4  -> 6-node triangular element",
                                 "5  -> 8-node quadrilateral element",
                                 "9  -> 8-node brick element",
                                 "10 -> 20-node brick element",
                                 "12 -> 6-node wedge element",
                                 "13 -> 15-node wedge element",
                                 "15 -> 5-node pyramid element",
                                 "16 -> 13-node pyramid element",
                                 "18 -> 4-node tetrahedron element",
                                 "19 -> 10-node tetrahedron element",
                                 nullptr};

// A press of column col's header.
void header_pressed(int col) {
  if (sheet.kind == ELEMS) {
    if (col == 2) DgbBlockingMessage(type_help, nullptr);
    return;
  }
  const int first_value = sheet.kind == NODE_BCS ? 2 : 3;
  if (col < first_value || col > int(sheet.headers.size())) return;
  const int pick = BlockingScrollList(resp_list.data(), int(resp_names.size()));
  if (pick >= 0 && pick < int(resp_names.size())) set_header(col, resp_names[size_t(pick)].resp);
}

void sheet_answered(DgbForm* f, int item) {
  if (item == SHEET) header_pressed(std::atoi(dgb_form_text(f, SHEET).c_str()));
}
// A header is a read-only field: a click on it calls its callback.
void header_pressed_cb(Widget, XtPointer client, XtPointer) { header_pressed(int((long)client)); }

// Opens the sheet dialog with these headers and rows; truncated: the
// read-only variant. Returns false when it does not run.
bool open_sheet(SheetKind kind, bool truncated, const std::vector<std::string>& headers,
                const std::vector<std::vector<std::string>>& rows) {
  const SheetText& t = sheet_text[kind];
  sheet.kind = kind;
  sheet.headers = headers;
  const int cols = int(headers.size());
  sheet_args[0].value = cols;
  sheet_args[1].value = truncated ? TRUNCATE_AT : (int(rows.size()) > 20 ? int(rows.size()) : 20);
  const int cols_shown = kind == ELEMS ? 8 : 4;
  sheet_args[2].value = cols < cols_shown ? cols : cols_shown;
  sheet_args[4].value = truncated ? 0 : 1;
  sheet_args[5].value = t.width;
  sheet_args[6].value = t.field_type;
  sheet_args[7].value = truncated ? 0 : 1;
  sheet_items[0].name = truncated ? t.truncated : t.title;
  sheet.form = dgb_form(sheet_items[0].name, sheet_items, 2, 250, 250, "DB",
                        truncated ? truncated_buttons : edit_sheet_buttons, truncated ? 1 : 3,
                        DGB_PER_CALL);
  sheet.form.item_changed = sheet_answered;
  bool batch = false;
  if (!dgb_form_begin(&sheet.form, &batch)) return false;
  int dummy = 0;
  dgb_form_show(&sheet.form, &dummy);
  dgb_journal("  columns " + std::to_string(cols));
  for (int c = 1; c <= cols; ++c) set_header(c, headers[size_t(c - 1)]);
  if (Widget w = sheet_widget())
    for (int c = 1; c <= cols; ++c)
      if (Widget h = FacSpreadSheetGetColWidget(w, c))
        XtAddCallback(h, XtNcallback, header_pressed_cb, (XtPointer)(long)c);
  const size_t shown = truncated && rows.size() > size_t(TRUNCATE_AT) ? size_t(TRUNCATE_AT) : rows.size();
  dgb_journal("  rows shown " + std::to_string(shown));
  for (size_t r = 0; r < shown; ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      dgb_form_set_cell(&sheet.form, SHEET, int(r + 1), int(c + 1), rows[r][c].c_str());
  return true;
}

std::string cell(int row, int col) { return dgb_form_cell(&sheet.form, SHEET, row, col); }
int last_row() { return dgb_form_sheet_rows(&sheet.form, SHEET); }

// Runs the opened sheet; true when accepted (the caller parses, then
// closes).
bool run_sheet() { return dgb_form_loop(&sheet.form, SHEET_CANCEL) == SHEET_ACCEPT; }
void close_sheet() { dgb_form_hide(&sheet.form); }

int nodes_of_type(int type) {
  return type >= 1 && type < ELC_NUM_TYPES ? etype_nnodes[type].num_nodes : 0;
}

// ------------------------------------------------------------ main dialog

struct Shown {
  char* name;
  int node_values;
  int elem_values;
  int extrapolate;
};
Shown shown_rec{};
char default_name_text[] = "MRP Dialog Creator";  // a record without a name shows it
char* default_name = default_name_text;
int zero_int = 0;

enum {
  NAME = 2,
  NODE_COUNT = 4,
  ELEM_COUNT = 6,
  NODE_VALUES = 8,
  ELEM_VALUES = 10,
  DEFINE_NODES = 11,
  DEFINE_ELEMS = 12,
  DEFINE_NODE_BCS = 13,
  DEFINE_ELEM_BCS = 14,
  EXTRAPOLATE = 15,
};

const char* interp_list[] = {"interpolate in volume", "extrapolate to surface", nullptr};
Arg interp_args[] = {{(String) "facToggleType", 0},
                     {(String) "facOrientation", 1},
                     {(String) "facList", (XtArgVal)interp_list}};
Arg margin_args[] = {{(String) "facMargin", 5}};
Arg count_args[] = {{(String) "facJustify", 2}, {(String) "facRelief", 2}};

const FacDialogItem main_items[] = {
    {1, 1, 4, 1, "MRP: User Defined Distributed BC's", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 2, 1, "MRP name: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "", &facFieldWidgetClass, offsetof(Shown, name), &default_name, dgb_field5_args,
     3},
    {1, 3, 2, 1, "Number of nodes: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 3, 2, 1, "0", &facLabelWidgetClass, 0, nullptr, count_args, 2},
    {1, 4, 2, 1, "Number of elements: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 4, 2, 1, "0", &facLabelWidgetClass, 0, nullptr, count_args, 2},
    {1, 5, 2, 1, "Number of BCs per node: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 5, 1, 1, "", &facIntFieldWidgetClass, offsetof(Shown, node_values), &zero_int,
     dgb_field5_args, 3},
    {1, 6, 2, 1, "Number of BCs per element: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args,
     1},
    {4, 6, 1, 1, "", &facIntFieldWidgetClass, offsetof(Shown, elem_values), &zero_int,
     dgb_field5_args, 3},
    {1, 7, 2, 1, "Define Nodes", &facButtonWidgetClass, 0, nullptr, margin_args, 1},
    {3, 7, 2, 1, "Define Elements", &facButtonWidgetClass, 0, nullptr, nullptr, 0},
    {1, 8, 2, 1, "Define Node BCs", &facButtonWidgetClass, 0, nullptr, nullptr, 0},
    {3, 8, 2, 1, "Define Element BCs", &facButtonWidgetClass, 0, nullptr, nullptr, 0},
    {1, 9, 4, 1, "", &facTogBoxWidgetClass, offsetof(Shown, extrapolate), &zero_int, interp_args,
     3},
};

enum { MAIN_ACCEPT = 2, MAIN_CANCEL = 1 };
void Import(Widget, XtPointer, int);
void Export(Widget, XtPointer, int);
void Accept(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem main_buttons[] = {{"Import", Import, nullptr},
                                      {"Export", Export, nullptr},
                                      {"Accept", Accept, nullptr},
                                      {"Cancel", Cancel, nullptr}};
DgbForm main_form = dgb_form("MRP: User Defined Distributed BC's", main_items, 16, 250, 250, "DB",
                             main_buttons, 4);

struct Run {
  dgbMRP* rec = nullptr;
  DgbMRPFile read = nullptr, write = nullptr;
  Widget listening = nullptr;
} run;

void fill_shown() {
  shown_rec.name = work.name.data();
  shown_rec.node_values = work.num_node_values;
  shown_rec.elem_values = work.num_elem_values;
  shown_rec.extrapolate = work.extrapolate;
}

// The working copy into the items (the form already shown).
void show_local() {
  fill_shown();
  dgb_form_load(&main_form, &shown_rec);
  dgb_form_set_label(&main_form, NODE_COUNT, std::to_string(work.nodes.size()).c_str());
  dgb_form_set_label(&main_form, ELEM_COUNT, std::to_string(work.elems.size()).c_str());
}

// The name as typed.
void take_name() { work.name = dgb_form_text(&main_form, NAME); }

int count_field(int item) {
  int v = 0;
  return std::sscanf(dgb_form_text(&main_form, item).c_str(), "%d", &v) == 1 ? v : 0;
}

// ---- nodes

void DefineNodeCallback() {
  const bool truncated = work.nodes.size() >= size_t(TRUNCATE_AT);
  std::vector<std::vector<std::string>> rows;
  for (const NodePoint& n : work.nodes)
    rows.push_back({fmt_int(n.id), fmt_float(n.x), fmt_float(n.y), fmt_float(n.z)});
  if (!open_sheet(NODES, truncated, {"ID", "X", "Y", "Z"}, rows)) return;
  if (run_sheet() && !truncated) {
    std::vector<NodePoint> got;
    for (int r = 1, last = last_row(); r <= last; ++r) {
      if (blank(cell(r, 1))) continue;
      got.push_back({parse_int(cell(r, 1)), parse_float(cell(r, 2)), parse_float(cell(r, 3)),
                     parse_float(cell(r, 4))});
    }
    work.nodes = std::move(got);
    dgb_form_set_label(&main_form, NODE_COUNT, std::to_string(work.nodes.size()).c_str());
  }
  close_sheet();
}

// ---- elements

void DefineElemCallback() {
  const bool truncated = work.elems.size() >= size_t(TRUNCATE_AT);
  std::vector<std::string> headers = {"ID", "TYPE", "MAT"};
  for (int i = 1; i <= DGB_MRP_MAX_ELEM_NODES; ++i) headers.push_back("N" + std::to_string(i));
  std::vector<std::vector<std::string>> rows;
  for (const ElemData& e : work.elems) {
    std::vector<std::string> row = {fmt_int(e.id), fmt_int(e.type), fmt_int(e.mat)};
    for (int k = 0; k < e.num_nodes; ++k) row.push_back(fmt_int(e.conn[k]));
    rows.push_back(row);
  }
  if (!open_sheet(ELEMS, truncated, headers, rows)) return;
  if (run_sheet() && !truncated) {
    std::vector<ElemData> got;
    for (int r = 1, last = last_row(); r <= last; ++r) {
      if (blank(cell(r, 1)) || blank(cell(r, 2)) || blank(cell(r, 3))) continue;
      const int type = parse_int(cell(r, 2));
      const int nn = nodes_of_type(type);
      // A type outside the table or with more nodes than the columns gives
      // no complete row.
      if (nn < 1 || nn > DGB_MRP_MAX_ELEM_NODES) continue;
      bool complete = true;
      for (int k = 0; k < nn && complete; ++k) complete = !blank(cell(r, 4 + k));
      if (!complete) continue;
      ElemData e{};
      e.id = parse_int(cell(r, 1));
      e.type = type;
      e.mat = parse_int(cell(r, 3));
      e.num_nodes = nn;
      for (int k = 0; k < nn; ++k) e.conn[k] = parse_int(cell(r, 4 + k));
      got.push_back(e);
    }
    work.elems = std::move(got);
    dgb_form_set_label(&main_form, ELEM_COUNT, std::to_string(work.elems.size()).c_str());
  }
  close_sheet();
}

// ---- value sheets

// The per-node or per-element count asked for, raised to the current one;
// -1 (with the error print) when above what a record holds.
int asked_count(int item, int current, const char* routine, const char* what) {
  int n = count_field(item);
  if (n < current) n = current;
  if (n > DGB_MRP_MAX_CODES) {
    dgb_mrp_error(routine, (std::string("more than 25 BCs per ") + what).c_str());
    return -1;
  }
  return n;
}

std::vector<std::string> value_headers(std::vector<std::string> first, int n, int current,
                                       const std::vector<int>& codes) {
  for (int j = 0; j < n; ++j)
    first.push_back(n == current && j < int(codes.size()) ? code_name(codes[size_t(j)]) : pick_bc);
  return first;
}

std::vector<int> header_codes(int first_col, int n) {
  std::vector<int> codes;
  for (int j = 0; j < n; ++j) codes.push_back(name_code(sheet.headers[size_t(first_col - 1 + j)]));
  return codes;
}

void DefineNodeValuesCallback() {
  if (work.nodes.empty()) {
    dgb_mrp_error("DefineNodeValuesCallback", "Define Node Info First");
    return;
  }
  const int n = asked_count(NODE_VALUES, work.num_node_values, "DefineNodeValuesCallback", "node");
  if (n < 0) return;
  const bool truncated = work.nodes.size() >= size_t(TRUNCATE_AT);
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < work.nodes.size(); ++i) {
    std::vector<std::string> row = {fmt_int(work.nodes[i].id)};
    for (int j = 0; j < n; ++j)
      row.push_back(i < work.node_values.size() && j < work.num_node_values
                        ? fmt_float(work.node_values[i].resp_value[j])
                        : std::string());
    rows.push_back(row);
  }
  if (!open_sheet(NODE_BCS, truncated,
                  value_headers({"NODE ID"}, n, work.num_node_values, work.node_codes), rows))
    return;
  const bool accepted = run_sheet() && !truncated;
  std::vector<int> codes;
  std::vector<NodeValues> got;
  if (accepted) {
    codes = header_codes(2, n);
    for (int r = 1, last = last_row(); r <= last; ++r) {
      if (blank(cell(r, 1))) continue;
      NodeValues v{};
      v.node_id = parse_int(cell(r, 1));
      v.real_resp = 1;
      for (int j = 0; j < n; ++j) v.resp_value[j] = parse_float(cell(r, 2 + j));
      got.push_back(v);
    }
  }
  close_sheet();
  if (!accepted) return;
  if (got.size() != work.nodes.size()) {
    dgb_mrp_error("DefineNodeValuesCallback", "Error in number of nodes ");
    utl_echo("Error in number of nodes \n");
    return;
  }
  work.num_node_values = n;
  work.node_codes = codes;
  work.node_values = got;
}

void refuse_elem_values() {
  dgb_mrp_error("DefineElemValuesCallback", "Error in number of elements ");
  utl_echo("Error in number of elements \n");
}

void DefineElemValuesCallback() {
  if (work.elems.empty()) {
    dgb_mrp_error("DefineElemValuesCallback", "Define Elem Info First");
    return;
  }
  const int n = asked_count(ELEM_VALUES, work.num_elem_values, "DefineElemValuesCallback", "element");
  if (n < 0) return;
  const bool truncated = work.elems.size() >= size_t(TRUNCATE_AT);
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < work.elems.size(); ++i) {
    const ElemData& e = work.elems[i];
    for (int k = 0; k < e.num_nodes; ++k) {
      std::vector<std::string> row = {fmt_int(e.id), fmt_int(e.conn[k])};
      for (int j = 0; j < n; ++j)
        row.push_back(i < work.elem_values.size() && j < work.num_elem_values
                          ? fmt_float(work.elem_values[i].resp_value[k][j])
                          : std::string());
      rows.push_back(row);
    }
  }
  if (!open_sheet(ELEM_BCS, truncated,
                  value_headers({"ELEM ID", "NODE"}, n, work.num_elem_values, work.elem_codes),
                  rows))
    return;
  const bool accepted = run_sheet() && !truncated;
  std::vector<int> codes;
  std::vector<ElemValues> got;
  bool bad = false;
  if (accepted) {
    codes = header_codes(3, n);
    const int last = last_row();
    for (int r = 1; r <= last;) {
      if (blank(cell(r, 1)) || blank(cell(r, 2))) {
        ++r;
        continue;
      }
      const int id = parse_int(cell(r, 1));
      const ElemData* e = nullptr;
      for (const ElemData& x : work.elems)
        if (x.id == id) e = &x;
      if (!e) {
        dgb_mrp_error("ElemValuesAcceptCallback", "no element of this id");
        bad = true;
        break;
      }
      ElemValues v{};
      v.elem_id = id;
      v.real_resp = 1;
      for (int k = 0; k < e->num_nodes; ++k) {
        const int row = r + k;
        if (k > 0) {
          if (blank(cell(row, 1))) {
            dgb_mrp_error("ElemValuesAcceptCallback", "blank element id record");
            bad = true;
            break;
          }
          const int other = parse_int(cell(row, 1));
          if (other != id) {
            dgb_mrp_error("ElemValuesAcceptCallback", "inconsistent element id");
            utl_echo("Element %d and %d do not match", id, other);
            bad = true;
            break;
          }
        }
        for (int j = 0; j < n; ++j) v.resp_value[k][j] = parse_float(cell(row, 3 + j));
      }
      if (bad) break;
      got.push_back(v);
      r += e->num_nodes;
    }
  }
  close_sheet();
  if (!accepted) return;
  if (bad || got.size() > work.elems.size()) {
    refuse_elem_values();
    return;
  }
  work.num_elem_values = n;
  work.elem_codes = codes;
  // Entry i keeps the rows the i-th element has nodes for.
  std::vector<ElemValues> values(work.elems.size(), ElemValues{});
  for (size_t i = 0; i < got.size(); ++i) {
    values[i].elem_id = got[i].elem_id;
    values[i].real_resp = got[i].real_resp;
    for (int k = 0; k < work.elems[i].num_nodes; ++k)
      std::memcpy(values[i].resp_value[k], got[i].resp_value[k], sizeof got[i].resp_value[k]);
  }
  for (size_t i = got.size(); i < values.size(); ++i) values[i].elem_id = work.elems[i].id;
  work.elem_values = std::move(values);
}

// ---- main buttons

void define_pressed(int item) {
  if (item == DEFINE_NODES) DefineNodeCallback();
  else if (item == DEFINE_ELEMS) DefineElemCallback();
  else if (item == DEFINE_NODE_BCS) DefineNodeValuesCallback();
  else if (item == DEFINE_ELEM_BCS) DefineElemValuesCallback();
}
void main_answered(DgbForm*, int item) { define_pressed(item); }
void main_toggled(int item, int index) {
  if (item == EXTRAPOLATE) work.extrapolate = index;
}
void define_released(Widget w, XtPointer, XtPointer) {
  for (int i = DEFINE_NODES; main_form.dialog && i <= DEFINE_ELEM_BCS; ++i)
    if (FacDialogGetItemWidget(main_form.dialog, i) == w) define_pressed(i);
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Import(Widget, XtPointer, int) {
  char* chosen = BlockingFileBox("mrp");
  if (!chosen) return;
  const std::string path = chosen;
  utl_free(chosen);
  dgb_journal("  file " + path);
  if (!run.read) return;
  run.read(path.c_str(), base_name(path).c_str(), run.rec);
  if (!run.rec->created) {
    utl_echo("MRP not created; no data in file\n");
    return;
  }
  record_to_local(*run.rec);
  show_local();
}

void Export(Widget, XtPointer, int) {
  char* chosen = BlockingFileBoxOutput("mrp", work.name.c_str());
  if (!chosen) return;
  const std::string path = chosen;
  utl_free(chosen);
  dgb_journal("  file " + path);
  // The file is made (emptied) first; it stays empty when there is no set.
  if (FILE* fp = std::fopen(path.c_str(), "w")) std::fclose(fp);
  else {
    utl_echo("Cannot open %s for writing.\n", path.c_str());
    return;
  }
  take_name();
  if (!MapDgbLocalToDgbMRP(run.rec)) return;
  if (run.write) run.write(path.c_str(), run.rec->name, run.rec);
}

void Accept(Widget, XtPointer, int) { dgb_form_end(&main_form, MAIN_ACCEPT); }
void Cancel(Widget, XtPointer, int) { dgb_form_end(&main_form, MAIN_CANCEL); }

}  // namespace

namespace {

template <class T>
void release(T** p) {
  if (*p) utl_free(*p);
  *p = nullptr;
}

}  // namespace

void dgb_mrp_free(dgbMRP* r) {
  release(&r->nodes);
  release(&r->elems);
  release(&r->node_resp_codes);
  release(&r->node_values);
  release(&r->elem_resp_codes);
  release(&r->elem_values);
}

void dgb_mrp_error(const char* routine, const char* message) {
  utl_echo("\nError occurred in dgb MRP-package, routine: %s().\n", routine);
  utl_echo("\tFailing message: %s.\n", message);
}

void DgbSetRespNames(const DgbRespName* names, int count) {
  resp_names.assign(names, names + (names && count > 0 ? count : 0));
  resp_list.clear();
  for (const DgbRespName& n : resp_names) resp_list.push_back(n.resp);
  resp_list.push_back(nullptr);
}

int DgbBlockingMRP(dgbMRP* rec, DgbMRPFile read, DgbMRPFile write) {
  record_to_local(*rec);
  main_form.item_changed = main_answered;
  main_form.toggled = main_toggled;
  bool batch = false;
  if (!dgb_form_begin(&main_form, &batch)) return 0;
  run.rec = rec;
  run.read = read;
  run.write = write;
  fill_shown();
  dgb_form_show(&main_form, &shown_rec);
  show_local();
  if (!main_form.headless && main_form.dialog && run.listening != main_form.dialog) {
    for (int i = DEFINE_NODES; i <= DEFINE_ELEM_BCS; ++i)
      XtAddCallback(FacDialogGetItemWidget(main_form.dialog, i), XtNcallback, define_released,
                    nullptr);
    run.listening = main_form.dialog;
  }
  const int code = dgb_form_loop(&main_form, MAIN_CANCEL);
  dgb_form_hide(&main_form);
  int result = 0;
  if (code == MAIN_ACCEPT) {
    take_name();
    result = MapDgbLocalToDgbMRP(rec);
  }
  run.rec = nullptr;
  run.read = run.write = nullptr;
  return result;
}
