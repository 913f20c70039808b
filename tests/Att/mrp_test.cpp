#include "Att/mrp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Att/mrp_samples.h"
#include "Att/rec_streams.h"
#include "Utl/utl_echo.h"

namespace {

using rect::Image;
using rect::read_back;
using rect::v21_image;
using rect::written;

using Reader = int (*)(FILE*, int, elcHandle**);

std::string write_mrp(elcHandle* m, int ascii) {
  return written([&](FILE* fp) { EXPECT_EQ(mrpWrite(fp, ascii, m), 1); });
}

// Reads the bytes from a memory stream (whose length the reader cannot
// ask) or from a real file.
int read_mrp(const std::string& bytes, int ascii, elcHandle** m, Reader rd = mrpRead,
             bool real_file = false) {
  if (!real_file) return read_back(bytes, [&](FILE* fp) { return rd(fp, ascii, m); });
  FILE* fp = std::tmpfile();
  if (!fp) throw std::runtime_error("tmpfile");
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::rewind(fp);
  int r = rd(fp, ascii, m);
  std::fclose(fp);
  return r;
}

// A read that must fail: result 0, no record, and a message from the reader
// (returned).
std::string expect_refused(const std::string& bytes, int ascii, Reader rd, bool real_file,
                           const std::string& why) {
  elcHandle* m = reinterpret_cast<elcHandle*>(0x1);
  testing::internal::CaptureStdout();
  int r = read_mrp(bytes, ascii, &m, rd, real_file);
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0) << why;
  EXPECT_EQ(m, nullptr) << why;
  if (r) mrpFreeRep(m);
  EXPECT_NE(said.find("mrpRead(): "), std::string::npos) << why << ": said \"" << said << "\"";
  return said;
}

// One element (number 7, material 5, type 11) over two nodes, one value per
// node and per element node, one crack element.
elcHandle* small_record() {
  elcHandle* m = rect::mrp_new(2, 1, 1, 1, 1);
  m->tol = 0.5f;
  m->node_resp_code[0] = 1;
  m->elem_resp_code[0] = 20;
  rect::mrp_set_element(m, 0, 7, 11, 5, {101, 102}, 1.5f);
  rect::mrp_set_node(m, 0, 101, 1, 2, 3);
  rect::mrp_set_node(m, 1, 102, -1, 0.5f, 0);
  m->crk_elem_flags[0] = 3;
  m->extrapolate = 1;
  return m;
}

// The layout value by value; the material comes before the type.
TEST(MrpRecord, LayoutOfBothForms) {
  elcHandle* m = small_record();
  for (int ascii : {0, 1}) {
    Image x{ascii, {}};
    x.header("%+ Creator: mrpWrite() [tol=0.500000]")
        .i({1, 2, 1, 1, 1, 1})
        .i({7, 5, 11, 2, 101, 102})
        .i({101})
        .f({1, 2, 3})
        .i({102})
        .f({-1, 0.5f, 0})
        .i({1})
        .i({101, 1})
        .f({1})
        .i({102, 0})
        .f({-1})
        .i({20})
        .i({7, 2, 1})
        .f({1.5f, 2.5f})
        .i({0, 3});
    EXPECT_EQ(write_mrp(m, ascii), x.bytes) << (ascii ? "ascii" : "binary");
  }
  EXPECT_EQ(write_mrp(m, 1).substr(38, 48),
            "1\n2\n1\n1\n1\n1\n7\n5\n11\n2\n101\n102\n101\n"
            "1.00000000e+00\n");
  mrpFreeRep(m);
}

