// The program's error setup and its user routine.
#include <algorithm>
#include <cstring>
#include <string>

#include "Err/err.h"
#include "Uik/uikglobal.h"

namespace {

// Sets up the error package for the program and shows its reports in the message area. err_kalv
// stores the flag words, the log name and the user routine, then registers the rows of a constant
// table, after which errors can be raised by mnemonic. When a level has the user bit, the error
// package calls err_rpt with the finished report line; err_rpt reads the severity letter back out
// of that line, breaks the text into two lines with line_at and sends both to
// uikglobal.gbl_message. What does not fit in two lines is dropped.
struct ErrEntry {
  // Opens the report line, before the first dash. It must not contain a dash itself, because
  // err_rpt takes the character after the first dash as the severity letter.
  const char* facility;
  // The only key used when an error is raised; the facility is not compared. A mnemonic used again
  // in a later row, even under another facility, would never be reached, as the search stops at
  // the first match. Registration keeps 30 characters, so a longer one would not match its own
  // full spelling.
  const char* mnemonic;
  // Stands before the parameter in the report. Where a value belongs inside the message, this text
  // ends with "[" and text2 begins with "]", so that the value appears between the brackets.
  const char* text1;
  // Null when the message is complete in text1; the report then simply ends after the parameter.
  // Words are joined by a blank that the report adds, so no blank is needed at the start.
  const char* text2;
};

// Every error the program raises by mnemonic, in registration order.
// clang-format off
const ErrEntry kalv_errors[] = {
    // GBL
    {"GBL", "WRONG_MODEL", "gbl_map : cannot map point; the given hierarchical", "level is unknown."},
    {"GBL", "NO_FACE_HIT", "gbl_map : cannot map point; no surface was hit.", nullptr},
    {"GBL", "FACE_NOT_HIT", "gbl_map : cannot map point; given surface was not hit.", nullptr},
    {"GBL", "NOT_CLOSE_TO_FACE", "gbl_map : cannot map point; no surface was found", "close to keyed in point location."},
    {"GBL", "NO_EDGE_HIT", "gbl_map : no edge at current hierarchical level was hit.", nullptr},
    {"GBL", "NO_VERTEX_HIT", "gbl_map : no vertex at current hierarchical level hit.", nullptr},
    {"GBL", "NOT_CLOSE_TO_EDGE", "gbl_map : no edge at current hierarchical level found", "close to keyed in point location."},
    {"GBL", "NOT_CLOSE_TO_VERT", "gbl_map : no vertex at current hierarchical level found", "close to keyed in point location."},
    {"GBL", "NOT_HOMOGFACES", "gbl_add : a dangling edge was found; topology has to", "form closed outlines. Fix problem."},
    {"GBL", "SPLIT_PT_CLS_V", "gbl_add : cannot split edge; a vertex was found", "close to split point."},
    {"GBL", "NOT_HOMOGREGNS", "gbl_add : a region exists on both sides of a face, or a", "dangling face exists; topology must form closed regions."},
    {"GBL", "RDGEOM_EOF", "gbl_readgeom : end of file found while reading data.", nullptr},
    {"GBL", "RDGEOM_BADTYPE", "gbl_readgeom : cannot read surface data. Bad surface type [", "] found"},
    {"GBL", "RDGEOM_OPENSOLID", "gbl_kalvio : polyhedra data just read does not ", "form a closed solid."},
    {"GBL", "NO_BEMSTR_FILE", "gbl_kalvio : No BEM boundary stress data file was found", "for the current bem analysis results."},
    {"GBL", "ERROR_REDBEM_FILE", "gbl_readbem : error while reading bem analysis data;", "end of file found."},
    {"GBL", "WRNG_REDBEM_HEADDATA", "gbl_readbem : error while reading bem analysis data;", "file inconsistent with current database."},
    {"GBL", "WRNG_REDBEM_ELEMNUM", "gbl_readbem : error while reading bem analysis data;", "inconsistent bem element numbering."},
    {"GBL", "WRNG_REDBEM_ELEMTYPE", "gbl_readbem : error while reading bem analysis data;", "inconsistent bem element type found."},
    {"GBL", "WRNG_REDBEM_NUMNODE", "gbl_readbem : error while reading bem analysis data;", "wrong bem element type found."},
    {"GBL", "ATT_T3_ELEM", "gbl_msh : Attached T3 boundary element type to this face.", nullptr},
    {"GBL", "ATT_Q4_ELEM", "gbl_msh : Attached Q4 boundary element type to this face.", nullptr},
    {"GBL", "ATT_T6_ELEM", "gbl_msh : Attached T6 boundary element type to this face.", nullptr},
    {"GBL", "ATT_Q8_ELEM", "gbl_msh : Attached Q8 boundary element type to this face.", nullptr},
    {"GBL", "ATT_QT5_ELEM", "gbl_msh : Attached QT5 boundary element type to this face.", nullptr},
    {"GBL", "ATT_NOT_AN_BEMELM", "gbl_msh : Cannot attach a boundary element type", "to this face."},
    {"GBL", "CHK_BAD_BSPL_DATA", "gbl_chk : cannot generate b-spline interface;", "the given data is inconsistent."},
    // SAS
    {"SAS", "FOUND_BEM_FREEF", "sas_bem : cannot renumber bem analysis data;", "a free face was found."},
    // RED
    {"RED", "WRNG_MK_DESC", "red_make: do not know how to make descriptor of type [", "]"},
    {"RED", "WRNG_KL_DESC", "red_kill: do not know how to kill descriptor of type [", "]"},
    {"RED", "WRNG_GB_TYPE", "red_g_b : do not know how to query for type [", "]"},
    {"RED", "WRNG_GB_MODTYPE", "red_g_b : wrong model type [", "]"},
    {"RED", "NOT_INITIALIZED", "red_setmodel : Data base is not initialized.", nullptr},
    {"RED", "NO_SM_MODEL", "red_setmodel : Cannot set this model type.", nullptr},
    {"RED", "BAD_QUERY_LEVEL", "red_q : Number of levels for query has exceeded.", "Adjust 'NumQLevs' parameter in module red_q."},
    {"RED", "NO_MRSFL_VU_R", "red_m_rsfl : cannot create region and shell, there is", "no use of vertex on the given region."},
    {"RED", "NO_MEV_VU_R", "red_m_ev : cannot add edge and vertex, there is", "no use of vertex on this region."},
    {"RED", "NO_ME_VU_R", "red_m_e : cannot add edge, there is no ", "use of vertex on this region."},
    {"RED", "NO_MF_OKDATA", "red_m_f : cannot add face and loop, there is", "no consistency of given data with existing graph."},
    {"RED", "NO_MMEV_VU_F", "red_mm_ev : cannot add edge and vertex, there is", "no use of vertex on this face."},
    {"RED", "NO_MMEV_EU_F", "red_mm_ev : cannot add edge and vertex relative to", "the given edge, there is no use of edge on the face."},
    {"RED", "NO_MME_VU_F", "red_mm_e : cannot add edge, there is no use of vertex", "on this face."},
    {"RED", "NO_MME_EU_F", "red_mm_e : cannot add edge relative to the given", "edge, there is no edge use on the face."},
    {"RED", "NO_ES_ORIGVERT", "red_esplit : cannot split edge, given vertex", "has no use on edge."},
    {"RED", "NO_WING_EU_VU", "link_wing : Cannot link edge uses, no uses of edge", "point to the specified vertex."},
    {"RED", "FOUND_KF_DANGLE", "red_k_f : cannot kill face; it contains a dangling edge.", "Delete it first."},
    {"RED", "FOUND_KF_VULU", "red_k_f : cannot kill face; it contains a loop vertex.", "Delete it first."},
    {"RED", "NOT_KFLMS", "red_k_f : cannot kill face; it contains disconnected loops", "that would generate new shells."},
    {"RED", "NON_KE_MANIF_F", "red_k_e : cannot kill edge; a non-manifold face", "would result."},
    {"RED", "NO_KE_ORIGVERT", "red_k_e : cannot kill edge; given vertex", "has no use on edge."},
    {"RED", "NO_KE_ADAJSURV", "red_k_e : cannot kill edge; given surviving face", "is not adjacent to edge."},
    {"RED", "NOT_KEFLMS", "red_k_e : cannot kill lamina edge; adjacent face contains", "other loops that would generate new shells."},
    {"RED", "CANNOT_KE_SURVF", "red_k_e : cannot kill lamina edge; given surviving face", "cannot be the adjacent face to be deleted."},
    {"RED", "NON_KV_MANIF_F", "red_k_v : cannot kill vertex; a non-manifold face", "would result."},
    {"RED", "NOT_KVEFLMS", "red_k_v : cannot kill vertex; adjacent lamina face contains", "other loops that would generate new shells."},
    {"RED", "NO_EZ_ORIGVERT", "red_esqueeze : cannot squeeze edge, given vertex", "has no use on edge."},
    {"RED", "NON_EZ_MANIF_F", "red_esqueze : cannot squeeze self-loop edge; a", "non-manifold face would result."},
    {"RED", "NO_IVF_F_S", "red_i_vf : cannot find vertex on face because this", "shell has no faces."},
    {"RED", "NO_IEF_E_F", "red_i_ef : cannot find edge on face because edge", "is not adjacent to any face."},
    {"RED", "NO_IEL_CLOSELOOP", "red_i_el : the current list of edges does not", "form a closed loop."},
    {"RED", "WRNG_IEL_EDGELIST", "red_i_el : the current list of edges orientations", "is not consistent with connectivity."},
    {"RED", "WRNG_IEL_EDGEORIENT", "red_i_el : wrong edge orientation specification.", nullptr},
    {"RED", "WRNG_IEL_E_F_LISTS", "red_i_el : the current lists of edges and ", "faces are not consistent."},
    {"RED", "NO_IEUFU_E_F", "red_i_eufu : cannot find edge on face because edge", "is not adjacent to any face."},
    {"RED", "NOT_ITEMFL_MANIFE", "red_i_temfl : cannot tear chain of edges;", "one of the edges found is non-manifold."},
    {"RED", "WRNG_ITEMFL_ENDV", "red_i_temfl : cannot tear chain of edges; given end", "vertices are not consistent with chain."},
    {"RED", "NOT_ITEMFL_CONCHAIN", "red_i_temfl : cannot tear chain of edges; given edge", "list is not continuous."},
    {"RED", "NOT_ITEMFL_SAMESHEL", "red_i_temfl : cannot tear chain of edges; edges are not", "located on a single boundary between regions."},
    {"RED", "EMPTY_MODEL", "red_chk : cannot query for topological descriptor;", "model is empty."},
    {"RED", "CROSS_CRKE_CHAIN", "red_chk : The sequence of edges is crossing itself.", nullptr},
    {"RED", "DISCONT_CRKE_CHAIN", "red_chk : The sequence of edges is discontinous.", nullptr},
    {"RED", "NO_FACE_FOUND", "red_chk_face : no face was found at a given position", "on the location surface."},
    {"RED", "NOT_CHKEW_ONFACE", "red_chk_ewing : could not find a wing edge; given vertex", "was not on the construction face."},
    {"RED", "SAME_CHKEW_POSITION", "red_chk_ewing : could not find a wing edge; given location", "point was too close to given vertex."},
    {"RED", "NOT_CHKFW_SAMEREG", "red_chk_fwing : could not find a wing face; given edge", "was not on the construction region."},
    {"RED", "FND_CHKFW_SELFLOOP", "red_chk_fwing : could not find a wing face; given edge", "was a self-loop edge."},
    {"RED", "BAD_CHKFW_CONSTRNOR", "red_chk_fwing : could not find a wing face; a bad", "construction normal was given."},
    {"RED", "WIRE_AGEF_EDGE", "red_a_genextf : cannot add face, a wireframe edge", "was found in the existing graph."},
    {"RED", "BAD_AGEF_DATA", "red_a_genextf : cannot add face, addition of this face", "would cause a non-manifold topology."},
    {"RED", "EXIST_AMNFE_EDGE", "red_a_manife : Cannot add edge, there exist an", "edge between two found vertices."},
    {"RED", "NOT_AMNFE_SAMEFACE", "red_a_manife : Cannot add edge, end points are not", "on the same face."},
    {"RED", "NO_AMNFE_SELFLOOP", "red_a_manife : Cannot add self-loop edge and face;", "two end points at same position."},
    {"RED", "TOO_AMNFE_CLOSEEDGE", "red_a_manife : Cannot add edge; end point is too", "close to another edge."},
    {"RED", "LESS_AGL_3_EDGES", "red_a_genloop : Cannot add loop, number of edges", "is less than three."},
    {"RED", "NOT_AGL_SAMEFACE", "red_a_genloop : Cannot add loop, vertices are not", "on the same face."},
    {"RED", "NO_AGL_FACEFOUND", "red_a_genloop : Cannot add loop, no face was found", "on the location surface."},
    {"RED", "NO_AGL_FACECREATED", "red_a_genloop : Added loop did not close a face.", nullptr},
    {"RED", "MORE_DGF_ONE_LOOP", "red_d_genf : Cannot delete multiply connected face;", "there are more than one loop on face."},
    {"RED", "FOUND_DGF_DANGEDGE", "red_d_genf : Cannot delete face; a dangling edge was", "found on face."},
    {"RED", "NOT_ON_SAME_SURF", "red_addmanif : Cannot add edge; given points are", "not located on the same surface."},
    {"RED", "SDM_AREA_DELETED", "red_a_ge : Subdomain area was deleted with the", "addition of this edge."},
    {"RED", "SRG_AREA_DELETED", "red_a_de : Subregion area was deleted with the", "addition of this edge."},
    {"RED", "MSH_AREA_DELETED", "red_a_hve : Mesh area was deleted with the", "addition of this edge."},
    {"RED", "FREE_REGION", "red_addnonmanif : Cannot add an interface in the external,", "infinite, free region."},
    {"RED", "CANNOT_SPLIT_E", "red_split : Cannot split edge, resulting edge", "geometries are not consistent."},
    {"RED", "NO_DE_EDGEFOUND", "red_delmanif : Cannot delete edge, could not find one.", nullptr},
    {"RED", "CHILD_EDGE", "red_delmanif : Cannot delete edge, this edge has an", "instance at a higher level."},
    {"RED", "NON_MANIF_DE", "red_delmanif : Cannot delete edge, this would cause the", "creation of a non-manifold topology."},
    {"RED", "NOT_ONSURF_DE", "red_delmanif : Cannot delete edge, adjacent faces do not", "belong to the same geometric description."},
    {"RED", "CRKFRNT_DE_EDGE", "red_delmanif : Cannot delete edge on a crack front line.", "Deassign this edge as part of a crack front line."},
    {"RED", "CRKEDGE_DE_EDGE", "red_delmanif : Cannot delete edge on a crack edge line.", "Deassign this edge as part of a crack edge line."},
    {"RED", "NO_DV_VERTFOUND", "red_delmanif : Cannot delete vertex, could not find one.", nullptr},
    {"RED", "CHILD_VERTEX", "red_delmanif : Cannot delete vertex, this vertex has an", "instance at a higher level."},
    {"RED", "CHILD_FACE", "red_delnonmanif : Cannot delete face, this face has an", "instance at a higher level."},
    {"RED", "NOT_WHOLE_SURFACE", "red_delnonmanif : Cannot delete face, this interface has been", "split into more faces."},
    {"RED", "ON_SKIN", "red_delnonmanif : Cannot delete face, this geometry face", "lies on skin of model."},
    {"RED", "NO_SDVE_EDGEFOUND", "red_sdv_se : Cannot subdivide edge; could not find one.", nullptr},
    {"RED", "MIN_SDVE_SUBDIVSON", "red_sdv_ve : Cannot subdivide edge; number of segments", "is too small for this edge."},
    {"RED", "NULL_FACEFNC_NORMAL", "red_facefunc : cannot add planar surface; a null", "normal to face was computed."},
    {"RED", "NON_PLANAR_POLYGON", "red_facefunc : cannot add planar surface; the given", "data do not form a planar polygon."},
    {"RED", "CORNER_ISNOT_VERT", "red_facefunc : cannot add spline surface; corner point", "is not a topological vertex."},
    {"RED", "WRNG_NUMB_TOPOL_PT", "red_facefunc : cannot add spline surface; wrong number", "of topological vertices."},
    {"RED", "CROSS_EDGE_CHAIN", "red_supcrk : The sequence of edges is crossing itself.", nullptr},
    {"RED", "DISCONT_EDGE_CHAIN", "red_supcrk : The sequence of edges is discontinous.", nullptr},
    {"RED", "LOOP_CRKEDGE_CHAIN", "red_supcrk : The sequence of crack edges is closed.", nullptr},
    {"RED", "NOT_A_CRK_EDGE", "red_supcrk : Given edge is not on a crack-edge line.", nullptr},
    {"RED", "NOT_A_CRK_FRONT", "red_supcrk : Given edge is not on a crack-front line.", nullptr},
    {"RED", "NO_CRK_INTERACTION", "red_addcrk : A crack face was found interacting with ", "another crack face not at their boundaries."},
    {"RED", "NONMANIF_CRKBDRYE", "red_addcrk : A crack face cannot be nucleated at a non-", "manifold edge with more than two faces."},
    {"RED", "DIFF_ADJCRK_ORIENT", "red_addcrk : The orientations of two adjacent crack faces are", "not consistent."},
    {"RED", "ALL_CRKBDRY_EXIST", "red_addcrk : All the edges on the boundary of an added crack face", "were found.  The crack face cannot be created"},
    {"RED", "ONE_CRKTOUCH_PT", "red_addcrk : Two adjacent crack faces cannot touch at just", "one topological vertex."},
    {"RED", "NO_CONTIG_CRKBDRY", "red_addcrk : The boundaries of an added surface crack face has to", "form two CONTIGUOUS portions: the crack-edge and crack-front lines."},
    {"RED", "CORNCRK_REQ_4_EDGS", "red_addcrk : The nucleation of a corner crack requires at least", "four topological edges on the crack-edge line."},
    {"RED", "CORNCRK_V_NOTFOUND", "red_addcrk : The given corner of a corner crack was not found", "along the crack-edge line."},
    {"RED", "BAD_CORNCRK_V", "red_addcrk : The nucleation of a corner crack requires that the", "corner vertex be at least two topological edges away from crack-tips."},
    {"RED", "BAD_CORNCRK_RADIUS", "red_addcrk : Cannot nucleate corner crack: interior points on", "bezier patch are too close to crack-tips."},
    {"RED", "BAD_INTRFC_VERT", "red_gensurf : The list of interface vertices is not consistent", "with the list of interface edges."},
    {"RED", "BAD_BZIEINTRFC_E", "red_gensurf : Cannot generate bzier interface: a found boundary", "edge is too curve for this type of surface."},
    // MSH
    {"MSH", "NOT_ONE_LOOP", "msh_add : Cannot mesh using mapping algorithm;", "there are more than one loop on region."},
    {"MSH", "CORNER_NOT_FOUND", "msh_add : Cannot mesh; corner vertex was not found.", nullptr},
    {"MSH", "CORNER_NOT_ON_LOOP", "msh_add : Cannot mesh; corner vertex was not found", "on loop of current region being meshed."},
    {"MSH", "WRNG_NUMB_CORNERS", "msh_add : Cannot mesh; wrong number of corner", "vertices."},
    {"MSH", "WRNG_BDRY_DATA", "msh_add : Cannot mesh; boundary data is not", "consistent with algorithm."},
    {"MSH", "ERR_DEL_A_VOLMSH", "msh_delvol : Low-level operators were unsuccessful at", "deleting one of the volume meshes."},
    // SPL
    {"SPL", "BAD_EVLQUA_PARAM", "spl_evl_qua : a bad evaluation parameter was encountered.", nullptr},
    {"SPL", "NULL_EVLQUA_NORMAL", "spl_evl_qua : a null normal to surface was computed.", nullptr},
    {"SPL", "BAD_EVLTRI_PARAM", "spl_evl_tri : a bad evaluation parameter was encountered.", nullptr},
    {"SPL", "NULL_EVLTRI_NORMAL", "spl_evl_tri : a null normal to surface was computed.", nullptr},
    {"SPL", "BAD_EVLCRV_PARAM", "spl_evl_crv : a bad evaluation parameter was encountered.", nullptr},
    // UTL
    {"UTL", "NO_MALLOC_MEMORY", "utl_malloc : cannot allocate memory, check memory overlap.", nullptr},
    {"UTL", "NO_CALLOC_MEMORY", "utl_calloc : cannot allocate memory, check memory overlap.", nullptr},
    {"UTL", "NO_REALLOC_MEMORY", "utl_realloc : cannot allocate memory, check memory overlap.", nullptr},
    {"GBL", "RDGEOM_BADDATA", "gbl_readgeom : cannot read surface data [", "]"},
};
// clang-format on

constexpr std::size_t kLineMax = 79;

// The line of at most kLineMax characters that starts at from, broken
// between words: where the text goes on past the limit, the line ends at
// the last blank within it (a word longer than a line is cut). *next is
// where the text after the line starts.
std::string line_at(const std::string& text, std::size_t from, std::size_t* next) {
  // Reached when the line before used up the text, and also for an empty text. Leaving *next at
  // the size means that a further call would return an empty line again.
  if (from >= text.size()) {
    *next = text.size();
    return {};
  }
  // One past the last character the line may hold. For a text of 85 characters and from = 0 this
  // is 79; from 79 on it is 85, because the rest is shorter than a line.
  std::size_t end = std::min(text.size(), from + kLineMax);
  // end closes this line and resume opens the next one. They start equal and part when blanks are
  // skipped below, so blanks at the break belong to neither line.
  std::size_t resume = end;
  // A search for a break is needed only if text remains and the limit falls inside or at the start
  // of a word. With a blank exactly at end, the last word just fits and the line keeps its full 79
  // characters.
  if (end < text.size() && text[end] != ' ') {
    // Searches backwards from the limit over the whole text, so the blank found may lie before
    // this line; the next test sorts that out.
    const std::size_t blank = text.rfind(' ', end);
    // A blank at or before from would give an empty line or a negative length, so it is refused
    // and the word is cut at the limit instead. With a blank at 74 and a word running from 75 past
    // 79, the line is characters 0 to 73 and the next one starts at 75.
    if (blank != std::string::npos && blank > from) end = resume = blank;
  }
  while (resume < text.size() && text[resume] == ' ') ++resume;
  *next = resume;
  // Returns a copy, so the caller may pass a temporary string. Of several blanks in a row at the
  // break, those before the last one can remain at the end of the line.
  return text.substr(from, end - from);
}

}  // namespace

