// Crack-growth material tables: read a table, then browse it and look up
// codes as the material browser does.
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

#include "Ftg/ftg_mdb.h"
#include "Utl/utl_echo.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  print_echo = 0;
  kf::InputFile in(data, size, ".txt");
  std::vector<std::string> lines;
  if (!FtgMdbReadTable(in.path(), &lines)) return 0;
  // Browse the accepted table: serve it as both tables of a data folder.
  char dir[] = "/tmp/kalv-fuzz-mdb-XXXXXX";
  if (!mkdtemp(dir)) return 0;
  std::string us = std::string(dir) + "/ftg_mat_us.txt";
  if (symlink(in.path(), us.c_str()) == 0) {
    FtgMdbSetDataDir(dir);
    FtgMdbMatInit(0);
    int level = 0;
    char code[11] = "";
    for (int step = 0; step < 12; ++step) {
      int item = (step % 5 == 4) ? 0 : 1 + step % 3;
      FtgMdbProcessSelection(item, &level, code);
    }
    _FtgFNKPropsRec r{};
    for (const std::string& l : lines) {
      std::string word = l.substr(0, l.find(' '));
      if (word.size() <= 10) {
        FtgMdbGetMatProps(word.c_str(), &r);
        FtgSetMaterial(word.c_str());
      }
    }
    FtgMdbSetDataDir(nullptr);
    unlink(us.c_str());
  }
  rmdir(dir);
  return 0;
}
