#pragma once
// Helpers of the deck translator tests: a deck's text translated in
// memory or written into a fresh folder and translated there, the lines of
// a text, the checked-in decks, a neutral mesh converted to a model and the
// peer programs that make decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "conn_testing.h"
#include "support/run_program.h"

namespace qt {

// One translation of a deck: its answer, the neutral mesh written and the
// console lines.
struct Translation {
  int result = -1;
  std::string conn, out;
};

using DeckTranslator = std::function<int(FILE*, FILE*, const char*)>;

// A deck's text through a translator under the given name; the neutral
// mesh read back, or, with out_path, written there and not read.
inline Translation translate_with(const DeckTranslator& fn, const std::string& deck, const char* name,
                                  const char* out_path = nullptr) {
  Translation t;
  FILE* in = std::tmpfile();
  FILE* out = out_path ? std::fopen(out_path, "w") : std::tmpfile();
  EXPECT_TRUE(in && out);
  if (!in || !out) return t;
  std::fwrite(deck.data(), 1, deck.size(), in);
  std::rewind(in);
  t.out = kt::echoed([&] { t.result = fn(in, out, name); });
  std::rewind(out);
  char buf[4096];
  for (size_t n; !out_path && (n = std::fread(buf, 1, sizeof buf, out)) > 0;) t.conn.append(buf, n);
  std::fclose(in);
  std::fclose(out);
  return t;
}

// An ANSYS deck named part.cdb.
inline Translation translate(const std::string& deck) {
  return translate_with(Trn_AnsysToConn, deck, "part.cdb");
}

// How often text occurs in s.
inline int occurrences(const std::string& s, const std::string& text) {
  int n = 0;
  for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
  return n;
}

inline std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == '\n') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return v;
}

inline std::string data_path(const std::string& name) { return std::string(QEM_TRN_DATA) + "/" + name; }
inline std::string fixture(const std::string& name) { return kt::read_file(data_path(name)); }


using Translator = int (*)(FILE*, FILE*, const char*);

// One deck in its own folder: the translator's answer, the neutral mesh
// written and the console lines.
struct DeckRun {
  kt::TempDir dir;
  std::string name;  // the deck's path
  int result = -1;
  std::string conn, out;

  int translate(Translator t, const std::string& file, const std::string& text) {
    name = dir.write(file, text);
    FILE* in = std::fopen(name.c_str(), "r");
    const std::string conn_name = name + ".conn";
    FILE* fo = std::fopen(conn_name.c_str(), "w");
    EXPECT_TRUE(in && fo);
    out = kt::echoed([&] { result = t(in, fo, name.c_str()); });
    std::fclose(in);
    std::fclose(fo);
    conn = kt::read_file(conn_name);
    return result;
  }
  bool said(const std::string& s) const { return out.find(s) != std::string::npos; }
  bool has(const std::string& file) const {
    FILE* f = std::fopen(dir.file(file).c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  // A response file beside the deck read back; null when it is not there
  // or unreadable.
  elcHandle* response(const std::string& file) const {
    FILE* f = std::fopen(dir.file(file).c_str(), "r");
    if (!f) return nullptr;
    elcHandle* m = nullptr;
    const int ok = mrpRead(f, 1, &m);
    std::fclose(f);
    EXPECT_EQ(ok, 1) << file;
    return ok ? m : nullptr;
  }
};

// A deck refused: answer 0, no neutral mesh, and the line naming the
// deck, its line and the problem.
inline void expect_refused(const DeckRun& r, int line, const std::string& says) {
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.conn, "");
  EXPECT_TRUE(r.said(r.name + " line " + std::to_string(line) + ": " + says)) << r.out;
}

// What the model of a mesh holds.
struct Shape {
  int faces, edges, points;
  double volume;
};

// A neutral mesh converted to a model, checked against the shape (its
// volume within tol).
inline void check_model(const std::string& conn, const Shape& want, Conversion* run, Model* model, double tol = 1e-5) {
  ASSERT_EQ(run->run(conn), 1) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.faces) + " Unique Faces : \n")) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.edges) + " Unique Edges : \n")) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.points) + " Unique Nodes : \n")) << run->out;
  ASSERT_TRUE(model->read(run->model));
  EXPECT_EQ(model->d->num_patches, want.faces);
  EXPECT_EQ(model->d->num_curves, want.edges);
  EXPECT_EQ(model->d->num_points, want.points);
  EXPECT_NEAR(model->volume(), want.volume, tol);
}

inline int count_lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Runs a peer program in dir; false when it is not installed.
inline bool run_peer(const std::vector<std::string>& argv, const std::string& dir, kt::RunResult* r) {
  kt::RunOptions opt;
  opt.cwd = dir;
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 120;
  *r = kt::run_program(argv, opt);
  return r->err.rfind("spawn failed: ", 0) != 0;
}

}  // namespace qt
