// The "Main Menu" page.
#include "Gbl/gbl_pages.h"

#include "Gbl/gbl_simmenu.h"
#include "Ugn/ugn.h"

namespace {

void bldup_hook(void**) { gbl_bldup_mainpage(); }
void trdwn_hook(void**) { gbl_trdwn_mainpage(); }

UikCommand develop_title = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, "DEVELOP MODEL",
                            "Model development.", nullptr};
UikOption develop_option = {UikObj(&develop_title), nullptr, " DEVELOP MODEL ",
                            "Model development.", nullptr};
UikOption attributes_option = {UikObj(&SimMenu), gbl_avail_mainpage,
                               "Specify Attributes",
                               "Materials, shell properties, springs and other attributes.",
                               nullptr};
UikOption return_option = {UikObj(&Return), nullptr, "return",
                           "Return to the previous page.", nullptr};
UikOption* const main_options[] = {&develop_option, &attributes_option, &return_option};

}  // namespace

UikCluster MainMenu = {Cluster, 3, bldup_hook, trdwn_hook, MenuRealize, MenuDestroy, nullptr,
                       nullptr, "Main Menu",
                       "Model development: geometry, attributes, subdivision, meshing and groups.",
                       main_options};
