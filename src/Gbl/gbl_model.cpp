// The model file: header, marker line and the three sections, the backup of
// the file it replaces, the version policy and the updates of older files.
#include "Gbl/gbl_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "Ait/ait_analysis.h"
#include "Att/att.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_each.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"

// Writes a model as header, marker line, topology, attributes and global tables, and reads them
// back in the same order. On writing, gbl_write_fys fills a HeaderBlock, gbl_create_file puts the
// header into a temporary file, the section writers append to that stream, and gbl_close_file
// decides whether it replaces the target. On reading, read_model does the work that can fail and
// gbl_read_fys resets the program if it does. Older models are not updated during the read:
// Reestablish_Consistency is a separate call that takes the version the read returned. The current
// name, the last title and the backup switch are file-wide state.
const char gbl_header_id[] = "10101010101010101010101010101010";
const char gbl_marker[] = "This file contains red & att data\n";

namespace {

// Goes into new headers as "03.02". The minor number equals the length of gbl_updateV3, so a file
// of the current version finds no step left to run; raising it calls for one more step in that
// table.
constexpr int kCurVersion[2] = {3, 2};
constexpr int kTitleLen = 160;  // the field; the title holds at most 159

// Indexed by FileType. Each text is exactly ten characters with its newline, because header_bytes
// copies ten and gbl_open_file compares ten.
const char* const file_type_text[] = {"    B-REP\n", " FS State\n", " BEM Data\n", " FEM Data\n",
                                      "BEM Resp1\n", "BEM Resp2\n", " FEM Resp\n"};

std::string file_name = "kalv";
std::string problem_desc = "Untitled";
bool make_backup = true;

// The length is bounded by most, so text needs no terminator within that range; a null text gives
// an empty string.
std::string cut(const char* text, std::size_t most) {
  return text ? std::string(text, strnlen(text, most)) : std::string();
}

void file_error(const char* mnemonic, const char* text1, const char* text2,
                const std::string& fname) {
  err_direct_error(ERR_INFORMATION, "GBL", mnemonic, text1, text2, fname.c_str(),
                   ERR_CHAR_PARAM);
}

void open_error(const std::string& fname) {
  file_error("FILE_OPEN_ERR", "gbl_mm : Error openning file ", "", fname);
}

void data_error(const std::string& fname, const char* what) {
  file_error("FILE_DATA_ERR", "gbl_mm : The file [ ", what, fname);
}

// ------------------------------------------------------------ the header

void put(std::vector<char>& out, const char* text, std::size_t n) {
  out.insert(out.end(), text, text + n);
}

// The 512 header bytes of hb.
std::vector<char> header_bytes(const HeaderBlock& hb) {
  // The pieces must add up to the fixed offsets: 33 for the magic, 160 for the title, 10 for the
  // type, 6 for the version, 50 for the dates, 3 for the format, 72 for the flags, then 177 and 1,
  // which makes 512.
  std::vector<char> out;
  out.reserve(GBL_HEADER_SIZE);
  put(out, gbl_header_id, 32);
  out.push_back('\n');
  std::string title = cut(hb.title, kTitleLen - 1);
  // The blanks are part of the field, so a title read back by gbl_open_file carries them up to 159
  // characters.
  title.resize(kTitleLen - 1, ' ');
  put(out, title.data(), title.size());
  out.push_back('\n');
  put(out, file_type_text[hb.filetype], 10);
  char version[16];
  char major[16], minor[16];
  std::snprintf(major, sizeof major, "%02d", hb.version[0]);
  std::snprintf(minor, sizeof minor, "%02d", hb.version[1]);
  // The precision of two keeps the field at six bytes whatever the numbers are; without it a
  // three-digit part would push every later field off its offset.
  std::snprintf(version, sizeof version, "%.2s.%.2s\n", major, minor);
  put(out, version, 6);
  put(out, hb.create_date, 25);
  put(out, hb.modify_date, 25);
  out.push_back(hb.format == 1 ? 'F' : 'U');
  out.push_back('U');
  out.push_back('\n');
  char flag[40];
  for (GblioFlag word : hb.dataflg) {
    ConvertDataFlagToString(word, flag);
    put(out, flag, 36);
  }
  out.insert(out.end(), 176, ' ');
  out.push_back('\n');
  out.push_back('\0');
  return out;
}

// Reads n bytes of a header field; a short read prints the direct line.
bool read_field(FILE* fp, char* into, std::size_t n) {
  // Zeroing first gives a short read a defined tail. The callers here do not test the result: a
  // type text cut short then matches none of the known ones, and a file that ends later in the
  // header fails the marker test in read_model.
  std::memset(into, 0, n);
  if (std::fread(into, 1, n, fp) == n) return true;
  std::printf("ioREAD macro failed in %s().\n", "ReadHeader");
  return false;
}

// A two-character version field: optional blanks, an optional sign, then
// digits only. false when it is not a number.
bool version_number(const char* field, int* value) {
  // The field is not terminated after two characters ("03.02"), so it is copied out before atoi
  // sees it. " 3" gives 3 and "-1" gives -1, which the caller refuses; "3 ", "+" followed by a
  // NUL, and two blanks are not numbers.
  char text[3] = {field[0], field[1], '\0'};
  const char* p = text;
  while (*p == ' ') ++p;
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (*digits == '\0') return false;
  for (const char* d = digits; *d; ++d)
    if (*d < '0' || *d > '9') return false;
  *value = std::atoi(p);
  return true;
}

// ---------------------------------------------------------- the backup

// Copies an existing file to "<path>.bck" in-process; the copy replaces an
// older backup only once it is complete. true when there was nothing to
// copy or the copy is complete.
bool backup(const std::string& path) {
  FILE* from = std::fopen(path.c_str(), "rb");
  if (from == nullptr) return true;
  std::fclose(from);
  const std::string bck = path + ".bck";
  std::string why;
  if (utl_newfile_copy(path.c_str(), bck.c_str(), &why)) return true;
  std::printf("gbl_create_file(): Error copying file %s to %s\n", path.c_str(), bck.c_str());
  if (!why.empty()) std::printf("%s\n", why.c_str());
  return false;
}

// ------------------------------------------------------------- updates


// Makes the model of that level current; false when the model has none.
bool use_level(M_sub_type level) {
  // red_setmodel runs only when a model of the level was found, so a missing level leaves the
  // current model as it was. The update steps enclose their calls in redPushModel and redPopModel
  // because a found level does change it.
  if (red_model_head.model == nullptr) return false;
  bool found = false;
  red_each<Model>(MODEL, [&](Model* m) { found = found || red_model_level(m) == level; });
  if (found) red_setmodel(level);
  return found;
}

Sas_word blk(void* a_ptr) { return sas_w(a_ptr); }

}  // namespace

