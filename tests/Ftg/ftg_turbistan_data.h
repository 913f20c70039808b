#pragma once
// A data folder for the fatigue tests that use the TURBISTAN sequence: the
// shipped material tables and a whole TURBISTAN table, the shipped rows kept
// and every other cycle a stand-in. It is the data folder for the life of
// the object; the shipped folder (FTG_TEST_DATA) is set again after.
#include <sstream>
#include <string>

#include "Ftg/ftg_mdb.h"
#include "Ftg/ftg_turbistan_table.h"
#include "support/tmpdir.h"

namespace ftgt {

class TurbistanData {
public:
  TurbistanData() {
    for (const char* name : {"ftg_mat_us.txt", "ftg_mat_metric.txt"})
      dir_.write(name, kt::read_file(std::string(FTG_TEST_DATA) + "/" + name));
    const std::string shipped = kt::read_file(std::string(FTG_TEST_DATA) + "/ftg_turbistan.txt");
    std::string text = shipped;
    std::istringstream in(shipped);
    bool given[100][170] = {};
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream row(line);
      int flight = 0, cycle = 0;
      if (row >> flight >> cycle && flight >= 1 && flight <= 100 && cycle >= 1 && cycle < 170)
        given[flight - 1][cycle] = true;
    }
    for (int k = 1; k <= 100; ++k) {
      const int n = ftg_turbistan_counts[k - 1];
      for (int c = 1; c <= n; ++c) {
        if (given[k - 1][c]) continue;
        int lo = 0, hi = 0;
        if (c == 1) {
          hi = 40 + (13 * k) % 61;
        } else if (c < n) {
          hi = 20 + (31 * k + 17 * c) % 81;
          lo = (7 * k + 11 * c) % (hi + 1);
        }
        text += std::to_string(k) + " " + std::to_string(c) + " " + std::to_string(lo) + " " +
                std::to_string(hi) + "\n";
      }
    }
    dir_.write("ftg_turbistan.txt", text);
    FtgMdbSetDataDir(dir_.path().c_str());
  }
  ~TurbistanData() { FtgMdbSetDataDir(FTG_TEST_DATA); }
  TurbistanData(const TurbistanData&) = delete;
  TurbistanData& operator=(const TurbistanData&) = delete;
  const kt::TempDir& dir() const { return dir_; }

private:
  kt::TempDir dir_;
};

}  // namespace ftgt
