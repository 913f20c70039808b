// Template flaws made from a simple flaw file or from a parameter record,
// made the current flaw and inserted into the model at once.
#include "CrkObj/crk_flawfile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "CrkObj/crk_nucleate.h"
#include "CrkObj/crk_flawdlg.h"
#include "CrkObj/crk_lib.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Turns a few words of text or a filled record into a template flaw and inserts it into the model
// without the dialog. Both ways look the shape up in one keyword table, check its sizes, generate
// a description and hand it to a common last step that transforms, inserts and frees it. They
// share the global current flaw, which is emptied before a new one is generated. The text is
// parsed completely before that happens, whereas the record way empties it first.
struct ShapeWord {
  const char* keyword;
  int type;      // ARB_* template code
  int n_values;  // sizes (floats) the keyword takes; the donut adds two flags
  int angle;     // index of the value that is an angle in degrees, or -1
};

// A row's n_values may not exceed 4, the length of the value arrays in the parser and in
// CrkSimpleFlaw. A type code must not be 0, which stands for no shape named.
const ShapeWord kShapes[] = {
    {"QrtrEllipse", ARB_QRTR_ELLIPSE, 2, -1},   {"HalfEllipse", ARB_HALF_ELLIPSE, 2, -1},
    {"FullEllipse", ARB_FULL_ELLIPSE, 2, -1},   {"PartEllipse", ARB_PART_ELLIPSE, 3, 2},
    {"ExtHalfEllipse", ARB_EXT_HALF_ELLIPSE, 3, -1}, {"ThroughCrk", ARB_THROUGH, 4, -1},
    {"DonutCrk", ARB_DONUT, 4, -1},
};

const ShapeWord* shape_word(const char* word) {
  for (const ShapeWord& s : kShapes)
    if (std::strcmp(word, s.keyword) == 0) return &s;
  return nullptr;
}

