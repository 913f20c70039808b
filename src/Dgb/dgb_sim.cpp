// The dialogs of the simulation attribute pages. Each is a column of
// labelled fields built from a field list: item 2 k is the label and
// item 2 k + 1 the field of the k-th field (the data-table and spring
// dialogs add rows of their own after the first fields).
#include "Dgb/dgb_sim.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Dgb/dgb_column.h"
#include "Dgb/dgb_paged.h"

namespace {

using namespace dgb_column;

#define F(rec, field, label, kind) DGB_FIELD(rec, field, label, kind)

// Cohesive surface.
const std::vector<FacDialogItem> coh_items = column({
    F(dgbCohSurf, name, "name", TEXT),
    F(dgbCohSurf, mat_id, "material id", INT),
    F(dgbCohSurf, mat_type, "material type", INT),
    F(dgbCohSurf, sigma_crit, "critical stress", FLOAT),
    F(dgbCohSurf, initial_k, "initial stiffness", FLOAT),
    F(dgbCohSurf, delta_normal_crit, "critical normal opening", FLOAT),
    F(dgbCohSurf, delta_tangent_crit, "critical tangential opening", FLOAT),
    F(dgbCohSurf, delta_soft_crit, "critical softening opening", FLOAT),
    F(dgbCohSurf, beta, "mixing parameter", FLOAT),
});
DgbForm coh_form = make_form("Cohesive Surface", &coh_items);

// New geometric property set.
const std::vector<FacDialogItem> new_gp_items =
    column({F(dgbNewGP, name, "name", TEXT), F(dgbNewGP, layers, "number of layers", INT)});
DgbForm new_gp_form = make_form("New Geometric Properties", &new_gp_items);

// Geometric property layer.
const std::vector<FacDialogItem> gp_items = column({
    F(dgbGP, name, "name", TEXT),
    F(dgbGP, layer_num, "layer", INT),
    F(dgbGP, geo_type, "plane stress 0 / plane strain 1", INT),
    F(dgbGP, thick, "thickness", FLOAT),
    F(dgbGP, lay_offset, "eccentricity", FLOAT),
    F(dgbGP, mp_name, "material", TEXT),
    F(dgbGP, conn_low_layer, "connection to the layer below", INT),
    F(dgbGP, low_rp_name, "rivet property", TEXT),
    F(dgbGP, low_adh_name, "adhesive property", TEXT),
    F(dgbGP, dist_paral, "distance from parallel edge", FLOAT),
    F(dgbGP, dist_perpen, "distance from perpendicular edge", FLOAT),
    F(dgbGP, num_rivet_rows, "rivet rows", INT),
    F(dgbGP, space_row, "row spacing", FLOAT),
    F(dgbGP, rivets_each_row, "rivets in each row", INT),
    F(dgbGP, space_column, "column spacing", FLOAT),
});

#undef F

}  // namespace

int DgbBlockingCohSurf(dgbCohSurf* rec) { return dgb_form_run(&coh_form, rec, 0); }

int DgbBlockingNewGP(dgbNewGP* rec) {
  if (!dgb_form_run(&new_gp_form, rec, 0)) return 0;
  if (rec->layers < 1) rec->layers = 1;
  return 1;
}

int DgbBlockingGP(dgbGP* rec, int first, int layers, DgbGPPager pager) {
  return dgb_paged::run_paged(&dgb_paged::editing<100>("Geometric Properties", &gp_items), rec,
                              &rec->layer_num, first, layers, dgb_paged::as_page(pager, rec),
                              true);
}
