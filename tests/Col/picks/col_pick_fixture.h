#pragma once
// The pick collectors' tests: the program initialised as a batch run does
// it, an empty model to build in, the messages shown gathered, and helpers
// that start a collector, hand it picks along rays and keep what it
// delivered.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Col/col.h"
#include "Col/col_work.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Sas/sas.h"  // Hchy_level
#include "Uik/uikglobal.h"
#include "support/geo_models.h"

namespace kt {

// What a collector handed to its continuation.
struct Delivered {
  int times = 0;
  void* value = nullptr;
};
inline void KeepDelivered(void* value, void* data, ColObj) {
  auto* d = static_cast<Delivered*>(data);
  d->times++;
  d->value = value;
}

// The messages shown (level, text), the clearing of the list left out.
inline std::vector<std::pair<int, std::string>>& Messages() {
  static std::vector<std::pair<int, std::string>> m;
  return m;
}
inline void KeepMessage(int level, const char* text) {
  if (level != UIK_MSG_CLEAR) Messages().emplace_back(level, text ? text : "");
}
// How often the text was shown at the level.
inline int Said(const std::string& text, int level = UIK_MSG_INFO) {
  int n = 0;
  for (const auto& m : Messages()) n += m.first == level && m.second == text;
  return n;
}

inline TdgPickVector Ray(GeoPoint p0, GeoPoint p1, float tol = 0.01f) {
  return TdgPickVector{p0, p1, tol, tol};
}
// Looking down z through (x, y), from z = 2 to z = -1.
inline TdgPickVector Down(float x, float y) { return Ray({x, y, 2}, {x, y, -1}); }
// Looking up z through (x, y), from z = -1 to z = 2.
inline TdgPickVector Up(float x, float y) { return Ray({x, y, -1}, {x, y, 2}); }

class ColPickTest : public GblModelTest {
 protected:
  void SetUp() override {
    GblModelTest::SetUp();
    Messages().clear();
    uikglobal.gbl_message = KeepMessage;
    DgbAnswerClear();
    ColSetViewCorners(nullptr);
  }
  void TearDown() override {
    EndCollector();
    ColDisarmPick();
    ColSetViewCorners(nullptr);
    DgbAnswerClear();
    uikglobal.gbl_message = UikNoMessage;
    Messages().clear();
    GblModelTest::TearDown();
  }
  // The collector started last aborted, or destroyed once it delivered.
  void EndCollector() {
    if (!col_) return;
    if (ColActive(col_))
      ColInterpDisarm(col_);
    else
      ColInterpDestroy(col_, nullptr);
    col_ = nullptr;
  }
  // Starts the collector as a command's parameter does; a set-up that
  // found its value finishes at once.
  ColObj Start(ColObjRec& proto, const char* prompt = nullptr) {
    col_ = ColInterp(&proto, nullptr, KeepDelivered, &got_, prompt);
    if (collector_status == 0) ColFinish(col_);
    return col_;
  }
  static void Pick(const TdgPickVector& pick) { ASSERT_EQ(ColPickDeliver(&pick), 1); }
  static void Press(const char* label) { ASSERT_EQ(ColPressButton(label), 1) << label; }
  static void SetLevel(int level) { gbl_kalvcurr(SET_HCHY_LEVEL, level, 0); }
  // How often the text was shown, at any level.
  static int Shown(const std::string& text) {
    int n = 0;
    for (const auto& m : Messages()) n += m.second == text;
    return n;
  }
  // The sub-collectors the collector started, in start order.
  static std::vector<ColObj> Children(ColObj col) {
    ColDynEntry* e = ColEntry(col);
    return std::vector<ColObj>(e->children, e->children + e->num_children);
  }
  template <class T>
  T* Value() const {
    return static_cast<T*>(got_.value);
  }
  ColObj col_ = nullptr;
  Delivered got_;
};

// The same with the unit cube [0, 1]^3 built at the geometry level, picks
// made at that level.
class ColCubeTest : public ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    cube = geo_cube({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(cube.ok);
    SetLevel(GEO);
  }
  GeoSolid cube;
};

}  // namespace kt
