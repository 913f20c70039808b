// The dialogs of the load pages, as columns of labelled fields.
#include "Dgb/dgb_loads.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_column.h"
#include "Dgb/dgb_paged.h"

namespace {

using namespace dgb_column;
using namespace dgb_paged;

#define F(rec, field, label, kind) DGB_FIELD(rec, field, label, kind)

// The six degrees of freedom: the choice and the value of each.
template <class Rec>
void add_dofs(std::vector<Field>* fields) {
  static const char* const names[6][2] = {{"x: displ 0 / trac 1", "x value"},
                                          {"y: displ 0 / trac 1", "y value"},
                                          {"z: displ 0 / trac 1", "z value"},
                                          {"rx: rot 0 / moment 1", "rx value"},
                                          {"ry: rot 0 / moment 1", "ry value"},
                                          {"rz: rot 0 / moment 1", "rz value"}};
  const int first = int(offsetof(Rec, disp_trac0));
  const int step = int(offsetof(Rec, disp_trac1) - offsetof(Rec, disp_trac0));
  for (int i = 0; i < 6; ++i) {
    fields->push_back({names[i][0], INT, first + step * i});
    fields->push_back({names[i][1], FLOAT, first + step * i + int(sizeof(int))});
  }
}

const std::vector<FacDialogItem> face_items = [] {
  std::vector<Field> f = {F(dgbBCface, name, "name", TEXT),
                          F(dgbBCface, layer_num, "layer", INT),
                          F(dgbBCface, global_local, "global 0 / point local 1 / user 2", INT),
                          F(dgbBCface, cs_num, "coordinate system", INT),
                          F(dgbBCface, bc_setid, "BC set", INT),
                          F(dgbBCface, mrp_num, "MRP", INT)};
  add_dofs<dgbBCface>(&f);
  return column(f);
}();

const std::vector<FacDialogItem> vert_items = [] {
  std::vector<Field> f = {F(dgbBCvt, name, "name", TEXT),
                          F(dgbBCvt, layer_num, "layer", INT),
                          F(dgbBCvt, global_local, "global 0 / point local 1 / user 2", INT),
                          F(dgbBCvt, cs_num, "coordinate system", INT),
                          F(dgbBCvt, bc_setid, "BC set", INT)};
  add_dofs<dgbBCvt>(&f);
  return column(f);
}();

const std::vector<FacDialogItem> model_items = column({
    F(dgbBCmodel, name, "name", TEXT),
    F(dgbBCmodel, bc_setid, "BC set", INT),
    F(dgbBCmodel, model_bc, "none 0 / rotation 1 / acceleration 2", INT),
    F(dgbBCmodel, x_rot, "omega x", FLOAT),
    F(dgbBCmodel, y_rot, "omega y", FLOAT),
    F(dgbBCmodel, z_rot, "omega z", FLOAT),
    F(dgbBCmodel, x_acc, "acceleration x", FLOAT),
    F(dgbBCmodel, y_acc, "acceleration y", FLOAT),
    F(dgbBCmodel, z_acc, "acceleration z", FLOAT),
    F(dgbBCmodel, mrp_num, "MRP", INT),
});

const std::vector<FacDialogItem> new_items =
    column({F(dgbNewBC, name, "name", TEXT), F(dgbNewBC, layers, "number of layers", INT)});
const std::vector<FacDialogItem> new_model_items = column({F(dgbNewBC, name, "name", TEXT)});
DgbForm new_face_form = make_form("New Face BC", &new_items);
DgbForm new_edge_form = make_form("New Edge BC", &new_items);
DgbForm new_vert_form = make_form("New Vertex BC", &new_items);
DgbForm new_model_form = make_form("New Model BC", &new_model_items);

int new_bc(DgbForm* form, dgbNewBC* rec) {
  if (!dgb_form_run(form, rec, 0)) return 0;
  if (rec->layers < 1) rec->layers = 1;
  return 1;
}

const std::vector<FacDialogItem> set_items = column({F(DgbBCSet, name, "name", TEXT)});
DgbForm set_form = make_form("BC Set", &set_items);

// The MRP dialog edits the name and a file name of its own.
struct MrpText {
  char* name;
  char* file;
};
const std::vector<FacDialogItem> mrp_items =
    column({F(MrpText, name, "name", TEXT), F(MrpText, file, "file", TEXT)});
enum { MRP_ACCEPT = 1, MRP_CANCEL = 2 };
struct MrpRun {
  dgbMRP* rec = nullptr;
  MrpText text{};
  std::string name, file;
  DgbMRPFile read = nullptr, write = nullptr;
} mrp_run;
void mrp_accept(Widget, XtPointer, int);
void mrp_cancel(Widget, XtPointer, int);
void mrp_import(Widget, XtPointer, int);
void mrp_export(Widget, XtPointer, int);
const FacButtonItem mrp_buttons[] = {{"Accept", mrp_accept, nullptr},
                                     {"Import", mrp_import, nullptr},
                                     {"Export", mrp_export, nullptr},
                                     {"Cancel", mrp_cancel, nullptr}};
DgbForm mrp_form = make_form("MRP", &mrp_items, mrp_buttons, 4);

void mrp_accept(Widget, XtPointer, int) { dgb_form_end(&mrp_form, MRP_ACCEPT); }
void mrp_cancel(Widget, XtPointer, int) { dgb_form_end(&mrp_form, MRP_CANCEL); }
// The shown texts into the run's own copies.
void mrp_take() {
  dgb_form_store(&mrp_form, &mrp_run.text);
  mrp_run.name = mrp_run.text.name ? mrp_run.text.name : "";
  mrp_run.file = mrp_run.text.file ? mrp_run.text.file : "";
}
void mrp_import(Widget, XtPointer, int) {
  mrp_take();
  if (!mrp_run.read || mrp_run.file.empty()) return;
  mrp_run.read(mrp_run.file.c_str(), mrp_run.name.c_str(), mrp_run.rec);
}
void mrp_export(Widget, XtPointer, int) {
  mrp_take();
  if (!mrp_run.write || mrp_run.file.empty()) return;
  mrp_run.write(mrp_run.file.c_str(), mrp_run.name.c_str(), mrp_run.rec);
}

#undef F

}  // namespace