// ----------------------------------------------------------------- flags

void ConvertDataFlagToString(GblioFlag flag, char* buffer) {
  // The result is 32 digits, three blanks and a newline, 36 characters, plus the terminator. A
  // flag of 0x80000001 gives "10000000 00000000 00000000 00000001\n"; bit 0 gets no blank because
  // the newline follows it.
  char* p = buffer;
  for (int bit = 31; bit >= 0; --bit) {
    *p++ = (flag >> bit) & 1u ? '1' : '0';
    if (bit % 8 == 0 && bit != 0) *p++ = ' ';
  }
  *p++ = '\n';
  *p = '\0';
}

void ConvertStringToDataFlag(const char* text, GblioFlag* flag) {
  GblioFlag word = 0;
  for (int group = 0; group < 4; ++group)
    for (int i = 0; i < 8; ++i) {
      // Shifting before setting makes the first character the highest bit. Groups start at 0, 9,
      // 18 and 27, eight digits and one separator apart; a character other than '1' counts as 0.
      word <<= 1;
      if (text[group * 9 + i] == '1') word |= 1u;
    }
  *flag = word;
}

// ----------------------------------------------------------- open, close

int gbl_create_file(ControlBlock* cb, HeaderBlock* hb) {
  // The type indexes file_type_text in header_bytes, so it is checked before anything is opened.
  if (hb->filetype < B_REP || hb->filetype > FEM_RESP) return 0;
  cb->fp = nullptr;
  cb->failed = 0;
  // The new contents go to a temporary file beside the target, made before
  // the backup so that a target that cannot be replaced is not copied.
  std::string why;
  if (!utl_newfile_begin(&cb->out, cb->fname.c_str(), &why)) {
    std::printf("gbl_create_file(): Error opening file %s\n%s\n", cb->fname.c_str(), why.c_str());
    return 0;
  }
  if (make_backup && !backup(cb->fname)) {
    utl_newfile_abandon(&cb->out);
    return 0;
  }
  FILE* fp = cb->out.fp;
  // cb->fp and cb->out.fp are now the same stream; gbl_close_file recognises a file being written
  // by this equality.
  cb->fp = fp;
  std::time_t now = std::time(nullptr);
  char date[32];
  if (now == static_cast<std::time_t>(-1) || ctime_r(&now, date) == nullptr) {
    // Set before closing, so that the temporary file is not put in place of the target.
    cb->failed = 1;
    gbl_close_file(cb);
    return 0;
  }
  // The 25 bytes are the ctime text up to and including its newline; the terminator is left out
  // because the header fields have none.
  std::memcpy(hb->create_date, date, 25);
  std::memcpy(hb->modify_date, date, 25);
  hb->format = cb->formatted ? 1 : 2;
  std::vector<char> bytes = header_bytes(*hb);
  if (std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size()) {
    std::printf("ioWRITE macro failed in %s().\n", "WriteHeader");
    // The call still returns 1. The failure travels in cb->failed, which gbl_write_fys tests after
    // the sections and gbl_close_file tests before the commit.
    cb->failed = 1;
  }
  return 1;
}