// Write, read, write again: the same bytes, for each form; several records
// follow each other in one file and each read stops at its record's end.
TEST(MrpRecord, RoundTripsGiveTheSameBytes) {
  elcHandle* samples[] = {rect::mrp_sample(), small_record()};
  samples[1]->tol = 0;  // the tolerance is not read back
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    std::string first = write_mrp(samples[0], ascii) + write_mrp(samples[1], ascii);
    std::string second;
    testing::internal::CaptureStdout();
    read_back(first, [&](FILE* fp) {
      for (int k = 0; k < 2; ++k) {
        elcHandle* r = nullptr;
        EXPECT_EQ(mrpRead(fp, ascii, &r), 1);
        if (!r) return 0;
        EXPECT_EQ(r->tol, 0.0f);
        EXPECT_EQ(r->hash_created, 0);
        EXPECT_EQ(r->kdtree_created, 0);
        second += write_mrp(r, ascii);
        mrpFreeRep(r);
      }
      EXPECT_EQ(std::fgetc(fp), EOF);
      return 0;
    });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(first, second);
  }
  // Spot checks of what was read, against symmetric faults of writer and
  // reader.
  elcHandle* r = nullptr;
  ASSERT_EQ(read_mrp(write_mrp(samples[0], 0), 0, &r), 1);
  EXPECT_EQ(r->elem_info[1].elem_type, 10);
  EXPECT_EQ(r->elem_info[2].mat_num, -3);
  EXPECT_EQ(r->elem_info[1].connectivity[19], 6);
  EXPECT_EQ(r->node_info[4].coords.y, 123456.78f);
  EXPECT_EQ(r->node_resp[1].resp_value[2], 4.5f);
  EXPECT_EQ(r->node_resp[1].real_resp, 0);
  EXPECT_EQ(r->elem_resp[0].resp_value[3][1], -1.5f + 3 + 0.125f);
  EXPECT_EQ(r->elem_resp_code[1], 47);
  EXPECT_EQ(r->crk_elems[0], 2);
  EXPECT_EQ(r->crk_elem_flags[1], 4);
  EXPECT_EQ(r->extrapolate, 1);
  mrpFreeRep(r);
  for (elcHandle* m : samples) mrpFreeRep(m);
}

// No nodes: the header and six counts, 65 bytes in binary; the reader
// refuses the record.
TEST(MrpRecord, RecordWithoutNodesIsHeaderAndCountsOnly) {
  elcHandle* m = rect::mrp_new(0, 3, 2, 0, 0);
  std::string bin = write_mrp(m, 0);
  EXPECT_EQ(bin.size(), 65u);
  EXPECT_EQ(bin.substr(0, 41), rect::le32(37) + "%+ Creator: mrpWrite() [tol=0.000000]");
  EXPECT_EQ(bin.substr(41), (Image{0, {}}.i({3, 0, 2, 0, 0, 0}).bytes));
  EXPECT_EQ(write_mrp(m, 1), "%+ Creator: mrpWrite() [tol=0.000000]\n3\n0\n2\n0\n0\n0\n");
  for (int ascii : {0, 1}) {
    std::string said = expect_refused(write_mrp(m, ascii), ascii, mrpRead, false, "no nodes");
    EXPECT_NE(said.find("no nodes or no elements"), std::string::npos) << said;
  }
  mrpFreeRep(m);
}

// A record without values reads back with both code lists absent, after the
// message under the console-echo rule; the version-2.1 reader says nothing.
TEST(MrpRecord, RecordWithoutValuesIsTakenWithAMessage) {
  elcHandle* m = rect::mrp_new(2, 1, 0, 0, 0);
  rect::mrp_set_element(m, 0, 1, 1, 1, {1, 2});
  rect::mrp_set_node(m, 0, 1, 0, 0, 0);
  rect::mrp_set_node(m, 1, 2, 1, 0, 0);
  std::string file = write_mrp(m, 0);
  std::string v21 = file.substr(0, 41 + 16);  // four counts, then the same groups
  v21 += file.substr(41 + 24);
  struct Case {
    Reader rd;
    const std::string* bytes;
    int echo;
    const char* said;
  };
  const Case cases[] = {{mrpRead, &file, 1, "MRP has no response data or field values!\n"},
                        {mrpRead, &file, 0, ""},
                        {mrpRead_vers_2_1, &v21, 1, ""}};
  for (const Case& c : cases) {
    print_echo = c.echo;
    elcHandle* r = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_mrp(*c.bytes, 0, &r, c.rd), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->node_resp, nullptr);
    EXPECT_EQ(r->node_resp_code, nullptr);
    EXPECT_EQ(r->elem_resp, nullptr);
    EXPECT_EQ(r->elem_resp_code, nullptr);
    EXPECT_EQ(r->elem_info[0].connectivity[1], 2);
    mrpFreeRep(r);
  }
  print_echo = 1;
  mrpFreeRep(m);
}


