// The flaw-template dialog's state and buttons, and the flaw display.
#include "CrkObj/crk_flawdlg.h"

#include <cstdio>
#include <vector>

#include "CrkObj/crk_nucleate.h"
#include "CrkObj/crk_lib.h"
#include "Dgb/dgb_flawdlg.h"
#include "Gbl/gbl_ncl.h"
#include "Gsw/gsw_symseg.h"
#include "Gsw/gsw_hilite.h"

namespace {

// Keeps one flaw-template dialog's state, built on first use, and turns button presses into flaw
// data. The widgets reach it through a table of function pointers, and the typed parameters go
// straight into the templates' own dialog_data records. Calculate generates a description,
// transforms it, fills the tables and displays it; Write File and Accept then work on the
// description held by the current template, so they return 0 until there is one. The flaw segment
// handle is shared by the show and clear functions, which code outside the dialog also calls.
ArbDialogState dlg;
bool dlg_made = false;
TdgSegment flaw_segment = nullptr;

std::string cell(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.6g", v);
  return buf;
}

// Fills a table with the points, growing it (for good) when they are more
// than its rows; the other rows are emptied.
void fill_table(std::vector<ArbTableRow>* rows, int* size, const std::vector<ArbPoint>& pts) {
  // The size only goes up: 17 points turn a 12-row table into 17 rows, and 8 points afterwards
  // leave 17 rows, the last 9 blank.
  if (int(pts.size()) > *size) *size = int(pts.size());
  rows->assign(std::size_t(*size), ArbTableRow{});
  for (std::size_t i = 0; i < pts.size(); i++)
    (*rows)[i] = {cell(pts[i].x), cell(pts[i].y), cell(pts[i].z)};
}

}  // namespace

