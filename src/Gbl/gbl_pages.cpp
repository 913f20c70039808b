// The model-development and analysis-file pages and the root page's
// model-file commands. The geometry and model files are not part of this
// build yet; the commands say so in the message area.
#include "Gbl/gbl_pages.h"

#include <cstdlib>

#include "Gbl/gbl_state.h"
#include "Ugn/ugn.h"
#include "Uik/uikglobal.h"

namespace {

void not_built(const char* what) {
  uikglobal.gbl_message(UIK_MSG_CAUTION, what);
}

UikOption return_option = {UikObj(&Return), nullptr, "return",
                           "Return to the previous page.", nullptr};
UikOption* const main_options[] = {&return_option};
UikOption* const anal_options[] = {&return_option};

}  // namespace

UikCluster MainMenu = {Cluster, 1, nullptr, nullptr, MenuRealize, MenuDestroy, nullptr,
                       nullptr, "Main Menu",
                       "Model development: geometry, attributes, subdivision, meshing and groups.",
                       main_options};

UikCluster AnalMenu = {Cluster, 1, nullptr, nullptr, MenuRealize, MenuDestroy, nullptr,
                       nullptr, "Analysis Page Menu",
                       "Reading and writing of analysis files.", anal_options};

void gbl_read_geom() { not_built("Reading geometry files is not built yet."); }
void gbl_input_fys() { not_built("Reading KALVERN files is not built yet."); }
void gbl_input_afys() { not_built("Reading KALVERN ASCII files is not built yet."); }
void gbl_output_fys() { not_built("Writing KALVERN files is not built yet."); }
void gbl_output_afys() { not_built("Writing KALVERN ASCII files is not built yet."); }

// No model can be changed yet, so there is nothing to offer to save.
void gbl_end_kalve() { std::exit(0); }