// Read in the old layout, a record writes the bytes of the same record
// written in the current layout (without crack elements and switch, and
// with every element's real_resp 1).
TEST(MrpRecord, Version21RecordWritesAsTheCurrentLayout) {
  elcHandle* m = rect::mrp_sample();
  for (int ascii : {0, 1}) {
    elcHandle* r = nullptr;
    ASSERT_EQ(read_mrp(v21_image(m, ascii), ascii, &r, mrpRead_vers_2_1), 1);
    EXPECT_EQ(r->num_crk_elems, 0);
    EXPECT_EQ(r->extrapolate, 0);
    EXPECT_EQ(r->node_resp_code[2], 3) << "the codes of the last node group remain";
    EXPECT_EQ(r->elem_resp_code[0], 20) << "the codes of the last element group remain";
    m->num_crk_elems = 0;
    m->extrapolate = 0;
    for (int i = 0; i < m->num_elems; ++i) m->elem_resp[i].real_resp = 1;
    EXPECT_EQ(write_mrp(r, ascii), write_mrp(m, ascii)) << (ascii ? "ascii" : "binary");
    m->num_crk_elems = 2;
    mrpFreeRep(r);
  }
  mrpFreeRep(m);
}

// Entries numbered -1 are left out and the counts say so; crack positions
// follow their elements.
TEST(MrpRecord, PlaceholdersAreLeftOutConsistently) {
  elcHandle* m = rect::mrp_sample();
  m->node_info[1].node_num = -1;  // node 2 goes
  m->node_resp[4].node_num = -1;  // node 5 goes
  m->elem_info[0].elem_num = -1;  // element 11 goes, and its crack entry
  for (int ascii : {0, 1}) {
    elcHandle* r = nullptr;
    ASSERT_EQ(read_mrp(write_mrp(m, ascii), ascii, &r), 1);
    ASSERT_EQ(r->num_nodes, 4);
    const int nodes[] = {1, 3, 4, 6};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r->node_info[i].node_num, nodes[i]);
      EXPECT_EQ(r->node_resp[i].node_num, nodes[i]);
      EXPECT_EQ(r->node_info[i].coords.x, m->node_info[nodes[i] - 1].coords.x);
    }
    ASSERT_EQ(r->num_elems, 2);
    EXPECT_EQ(r->elem_info[0].elem_num, 12);
    EXPECT_EQ(r->elem_resp[1].elem_num, 14);
    EXPECT_EQ(r->elem_resp[1].resp_value[1][0], 3.25e6f + 1);
    ASSERT_EQ(r->num_crk_elems, 1);
    EXPECT_EQ(r->crk_elems[0], 1);
    EXPECT_EQ(r->crk_elem_flags[0], 3);
    mrpFreeRep(r);
  }
  m->elem_resp[1].elem_num = -1;
  m->elem_resp[2].elem_num = -1;
  elcHandle* r = nullptr;
  EXPECT_EQ(read_mrp(write_mrp(m, 0), 0, &r), 0) << "no element is left: counts only";
  EXPECT_EQ(write_mrp(m, 0).size(), 65u);
  mrpFreeRep(m);
}