// A finite number that is the whole word.
bool parse_real(const std::string& w, float* out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(w.c_str(), &end);
  // The end test refuses words such as "1.5mm". "inf" and "nan" do parse, so they need the finite
  // test, and 1e39 is a good double but would overflow the float, hence the limit just below the
  // float maximum. *out is written only on success.
  if (end == w.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
  *out = float(v);
  return true;
}

bool parse_int(const std::string& w, int* out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(w.c_str(), &end, 10);
  // "1.0" fails at the point. errno catches overflow of long itself, and the INT limits catch
  // values that fit a 64-bit long but not an int.
  if (end == w.c_str() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  *out = int(v);
  return true;
}

// The default front point count of a template.
int default_points(int type) {
  // Used for each simple flaw file and for records with a count below 1. The dialog's starting
  // counts are set separately in crk_flawdlg_State, so a change here does not reach them.
  switch (type) {
    case ARB_QRTR_ELLIPSE: return 24;
    case ARB_HALF_ELLIPSE:
    case ARB_THROUGH: return 48;
    default: return 128;
  }
}

// Checks the sizes of a shape: positive, the angle within 0 .. 360. "" or
// the problem.
std::string check_sizes(const ShapeWord& s, const float* v) {
  for (int i = 0; i < s.n_values; i++) {
    // Must come first: comparisons with NaN are false, so NaN would pass both range tests below.
    if (!std::isfinite(v[i])) return "a value is not a finite number";
    if (i == s.angle) {
      // Both limits are allowed, so PartEllipse 2 1 0 passes while 2 0 90 fails on its second
      // size.
      if (v[i] < 0.0f || v[i] > 360.0f) return "the angle is not between 0 and 360 degrees";
    } else if (v[i] <= 0.0f) {
      return "a size is not above 0";
    }
  }
  return "";
}

ArbCrackPointsDesc generate(int type, const float* v, int inner, int outer, int num_pts, int fit) {
  // The values are taken in the order the keyword lists them; inner and outer matter to the donut
  // alone. Callers must check for null before insert_desc.
  switch (type) {
    case ARB_QRTR_ELLIPSE: return QrtrEllipsePoints(v[0], v[1], num_pts, fit);
    case ARB_HALF_ELLIPSE:
      return HalfEllipsePoints(v[0], v[1], ArbHalfEllipseFaces(v[0], v[1]), num_pts, fit);
    case ARB_FULL_ELLIPSE: return FullEllipsePoints(v[0], v[1], num_pts, fit);
    case ARB_PART_ELLIPSE: return PartEllipsePoints(v[0], v[1], v[2], num_pts, fit);
    case ARB_EXT_HALF_ELLIPSE: return ExtHalfEllipsePoints(v[0], v[1], v[2], num_pts, fit);
    case ARB_THROUGH: return ThroughPoints(v[0], v[1], v[2], v[3], num_pts, fit);
    case ARB_DONUT: return DonutPoints(v[0], v[1], v[2], v[3], inner, outer, num_pts, fit);
    default: return nullptr;
  }
}

// Transforms a description, makes it the current flaw with the front region
// given, inserts it, removes the flaw display and frees the description.
int insert_desc(ArbCrackPointsDesc desc, const int about[3], const float amount[3], int euler,
                const float trans[3], int front_region, float front_radius) {
  // Takes over the description: it is freed whether or not the insertion succeeds, so the caller
  // must not touch it afterwards.
  ArbTransformDesc(desc, about, amount, euler, trans);
  crk_lib_FillGlobalData(desc);
  CrkLibFlaw* flaw = crk_lib_Flaw();
  // Set after the fill and before the insertion, so that the region and radius given are the ones
  // in the flaw when it is inserted.
  flaw->front_region = front_region;
  flaw->front_radius = front_radius;
  const int result = crk_lib_Nucleate();
  crk_lib_ClearFlaw();
  crk_lib_UpdateDisplay();
  ArbFreeDesc(desc);
  return result;
}

}  // namespace

std::string crk_lib_ParseSimpleFlaw(std::istream& in, CrkSimpleFlaw* out) {
  // Everything is collected in a local record and copied out at the end, so an error halfway
  // leaves *out alone.
  CrkSimpleFlaw f;
  std::string word;
  auto value = [&](const char* keyword, const char* what, std::string* w) -> std::string {
    if (in >> *w) return "";
    return std::string(keyword) + ": " + what + " is missing";
  };
  while (in >> word) {
    if (const ShapeWord* s = shape_word(word.c_str())) {
      float v[4] = {0, 0, 0, 0};
      std::string w;
      for (int i = 0; i < s->n_values; i++) {
        std::string err = value(s->keyword, "a value", &w);
        if (!err.empty()) return err;
        // A shape cut short is caught here too: in "QrtrEllipse 1 Rotation: z 90" the word
        // "Rotation:" is taken as the second size and refused.
        if (!parse_real(w, &v[i]))
          return std::string(s->keyword) + ": \"" + w + "\" is not a finite number";
      }
      int flags[2] = {0, 0};
      if (s->type == ARB_DONUT) {
        for (int& flag : flags) {
          std::string err = value(s->keyword, "a surface flag", &w);
          if (!err.empty()) return err;
          if (!parse_int(w, &flag))
            return std::string(s->keyword) + ": \"" + w + "\" is not an integer flag";
          flag = flag == 1 ? 1 : 0;
        }
      }
      std::string err = check_sizes(*s, v);
      if (!err.empty()) return std::string(s->keyword) + ": " + err;
      f.type = s->type;
      // Copies all four values, the unused ones being 0, so nothing of an earlier, longer shape
      // stays behind.
      std::memcpy(f.values, v, sizeof v);
      f.inner = flags[0];
      f.outer = flags[1];
    } else if (word == "Translation:") {
      std::string w;
      for (float& t : f.trans) {
        std::string err = value("Translation:", "a value", &w);
        if (!err.empty()) return err;
        if (!parse_real(w, &t)) return "Translation: \"" + w + "\" is not a finite number";
      }
    } else if (word == "Rotation:") {
      std::string w;
      // Reads three pairs of axis and amount: "z 90 y 0 x 0" gives about {2, 1, 0} and amount {90,
      // 0, 0}.
      for (int i = 0; i < 3; i++) {
        std::string err = value("Rotation:", "an axis", &w);
        if (!err.empty()) return err;
        if (w == "x") f.about[i] = 0;
        else if (w == "y") f.about[i] = 1;
        else if (w == "z") f.about[i] = 2;
        // Another word keeps this rotation's axis as it was.
        err = value("Rotation:", "an amount", &w);
        if (!err.empty()) return err;
        if (!parse_real(w, &f.amount[i])) return "Rotation: \"" + w + "\" is not a finite number";
      }
    }
    // Any other word is skipped.
  }
  // The loop also ends at the normal end of input, which sets only the fail and eof bits; bad
  // means a real read failure. Empty input is therefore no error and leaves type 0.
  if (in.bad()) return "read error";
  *out = f;
  return "";
}

int crk_lib_ReadFlaw(int flag, const char* name) {
  std::string path;
  if (!crk_lib_FileName(flag, name, &path)) return 0;
  std::ifstream in(path);
  if (!in) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open the selected file");
    return 0;
  }
  CrkSimpleFlaw f;
  const std::string err = crk_lib_ParseSimpleFlaw(in, &f);
  if (!err.empty()) {
    const std::string text = "Simple flaw file " + path + ": " + err;
    uikglobal.gbl_message(UIK_MSG_CAUTION, text.c_str());
    utl_echo("%s\n", text.c_str());
    return 0;
  }
  // Only after a clean parse, so a bad file keeps the current flaw. A file that names no shape
  // still empties it and returns 0.
  crk_lib_ClearGlobalData();
  if (f.type == 0) return 0;
  ArbCrackPointsDesc desc =
      generate(f.type, f.values, f.inner, f.outer, default_points(f.type), 0);
  if (!desc) return 0;
  return insert_desc(desc, f.about, f.amount, 0, f.trans, 0, 0.0f);
}

