#pragma once
// The reader of the ASCII model language (".mod"): one command per line,
// "define" objects, "configure" the model's version and name generation,
// "group start"/"group end" brackets and "display". Objects go into the
// innermost open group, or the model; names, point lookups and the
// configuration always go to the model.
#include "qem/Gobj/gobj.h"

// An open model: the model object and its 3D window, 0 while it has none;
// dirty after a command changed it, removed once its window was closed.
typedef struct _QemModel {
  OdcObject geom;
  OdcObject window;
  int dirty;
  int removed;
} QemModel;

// 1 when the file was read to its end or to a stray brace, 0 when it
// cannot be opened ("Cannot open file (%s)\n") or a command is refused;
// ParseLineNumber then names the line. QemStartRead must come first.
int ParseFile(const char* name, QemModel* client);
int ParseLineNumber();
// Resets the reading context to the model, version 0, no group open.
void QemStartRead(OdcObject model);
void QemEndRead();
// The file version the last read set (0 until a "configure version").
int QemReadVersion();

// Command handlers (client, word count, words) -> 1 accepted, 0 refused.
int QemCmdDefine(QemModel* client, int argc, char** argv);
int QemCmdConfigure(QemModel* client, int argc, char** argv);
int QemCmdDisplay(QemModel* client, int argc, char** argv);
int QemCmdGroup(QemModel* client, int argc, char** argv);

// Value readers: 1 read, 0 refused.
int GetInt(const char* word, int* value);       // digits, blanks, tabs
int GetDouble(const char* word, double* value);  // digits, blanks, tabs, + - . E e
// The integers of a blank-separated list, in a buffer of the reader's own
// (valid until the next call); 0 for a word that is not an integer.
int GetIntList(const char* word, int* count, int** values);
// The last blank-separated word, cut to size - 1 characters; 0 for none.
int GetString(const char* word, char* out, int size);
// A coordinate entry: "x y z" or the name of a point of the model.
int QemGetCoord(OdcObject model, const char* word, GeoCoord* out);
// A list of coordinate entries in the reader's buffer (valid until the next
// list); 0 at the first entry that does not read.
int QemGetCoordList(OdcObject model, const char* word, int* count, GeoCoord** coords);
// Pairs "{key value}" sent as "setStringAtt"; 0 at the first malformed pair.
int QemSetAttList(OdcObject object, const char* word);
