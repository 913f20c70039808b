// IGES file reader: records, sections, parameters, directory, matrix store
// and the dispatch of parsed entities to the client's callbacks.
#include "qem/Iges/igesread.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/qemwarn.h"

namespace {

const int kRecordLen = 80;
// Client callbacks can be registered for types 0 to 599, but only types below kMapSize can have a
// parser.
const int kNumCallbacks = 600;
const int kMapSize = 515;

IgesHandlerTableRec handler_table[kNumCallbacks];
// Callbacks for the first pass of IgesProcessParameters; handler_table serves the second.
IgesHandlerTableRec scan_table[kNumCallbacks];
// Maps an entity type to its row in int_handler_tbl, with -1 where there is no parser. Filled
// once, on the first call of IgesProcessParameters.
int handler_map[kMapSize];
bool map_built = false;
IgesProgress progress = nullptr;
void* progress_data = nullptr;

// Matrix store of the file being read, indexed by directory pointer.
const int kTransBuckets = 20;
// Links a matrix's directory pointer (ext_num) to its slot in trans_tbl (int_num). Slots are used
// instead of addresses because the table can move when it grows.
struct TransNode {
  int ext_num;
  int int_num;
  TransNode* next;
};
TransNode* trans_hash[kTransBuckets];
IgesTransMatrixDataRec* trans_tbl = nullptr;
int num_trans = 0;
int trans_alloced = 0;
int cur_trans_num = 0;

// The file being read, for messages.
std::string source_name = "IGES file";
// Counts complete 80-character records since IgesBeginFile.
int record_number = 0;

// The entity being parsed: its directory pointer (parameter reads stop at
// a record of another entity), its first record and why it was refused.
int entity_ptr = 0;
int entity_record = 0;
// Empty means the current entity is still accepted. Once it is set, the IgesNext functions stop
// reading.
std::string entity_problem;
long long bytes_left_at_start = 0;
long file_end = -1;

// Holds the record of whichever entity is being parsed, so each record type must fit in 1024
// bytes. It is reused for the next entity.
alignas(16) unsigned char record_buffer[1024];

char* HeapCopy(const std::string& s) {
  char* p = static_cast<char*>(utl_malloc(static_cast<unsigned>(s.size() + 1)));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

void ClearTrans() {
  for (TransNode*& head : trans_hash) {
    while (head) {
      TransNode* n = head->next;
      delete head;
      head = n;
    }
  }
  if (trans_tbl) utl_free(trans_tbl);
  trans_tbl = nullptr;
  num_trans = trans_alloced = cur_trans_num = 0;
}

// Parameter data stops at column 64, as the columns after it hold the directory pointer; other
// sections use 72 columns.
int DataEnd(char section) { return section == 'P' ? 64 : 72; }

// The directory pointer in columns 66-72 of a parameter record.
int RecordPointer(const char* line) {
  char f[8];
  std::memcpy(f, line + 65, 7);
  f[7] = 0;
  return std::atoi(f);
}

void Message(int record, const char* problem) {
  qem_warn("%s: record %d: %s\n", source_name.c_str(), record, problem);
}

// A fixed 8-column directory field; a blank field is 0, so is one that
// holds no number.
int DirField(const char* rec, int field) {
  char f[9];
  std::memcpy(f, rec + 8 * field, 8);
  f[8] = 0;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(f, &end, 10);
  if (end == f || errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
  return static_cast<int>(v);
}

}  // namespace

void IgesBeginFile(const char* name) {
  source_name = name ? name : "IGES file";
  record_number = 0;
}

int IgesRecordNumber() { return record_number; }

void IgesRegisterHandler(int type, IgesHandler handler, void* client_data) {
  if (type < 0 || type >= kNumCallbacks) return;
  handler_table[type].handler = handler;
  handler_table[type].client_data = client_data;
}

void IgesRegisterScan(int type, IgesHandler handler, void* client_data) {
  if (type < 0 || type >= kNumCallbacks) return;
  scan_table[type].handler = handler;
  scan_table[type].client_data = client_data;
}

void IgesRegisterProgress(IgesProgress hook, void* data) {
  progress = hook;
  progress_data = data;
}

// Builds a record from 80 printable characters, skipping line ends and other control characters,
// so the line-end convention does not matter. The buffer needs 81 bytes. At end of file it is
// blanked, so column 73 matches no section letter and the section loops stop.
int IgesReadLine(FILE* fp, char* line) {
  int n = 0;
  while (n < kRecordLen) {
    int c = std::fgetc(fp);
    if (c == EOF) {
      // No complete record: a record of no section.
      std::memset(line, ' ', kRecordLen);
      line[kRecordLen] = 0;
      return -1;
    }
    if (c >= 32 && c <= 126) line[n++] = static_cast<char>(c);
  }
  line[kRecordLen] = 0;
  ++record_number;
  return 0;
}

// Expects the first record in line and leaves there the first record that is not of the start
// section. The other section readers hand over in the same way.
int IgesReadStartLines(FILE* fp, char* line, IgesFileData fd) {
  int alloced = 0;
  fd->num_start_lines = 0;
  fd->start_lines = nullptr;
  while (line[72] == 'S') {
    if (fd->num_start_lines == alloced) {
      alloced = alloced ? alloced * 2 : 10;
      fd->start_lines = static_cast<char**>(
          utl_realloc(fd->start_lines, static_cast<unsigned>(alloced * sizeof(char*))));
    }
    fd->start_lines[fd->num_start_lines++] = HeapCopy(std::string(line, 72));
    if (IgesReadLine(fp, line) < 0) break;
  }
  return 1;
}

// Returns 1 after a parameter delimiter, 2 at the record delimiter and 0 when the list ran out of
// records. Blanks outside strings are dropped, so "1 2" reads as "12".
int IgesGetParam(FILE* fp, char* line, int* pos, char pdelim, char rdelim, char section,
                 std::string* out) {
  out->clear();
  const int end = DataEnd(section);
  // Reads the next record of the section; false when the list ran past it
  // (another section, or another entity's parameter records).
  auto next_record = [&]() {
    // The result can be ignored: at end of file the blanked record fails the section test below.
    IgesReadLine(fp, line);
    *pos = 0;
    if (line[72] != section) return false;
    if (section == 'P' && entity_ptr != 0 && RecordPointer(line) != entity_ptr) return false;
    return true;
  };
  bool started = false;
  for (;;) {
    if (*pos < 0) *pos = 0;
    if (*pos >= end) {
      out->clear();
      started = false;
      if (!next_record()) {
        out->clear();
        return 0;
      }
      continue;
    }
    char c = line[*pos];
    if (c == pdelim) {
      ++*pos;
      return 1;
    }
    // The position stays on the delimiter, so another call would return 2 again with empty text.
    // NextText relies on last_result to detect that.
    if (c == rdelim) return 2;
    if (c == ' ') {
      ++*pos;
      continue;
    }
    // Leading digits may be the length of a string constant: 5HA,B C yields "A,B C", with
    // delimiter and blank taken literally. Digits not followed by H are an ordinary number and
    // fall through.
    if (!started && c >= '0' && c <= '9') {
      int p = *pos;
      long long n = 0;
      while (p < end && line[p] >= '0' && line[p] <= '9') {
        // Growth stops once n reaches 100000000, which keeps long digit runs from overflowing. An
        // oversized length then ends when the records run out.
        if (n < 100000000) n = n * 10 + (line[p] - '0');
        ++p;
      }
      if (p < end && line[p] == 'H') {
        *pos = p + 1;
        for (long long k = 0; k < n; ++k) {
          // A string constant may continue on the next record, so the section and entity are
          // checked at each crossing.
          if (*pos >= end && !next_record()) {
            out->clear();
            return 0;
          }
          out->push_back(line[(*pos)++]);
        }
        started = true;
        continue;
      }
    }
    started = true;
    out->push_back(c);
    ++*pos;
  }
}

// Reads the leading integer and ignores what follows, so "12.7" gives 12. Empty text and values
// outside the int range give 0.
int IgesTextInt(const std::string& s) {
  const char* b = s.c_str();
  char* e = nullptr;
  errno = 0;
  long v = std::strtol(b, &e, 10);
  if (e == b || errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
  return static_cast<int>(v);
}

double IgesTextReal(const std::string& s) {
  std::string t = s;
  // Fortran writes double exponents with D, which strtod does not know: "1.5D3" becomes "1.5E3"
  // and reads as 1500.
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  const char* b = t.c_str();
  char* e = nullptr;
  double v = std::strtod(b, &e);
  if (e == b) return 0.0;
  return v;
}

int IgesReadGlobalLines(FILE* fp, char* line, IgesFileData fd) {
  if (line[72] != 'G') return 0;
  int pos;
  char pd, rd;
  // The first two parameters define the delimiters themselves, so they are decoded by position. An
  // omitted one defaults to comma or semicolon: ",," sets both defaults, while "1H/,1H#/"-style
  // text names its own. Each branch leaves pos at the third parameter.
  if (line[0] == ',') {
    pd = ',';
    if (line[1] == ',') {
      rd = ';';
      pos = 2;
    } else if (line[1] == '1' && line[2] == 'H') {
      rd = line[3];
      pos = 5;
    } else {
      return 0;
    }
  } else if (line[0] == '1' && line[1] == 'H') {
    pd = line[2];
    if (line[4] == pd) {
      rd = ';';
      pos = 5;
    } else if (line[4] == '1' && line[5] == 'H') {
      rd = line[6];
      pos = 8;
    } else {
      return 0;
    }
  } else {
    return 0;
  }
  // Equal delimiters could not be told apart, and a blank one would be lost among skipped blanks.
  // Returning here leaves fd unchanged.
  if (pd == rd || pd == ' ' || rd == ' ') return 0;
  fd->param_delimiter = pd;
  fd->record_delimiter = rd;
  std::string p[26];
  bool ran_out = false;
  entity_ptr = 0;
  // The index is the parameter's position in the global section, so p[0] to p[2] stay unused. If
  // the record delimiter comes early, the remaining entries are empty and become empty strings or
  // zeros.
  for (int k = 3; k <= 25; ++k) {
    // After running out, the buffer belongs to the next section, and another read would take its
    // text as a global parameter.
    if (ran_out) continue;
    if (IgesGetParam(fp, line, &pos, pd, rd, 'G', &p[k]) == 0) ran_out = true;
  }
  fd->product_id_send = HeapCopy(p[3]);
  fd->file_name = HeapCopy(p[4]);
  fd->system_id = HeapCopy(p[5]);
  fd->preproc_version = HeapCopy(p[6]);
  fd->bits_per_integer = IgesTextInt(p[7]);
  fd->max_single_exponent = IgesTextInt(p[8]);
  fd->single_sig_digits = IgesTextInt(p[9]);
  fd->max_double_exponent = IgesTextInt(p[10]);
  fd->double_sig_digits = IgesTextInt(p[11]);
  fd->product_id = HeapCopy(p[12]);
  fd->model_space_scale = IgesTextReal(p[13]);
  fd->units = IgesTextInt(p[14]);
  fd->units_name = HeapCopy(p[15]);
  fd->max_line_weights = IgesTextInt(p[16]);
  fd->max_line_width = IgesTextReal(p[17]);
  fd->file_date = HeapCopy(p[18]);
  fd->min_resolution = IgesTextReal(p[19]);
  fd->max_coordinate = IgesTextReal(p[20]);
  fd->author_name = HeapCopy(p[21]);
  fd->author_org = HeapCopy(p[22]);
  fd->iges_version = IgesTextInt(p[23]);
  fd->drafting_standard = IgesTextInt(p[24]);
  fd->model_date = HeapCopy(p[25]);
  // A list that ran past the global section already left the next section's
  // first record in the buffer.
  if (!ran_out) {
    while (line[72] == 'G') {
      if (IgesReadLine(fp, line) < 0) break;
    }
  }
  return 1;
}

int IgesReadDirectory(FILE* fp, char* line, IgesFileData fd) {
  fd->num_entities = 0;
  fd->num_entities_alloced = 0;
  fd->entity_dir = nullptr;
  while (line[72] == 'D') {
    if (fd->num_entities == fd->num_entities_alloced) {
      fd->num_entities_alloced = fd->num_entities_alloced ? fd->num_entities_alloced * 2 : 10;
      fd->entity_dir = static_cast<IgesDirEntryRec*>(utl_realloc(
          fd->entity_dir,
          static_cast<unsigned>(fd->num_entities_alloced * sizeof(IgesDirEntryRec))));
    }
    // e points into an array that the next growth may move, so it is used only within this pass.
    IgesDirEntryRec* e = &fd->entity_dir[fd->num_entities++];
    // Zeroing first leaves the second half of the entry at 0 if the file ends between its two
    // records.
    std::memset(e, 0, sizeof *e);
    e->type_number = DirField(line, 0);
    e->param_ptr = DirField(line, 1);
    e->struct_ptr = DirField(line, 2);
    e->line_font_pattern = DirField(line, 3);
    e->level = DirField(line, 4);
    e->view = DirField(line, 5);
    e->trans_mtx = DirField(line, 6);
    e->label_display_assoc = DirField(line, 7);
    // Read as a decimal number, so leading zeros vanish: "00010201" is stored as 10201.
    e->status_number = DirField(line, 8);
    if (IgesReadLine(fp, line) < 0) break;
    e->entity_type = DirField(line, 0);
    e->line_weight_number = DirField(line, 1);
    e->color_number = DirField(line, 2);
    e->parameter_line_count = DirField(line, 3);
    e->form_number = DirField(line, 4);
    std::memcpy(e->entity_label, line + 56, 8);
    e->entity_label[8] = 0;
    e->entity_subscript_number = DirField(line, 8);
    if (IgesReadLine(fp, line) < 0) break;
  }
  return 1;
}

// Pointers and counts are reset, so a second call finds nothing to release. The pointers must be
// null or heap-allocated on entry.
void IgesFreeFileData(IgesFileData fd) {
  auto release = [](void* p) {
    if (p) utl_free(p);
  };
  for (int i = 0; i < fd->num_start_lines; ++i) release(fd->start_lines[i]);
  release(fd->start_lines);
  char** strings[] = {&fd->product_id_send, &fd->file_name,   &fd->system_id,
                      &fd->preproc_version, &fd->product_id,  &fd->units_name,
                      &fd->file_date,       &fd->author_name, &fd->author_org,
                      &fd->model_date};
  for (char** s : strings) {
    release(*s);
    *s = nullptr;
  }
  release(fd->entity_dir);
  fd->entity_dir = nullptr;
  fd->start_lines = nullptr;
  fd->num_start_lines = fd->num_entities = fd->num_entities_alloced = 0;
}

int IgesTransHashInsert(int pointer) {
  // The remainder of a negative number is negative in C++, so the bucket is shifted into 0 to 19:
  // -3 goes to 17.
  int b = ((pointer % kTransBuckets) + kTransBuckets) % kTransBuckets;
  // A pointer already known keeps its slot, so storing it again overwrites the earlier matrix.
  for (TransNode* n = trans_hash[b]; n; n = n->next)
    if (n->ext_num == pointer) return n->int_num;
  // cur_trans_num and num_trans advance together, so the growth test below makes room for the slot
  // just assigned. Its contents are undefined until IgesTransStore writes them.
  TransNode* n = new TransNode{pointer, cur_trans_num++, trans_hash[b]};
  trans_hash[b] = n;
  if (num_trans == trans_alloced) {
    trans_alloced = trans_alloced ? trans_alloced * 2 : 10;
    trans_tbl = static_cast<IgesTransMatrixDataRec*>(utl_realloc(
        trans_tbl, static_cast<unsigned>(trans_alloced * sizeof(IgesTransMatrixDataRec))));
  }
  ++num_trans;
  return n->int_num;
}

void IgesTransStore(int pointer, const IgesTransMatrixDataRec* m) {
  // The insertion must come first because it may move trans_tbl. For the same reason m must not
  // point into the table.
  const int at = IgesTransHashInsert(pointer);
  trans_tbl[at] = *m;
}

// The result is valid only until a new matrix is inserted or the store is cleared. Null means that
// no matrix has this pointer.
const IgesTransMatrixDataRec* IgesTransLookup(int pointer) {
  int b = ((pointer % kTransBuckets) + kTransBuckets) % kTransBuckets;
  for (TransNode* n = trans_hash[b]; n; n = n->next)
    if (n->ext_num == pointer) return &trans_tbl[n->int_num];
  return nullptr;
}

// ---- parser support ----

void IgesRefuse(const char* problem) {
  // The first problem is kept, as later ones are often only its consequences. The text must not be
  // empty, or the entity would still count as accepted.
  if (entity_problem.empty()) entity_problem = problem;
}

bool IgesEntityRefused() { return !entity_problem.empty(); }

namespace {
// Last result of IgesGetParam for the current entity; 2 means that its record delimiter has been
// reached.
int last_result = 1;

bool NextText(IgesParamCursor* c, std::string* s) {
  s->clear();
  if (!entity_problem.empty()) return false;
  // The parameter that ended at the record delimiter was still good; only a read beyond it is
  // refused.
  if (last_result == 2) {
    IgesRefuse("fewer parameters than its counts call for");
    return false;
  }
  last_result = IgesGetParam(c->fp, c->line, c->pos, c->pdelim, c->rdelim, 'P', s);
  if (last_result == 0) {
    IgesRefuse("parameters run past the entity's records");
    return false;
  }
  return true;
}
}  // namespace

int IgesNextInt(IgesParamCursor* c) {
  std::string s;
  return NextText(c, &s) ? IgesTextInt(s) : 0;
}

double IgesNextReal(IgesParamCursor* c) {
  std::string s;
  return NextText(c, &s) ? IgesTextReal(s) : 0.0;
}

std::string IgesNextString(IgesParamCursor* c) {
  std::string s;
  return NextText(c, &s) ? s : std::string();
}

// Running out of records is accepted here, unlike in NextText, since the skipped values are not
// needed.
void IgesSkipRest(IgesParamCursor* c) {
  std::string s;
  while (entity_problem.empty() && last_result != 2) {
    last_result = IgesGetParam(c->fp, c->line, c->pos, c->pdelim, c->rdelim, 'P', &s);
    if (last_result == 0) last_result = 2;  // the entity's records ended
  }
}

int IgesNextPtr(IgesParamCursor* c) {
  int p = IgesNextInt(c);
  // Each entity takes two directory records, so pointers 1, 3 and 5 become indices 0, 1 and 2.
  // With 3 entities, 7 is out of range. Zero, negative or unread pointers give -1 without refusing
  // the entity.
  if (p < 1 || p > 2 * c->fd->num_entities) return -1;
  return (p - 1) / 2;
}

bool IgesFits(IgesParamCursor* c, long long params, const char* what) {
  if (!entity_problem.empty()) return false;
  long long left = bytes_left_at_start;
  if (file_end >= 0) {
    long here = std::ftell(c->fp);
    // One record is added back because the current one is already in the buffer, behind the file
    // position. A parameter takes at least one character, so a larger count cannot be satisfied
    // and is refused before memory is allocated for it.
    if (here >= 0) left = file_end - here + kRecordLen;
  }
  if (params > left) {
    IgesRefuse((std::string(what) + " larger than the file holds").c_str());
    return false;
  }
  return true;
}

// Returns -1 whenever the entity is refused, so callers need only test the sign. per_item is the
// least number of parameters each item uses; the product is formed in 64 bits.
int IgesNextCount(IgesParamCursor* c, int per_item, const char* what) {
  int n = IgesNextInt(c);
  if (!entity_problem.empty()) return -1;
  char msg[160];
  if (n < 0) {
    std::snprintf(msg, sizeof msg, "negative %s %d", what, n);
    IgesRefuse(msg);
    return -1;
  }
  std::snprintf(msg, sizeof msg, "%s %d", what, n);
  if (!IgesFits(c, static_cast<long long>(n) * per_item, msg)) return -1;
  return n;
}

// ---- dispatch ----

namespace {

void IdentityMatrix(IgesTransMatrixDataRec* m) {
  std::memset(m, 0, sizeof *m);
  for (int i = 0; i < 3; ++i) m->r[i][i] = 1.0;
}

struct EntityRun {
  FILE* fp;
  char* line;
  IgesFileData fd;
  bool matrices_only;
};

// Parses the entity whose first record is in the buffer and dispatches it;
// leaves the first record of the next entity (or of the next section) in
// the buffer. False at the end of the parameter section.
bool DoEntity(const EntityRun& run, int* threshold) {
  char* line = run.line;
  IgesFileData fd = run.fd;
  const int ptr = RecordPointer(line);
  const int index = (ptr - 1) / 2;
  int pos = 0;
  entity_ptr = ptr;
  // Messages name the entity's first record, since record_number moves on while its parameters are
  // read.
  entity_record = record_number;
  entity_problem.clear();
  last_result = 1;
  if (!run.matrices_only && progress && fd->num_entities > 0 && index >= 0) {
    // Progress follows the directory index, not a tally of parsed entities: index 30 of 1000 gives
    // 3, which passes the initial threshold of 2.
    int pct = static_cast<int>(static_cast<long long>(index) * 100 / fd->num_entities);
    while (pct > *threshold) {
      progress(progress_data, *threshold);
      *threshold += 2;
      break;
    }
  }
  std::string text;
  int r = IgesGetParam(run.fp, line, &pos, fd->param_delimiter, fd->record_delimiter, 'P', &text);
  const int type = IgesTextInt(text);
  char msg[200];
  // ptr needs its own test, because (0 - 1) / 2 truncates to index 0 and would look valid.
  // Messages are held back in the matrix pass, as the second pass meets the same entity again.
  if (ptr < 1 || index >= fd->num_entities) {
    if (!run.matrices_only) {
      std::snprintf(msg, sizeof msg, "directory pointer %d outside the directory of %d entities",
                    ptr, fd->num_entities);
      Message(entity_record, msg);
    }
  } else if (r == 0) {
    if (!run.matrices_only) Message(entity_record, "entity without parameters");
  } else if (type < 0 || type >= kMapSize || handler_map[type] < 0) {
    if (!run.matrices_only) utl_echo("Unhandled type: %d %d\n", type, ptr);
  } else if (!run.matrices_only || type == 124 || scan_table[type].handler) {
    // The type number may already have ended the list, in which case the handler's first read is
    // refused.
    last_result = r;
    const HandlerTblRec& row = int_handler_tbl[handler_map[type]];
    // Handlers may leave fields unset, and the release functions run even after a refusal, so the
    // record must start with null pointers and zero counts.
    std::memset(record_buffer, 0, sizeof record_buffer);
    row.handler(run.fp, line, &pos, fd->param_delimiter, fd->record_delimiter, record_buffer, fd,
                index, ptr);
    bool ok = entity_problem.empty();
    const IgesDirEntryRec& de = fd->entity_dir[index];
    if (ok && !run.matrices_only) {
      IgesTransMatrixDataRec ident;
      IdentityMatrix(&ident);
      if (de.trans_mtx != 0) {
        // The store is keyed by the raw directory pointer, not by the halved index.
        const IgesTransMatrixDataRec* m = IgesTransLookup(de.trans_mtx);
        if (!m) {
          std::snprintf(msg, sizeof msg, "type %d names matrix %d, which the file does not define",
                        type, de.trans_mtx);
          IgesRefuse(msg);
          ok = false;
        } else if (row.transform) {
          row.transform(record_buffer, m);
        } else {
          utl_echo("Untransformed Entity : %d %d %d\n", type, ptr, index);
        }
      } else if (row.transform) {
        // Without a matrix the transform function is still called, with the identity, so its work
        // is done for every accepted entity that has one.
        row.transform(record_buffer, &ident);
      }
    }
    if (!ok && !run.matrices_only) {
      std::snprintf(msg, sizeof msg, "entity %d of type %d skipped: %s", ptr, type,
                    entity_problem.c_str());
      Message(entity_record, msg);
    }
    // Scan callbacks receive the record as parsed, with no matrix applied, since the store may
    // still be incomplete in this pass.
    if (ok && run.matrices_only && type != 124 && scan_table[type].handler)
      scan_table[type].handler(type, scan_table[type].client_data, record_buffer);
    if (ok && !run.matrices_only && handler_table[type].handler)
      handler_table[type].handler(type, handler_table[type].client_data, record_buffer);
    // Runs after refusals too, so partly filled records are released. A callback must copy what it
    // wants to keep.
    if (row.free) row.free(record_buffer);
  }
  entity_ptr = 0;
  // Skips the rest of the entity's records.
  while (line[72] == 'P' && RecordPointer(line) == ptr) {
    if (IgesReadLine(run.fp, line) < 0) break;
  }
  return line[72] == 'P';
}

}  // namespace

// The state above is shared by the whole reader, so a callback must not start reading another
// file.
int IgesProcessParameters(FILE* fp, char* line, IgesFileData fd) {
  if (!map_built) {
    for (int& m : handler_map) m = -1;
    // The type is used as an index unchecked, so each one in int_handler_tbl must lie in 0 to 514.
    for (int i = 0; i < int_handler_tbl_size; ++i) handler_map[int_handler_tbl[i].type] = i;
    map_built = true;
  }
  // Matrices of the previous file go first, even if this one has no parameter section; its
  // pointers could match by chance.
  ClearTrans();
  if (line[72] != 'P') return 0;
  // Size of the rest of the file bounds every count.
  file_end = -1;
  // Used as the bound when the stream cannot be positioned. The first pass is then left out, and
  // scan callbacks are not called.
  bytes_left_at_start = 1 << 20;
  long start = std::ftell(fp);
  if (start >= 0 && std::fseek(fp, 0, SEEK_END) == 0) {
    file_end = std::ftell(fp);
    std::fseek(fp, start, SEEK_SET);
  }
  // First pass: the matrices, so that an entity finds its matrix wherever
  // the 124 stands in the file.
  if (start >= 0 && file_end >= 0) {
    char first[kRecordLen + 1];
    // The first parameter record is already in the buffer and start lies behind it, so rewinding
    // needs the saved record as well as the offset. record_number is restored so that messages
    // count correctly.
    std::memcpy(first, line, sizeof first);
    const int first_record = record_number;
    EntityRun run{fp, line, fd, true};
    int unused = 2;
    while (DoEntity(run, &unused)) {
    }
    std::clearerr(fp);
    std::fseek(fp, start, SEEK_SET);
    std::memcpy(line, first, sizeof first);
    record_number = first_record;
  }
  EntityRun run{fp, line, fd, false};
  int threshold = 2;
  while (DoEntity(run, &threshold)) {
  }
  return 1;
}
