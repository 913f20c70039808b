#pragma once
// IGES file reader: 80-column records read section by section (start,
// global, directory, parameter data). Every supported entity is parsed into
// a plain record and handed to the callback the client registered for its
// type. Entities are known by their directory index, (pointer - 1) / 2.
#include <cstdio>
#include <string>

struct IgesDirEntryRec {
  int type_number;
  int param_ptr;
  int struct_ptr;
  int line_font_pattern;
  int level;
  int view;
  int trans_mtx;  // 0, or the directory pointer of a type 124 entity
  int label_display_assoc;
  int status_number;
  int entity_type;
  int line_weight_number;
  int color_number;
  int parameter_line_count;
  int form_number;
  char entity_label[9];
  int entity_subscript_number;
};
typedef IgesDirEntryRec* IgesDirEntry;

struct IgesFileDataRec {
  int num_start_lines;
  char** start_lines;
  char param_delimiter;
  char record_delimiter;
  char* product_id_send;
  char* file_name;
  char* system_id;
  char* preproc_version;
  int bits_per_integer;
  int max_single_exponent;
  int single_sig_digits;
  int max_double_exponent;
  int double_sig_digits;
  char* product_id;
  double model_space_scale;
  int units;
  char* units_name;
  int max_line_weights;
  double max_line_width;
  char* file_date;
  double min_resolution;
  double max_coordinate;
  char* author_name;
  char* author_org;
  int iges_version;
  int drafting_standard;
  char* model_date;
  int num_entities;
  int num_entities_alloced;
  IgesDirEntryRec* entity_dir;
};
typedef IgesFileDataRec* IgesFileData;

// Type 124: rotation r (row i, column j) and translation t.
struct IgesTransMatrixDataRec {
  int directory_entry;
  int intern_num;
  double r[3][3];
  double t[3];
};

typedef void (*IgesHandler)(int type, void* client_data, void* record);
typedef void (*IgesProgress)(void* progress_data, int percentage);

struct IgesHandlerTableRec {
  IgesHandler handler;
  void* client_data;
};

// Built-in parser row: parse, transform (or null), release (or null).
typedef int (*IgesParser)(FILE* fp, char* line, int* pos, char pdelim, char rdelim, void* record,
                          IgesFileData fd, int index, int pointer);
typedef void (*IgesTransform)(void* record, const IgesTransMatrixDataRec* m);
typedef void (*IgesFree)(void* record);
struct HandlerTblRec {
  int type;
  IgesParser handler;
  IgesTransform transform;
  IgesFree free;
};
extern const HandlerTblRec int_handler_tbl[];
extern const int int_handler_tbl_size;

// Names the file being read in messages and restarts the record count;
// called before the first IgesReadLine of a file.
void IgesBeginFile(const char* name);
// Number of the last record read (1-based), for messages.
int IgesRecordNumber();

void IgesRegisterHandler(int type, IgesHandler handler, void* client_data);
// A scan callback sees the untransformed records of its type in a first,
// silent pass over the parameter section, before any handler runs; it is
// not called for a stream that cannot seek.
void IgesRegisterScan(int type, IgesHandler handler, void* client_data);
void IgesRegisterProgress(IgesProgress progress, void* progress_data);
int IgesReadLine(FILE* fp, char* line);
int IgesReadStartLines(FILE* fp, char* line, IgesFileData fd);
int IgesReadGlobalLines(FILE* fp, char* line, IgesFileData fd);
int IgesReadDirectory(FILE* fp, char* line, IgesFileData fd);
int IgesProcessParameters(FILE* fp, char* line, IgesFileData fd);
int IgesGetParam(FILE* fp, char* line, int* pos, char pdelim, char rdelim, char section,
                 std::string* out);
// Releases everything the section readers stored in the file data record.
void IgesFreeFileData(IgesFileData fd);

// Number reading of parameter texts: integers decimal, reals with an
// exponent introduced by E, e or D (1.5D2 is 150). An empty or unreadable
// text gives 0.
int IgesTextInt(const std::string& s);
double IgesTextReal(const std::string& s);

// Matrix store of the file being read.
int IgesTransHashInsert(int pointer);
const IgesTransMatrixDataRec* IgesTransLookup(int pointer);
// Copies a matrix into the store under its directory pointer.
void IgesTransStore(int pointer, const IgesTransMatrixDataRec* m);

// Parser support: parameter reads that remember whether the entity's
// parameter list ran out, and the refusal of an entity with a message.
struct IgesParamCursor {
  FILE* fp;
  char* line;
  int* pos;
  char pdelim;
  char rdelim;
  IgesFileData fd;
};
int IgesNextInt(IgesParamCursor* c);
double IgesNextReal(IgesParamCursor* c);
int IgesNextPtr(IgesParamCursor* c);
// Passes over whatever parameters the entity has left (values a writer may
// leave out, trailing pointer groups); never refuses the entity.
void IgesSkipRest(IgesParamCursor* c);  // directory index, -1 when outside the directory
std::string IgesNextString(IgesParamCursor* c);
// A count that the rest of the file can hold with per_item parameters each;
// otherwise the entity is refused and -1 returned.
int IgesNextCount(IgesParamCursor* c, int per_item, const char* what);
// Whether the rest of the file can hold this many parameters; otherwise the
// entity is refused naming what.
bool IgesFits(IgesParamCursor* c, long long params, const char* what);
// Marks the current entity as refused with the given problem (first one kept).
void IgesRefuse(const char* problem);
bool IgesEntityRefused();
