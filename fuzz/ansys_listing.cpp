// The displacement (bit 0 of the first byte clear) or stress listing of a
// deck of one 20-node brick, nodes 1 to 20.
#include <cstdio>
#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchDir dir;
  const bool stress = size > 0 && (data[0] & 1);
  const std::string deck = dir.file("deck.cdb");
  // The reader gets only the deck's path, so the listing must sit beside it under that name plus
  // ".str" or ".dsp".
  FILE* fp = std::fopen((deck + (stress ? ".str" : ".dsp")).c_str(), "wb");
  if (fp == nullptr) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, fp);
  // Closing flushes the bytes before the reader opens the file by name; an input of one byte or
  // none leaves an empty listing.
  std::fclose(fp);
  const int n = 20;
  HashTable table = NewHashTable();
  std::vector<NodeInfo> nodes;
  for (int i = 0; i < n; ++i) {
    // Ids go in in the order of nodes: id 7 is the seventh insert and describes nodes[6].
    HashInsert(table, i + 1);
    nodes.push_back(NodeInfo{i + 1, 1, double(i), 0, 0});
  }
  ElemInfo e{};
  e.ncnt = 20;
  e.type = 20;
  e.mat = 1;
  e.num = 1;
  // Connectivity holds zero-based positions in nodes, not ids, so 0 means id 1.
  for (int k = 0; k < 20; ++k) e.n[k] = k;
  if (stress) {
    std::vector<StressInfo> out(n, StressInfo{-1, {0, 0, 0, 0, 0, 0}});
    Trn_AnsysStress(deck.c_str(), n, nodes.data(), table, 1, &e, out.data());
  } else {
    std::vector<DspInfo> out(n, DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
    Trn_AnsysDisplacement(deck.c_str(), n, table, out.data());
  }
  HashFree(table);
  return 0;
}
