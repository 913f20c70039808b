// The "Main Menu" page.
#include "Gbl/gbl_pages.h"

#include "Gbl/gbl_modelmenus.h"
#include "Gbl/gbl_simmenu.h"
#include "Ugn/ugn.h"

namespace {

// Lays out the main menu as static tables for the menu toolkit. Two small adapters give the
// build-up and tear-down functions the signature the toolkit calls, each option ties a target to
// an availability check, a label and a help text, and the cluster at the end joins the hooks with
// the option list. The sub-pages share one availability check, while the title and the return
// entry have none.
void bldup_hook(void**) { gbl_bldup_mainpage(); }
// The hook returns nothing, so the result of the tear-down checks is not passed to the toolkit.
void trdwn_hook(void**) { gbl_trdwn_mainpage(); }

// The title is itself a command, with its own setup and cancel functions, not a link to a page.
UikCommand develop_title = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts, "DEVELOP MODEL",
                            "Model development.", nullptr};
UikOption develop_option = {UikObj(&develop_title), nullptr, " DEVELOP MODEL ",
                            "Model development.", nullptr};
// A default argument is not part of a function pointer, so whoever calls the check through this
// table must pass print_name explicitly.
UikOption geometry_option = {UikObj(&GeoMenu), gbl_avail_mainpage, "Modify Geometry",
                             "Add and delete vertices, edges and faces; cracks.", nullptr};
UikOption attributes_option = {UikObj(&SimMenu), gbl_avail_mainpage,
                               "Specify Attributes",
                               "Materials, shell properties, springs and other attributes.",
                               nullptr};
UikOption regions_option = {UikObj(&SdmMenu), gbl_avail_mainpage, "Subdivide Regions",
                            "Subdomain vertices, edges and interior faces in the regions.",
                            nullptr};
UikOption faces_option = {UikObj(&SrgMenu), gbl_avail_mainpage, "Subdivide Faces",
                          "Subregion vertices and edges on the faces.", nullptr};
UikOption edges_option = {UikObj(&SdvMenu), gbl_avail_mainpage, "Subdivide Edges",
                          "Numbers of segments and their ratios along the edges.", nullptr};
UikOption surfaces_option = {UikObj(&MshSurfMenu), gbl_avail_mainpage, "Mesh Surfaces",
                             "Surface meshes of the subregion faces.", nullptr};
UikOption volumes_option = {UikObj(&MshVolMenu), gbl_avail_mainpage, "Mesh Volumes",
                            "Volume meshes of the subdomain regions.", nullptr};
UikOption groups_option = {UikObj(&GroupMenu), gbl_avail_mainpage, "Create Groups",
                           "Named sets of regions, faces, edges and vertices.", nullptr};
UikOption return_option = {UikObj(&Return), nullptr, "return",
                           "Return to the previous page.", nullptr};
UikOption* const main_options[] = {&develop_option, &geometry_option, &attributes_option,
                                   &regions_option, &faces_option,    &edges_option,
                                   &surfaces_option, &volumes_option, &groups_option,
                                   &return_option};

}  // namespace

// The 10 must equal the number of entries in main_options; adding or removing an option means
// changing both.
UikCluster MainMenu = {Cluster, 10, bldup_hook, trdwn_hook, MenuRealize, MenuDestroy, nullptr,
                       nullptr, "Main Menu",
                       "Model development: geometry, attributes, subdivision, meshing and groups.",
                       main_options};
