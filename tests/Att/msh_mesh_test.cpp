/*
 * Checks mshWrite and mshRead, with the mesh storage from mshNewRep, by comparing exact bytes,
 * round trips and printed messages. Meshes are built in memory and written to a byte string, which
 * is then compared with a hand-built image, read back or patched with bad values. Most cases run
 * in both the binary and the ASCII form, because both must hold the same values in the same order.
 * The refusal tests capture stdout, since the reader and writer print the reason for a refusal and
 * return 0. Each mesh made or read successfully is released with mshFreeRep.
 */
#include "Att/msh_mesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Att/rec_samples.h"
#include "Att/rec_streams.h"

namespace {

using rect::le32;
using rect::read_back;
using rect::written;

// The binary header is a 4-byte length followed by its 22 characters without a terminator, so the
// first value starts at byte 26.
std::string header() { return le32(22) + "%+ Creator: mshWrite()"; }

std::string write_mesh(mshMesh3dHandle m, int ascii) {
  return written([&](FILE* fp) { EXPECT_EQ(mshWrite(fp, ascii, m), 1); });
}

// A failed read is recorded without stopping the test, and the result may then be null, so callers
// assert on it before use. The caller frees the mesh.
mshMesh3dHandle read_mesh(const std::string& bytes, int ascii) {
  mshMesh3dHandle m = nullptr;
  EXPECT_EQ(read_back(bytes, [&](FILE* fp) { return mshRead(fp, ascii, &m); }), 1);
  return m;
}

// Copies the bit pattern rather than converting the value: 1.0f becomes 0x3f800000, where a cast
// to unsigned would give 1.
std::string fbits(float f) {
  unsigned u;
  std::memcpy(&u, &f, 4);
  return le32(u);
}

TEST(MshRecord, NewRepHasZeroedArraysOfTheGivenSizes) {
  mshMesh3dHandle m = mshNewRep(3, 2);
  EXPECT_EQ(m->num_nodes, 3);
  EXPECT_EQ(m->num_elems, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m->coo_nodes[i].vt_cnt, 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(m->con_elems[i].vec_nodes[19], 0);
  mshFreeRep(m);
  // A count of zero gives a null array, and a negative count is stored as 0, not as passed.
  m = mshNewRep(0, -4);
  EXPECT_EQ(m->coo_nodes, nullptr);
  EXPECT_EQ(m->con_elems, nullptr);
  EXPECT_EQ(m->num_elems, 0);
  mshFreeRep(m);
}

// Element count first, then node count; an element writes only the node
// references it uses; nodes carry vt_cnt and three floats.
TEST(MshRecord, BinaryLayoutFieldByField) {
  mshMesh3dHandle m = mshNewRep(2, 1);
  // Only the first four references count; the 99s lie beyond num_nodes and must not show up in the
  // output. The same goes for the local ids 5 and 6 below.
  m->con_elems[0] = {7, 3, 4, {1, 2, 2, 1, 99, 99}};
  m->coo_nodes[0] = {5, -1, 1.0f, 2.0f, 3.0f};
  m->coo_nodes[1] = {6, 12, -0.5f, 0.0f, 1e-3f};
  std::string expect = header() + le32(1) + le32(2) + le32(7) + le32(3) + le32(4) + le32(1) +
                       le32(2) + le32(2) + le32(1) + le32(0xffffffffu) + fbits(1.0f) +
                       fbits(2.0f) + fbits(3.0f) + le32(12) + fbits(-0.5f) + fbits(0.0f) +
                       fbits(1e-3f);
  EXPECT_EQ(write_mesh(m, 0), expect);
  mshFreeRep(m);
}

TEST(MshRecord, ReadBackKeepsEverythingButLocalId) {
  mshMesh3dHandle m = rect::sample_mesh();
  for (int ascii : {0, 1}) {
    mshMesh3dHandle r = read_mesh(write_mesh(m, ascii), ascii);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->num_elems, m->num_elems);
    ASSERT_EQ(r->num_nodes, m->num_nodes);
    for (int i = 0; i < m->num_elems; ++i) {
      const _mshEl3d &a = m->con_elems[i], &b = r->con_elems[i];
      EXPECT_EQ(b.elm_type, a.elm_type);
      EXPECT_EQ(b.msh_num, a.msh_num);
      ASSERT_EQ(b.num_nodes, a.num_nodes);
      for (int k = 0; k < a.num_nodes; ++k) EXPECT_EQ(b.vec_nodes[k], a.vec_nodes[k]);
    }
    for (int i = 0; i < m->num_nodes; ++i) {
      const _mshMesh3dPt &a = m->coo_nodes[i], &b = r->coo_nodes[i];
      EXPECT_EQ(b.local_id, 0);
      EXPECT_EQ(b.vt_cnt, a.vt_cnt);
      EXPECT_EQ(b.x, a.x);
      EXPECT_EQ(b.y, a.y);
      EXPECT_EQ(b.z, a.z);
    }
    // The spare entries behind both arrays are there and zeroed.
    EXPECT_EQ(r->coo_nodes[m->num_nodes].vt_cnt, 0);
    EXPECT_EQ(r->con_elems[m->num_elems].num_nodes, 0);
    mshFreeRep(r);
  }
  mshFreeRep(m);
}

TEST(MshRecord, ElementsWithoutNodesAreCountsOnly) {
  mshMesh3dHandle m = mshNewRep(0, 5);
  EXPECT_EQ(write_mesh(m, 0), header() + le32(5) + le32(0));
  EXPECT_EQ(write_mesh(m, 1), "%+ Creator: mshWrite()\n5\n0\n");
  for (int ascii : {0, 1}) {
    mshMesh3dHandle r = read_mesh(write_mesh(m, ascii), ascii);
    ASSERT_NE(r, nullptr);
    // The count survives although no array stands behind it, so code looping over num_elems has to
    // check con_elems first.
    EXPECT_EQ(r->num_elems, 5);
    EXPECT_EQ(r->num_nodes, 0);
    EXPECT_EQ(r->con_elems, nullptr);
    EXPECT_EQ(r->coo_nodes, nullptr);
    mshFreeRep(r);
  }
  mshFreeRep(m);
}

// The ASCII form holds the values of the binary form, in the same order.
TEST(MshRecord, AsciiAndBinaryCarryTheSameValues) {
  mshMesh3dHandle m = rect::sample_mesh();
  std::string bin = write_mesh(m, 0), txt = write_mesh(m, 1);
  mshFreeRep(m);
  std::istringstream lines(txt);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "%+ Creator: mshWrite()");
  std::size_t at = 26;
  int values = 0;
  while (std::getline(lines, line)) {
    // Stops before the byte access below can run past the end when the ASCII form has more values
    // than the binary one.
    ASSERT_LE(at + 4, bin.size());
    unsigned w = 0;
    // Builds the word from its highest byte down, as the file stores the lowest byte first.
    for (int k = 3; k >= 0; --k) w = w << 8 | static_cast<unsigned char>(bin[at + k]);
    // "%14.8e" puts a point and an exponent in every finite float, while integers have neither, so
    // the text alone tells how to interpret the word.
    if (line.find_first_of(".e") == std::string::npos) {
      EXPECT_EQ(std::stoi(line), static_cast<int>(w)) << "value " << values;
    } else {
      float f;
      std::memcpy(&f, &w, 4);
      char text[32];
      std::snprintf(text, sizeof text, "%14.8e", static_cast<double>(f));
      EXPECT_EQ(line, text) << "value " << values;
    }
    at += 4;
    ++values;
  }
  EXPECT_EQ(at, bin.size());
  // Two counts, three elements of three fields plus 4, 20 and 1 references, and six nodes of four
  // values: 60 values, or 240 bytes after the header.
  EXPECT_EQ(values, 2 + (3 + 4) + (3 + 20) + (3 + 1) + 6 * 4);
}