int gbl_open_file(ControlBlock* cb, HeaderBlock* hb) {
  std::memset(hb, 0, sizeof *hb);
  cb->header_exists = 0;
  cb->failed = 0;
  cb->fp = std::fopen(cb->fname.c_str(), cb->formatted ? "r" : "rb");
  if (cb->fp == nullptr) {
    utl_echo("gbl_open_file(): Error opening file %s\n", cb->fname.c_str());
    return 0;
  }
  FILE* fp = cb->fp;
  char magic[33];
  // Takes the magic and its newline together, which leaves the stream at the title, offset 33. A
  // file that does not start with the magic is still opened successfully, with header_exists 0 and
  // a zeroed header; read_model treats that as version 0.0.
  std::size_t got = std::fread(magic, 1, 33, fp);
  if (got < 32 || std::memcmp(magic, gbl_header_id, 32) != 0) return 1;
  cb->header_exists = 1;
  char field[177];  // the longest field: the padding
  read_field(fp, field, kTitleLen);
  // The 160th byte read is the field's newline; its place in memory goes to the terminator.
  std::memcpy(hb->title, field, kTitleLen - 1);
  hb->title[kTitleLen - 1] = '\0';
  read_field(fp, field, 10);
  int type = -1;
  for (int t = 0; t < 7 && type < 0; ++t)
    if (std::memcmp(field, file_type_text[t], 10) == 0) type = t;
  if (type < 0) {
    data_error(cb->fname, " ] has an unknown file type.");
    gbl_close_file(cb);
    return 0;
  }
  hb->filetype = static_cast<FileType>(type);
  read_field(fp, field, 6);
  // In "03.02\n" the major number starts at 0 and the minor at 3, after the point. Negative values
  // are refused here because version_number accepts a sign.
  if (!version_number(field, &hb->version[0]) || !version_number(field + 3, &hb->version[1]) ||
      hb->version[0] < 0 || hb->version[1] < 0) {
    data_error(cb->fname, " ] has no valid version number.");
    gbl_close_file(cb);
    return 0;
  }
  read_field(fp, hb->create_date, 25);
  read_field(fp, hb->modify_date, 25);
  read_field(fp, field, 3);
  hb->format = field[0] == 'F' ? 1 : 2;
  for (GblioFlag& word : hb->dataflg) {
    read_field(fp, field, 36);
    ConvertStringToDataFlag(field, &word);
  }
  // The padding and the NUL byte hold nothing to keep, but they must be consumed so that the
  // stream stands at byte 512, where the marker line begins.
  read_field(fp, field, 177);
  read_field(fp, field, 1);
  return 1;
}