// Records the reader would not take back are refused before anything is
// written.
TEST(MrpRecord, WriterRefusesWhatItsReaderCannotTake) {
  struct Case {
    std::function<void(elcHandle*)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {[](elcHandle* m) { m->num_fvs_per_node = 33; }, "33 values per node (0 to 32 allowed)"},
      {[](elcHandle* m) { m->elem_info[2].num_nodes = 21; }, "element 3 has 21 nodes"},
      {[](elcHandle* m) { m->elem_info[1].num_nodes = -1; }, "element 2 has -1 nodes"},
      {[](elcHandle* m) { m->elem_resp[1].num_nodes = 21; }, "element value group 2 has 21 nodes"},
  };
  for (const Case& c : cases)
    for (int ascii : {0, 1}) {
      elcHandle* m = rect::mrp_sample();
      c.spoil(m);
      testing::internal::CaptureStdout();
      std::string out = written([&](FILE* fp) { EXPECT_EQ(mrpWrite(fp, ascii, m), 0); });
      std::string said = testing::internal::GetCapturedStdout();
      EXPECT_EQ(out, "") << c.message;
      EXPECT_NE(said.find(std::string("mrpWrite(): ") + c.message), std::string::npos) << said;
      m->num_fvs_per_node = 3;
      m->elem_info[2].num_nodes = 2;
      m->elem_info[1].num_nodes = 20;
      m->elem_resp[1].num_nodes = 20;
      mrpFreeRep(m);
    }
}

