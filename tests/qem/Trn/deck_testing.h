#pragma once
// Helpers of the fixed-column deck tests: a deck written into a fresh
// folder and translated there, and its neutral mesh converted to a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Att/mrp.h"
#include "conn_testing.h"

namespace qt {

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

// A neutral mesh converted to a model, checked against the shape.
inline void check_model(const std::string& conn, const Shape& want, Conversion* run, Model* model) {
  ASSERT_EQ(run->run(conn), 1) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.faces) + " Unique Faces : \n")) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.edges) + " Unique Edges : \n")) << run->out;
  EXPECT_TRUE(run->said(std::to_string(want.points) + " Unique Nodes : \n")) << run->out;
  ASSERT_TRUE(model->read(run->model));
  EXPECT_EQ(model->d->num_patches, want.faces);
  EXPECT_EQ(model->d->num_curves, want.edges);
  EXPECT_EQ(model->d->num_points, want.points);
  EXPECT_NEAR(model->volume(), want.volume, 1e-5);
}

inline int count_lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace qt