ArbDialogState* crk_flawdlg_State() {
  if (!dlg_made) {
    dlg_made = true;
    // The parameter dialogs' defaults: sizes 1, the shapes' point counts,
    // curve fit "bsp", the full ellipse and the donut at the choice "64".
    *static_cast<_ArbQrtrEllipseRec*>(arbQrtrEllipse.dialog_data) = {16, 1, 1, 0};
    *static_cast<_ArbHalfEllipseRec*>(arbHalfEllipse.dialog_data) = {24, 1, 1, 0};
    *static_cast<_ArbFullEllipseRec*>(arbFullEllipse.dialog_data) = {1, 1, 1, 0};
    *static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data) = {16, 1, 1, 90, 0};
    *static_cast<_ArbThroughRec*>(arbThrough.dialog_data) = {8, 1, 1, 1, 1, 0};
    *static_cast<_ArbExtEllipseRec*>(arbExtHalfEllipse.dialog_data) = {12, 1, 1, 1, 0};
    *static_cast<_ArbDonutRec*>(arbDonut.dialog_data) = {1, 1, 1, 1, 1, 0, 0};
    _arbCrackObject* arbs[7] = {&arbQrtrEllipse, &arbHalfEllipse, &arbFullEllipse,
                                &arbPartEllipse, &arbThrough,     &arbExtHalfEllipse,
                                &arbDonut};
    for (int i = 0; i < 7; i++) dlg.arbs[i] = arbs[i];
    dlg.num_arbs = 7;
    dlg.arb_data = dlg.arbs[0];
    // The client record holds a pointer to the template's parameters, not a copy, so it must be
    // set again whenever arb_data changes.
    dlg.client = {dlg.arb_data->dialog_data, {2, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    dlg.FrontSpreadSize = 12;
    dlg.EdgeSpreadSize = 4;
    dlg.front_rows.assign(12, ArbTableRow{});
    dlg.edge_rows.assign(4, ArbTableRow{});
    dlg.managed = false;
  }
  return &dlg;
}

namespace {

// What the dialog's widgets call.
int ops_current() {
  ArbDialogState* d = crk_flawdlg_State();
  for (int i = 0; i < d->num_arbs; i++)
    if (d->arbs[i] == d->arb_data) return i;
  // Index 0 is the fallback when the current template is not in the list.
  return 0;
}
void ops_accept() { ArbAcceptCallback(); }
int ops_open() { return crk_flawdlg_State()->managed ? 1 : 0; }
int ops_rows(int table) {
  const ArbDialogState* d = crk_flawdlg_State();
  return int(table == 0 ? d->front_rows.size() : d->edge_rows.size());
}
const char* ops_cell(int table, int row, int col) {
  const ArbDialogState* d = crk_flawdlg_State();
  const std::vector<ArbTableRow>& rows = table == 0 ? d->front_rows : d->edge_rows;
  // Rows and columns count from 1 here and from 0 in the vectors. The pointer returned points into
  // the table's string, so it holds only until the next Calculate refills the rows.
  if (row < 1 || row > int(rows.size()) || col < 1 || col > 3) return "";
  return rows[std::size_t(row - 1)][std::size_t(col - 1)].c_str();
}

DgbFlawOps flaw_ops() {
  ArbDialogState* d = crk_flawdlg_State();
  DgbFlawOps o{};
  o.client = &d->client;
  // Gives the widgets the records themselves, so what is typed is there when Calculate runs.
  // DGB_FLAW_SHAPES must not exceed the length of arbs.
  for (int i = 0; i < DGB_FLAW_SHAPES; i++) o.params[i] = d->arbs[i]->dialog_data;
  o.current = ops_current;
  o.select = SelectArbCallback;
  o.calculate = ArbCalculateCallback;
  o.write = ArbWriteFilePopupCallback;
  o.accept = ops_accept;
  o.cancel = ArbCancelCallback;
  o.open = ops_open;
  o.rows = ops_rows;
  o.cell = ops_cell;
  return o;
}

}  // namespace

int crk_lib_DispFlawLib() {
  // Built once and kept for the whole run, since the dialog is handed its address; the pointers
  // inside refer to the static state and stay valid.
  static const DgbFlawOps ops = flaw_ops();
  crk_flawdlg_State()->managed = true;
  DgbFlawDialog(&ops);
  return 1;
}

int SelectArbCallback(int index) {
  ArbDialogState* d = crk_flawdlg_State();
  if (index < 0 || index >= d->num_arbs) return 0;
  _arbCrackObject* arb = d->arbs[index];
  // The description freed belongs to the template being chosen, not to the one being left, which
  // keeps its own until it is chosen again.
  if (arb->points) arb->arb_crack_free_points(arb);
  d->arb_data = arb;
  d->client.crack_params = arb->dialog_data;
  return 1;
}

void ArbSendAndDisplay(const _arbCrackPointsDescRec* desc) {
  crk_lib_FillGlobalData(desc);
  crk_lib_ShowFlaw();
}

void ArbCalculateCallback() {
  ArbDialogState* d = crk_flawdlg_State();
  d->client.crack_params = d->arb_data->dialog_data;
  ArbCrackPointsDesc desc = d->arb_data->arb_crack_points(d->arb_data);
  // Returning here leaves the tables and the displayed flaw as they were.
  if (!desc || desc->num_ctrl_pts == 0 || desc->num_ctrl_edges == 0) return;
  // Has to come before the tables are filled, because the edge table reads trans_coords. The
  // description is not freed afterwards: Write File and Accept still read it through the template.
  ArbTransformDesc(desc, d->client.rotation_about, d->client.rotation_amount, 0,
                   d->client.translations);
  fill_table(&d->front_rows, &d->FrontSpreadSize, crk_lib_FrontPoints(desc));
  std::vector<ArbPoint> ctrl;
  for (int i = 0; i < desc->num_ctrl_pts; i++) ctrl.push_back(desc->ctrl_pts[i].trans_coords);
  fill_table(&d->edge_rows, &d->EdgeSpreadSize, ctrl);
  ArbSendAndDisplay(desc);
}

int ArbWriteFilePopupCallback(int all_data, const char* name) {
  const ArbCrackPointsDesc desc = crk_flawdlg_State()->arb_data->points;
  if (!desc || !name) return 0;
  return all_data ? crk_lib_WriteFlawFile(desc, name) : crk_lib_WriteFrontFile(desc, name);
}

int ArbAcceptCallback() {
  ArbDialogState* d = crk_flawdlg_State();
  const ArbCrackPointsDesc desc = d->arb_data->points;
  if (!desc) return 0;
  // Fills the current flaw again, because other code, such as the simple flaw file reader, writes
  // the same global data after a Calculate.
  crk_lib_FillGlobalData(desc);
  const int result = crk_lib_Nucleate();
  crk_lib_ClearFlaw();
  crk_lib_UpdateDisplay();
  // The dialog closes whatever the insertion returned; only the early return without a description
  // leaves it open.
  d->managed = false;
  return result;
}

void ArbCancelCallback() {
  crk_lib_ClearFlaw();
  crk_flawdlg_State()->managed = false;
}

void crk_lib_ShowFlaw() {
  const CrkLibFlaw* f = crk_lib_Flaw();
  if (f->nlib_edges < 1) return;
  std::vector<float> pts;
  for (int i = 0; i < f->nlib_edges; i++) {
    const CrkLibEdge& e = f->edge_lib[i];
    // Coordinates are laid end to end, three floats a point: two edges of 3 points give 18 floats,
    // passed on below as 6 points.
    for (int j = 0; j < e.num_pts; j++) pts.insert(pts.end(), e.pts[j], e.pts[j] + 3);
  }
  TdgSegment seg = gsw_OpenSymbolSeg(flaw_segment);
  // On failure the old handle is kept, so crk_lib_ClearFlaw can still free it.
  if (!seg) return;
  flaw_segment = seg;
  gsw_hilite_pts(int(pts.size() / 3), pts.data());
  gsw_ShowSymbolSeg(flaw_segment);
}

void crk_lib_ClearFlaw() {
  // Makes the call harmless with nothing displayed, as when a flaw is inserted from a file without
  // being shown.
  if (!flaw_segment) return;
  gsw_FreeSymbolSeg(flaw_segment);
  flaw_segment = nullptr;
}

int crk_lib_FlawShown() { return flaw_segment ? 1 : 0; }

void crk_lib_UpdateDisplay() { gbl_ncl_update_display(); }