int DgbBlockingNewFaceBC(dgbNewBC* rec) { return new_bc(&new_face_form, rec); }
int DgbBlockingNewEdgeBC(dgbNewBC* rec) { return new_bc(&new_edge_form, rec); }
int DgbBlockingNewVertBC(dgbNewBC* rec) { return new_bc(&new_vert_form, rec); }
int DgbBlockingNewModelBC(dgbNewBC* rec) { return new_bc(&new_model_form, rec); }

int DgbBlockingFaceBC(dgbBCface* rec, int first, int layers, DgbBCfacePager pager) {
  return run_paged(&editing<1>("Face BC", &face_items), rec, &rec->layer_num, first, layers,
                   as_page(pager, rec), true);
}
int DgbBlockingEdgeBC(dgbBCedge* rec, int first, int layers, DgbBCfacePager pager) {
  return run_paged(&editing<2>("Edge BC", &face_items), rec, &rec->layer_num, first, layers,
                   as_page(pager, rec), true);
}
int DgbBlockingVertBC(dgbBCvt* rec, int first, int layers, DgbBCvtPager pager) {
  return run_paged(&editing<3>("Vertex BC", &vert_items), rec, &rec->layer_num, first, layers,
                   as_page(pager, rec), true);
}
int DgbBlockingModelBC(dgbBCmodel* rec, DgbBCmodelPager pager) {
  return run_paged(&editing<4>("Model BC", &model_items), rec, nullptr, 0, 1, as_page(pager, rec),
                   true);
}

int DgbBlockingShowFaceBC(dgbBCface* rec, int layers, DgbBCfacePager pager) {
  return run_paged(&showing<5>("Show Face BC", &face_items), rec, &rec->layer_num, 0, layers,
                   as_page(pager, rec), false);
}
int DgbBlockingShowEdgeBC(dgbBCedge* rec, int layers, DgbBCfacePager pager) {
  return run_paged(&showing<6>("Show Edge BC", &face_items), rec, &rec->layer_num, 0, layers,
                   as_page(pager, rec), false);
}
int DgbBlockingShowVertBC(dgbBCvt* rec, int layers, DgbBCvtPager pager) {
  return run_paged(&showing<7>("Show Vertex BC", &vert_items), rec, &rec->layer_num, 0, layers,
                   as_page(pager, rec), false);
}
int DgbBlockingShowModelBC(dgbBCmodel* rec) {
  return run_paged(&showing<8>("Show Model BC", &model_items), rec, nullptr, 0, 1, {}, false);
}

int DgbBlockingBCSet(DgbBCSet* rec) { return dgb_form_run(&set_form, rec, 0); }
int DgbBlockingMRP(dgbMRP* rec, DgbMRPFile read, DgbMRPFile write) {
  bool batch = false;
  if (!dgb_form_begin(&mrp_form, &batch)) return 0;
  mrp_run.rec = rec;
  mrp_run.read = read;
  mrp_run.write = write;
  mrp_run.name = rec->name ? rec->name : "";
  mrp_run.file.clear();
  mrp_run.text = {mrp_run.name.data(), mrp_run.file.data()};
  dgb_form_show(&mrp_form, &mrp_run.text);
  const int code = dgb_form_loop(&mrp_form, MRP_CANCEL);
  dgb_form_hide(&mrp_form);
  if (code == MRP_ACCEPT) {
    mrp_take();
    // The name as typed, kept by the dialog until its next run.
    rec->name = mrp_run.name.data();
  }
  mrp_run.rec = nullptr;
  return code == MRP_ACCEPT ? 1 : 0;
}