// A stream that belongs to cb->out is committed or dropped as a whole; any other is simply closed.
// Both ways clear cb->fp, so a second call closes nothing and returns 1.
int gbl_close_file(ControlBlock* cb) {
  if (cb->out.fp != nullptr && cb->fp == cb->out.fp) {
    // A written file replaces the target only when all of it was written.
    cb->fp = nullptr;
    std::string why;
    if (cb->failed) utl_newfile_fail(&cb->out, 0);
    if (!utl_newfile_commit(&cb->out, &why)) {
      std::printf("gbl_close_file(): Error closing file %s\n%s\n", cb->fname.c_str(), why.c_str());
      return 0;
    }
    return 1;
  }
  bool ok = true;
  if (cb->fp) {
    ok = std::fflush(cb->fp) == 0 && !std::ferror(cb->fp);
    // Called whatever the flush and error tests gave, so that the stream is released in each case.
    if (std::fclose(cb->fp) != 0) ok = false;
    cb->fp = nullptr;
  }
  if (!ok) std::printf("gbl_close_file(): Error closing file %s\n", cb->fname.c_str());
  return ok ? 1 : 0;
}

// --------------------------------------------------------- write, read

void gbl_set_fys_backup(int on) { make_backup = on != 0; }

int gbl_write_fys(const char* path, const char* title, int ascii) {
  problem_desc = cut(title, kTitleLen - 1);
  ControlBlock cb;
  cb.fname = path ? path : "";
  cb.formatted = ascii ? 1 : 0;
  cb.fp = nullptr;
  cb.header_exists = 0;
  HeaderBlock hb;
  std::memset(&hb, 0, sizeof hb);
  // At most 159 characters are copied into the zeroed block, so the last byte of the title stays
  // its terminator.
  std::memcpy(hb.title, problem_desc.data(), problem_desc.size());
  hb.filetype = FS_STATE;
  hb.version[0] = kCurVersion[0];
  hb.version[1] = kCurVersion[1];
  if (cb.fname.empty() || !gbl_create_file(&cb, &hb)) {
    open_error(cb.fname);
    return 0;
  }
  int form = ascii ? 1 : 0;
  bool ok = std::fwrite(gbl_marker, 1, GBL_MARKER_LEN, cb.fp) == GBL_MARKER_LEN;
  att_mark();
  // The call stands to the left of && so that each section writer runs even after an earlier
  // failure, while ok, once false, stays false.
  ok = red_mem_write(cb.fp, form) && ok;
  ok = att_write(cb.fp, form) && ok;
  ok = gas_write(cb.fp, form ? gasTrue : gasFalse) && ok;
  if (!ok || cb.failed) {
    cb.failed = 1;
    std::printf("gbl_write_fys(): Error writing file %s\n", cb.fname.c_str());
  }
  int closed = gbl_close_file(&cb);
  return ok && closed ? 1 : 0;
}