int crk_lib_CreateFlawFromRecord(const _ArbCrackInfo* info) {
  crk_lib_ClearGlobalData();
  char type_name[sizeof info->crack_type + 1];
  // The name may fill its whole array without a terminator, so it is copied into a buffer one byte
  // longer and ended there before it is compared.
  std::memcpy(type_name, info->crack_type, sizeof info->crack_type);
  type_name[sizeof info->crack_type] = '\0';
  const ShapeWord* s = shape_word(type_name);
  // The donut needs two surface flags, which this path does not read, so it is refused like an
  // unknown name.
  if (!s || s->type == ARB_DONUT) return 0;
  const std::string err = check_sizes(*s, info->crk_len);
  if (!err.empty()) {
    utl_echo("crk_lib_CreateFlaw: %s: %s\n", s->keyword, err.c_str());
    return 0;
  }
  for (int i = 0; i < 3; i++)
    if (!std::isfinite(info->trans[i]) || !std::isfinite(info->rot_deg[i])) {
      utl_echo("crk_lib_CreateFlaw: %s: the placement is not finite\n", s->keyword);
      return 0;
    }
  // A count below 1 asks for the default, e.g. 0 points for HalfEllipse gives 48; a curve fit
  // below 1 becomes 0.
  const int num_pts = info->num_pts < 1 ? default_points(s->type) : info->num_pts;
  const int fit = info->crv_fit < 1 ? 0 : info->crv_fit;
  ArbCrackPointsDesc desc = generate(s->type, info->crk_len, 0, 0, num_pts, fit);
  if (!desc) return 0;
  // The through crack always turns about the axes.
  const int euler = s->type == ARB_THROUGH ? 0 : info->euler_rot;
  return insert_desc(desc, info->rot_axis, info->rot_deg, euler, info->trans, info->front_region,
                     info->front_radius);
}
