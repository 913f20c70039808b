/*
 * Reads a stress intensity history into the fatigue state: a title line, "key: value" header
 * lines, a line starting with "%%", then the points of crack length and K. FtgReadHistoryFile
 * opens the file for FtgReadHistory, which cuts it into lines, lets header_line apply the header
 * entries to the state one by one, and then fills the point arrays. A material code is only noted
 * during the header and looked up once the header has ended.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The file as the line reader sees it: lines longer than 254 characters
// come in pieces of 254, each piece counting as a line. The newline is
// dropped.
std::vector<std::string> read_pieces(FILE* fp) {
  std::vector<std::string> out;
  std::string cur;
  int c;
  // Set while a piece is begun but not stored, so a last line without a newline is kept and a file
  // ending in a newline gains no empty line.
  bool open = false;
  while ((c = std::fgetc(fp)) != EOF) {
    open = true;
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
      open = false;
    } else {
      cur.push_back((char)c);
      // The newline after exactly 254 characters stores an empty piece of its own, so such a line
      // counts as two. This matters where lines are counted, as in the data pairs.
      if (cur.size() == 254) {
        out.push_back(cur);
        cur.clear();
        open = false;
      }
    }
  }
  if (open) out.push_back(cur);
  return out;
}

// A reading position within one line. It points into the caller's string, which must outlive it
// and stay unchanged.
struct Value {
  const char* p;
  void skip() {
    while (*p == ' ' || *p == '\t') ++p;
  }
  // A number in the manner of "%lf": a value that does not parse leaves
  // the target alone and ends the reading of the line.
  bool number(double* v) {
    skip();
    char* end;
    errno = 0;
    double x = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
    *v = x;
    return true;
  }
  bool number(float* v) {
    double x;
    if (!number(&x)) return false;
    *v = (float)x;
    return true;
  }
  std::string word() {
    skip();
    const char* s = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    return std::string(s, p);
  }
};

bool starts_pp(const std::string& l) { return l.size() >= 2 && l[0] == '%' && l[1] == '%'; }

// Cuts the text to size - 1 characters and always terminates it: a 40-character field keeps at
// most 39.
void cut_copy(char* dst, size_t size, const std::string& s) { std::snprintf(dst, size, "%s", s.c_str()); }

// Creates the record on first use, so property lines may come before any "fnk" line.
_FtgFNKPropsRec* fnk_record(_FtgData* d) {
  if (!d->fnk_data) d->fnk_data = (_FtgFNKPropsRec*)utl_calloc(1, sizeof(_FtgFNKPropsRec));
  return d->fnk_data;
}

// A new transfer starts with factor 1, so a line whose factor does not parse leaves the values
// unscaled.
_FtgTransferDataRec* transfer(_FtgTransferDataRec** t) {
  if (!*t) {
    *t = (_FtgTransferDataRec*)utl_calloc(1, sizeof(_FtgTransferDataRec));
    (*t)->factor = 1.0f;
  }
  return *t;
}

// One header line; `code` receives the material code of an "fnk" line.
void header_line(_FtgData* d, const std::string& line, std::string* code) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon > 39) return;  // no key, or one cut to nothing known
  std::string key = line.substr(0, colon);
  Value v{line.c_str() + colon + 1};
  v.skip();

  if (key == "units") {
    std::string w = v.word();
    // Any other word, or none, selects system 0.
    FtgSetUnits(d, w == "psi_in" ? 1 : w == "mpa_mm" ? 2 : w == "mpa_m" ? 3 : 0);
  } else if (key == "hist_trans" || key == "load_trans") {
    bool k = key == "hist_trans";
    _FtgTransferDataRec* t = transfer(k ? &d->hist_trans_data : &d->trans_data);
    // The offset is tried only after the factor has parsed; a number that is absent keeps the
    // value already in the record.
    if (v.number(&t->factor)) v.number(&t->offset);
    if (k)
      FtgSetDescription(d->hist_trans_print, sizeof d->hist_trans_print, d->hist_trans_widget,
                        "effective K = %g * K + %g", t->factor, t->offset);
    else
      FtgSetDescription(d->trans_print, sizeof d->trans_print, d->trans_widget,
                        "effective S = %g * S + %g", t->factor, t->offset);
  } else if (key == "paris") {
    if (!d->paris_data) d->paris_data = (_FtgParisDataRec*)utl_calloc(1, sizeof(_FtgParisDataRec));
    _FtgParisDataRec* p = d->paris_data;
    if (v.number(&p->C) && v.number(&p->n) && v.number(&p->ys)) {
      std::string w = v.word();
      if (!w.empty()) cut_copy(p->material, sizeof p->material, w);
    }
    d->growth_model = 2;
    FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget,
                      "Paris: C = %g, n = %g : %s", p->C, p->n, p->material);
  } else if (key == "fnk") {
    _FtgFNKPropsRec* f = fnk_record(d);
    std::string w = v.word();
    if (w == "user") {
      cut_copy(f->mat_code, sizeof f->mat_code, "UserDefine");
      cut_copy(f->name, sizeof f->name, "user");
      cut_copy(f->condition, sizeof f->condition, "user");
      // Only property lines after this one count as given. A property set earlier keeps its value
      // but is reported as missing at the end of the header.
      std::memset(f->present, 0, sizeof f->present);
      d->growth_model = 1;
      FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget, "FNK: %s", "user");
    } else if (!w.empty()) {
      *code = w;
    }
  } else if (key == "retard_model") {
    d->retard_model = v.word() == "Willenborg" ? 1 : 0;
    FtgSetDescription(d->retard_print, sizeof d->retard_print, d->retard_widget, "%s",
                      d->retard_model ? "Willenborg" : "no retardation");
  } else if (key == "constant_amp") {
    v.number(&d->const_R);
    d->loads_model = 1;
    FtgSetDescription(d->loads_print, sizeof d->loads_print, d->loads_widget,
                      "Constant Amplitude: R=%g", d->const_R);
  } else if (key == "spectrum") {
    std::string name = v.word();
    _FtgSpectrum* s = nullptr;
    FILE* fp = name.empty() ? nullptr : std::fopen(name.c_str(), "r");
    if (!fp) return;  // a spectrum that cannot be opened changes nothing
    struct stat st;
    if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
      std::fclose(fp);  // only regular files: a device or pipe would never end
      return;
    }
    // The new spectrum is read completely before the old one is released, so a failed read keeps
    // the loading as it was. On success the state owns the new one.
    int ok = FtgReadSpectrumNamed(fp, name.c_str(), &s);
    std::fclose(fp);
    if (!ok) return;
    if (!d->spect_data)
      d->spect_data = (_FtgSpectLdDataRec*)utl_calloc(1, sizeof(_FtgSpectLdDataRec));
    FtgFreeSpectrum(d->spect_data->spectrum);
    d->spect_data->spectrum = s;
    cut_copy(d->spect_data->name, sizeof d->spect_data->name, name);
    d->loads_model = 2;
    FtgSetDescription(d->loads_print, sizeof d->loads_print, d->loads_widget,
                      "Spectrum Loading: %s", d->spect_data->name);
  } else if (key == "initial_size") {
    v.number(&d->init_flaw_size);
    d->flaw_flag = 1;
    FtgSetDescription(d->flaw_print, sizeof d->flaw_print, d->flaw_widget,
                      "Initial Flaw Size: %g", d->init_flaw_size);
  } else {
    // Other keys are compared, case included, with the FNK property names. A match sets that one
    // constant and does not select the growth law; an unknown key is ignored.
    for (int k = 0; k < FTG_FNK_NPROPS; ++k) {
      if (key != ftg_fnk_prop_names[k]) continue;
      _FtgFNKPropsRec* f = fnk_record(d);
      v.number(FtgFNKProp(f, k));
      f->present[k] = 1;
      break;
    }
  }
}

// Loads the constants of a material code from the database; an unknown
// code leaves the law and its record as they were.
void load_material(_FtgData* d, const std::string& code) {
  FtgMdbMatInit(d->units);
  _FtgFNKPropsRec* f = fnk_record(d);
  // The lookup works on a copy, so an unknown code cannot spoil the record in use. C is cleared
  // first so that a -1 found afterwards comes from the lookup and not from the old record.
  _FtgFNKPropsRec r = *f;
  r.C = 0.0;
  FtgMdbGetMatProps(code.c_str(), &r);
  if (r.C == -1.0) {
    utl_echo("Unknown material code (%.60s) - growth law unchanged\n", code.c_str());
    return;
  }
  // This also replaces a name "user" left in the record, which FtgReadHistory would take as the
  // sign of a user material.
  cut_copy(r.name, sizeof r.name, r.mat_code);
  r.condition[0] = '\0';
  *f = r;
  d->growth_model = 1;
  FtgSetDescription(d->growth_print, sizeof d->growth_print, d->growth_widget, "FNK: %s", f->name);
}

}  // namespace

// Returns the number of points. The point arrays of an earlier history are released and replaced,
// while header values the new file does not mention stay in the state. The caller keeps ownership
// of fp.
int FtgReadHistory(FILE* fp, _FtgData* d) {
  std::vector<std::string> lines = read_pieces(fp);
  _FtgKvsADataRec* h = d->file_data;
  if (!h) {
    h = d->file_data = (_FtgKvsADataRec*)utl_calloc(1, sizeof(_FtgKvsADataRec));
  } else {
    if (h->a) utl_free(h->a);
    if (h->K) utl_free(h->K);
  }
  // The line count is a generous bound, since each point takes two lines, and it is never 0.
  unsigned n = lines.empty() ? 1u : (unsigned)lines.size();
  h->a = (double*)utl_calloc(n, sizeof(double));
  h->K = (double*)utl_calloc(n, sizeof(double));
  h->num_pts = 0;

  size_t i = 1;  // line 1 is the title
  std::string code;
  for (; i < lines.size() && !starts_pp(lines[i]); ++i) header_line(d, lines[i], &code);
  // The lookup depends on the units, and a "units" line may follow the "fnk" line, so it waits for
  // the whole header. A known code then makes FNK the growth law even if a "paris" line came
  // later.
  if (!code.empty()) load_material(d, code);
  if (d->fnk_data && std::strcmp(d->fnk_data->name, "user") == 0)
    for (int k = 0; k < FTG_FNK_NPROPS; ++k)
      if (!d->fnk_data->present[k]) utl_echo("Missing %s!!\n", ftg_fnk_prop_names[k]);

  // Data: two lines per point, the second ignored.
  int pts = 0;
  // Skips the "%%" line itself. Only the first line of each pair is tested for the closing "%%"
  // and read: six data lines give three points. A line that does not parse still counts as a
  // point.
  for (++i; i < lines.size() && !starts_pp(lines[i]); i += 2) {
    Value v{lines[i].c_str()};
    if (v.number(&h->a[pts])) v.number(&h->K[pts]);
    ++pts;
  }
  h->num_pts = pts;
  return pts;
}

// Returns the number of points, or -1 with the state untouched when the file cannot be opened.
int FtgReadHistoryFile(const char* path, _FtgData* d) {
  FILE* fp = std::fopen(path, "r");
  if (!fp) {
    utl_echo("Cannot open history file (%s)\n", path);
    return -1;
  }
  int n = FtgReadHistory(fp, d);
  std::fclose(fp);
  // The path is stored last because FtgReadHistory may only just have created file_data.
  cut_copy(d->file_data->file, sizeof d->file_data->file, path);
  return n;
}