namespace {

// Where the reading of a refused section stopped (the end of the record
// refused): the line of an ASCII file, the byte of a binary one.
void refusal_place(FILE* fp, const std::string& fname, bool ascii, const char* section) {
  const long at = std::ftell(fp);
  if (at < 0) return;
  if (!ascii) {
    std::printf("gbl_read_fys(): %s: the %s section refused, its reading stopped at byte %ld\n",
                fname.c_str(), section, at);
    return;
  }
  long line = 1;
  std::rewind(fp);
  for (long i = 0; i < at; ++i) {
    const int c = std::fgetc(fp);
    if (c == EOF) break;
    if (c == '\n') ++line;
  }
  std::printf("gbl_read_fys(): %s, line %ld: the %s section refused, its reading stopped there\n",
              fname.c_str(), line, section);
}

// The part of a read that can fail; the caller resets on failure.
int read_model(const std::string& fname, int version[2], int ascii) {
  ControlBlock cb;
  cb.fname = fname;
  cb.formatted = ascii ? 1 : 0;
  cb.fp = nullptr;
  HeaderBlock hb;
  if (!gbl_open_file(&cb, &hb)) {
    open_error(fname);
    return 0;
  }
  version[0] = cb.header_exists ? hb.version[0] : 0;
  version[1] = cb.header_exists ? hb.version[1] : 0;
  if (version[0] == 0) {
    utl_echo("The file: %s is in format of KALVERN version 0.\n", fname.c_str());
    utl_echo("You are running KALVERN version %d.\n", kCurVersion[0]);
    utl_echo("Files from version 0 cannot be read into the current KALVERN version.\n");
    gbl_close_file(&cb);
    return 0;
  }
  if (version[0] == 1) {
    utl_echo("Cannot restart from Version 0 or 1 files.\n");
    gbl_close_file(&cb);
    std::fflush(nullptr);
    std::exit(1);
  }
  char marker[GBL_MARKER_LEN];
  if (std::fread(marker, 1, GBL_MARKER_LEN, cb.fp) != GBL_MARKER_LEN ||
      std::memcmp(marker, gbl_marker, GBL_MARKER_LEN) != 0) {
    data_error(fname, " ] does not contain \n valid red & att data.");
    gbl_close_file(&cb);
    return 0;
  }
  // A title that begins with an integer tags the current analysis object.
  if (hb.title[0] != '\0') {
    const char* p = hb.title;
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    errno = 0;
    long tag = std::strtol(p, &end, 10);
    bool digits = end != p && (*p != '-' && *p != '+' ? true : end > p + 1);
    // errno catches a number too large for long, and the range test one too large for the int that
    // is sent. "12 plate" sends 12; "plate" sends nothing. The message goes out before the
    // sections are read, so a later refusal does not hold it back.
    if (digits && errno == 0 && tag >= INT32_MIN && tag <= INT32_MAX)
      OdcSendMsg(AitAO(), "setFsTag", static_cast<int>(tag));
  }
  int form = ascii ? 1 : 0;
  const char* refused = nullptr;
  // The sections follow each other without a length or an index, so they must be read in the order
  // gbl_write_fys wrote them, and the first refusal ends the chain.
  if (!red_mem_read(cb.fp, form)) {
    data_error(fname, " ] holds a bad or truncated topology section.");
    refused = "topology";
  } else if (!sas_read_section(cb.fp, form)) {
    data_error(fname, " ] holds a bad or truncated attribute section.");
    refused = "attribute";
  } else {
    int cur[2] = {kCurVersion[0], kCurVersion[1]};
    if (!gas_read(cb.fp, form ? gasTrue : gasFalse, cur, version, fname.c_str())) {
      data_error(fname, " ] holds a bad or truncated global-table section.");
      refused = "global-table";
    }
  }
  // Needs the stream still open and at the position where the section reader left it, hence before
  // gbl_close_file.
  if (refused) refusal_place(cb.fp, fname, ascii != 0, refused);
  gbl_close_file(&cb);
  return refused ? 0 : 1;
}

}  // namespace

