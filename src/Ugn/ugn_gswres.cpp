// Display resources of the model views and their string converter.
#include "Ugn/ugn_gswres.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <cctype>
#include <cstddef>
#include <string>

#include "Ugn/ugn.h"
#include "Xtk/RealEstMngr.h"

namespace {

// The built-in defaults stand until the resources are read (and for good
// without a display).
const GswResources builtin = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1, 1, 1, 0};
// The working copy, handed out by address, so a later read or reset shows through pointers already
// given out.
GswResources resources = builtin;
bool initialized = false;

XrmQuark q_verts, q_edges, q_faces;

// Interns the three words once. Equal strings have equal quarks, so the converter can compare
// numbers instead of text.
void InternQuarks() {
  static bool done = false;
  if (done) return;
  q_verts = XrmPermStringToQuark("verts");
  q_edges = XrmPermStringToQuark("edges");
  q_faces = XrmPermStringToQuark("faces");
  done = true;
}

// The default is a string and goes through the converter like a user's entry, which turns all
// three flags on. All levels share one class name, so a single class entry can set them together.
#define LEVEL_RES(name, field)                                                             \
  {(String)name, (String) "gswPresentFlags", (String) "gswTopFlag", sizeof(gswTopFlag),    \
   XtOffsetOf(GswResources, field), (String)XtRString, (XtPointer) "verts edges faces"}
#define FEATURE_RES(name, cls, field, def)                                          \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), XtOffsetOf(GswResources, field), \
   (String)XtRString, (XtPointer)def}

XtResource gsw_resources[] = {
    LEVEL_RES("gswGEOPresentFlags", GEOdefault),
    LEVEL_RES("gswSDMPresentFlags", SDMdefault),
    LEVEL_RES("gswSRGPresentFlags", SRGdefault),
    LEVEL_RES("gswSDVPresentFlags", SDVdefault),
    LEVEL_RES("gswMSHPresentFlags", MSHdefault),
    FEATURE_RES("gswCrkFacesPresentFlag", "GswCrkFacesPresentFlag", crackFaces, "1"),
    FEATURE_RES("gswCrkEdgesPresentFlag", "GswCrkEdgesPresentFlag", crackEdges, "1"),
    FEATURE_RES("gswCrkVertsPresentFlag", "GswCrkVertsPresentFlag", crackVerts, "1"),
    FEATURE_RES("gswFEMPresentFlag", "GswFEMPresentFlag", FE_mesh, "0"),
};

#undef LEVEL_RES
#undef FEATURE_RES

}  // namespace

void CvtStringTogswTopFlag(XrmValuePtr, Cardinal*, XrmValuePtr from, XrmValuePtr to) {
  // The result is returned by address, so the next conversion overwrites it.
  static gswTopFlag flags;
  const char* s = from ? from->addr : nullptr;
  if (!s || !to) return;
  InternQuarks();
  // Flags not named in the string end up 0: "verts faces" leaves edges off, and a string of blanks
  // leaves all three off.
  flags = gswTopFlag{0, 0, 0};
  // Words run between blanks and tabs; each may be as long as it likes (a
  // long one cannot be a known word and is warned about like any other).
  std::string word;
  auto take = [&word]() {
    if (word.empty()) return;
    // The lookup ignores case, while the warning shows the word as it was written.
    std::string lower = word;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const XrmQuark q = XrmStringToQuark(lower.c_str());
    if (q == q_verts) flags.verts = 1;
    else if (q == q_edges) flags.edges = 1;
    else if (q == q_faces) flags.faces = 1;
    else XtWarning(word.c_str());
    word.clear();
  };
  for (const char* p = s; *p; ++p) {
    if (*p == ' ' || *p == '\t') take();
    else word += *p;
  }
  // The last word has no blank after it, so it is taken here.
  take();
  to->size = sizeof flags;
  to->addr = reinterpret_cast<XPointer>(&flags);
}

GswResources* GswGetResources() {
  // Without a top-level widget the current values are returned and initialized stays false, so a
  // later call can still read the resources.
  if (initialized || !toplevel) return &resources;
  InternQuarks();
  // Registered before the resources are read, because the level entries need it to turn their
  // strings into flags.
  XtAddConverter(XtRString, "gswTopFlag", CvtStringTogswTopFlag, nullptr, 0);
  XtGetApplicationResources(toplevel, &resources, gsw_resources, XtNumber(gsw_resources),
                            nullptr, 0);
  initialized = true;
  return &resources;
}

// The next GswGetResources starts from the built-in values and reads the resources again.
void GswForgetResources() {
  resources = builtin;
  initialized = false;
}

// Level 0 and any number outside 1 to 4 give the GEO flags. The pointer leads into *res and lives
// as long as it does.
const gswTopFlag* GswLevelFlags(const GswResources* res, int level) {
  switch (level) {
    case 1: return &res->SDMdefault;
    case 2: return &res->SRGdefault;
    case 3: return &res->SDVdefault;
    case 4: return &res->MSHdefault;
    default: return &res->GEOdefault;
  }
}