// Meant to run once at startup, before the first error is raised by mnemonic. A second call would
// append the whole table again; lookups would still find the first set, but the list would have
// doubled.
void err_kalv() {
  // The argument 1 is only the switch bit, which brings in the defaults of each level. Information
  // and warnings get 0x01 | 0x0a = 0x0b, so they are printed and passed to the user routine.
  // Terminal errors get 0x01 | 0x32 = 0x33, so they are printed and abort the program without a
  // call to err_rpt.
  err_report_control(1, 1, 1);
  // Records the name without opening a file. The stream is opened by the first report whose level
  // has the log bit 0x04, which the words set above do not include.
  err_name_log_file("err_kalv.log");
  // The user bit has no effect while no routine is installed, so without this call reports would
  // be printed but not reach the message area.
  err_user_action_routine(err_rpt);
  // The registry copies the facility and mnemonic but keeps the text pointers. That works because
  // the table holds string literals, which live as long as the program; texts built in a temporary
  // buffer would not do.
  for (const ErrEntry& e : kalv_errors)
    err_register_error(e.facility, e.mnemonic, e.text1, e.text2);
}

// Expects a non-null report in the form FAC-L-MNEMONIC followed by the texts. The severity is not
// passed separately, so a change to the head of the line built in err_fmt_report has to be matched
// here.
void err_rpt(const char* rpt) {
  // Stays in force for the letter I, for an unknown letter and for a text without a dash.
  int level = UIK_MSG_INFO;
  // The first dash is the one after the facility, even when the facility is empty and the report
  // begins with it. If the dash were the last character, dash[1] would be the terminating zero and
  // match no letter. In "RED-W-NO_KE_ORIGVERT" the dash is at 3 and the W after it selects the
  // caution level.
  if (const char* dash = std::strchr(rpt, '-')) {
    if (dash[1] == 'T')
      level = UIK_MSG_ERROR;
    else if (dash[1] == 'W')
      level = UIK_MSG_CAUTION;
  }
  std::string text(rpt);
  std::string first, second;
  std::size_t next = 0;
  // The report builder adds no newline of its own, so one found here comes from the strings it was
  // given. It is taken as the wanted break between the two lines and is itself not shown.
  std::size_t nl = text.find('\n');
  if (nl != std::string::npos) {
    // Each side of the newline is limited to one line on its own. What is left over from the first
    // side is dropped, not carried into the second, because next is overwritten by the following
    // call.
    first = line_at(text.substr(0, nl), 0, &next);
    second = line_at(text.substr(nl + 1), 0, &next);
  } else {
    // NO_KE_ORIGVERT raised as a warning without a parameter gives 85 characters: 23 up to the
    // first text, 40 of text1, two blanks, 19 of text2 and a closing blank. The limit 79 falls on
    // the "e" of "edge." and the blank before it is at 78, so the first line holds 78 characters
    // and next becomes 79.
    first = line_at(text, 0, &next);
    // Continues where the first line stopped; in the example above the second line is "edge. ".
    // Using next as both input and output is fine, since line_at takes the start by value.
    // Anything beyond this line is not shown.
    second = line_at(text, next, &next);
  }
  // The strings are local, so the pointers passed here are valid only until err_rpt returns.
  uikglobal.gbl_message(level, first.c_str());
  // Sent even when it is empty. NO_EDGE_HIT without a parameter makes a report of 78 characters,
  // which fits the first line, and the second message is then an empty text at the same level.
  uikglobal.gbl_message(level, second.c_str());
}