int gbl_read_fys(const char* path, int version[2], int ascii) {
  int ignored[2];
  // A caller may pass null for version. The zeros are what it finds when the file could not be
  // opened or its header was refused.
  int* vers = version ? version : ignored;
  vers[0] = vers[1] = 0;
  std::string fname = path ? path : "";
  if (read_model(fname, vers, ascii)) return 1;
  // Nothing of a failed read stays: the program is empty again.
  gbl_kalvreset();
  return 0;
}

// ---------------------------------------------------------- the updates

int update20_21() { return 1; }
// Steps with nothing to change keep their place because the position in the table is the minor
// version a step starts from; dropping one would shift all the later ones.
int update21_22() { return 1; }
int update22_23() { return 1; }
int update23_24() { return 1; }
int update24_25() { return 1; }
int update25_26() { return 1; }
int update27_28() { return 1; }
int update30_31() { return 1; }
int update31_32() { return 1; }

int update26_27() {
  redPushModel();
  if (use_level(GEO_MODEL)) {
    Model* m = nullptr;
    red_getcurrmodel(&m);
    sas_geo_model(CLEAR_BC, blk(m->a_ptr));
    red_each<Face>(FACE, [](Face* f) { sas_geo_face(CLEAR_BC, blk(f->a_ptr)); });
    red_each<Edge>(EDGE, [](Edge* e) { sas_geo_edge(CLEAR_BC, blk(e->a_ptr)); });
    red_each<Vertex>(VERTEX, [](Vertex* v) { sas_geo_vertex(CLEAR_BC, blk(v->a_ptr)); });
  }
  // The mesh classes belong to another level, which has to be made current before its faces are
  // walked. A model without that level just skips this part.
  if (use_level(SRG_MODEL))
    red_each<Face>(FACE, [](Face* f) { sas_srg_face(CLR_MESH_CLASS, blk(f->a_ptr)); });
  redPopModel();
  return 1;
}

int update28_29() {
  redPushModel();
  if (use_level(GEO_MODEL)) {
    red_each<Face>(FACE, [](Face* f) { sas_geo_face(SET_TMPL, blk(f->a_ptr), 0); });
    red_each<Edge>(EDGE, [](Edge* e) { sas_geo_edge(SET_TMPL, blk(e->a_ptr), 0); });
    red_each<Vertex>(VERTEX, [](Vertex* v) { sas_geo_vertex(SET_TMPL, blk(v->a_ptr), 0); });
  }
  redPopModel();
  return 1;
}

// Entry i takes a model from 2.i to the next minor version, so update26_27 must stay at index 6.
const GblUpdateStep gbl_updateV2[9] = {update20_21, update21_22, update22_23,
                                       update23_24, update24_25, update25_26,
                                       update26_27, update27_28, update28_29};
const GblUpdateStep gbl_updateV3[2] = {update30_31, update31_32};

int Reestablish_Consistency(const int version[2]) {
  const GblUpdateStep* steps = nullptr;
  int count = 0;
  if (version[0] == 2) {
    steps = gbl_updateV2;
    count = 9;
  } else if (version[0] == 3) {
    steps = gbl_updateV3;
    count = 2;
  }
  // Version 2.7 runs entries 7 and 8, update27_28 and update28_29; 3.2 starts at the end of its
  // table and runs none. count must match the length of the table chosen.
  for (int i = version[1] < 0 ? 0 : version[1]; i < count; ++i)
    if (!steps[i]()) return 0;
  return 1;
}

// ------------------------------------------------------------ the names

const char* gbl_get_cur_file_name() { return file_name.c_str(); }
// A null name becomes an empty one. The assignment can invalidate a pointer obtained earlier from
// gbl_get_cur_file_name.
void gbl_set_cur_file_name(const char* name) { file_name = name ? name : ""; }
// The pointer belongs to problem_desc, which gbl_write_fys assigns anew, so it should not be kept
// across a write.
const char* gbl_get_problem_desc() { return problem_desc.c_str(); }