TEST(MrpRecord, WriteFailureIsReported) {
  struct Case {
    int ascii;
    const char* message;
  };
  elcHandle* m = rect::mrp_sample();
  for (const Case& c : {Case{0, "ioWRITE macro failed in mrpWrite()"},
                        Case{1, "ioFPRINTF1 macro failed in mrpWrite()"}}) {
    FILE* ro = std::fopen("/dev/null", "rb");
    ASSERT_NE(ro, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mrpWrite(ro, c.ascii, m), 0);
    std::string said = testing::internal::GetCapturedStdout();
    std::fclose(ro);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
  mrpFreeRep(m);
}

// The values of an image: binary words, or ASCII lines after the header.
struct Values {
  std::string bytes;
  int ascii;
  std::vector<std::size_t> at;  // start of each value

  Values(std::string b, int a) : bytes(std::move(b)), ascii(a) {
    if (ascii) {
      for (std::size_t p = bytes.find('\n') + 1; p < bytes.size(); p = bytes.find('\n', p) + 1)
        at.push_back(p);
    } else {
      unsigned len = static_cast<unsigned char>(bytes[0]);
      for (std::size_t p = 4 + len; p < bytes.size(); p += 4) at.push_back(p);
    }
  }
  std::string patched(std::size_t k, int v) const {
    std::string b = bytes;
    if (ascii) {
      std::size_t end = b.find('\n', at[k]);
      b.replace(at[k], end - at[k], std::to_string(v));
    } else {
      b.replace(at[k], 4, rect::le32(static_cast<unsigned>(v)));
    }
    return b;
  }
};

// The sample in both layouts and forms, read from memory and from files.
struct Source {
  const char* name;
  Reader rd;
  int ascii;
  std::string bytes;
  int counts;  // values at the start that are counts
};

std::vector<Source> sources() {
  elcHandle* m = rect::mrp_sample();
  std::vector<Source> s = {{"current binary", mrpRead, 0, write_mrp(m, 0), 5},
                           {"current ascii", mrpRead, 1, write_mrp(m, 1), 5},
                           {"2.1 binary", mrpRead_vers_2_1, 0, v21_image(m, 0), 4},
                           {"2.1 ascii", mrpRead_vers_2_1, 1, v21_image(m, 1), 4}};
  mrpFreeRep(m);
  return s;
}

// Files cut short at every value (binary: at every byte) are refused.
TEST(MrpRecord, TruncatedFilesAreRefused) {
  for (const Source& s : sources())
    for (bool real_file : {false, true}) {
      Values v(s.bytes, s.ascii);
      std::vector<std::size_t> cuts;
      if (s.ascii) {
        cuts = v.at;
        cuts.insert(cuts.begin(), 0);
      } else {
        for (std::size_t n = 0; n < s.bytes.size(); ++n) cuts.push_back(n);
      }
      for (std::size_t n : cuts)
        expect_refused(s.bytes.substr(0, n), s.ascii, s.rd, real_file,
                       std::string(s.name) + " cut at byte " + std::to_string(n));
    }
}

// Every value replaced by -1 and by 2^31-1: counts are refused with a
// message; other values may be taken, but nothing crashes and what is read
// is released.
TEST(MrpRecord, CorruptedValuesNeverCrash) {
  for (const Source& s : sources())
    for (bool real_file : {false, true}) {
      Values v(s.bytes, s.ascii);
      for (std::size_t k = 0; k < v.at.size(); ++k)
        for (int bad : {-1, 0x7fffffff}) {
          std::string why = std::string(s.name) + " value " + std::to_string(k) + " = " +
                            std::to_string(bad) + (real_file ? " (file)" : " (memory)");
          if (static_cast<int>(k) < s.counts) {
            expect_refused(v.patched(k, bad), s.ascii, s.rd, real_file, why);
            continue;
          }
          elcHandle* m = nullptr;
          testing::internal::CaptureStdout();
          int r = read_mrp(v.patched(k, bad), s.ascii, &m, s.rd, real_file);
          testing::internal::GetCapturedStdout();
          EXPECT_EQ(r == 1, m != nullptr) << why;
          mrpFreeRep(m);
        }
    }
}

// Counts and sizes the record cannot take, with the message that names
// them. Value positions in the sample: 0 to 5 the counts, 9 the node count
// of the first element, then 4 and 20 node numbers, ...
TEST(MrpRecord, ImpossibleCountsAreNamed) {
  struct Case {
    int value;
    int patch;
    bool real_file;
    const char* message;
  };
  const int crack0 = 164;  // position of the first crack element
  const Case cases[] = {
      {0, -1, false, "element count -1 out of range"},
      {1, 0x7fffffff, false, "node count 2147483647 out of range"},
      {2, 33, false, "values per node 33 out of range (0 to 32 allowed)"},
      {3, -1, false, "values per element node -1 out of range"},
      {4, -1, false, "crack element count -1 out of range"},
      {1, 0, false, "the record has no nodes or no elements"},
      {0, 0, false, "the record has no nodes or no elements"},
      {1, 1000000, false, "cannot read node "},
      {1, 1000000, true, "node count 1000000 does not fit the file"},
      {0, 100000, true, "element count 100000 does not fit the file"},
      {3, 1000000, true, "values per element node 1000000 does not fit the file"},
      {4, 10000, true, "crack element count 10000 does not fit the file"},
      {9, 21, false, "element 1 has 21 nodes (0 to 20 allowed)"},
      {9, -1, false, "element 1 has -1 nodes"},
      {crack0, 3, false, "crack element 1 refers to element position 3 of 3"},
      {crack0, -1, false, "crack element 1 refers to element position -1 of 3"},
  };
  for (int ascii : {0, 1}) {
    elcHandle* m = rect::mrp_sample();
    Values v(write_mrp(m, ascii), ascii);
    mrpFreeRep(m);
    ASSERT_EQ(v.at.size(), crack0 + 4u);
    for (const Case& c : cases) {
      std::string said =
          expect_refused(v.patched(c.value, c.patch), ascii, mrpRead, c.real_file, c.message);
      EXPECT_NE(said.find(std::string("mrpRead(): ") + c.message), std::string::npos)
          << (ascii ? "ascii: " : "binary: ") << said;
    }
  }
}

TEST(MrpRecord, ForeignOrOverlongHeadersAreRefused) {
  elcHandle* m = rect::mrp_sample();
  std::string bin = write_mrp(m, 0), txt = write_mrp(m, 1);
  mrpFreeRep(m);
  std::string body = bin.substr(41);
  struct Case {
    int ascii;
    std::string bytes;
  };
  const Case cases[] = {
      {0, rect::le32(37) + "%- Creator: mrpWrite() [tol=0.000000]" + body},
      {0, rect::le32(80) + "%+" + std::string(78, 'x') + body},
      {0, rect::le32(0xffffffffu) + body},
      {0, rect::le32(1) + "%" + body},
      {1, "+" + txt},
      {1, "\n"},
  };
  for (const Case& c : cases)
    for (Reader rd : {mrpRead, mrpRead_vers_2_1})
      expect_refused(c.bytes, c.ascii, rd, false, c.bytes.substr(0, 8));
}

}  // namespace
