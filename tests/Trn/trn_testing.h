#pragma once
// Helpers of the translator tests: captured console echo and small decks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Trn/trn.h"
#include "support/tmpdir.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/echo_state.h"

namespace kt {

// Reads decks written into a fresh directory, side files under "out".
class DeckTest : public testing::Test {
 protected:
  void SetUp() override { trn_layer = TrnLayer(); }
  // Reads the deck text as "<dir>/<name>" with side files "<dir>/out".
  int read(const std::string& text, std::vector<std::string> components = {},
           std::vector<LoadCaseData> lc = {}, const std::string& name = "part.cdb") {
    deck = dir.write(name, text);
    FILE* fp = std::fopen(deck.c_str(), "r");
    EXPECT_NE(fp, nullptr);
    std::vector<char*> cm;
    for (std::string& c : components) cm.push_back(c.data());
    cases = lc;
    data = FEMData();
    int r = -1;
    out = kt::echoed([&] {
      r = Trn_ReadAnsysCdb(fp, deck.c_str(), &data, static_cast<int>(cm.size()), cm.data(),
                           static_cast<int>(cases.size()), cases.data(), prefix().c_str());
    });
    std::fclose(fp);
    return r;
  }
  std::string prefix() const { return dir.file("out"); }
  std::string side(const std::string& suffix) const { return kt::read_file(prefix() + suffix); }
  bool has(const std::string& suffix) const {
    FILE* fp = std::fopen((prefix() + suffix).c_str(), "r");
    if (fp) std::fclose(fp);
    return fp != nullptr;
  }
  std::vector<std::string> lines(const std::string& suffix) const {
    std::vector<std::string> v;
    std::string s = side(suffix), cur;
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
  // The response record "<dir>/out<suffix>" read back, or null when the
  // file is not there (mrpFreeRep it).
  elcHandle* response(const std::string& suffix) const {
    FILE* fp = std::fopen((prefix() + suffix).c_str(), "r");
    if (fp == nullptr) return nullptr;
    elcHandle* m = nullptr;
    EXPECT_EQ(mrpRead(fp, 1, &m), 1) << suffix;
    std::fclose(fp);
    return m;
  }
  bool said(const std::string& what) const { return out.find(what) != std::string::npos; }

  kt::TempDir dir;
  std::string deck, out;
  FEMData data;
  std::vector<LoadCaseData> cases;
};

}  // namespace kt