// Counts and node numbers the record cannot hold, patched into a good file.
TEST(MshRecord, ImpossibleValuesAreRefusedWithAMessage) {
  mshMesh3dHandle m = mshNewRep(2, 1);
  m->con_elems[0] = {7, 3, 2, {1, 2}};
  std::string good = write_mesh(m, 0), good_txt = write_mesh(m, 1);
  mshFreeRep(m);
  // Value positions: 0 elements, 1 nodes, 2 elm_type, 3 msh_num, 4 element
  // nodes, 5 and 6 node references.
  struct Case {
    int value;
    unsigned patch;
    const char* message;
  };
  // With a million elements, the node data after element 1 is consumed as further elements, so
  // that message is matched without an element number. With a million nodes, the data ends right
  // after node 2, so node 3 is named.
  const Case cases[] = {
      {0, 0xffffffffu, "element count -1 out of range"},
      {0, 0x7fffffffu, "element count 2147483647 out of range"},
      {1, 0xffffffffu, "node count -1 out of range"},
      {1, 0x7fffffffu, "node count 2147483647 out of range"},
      {0, 1000000, "cannot read element "},
      {1, 1000000, "cannot read node 3 of 1000000"},
      {4, 21, "element 1 has 21 nodes"},
      {4, 0xffffffffu, "element 1 has -1 nodes"},
      {4, 0x7fffffffu, "element 1 has 2147483647 nodes"},
      {5, 0xffffffffu, "element 1 refers to node -1 of 2"},
      {6, 3, "element 1 refers to node 3 of 2"},
  };
  for (const Case& c : cases)
    for (int ascii : {0, 1}) {
      std::string bad;
      if (ascii) {
        std::istringstream in(good_txt);
        std::string line;
        // Counting from -1 gives the header line no value position, so n equals 0 at the element
        // count.
        for (int n = -1; std::getline(in, line); ++n)
          bad += (n == c.value ? std::to_string(static_cast<int>(c.patch)) : line) + "\n";
      } else {
        bad = good;
        // Each value takes four bytes, so value 4, the element's node count, sits at byte 42.
        bad.replace(26 + 4 * c.value, 4, le32(c.patch));
      }
      // Starts as a non-null dummy that is never dereferenced, so the null check below proves that
      // the reader cleared it on failure.
      mshMesh3dHandle r = reinterpret_cast<mshMesh3dHandle>(0x1);
      testing::internal::CaptureStdout();
      int ok = read_back(bad, [&](FILE* fp) { return mshRead(fp, ascii, &r); });
      std::string said = testing::internal::GetCapturedStdout();
      EXPECT_EQ(ok, 0) << c.message;
      EXPECT_EQ(r, nullptr) << c.message;
      EXPECT_NE(said.find(std::string("mshRead(): ") + c.message), std::string::npos)
          << (ascii ? "ascii: " : "binary: ") << said;
    }
}

