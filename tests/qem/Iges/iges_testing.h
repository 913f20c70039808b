#pragma once
// Hand-written IGES files for the reader's tests: entities given as type,
// parameter text and directory fields, laid out in 80-column records.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qem/Iges/igesread.h"

namespace iges_test {

struct Entity {
  int type;
  std::string params;  // "110,0.,0.,0.,1.,2.,3.;" (the type first)
  int trans = 0;       // directory pointer of a 124, or 0
  int form = 0;
  std::string label = "";
};

// One record: data padded to the field, then the section letter and the
// sequence number.
inline std::string Record(const std::string& data, char section, int seq) {
  std::string r = data;
  r.resize(72, ' ');
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d", section, seq);
  return r + tail;
}

// Splits a parameter list into data fields of width columns after its
// delimiters (Hollerith texts are kept whole when they fit).
inline std::vector<std::string> Split(const std::string& text, size_t width) {
  std::vector<std::string> out;
  std::string cur, tok;
  for (size_t i = 0; i < text.size(); ++i) {
    tok += text[i];
    if (std::strchr(",;|#", text[i]) || i + 1 == text.size()) {
      if (cur.size() + tok.size() > width) {
        out.push_back(cur);
        cur.clear();
      }
      cur += tok;
      tok.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

inline std::string DirField(int v) {
  char f[16];
  std::snprintf(f, sizeof f, "%8d", v);
  return f;
}

inline std::string DefaultGlobal() {
  return ",,4HSEND,6Hb.iges,5HHANDS,3H1.0,32,38,6,308,15,4HRECV,1.,2,2HMM,1,0.1,"
         "13H261213.120000,1.E-06,100.,6Hauthor,3Horg,11,0,13H261213.120000;";
}

// A whole file; eol separates records ("\n", "\r\n" or "").
inline std::string File(const std::vector<Entity>& ents, const std::string& global = DefaultGlobal(),
                        const std::string& eol = "\n") {
  std::string f;
  f += Record("hand-written IGES fixture", 'S', 1) + eol;
  int g = 0;
  for (const std::string& s : Split(global, 72)) f += Record(s, 'G', ++g) + eol;
  // Parameter records first, to know each entity's first record.
  std::vector<std::string> prec;
  std::vector<int> first, count;
  for (size_t i = 0; i < ents.size(); ++i) {
    first.push_back(static_cast<int>(prec.size()) + 1);
    std::vector<std::string> lines = Split(ents[i].params, 64);
    for (const std::string& l : lines) {
      std::string d = l;
      d.resize(64, ' ');
      char ptr[16];
      std::snprintf(ptr, sizeof ptr, " %7d", static_cast<int>(2 * i + 1));
      prec.push_back(d + ptr);
    }
    count.push_back(static_cast<int>(lines.size()));
  }
  int d = 0;
  for (size_t i = 0; i < ents.size(); ++i) {
    const Entity& e = ents[i];
    std::string r1 = DirField(e.type) + DirField(first[i]) + DirField(0) + DirField(0) +
                     DirField(0) + DirField(0) + DirField(e.trans) + DirField(0) +
                     "00000000";
    f += Record(r1, 'D', ++d) + eol;
    std::string label = e.label;
    label.resize(8, ' ');
    std::string r2 = DirField(e.type) + DirField(0) + DirField(0) + DirField(count[i]) +
                     DirField(e.form) + "        " + "        " + label + DirField(0);
    f += Record(r2, 'D', ++d) + eol;
  }
  int p = 0;
  for (const std::string& r : prec) f += Record(r, 'P', ++p) + eol;
  char t[80];
  std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, g, d, p);
  f += Record(t, 'T', 1) + eol;
  return f;
}

}  // namespace iges_test

#include <functional>

#include "Utl/utl_echo.h"
#include <gtest/gtest.h>

namespace iges_test {

using Visit = std::function<void(int type, void* record)>;

inline void CallVisit(int type, void* data, void* record) {
  (*static_cast<Visit*>(data))(type, record);
}

// Reads a whole file held in memory, handing every record of the given
// types to visit; returns what the reader printed.
inline std::string ReadAll(const std::string& text, std::initializer_list<int> types, Visit visit) {
  print_echo = 1;
  echo_file = nullptr;
  for (int t : types) IgesRegisterHandler(t, CallVisit, &visit);
  std::string copy = text;
  FILE* fp = fmemopen(copy.data(), copy.size(), "r");
  IgesFileDataRec fd{};
  char line[81];
  testing::internal::CaptureStdout();
  IgesBeginFile("t.igs");
  IgesReadLine(fp, line);
  IgesReadStartLines(fp, line, &fd);
  if (IgesReadGlobalLines(fp, line, &fd)) {
    IgesReadDirectory(fp, line, &fd);
    IgesProcessParameters(fp, line, &fd);
  }
  std::string out = testing::internal::GetCapturedStdout();
  std::fclose(fp);
  for (int t : types) IgesRegisterHandler(t, nullptr, nullptr);
  IgesFreeFileData(&fd);
  return out;
}

}  // namespace iges_test
