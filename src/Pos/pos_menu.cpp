// The page of result and fracture-analysis commands. Its commands come with
// the post-processing code; for now it only returns.
#include "Pos/pos_menu.h"

#include "Ugn/ugn.h"

namespace {

UikOption return_option = {UikObj(&Return), nullptr, "return",
                           "Return to the previous page.", nullptr};
UikOption* const pos_options[] = {&return_option};

}  // namespace

UikCluster PosMenu = {Cluster, 1, nullptr, nullptr, MenuRealize, MenuDestroy, nullptr,
                      nullptr, "Visualization Menu",
                      "Results: deformation, contours, line plots and fracture analysis.",
                      pos_options};