// What the reader would refuse is not written at all, so that a saved
// model never holds a mesh it cannot load.
TEST(MshRecord, WriterRefusesWhatItsReaderCannotTake) {
  struct Case {
    int element, num_nodes, ref;
    const char* message;
  };
  const Case cases[] = {
      {1, 21, 0, "mshWrite(): element 2 has 21 nodes"},
      {1, -1, 0, "mshWrite(): element 2 has -1 nodes"},
      {0, 3, -1, "mshWrite(): element 1 refers to node -1 of 1"},
      {1, 3, 2, "mshWrite(): element 2 refers to node 2 of 1"},
  };
  for (const Case& c : cases) {
    mshMesh3dHandle m = mshNewRep(1, 2);
    m->con_elems[c.element].num_nodes = c.num_nodes;
    // References 0 and 1 stay zero, so a message about the third one also shows that the writer
    // accepts 0. The condition skips the case with -1 nodes, which needs no reference.
    if (c.num_nodes > 2) m->con_elems[c.element].vec_nodes[2] = c.ref;
    for (int ascii : {0, 1}) {
      testing::internal::CaptureStdout();
      std::string out = written([&](FILE* fp) { EXPECT_EQ(mshWrite(fp, ascii, m), 0); });
      std::string said = testing::internal::GetCapturedStdout();
      EXPECT_EQ(out, "") << "nothing of the record is written";
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
    mshFreeRep(m);
  }
}

}  // namespace
