// Keyed slot tables: keys, the free chain, copies and the file section.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Att/tbl.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// 24 bytes, already a multiple of 8, so a slot is exactly as large as the record and the offsets
// in the layout tests need no padding.
struct Item {
  std::int32_t v[6];
};
// The same record grown by two fields.
struct BigItem {
  std::int32_t v[8];
};
// Each entry gives type, byte offset, number of elements and element size; an entry of zeros ends
// the list.
const AttItemDesc item_desc[] = {{ATT_INT_TYPE, 0, 6, 4}, {0, 0, 0, 0}};
// The first entry covers 28 bytes while an old record has 24, so the end of the old data falls
// inside an entry and not between two.
const AttItemDesc big_desc[] = {{ATT_INT_TYPE, 0, 7, 4}, {ATT_INT_TYPE, 28, 1, 4}, {0, 0, 0, 0}};

// A record with a name and a float, for the ASCII form.
struct Named {
  char name[12];
  float x;
};
const AttItemDesc named_desc[] = {
    {ATT_STRING_TYPE, 0, 1, 12}, {ATT_FLOAT_TYPE, 12, 1, 4}, {0, 0, 0, 0}};

// Stores value * 10 + i in field i, so a field seen later tells both its record and its place: 35
// is field 5 of value 3. The key starts at -9, which no test expects, so a tblADD that sets no key
// shows up.
tblKey add(tblHandle t, int value) {
  Item it{};
  for (int i = 0; i < 6; ++i) it.v[i] = value * 10 + i;
  tblKey key = -9;
  tblADD(t, &it, &key);
  return key;
}

// Expects the stream to stand at its end, as it does right after writing, because ftell() supplies
// the length to read.
std::string contents(FILE* fp) {
  std::string text(std::ftell(fp), '\0');
  std::rewind(fp);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), fp), text.size());
  return text;
}

std::string write_table(tblHandle t, int ascii, const AttItemDesc* desc) {
  FILE* fp = std::tmpfile();
  EXPECT_EQ(tblWRITE(fp, t, ascii, desc), tblTrue);
  std::string bytes = contents(fp);
  std::fclose(fp);
  return bytes;
}

tblBoolean read_table(const std::string& bytes, tblHandle t, int ascii, const AttItemDesc* desc,
                      std::string* printed = nullptr) {
  // A temporary file is open for both writing and reading; the rewind between the two is required
  // by stdio and puts the reader at the first byte.
  FILE* fp = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::rewind(fp);
  // Output is captured even when the caller does not ask for it, which keeps messages of expected
  // failures out of the test log.
  CaptureStdout();
  tblBoolean r = tblREAD(fp, t, ascii, desc);
  std::string out = GetCapturedStdout();
  if (printed) *printed = out;
  std::fclose(fp);
  return r;
}

std::vector<tblKey> keys_of(tblHandle t) {
  std::vector<tblKey> keys;
  tblPtr data;
  tblKey key;
  // key is input as well as output: tblNEXT goes on from the key that the previous call left
  // there.
  for (tblBoolean more = tblFIRST(t, &data, &key); more; more = tblNEXT(t, &data, &key))
    keys.push_back(key);
  return keys;
}

TEST(Tbl, SlotSizeIsRaisedToAMultipleOf8) {
  // 12 goes up to 16 and 16 stays as it is; a request for 0 bytes still gets a slot of 8.
  for (auto [asked, got] : {std::pair{12, 16}, {16, 16}, {1, 8}, {0, 8}}) {
    tblHandle t;
    tblINIT(&t, asked, 3);
    EXPECT_EQ(t->entry_size, got) << asked;
    EXPECT_EQ(t->cur_alloc, 3);
    EXPECT_EQ(t->first_free_slot, 0);
    tblFREE(&t);
    // tblFREE takes the address of the handle so that it can clear it.
    EXPECT_EQ(t, nullptr);
  }
}

// Freed slots form a stack in front of the slots not used so far. A full table grows by the step
// given to tblINIT, here 2, so the allocation goes 2, 4, 6.
TEST(Tbl, FreedKeysComeBackLastFreedFirst) {
  tblHandle t;
  tblINIT(&t, sizeof(Item), 2);
  EXPECT_EQ(add(t, 0), 0);
  EXPECT_EQ(add(t, 1), 1);
  EXPECT_EQ(add(t, 2), 2);
  EXPECT_EQ(t->cur_alloc, 4);
  tblDELETE(t, 1);
  EXPECT_EQ(add(t, 3), 1);
  // Slot 0 is freed first and slot 2 last, so the chain runs 2, 0, 3. The next three adds take the
  // keys in that order, and the fourth finds no slot and makes the table grow.
  tblDELETE(t, 0);
  tblDELETE(t, 2);
  EXPECT_EQ(tblSIZE(t), 1);
  EXPECT_EQ(add(t, 4), 2);
  EXPECT_EQ(add(t, 5), 0);
  EXPECT_EQ(add(t, 6), 3);
  EXPECT_EQ(add(t, 7), 4);  // grown again
  EXPECT_EQ(t->cur_alloc, 6);
  tblPtr data;
  ASSERT_EQ(tblGET(t, 1, &data), tblTrue);
  // Key 1 was reused for value 3, so its field 5 is 3 * 10 + 5; key 0 now holds value 5.
  EXPECT_EQ(static_cast<Item*>(data)->v[5], 35);
  ASSERT_EQ(tblGET(t, 0, &data), tblTrue);
  EXPECT_EQ(static_cast<Item*>(data)->v[0], 50);
  tblFREE(&t);
}

TEST(Tbl, InvalidKeysAreReportedAndChangeNothing) {
  tblHandle t;
  tblINIT(&t, sizeof(Item), 2);
  add(t, 0);
  add(t, 1);
  tblDELETE(t, 1);
  // One key below the range, one just past the two slots, and one inside the range whose slot has
  // been freed.
  for (tblKey key : {-1, 2, 1}) {
    tblPtr data = nullptr;
    CaptureStdout();
    EXPECT_EQ(tblGET(t, key, &data), tblFalse);
    EXPECT_EQ(GetCapturedStdout(), "tblGET: Invalid data with key of " + std::to_string(key) + ".\n");
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(tblVALIDKEY(t, key), tblFalse);
  }
  Item it{};
  CaptureStdout();
  tblREPLACE(t, &it, 1);
  tblDELETE(t, -1);
  EXPECT_EQ(GetCapturedStdout(),
            "tblREPLACE: Invalid key of 1.\ntblDELETE: Invalid data with key of -1.\n");
  EXPECT_EQ(tblSIZE(t), 1);
  // Slot 1 still heads the chain, so neither refused call has touched the free slots.
  EXPECT_EQ(t->first_free_slot, 1);
  tblFREE(&t);
}

TEST(Tbl, WalkVisitsUsedKeysInIncreasingOrder) {
  tblHandle t;
  tblINIT(&t, sizeof(Item), 4);
  tblPtr data;
  tblKey key;
  EXPECT_EQ(tblFIRST(t, &data, &key), tblFalse);
  // Six records in a table of four slots make it grow, which the check after tblCLEAR depends on.
  for (int i = 0; i < 6; ++i) add(t, i);
  tblDELETE(t, 0);
  tblDELETE(t, 3);
  EXPECT_EQ(keys_of(t), (std::vector<tblKey>{1, 2, 4, 5}));
  // Going on from the last used key has to end the walk, although free slots follow it.
  key = 5;
  EXPECT_EQ(tblNEXT(t, &data, &key), tblFalse);
  Item it{};
  it.v[0] = -7;
  tblREPLACE(t, &it, 4);
  ASSERT_EQ(tblGET(t, 4, &data), tblTrue);
  EXPECT_EQ(static_cast<Item*>(data)->v[0], -7);
  tblCLEAR(t);
  EXPECT_EQ(tblFIRST(t, &data, &key), tblFalse);
  // Clearing also gives back the growth: the table is at its first allocation of 4 again and hands
  // out keys from 0.
  EXPECT_EQ(t->cur_alloc, 4);
  EXPECT_EQ(add(t, 9), 0);
  tblFREE(&t);
}

TEST(Tbl, CopyIsEqualAndIndependent) {
  tblHandle t, c;
  tblINIT(&t, sizeof(Item), 2);
  for (int i = 0; i < 5; ++i) add(t, i);
  // Leaves the chain 4, 2, 5: the two freed slots, the last freed first, then the one slot not
  // used so far.
  tblDELETE(t, 2);
  tblDELETE(t, 4);
  tblCOPY(t, &c);
  EXPECT_EQ(keys_of(c), keys_of(t));
  EXPECT_EQ(c->first_free_slot, 4);
  // Compares the whole block, so the bytes of freed slots have to match too.
  EXPECT_EQ(std::memcmp(c->data_list, t->data_list, t->cur_alloc * t->entry_size), 0);
  // Adding to the copy uses up its chain; the checks further down show that the original still has
  // three records and that its key 4 is still free.
  EXPECT_EQ(add(c, 7), 4);
  EXPECT_EQ(add(c, 8), 2);
  tblPtr data;
  ASSERT_EQ(tblGET(c, 0, &data), tblTrue);
  static_cast<Item*>(data)->v[0] = 99;
  ASSERT_EQ(tblGET(t, 0, &data), tblTrue);
  EXPECT_EQ(static_cast<Item*>(data)->v[0], 0);
  EXPECT_EQ(tblSIZE(t), 3);
  EXPECT_EQ(tblVALIDKEY(t, 4), tblFalse);
  tblFREE(&c);
  tblFREE(&t);
}

// A table with used and freed slots and a free chain out of key order.
tblHandle sample_table() {
  // Seven records at a step of 3 give nine slots, where key k holds value k + 1. After the two
  // deletes the chain runs 1, 5, 7, 8. The caller has to free the table.
  tblHandle t;
  tblINIT(&t, sizeof(Item), 3);
  for (int i = 0; i < 7; ++i) add(t, i + 1);
  tblDELETE(t, 5);
  tblDELETE(t, 1);
  return t;
}

TEST(Tbl, BinaryFormHasTheSpecifiedLayout) {
  tblHandle t;
  tblINIT(&t, sizeof(Item), 2);
  add(t, 1);
  add(t, 2);
  tblDELETE(t, 0);
  std::string bytes = write_table(t, 0, item_desc);
  // 5 counters, 2 slots of 24 bytes (the free one zero), 2 chain values.
  ASSERT_EQ(bytes.size(), 20u + 48 + 8);
  // Reads a 32-bit integer at a byte offset, in the byte order of the machine; memcpy avoids an
  // unaligned access.
  auto at = [&](std::size_t i) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + i, 4);
    return v;
  };
  // The counters are, in order, the growth step, the slot size, the number of slots, the number of
  // used ones and the first free slot.
  EXPECT_EQ(at(0), 2);
  EXPECT_EQ(at(4), 24);
  EXPECT_EQ(at(8), 2);
  EXPECT_EQ(at(12), 1);
  EXPECT_EQ(at(16), 0);
  // Slot 0 held 10 to 15 before it was deleted; the file shows zeros instead of the old values.
  EXPECT_EQ(bytes.substr(20, 24), std::string(24, '\0'));
  // Slot 1 begins at 20 + 24 = 44, and its field 5 lies 20 bytes further on, at 64.
  EXPECT_EQ(at(44), 20);
  EXPECT_EQ(at(64), 25);
  // The chain has one value per slot: -1 ends the chain, here at slot 0, and -2 marks a used slot,
  // here slot 1.
  EXPECT_EQ(at(68), -1);
  EXPECT_EQ(at(72), -2);
  tblFREE(&t);
}

TEST(Tbl, TableRoundTripsInBothForms) {
  for (int ascii : {0, 1}) {
    tblHandle t = sample_table();
    std::string first = write_table(t, ascii, item_desc);
    tblHandle back;
    tblINIT(&back, sizeof(Item), 1);
    add(back, 42);  // replaced by the read
    ASSERT_EQ(read_table(first, back, ascii, item_desc), tblTrue) << ascii;
    EXPECT_EQ(keys_of(back), keys_of(t));
    EXPECT_EQ(back->cur_alloc, t->cur_alloc);
    // The step comes from the file and replaces the 1 given to tblINIT.
    EXPECT_EQ(back->alloc_size, 3);
    EXPECT_EQ(std::memcmp(back->free_list, t->free_list, t->cur_alloc * sizeof(tblSlot)), 0);
    tblPtr data;
    ASSERT_EQ(tblGET(back, 6, &data), tblTrue);
    EXPECT_EQ(static_cast<Item*>(data)->v[3], 73);
    // Free slots read back as zeros; the chain hands out 1, 5, then 7.
    EXPECT_EQ(std::string(static_cast<char*>(back->data_list) + 5 * back->entry_size,
                          sizeof(Item)),
              std::string(sizeof(Item), '\0'));
    // Has to come before the adds below, which change the table.
    EXPECT_EQ(write_table(back, ascii, item_desc), first) << ascii;
    EXPECT_EQ(add(back, 8), 1);
    EXPECT_EQ(add(back, 9), 5);
    EXPECT_EQ(add(back, 10), 7);
    tblFREE(&back);
    tblFREE(&t);
  }
}

TEST(Tbl, AsciiFormListsCountersChainAndUsedRecords) {
  tblHandle t;
  tblINIT(&t, sizeof(Named), 2);
  Named a{"ab", 1.0f};
  tblKey key;
  tblADD(t, &a, &key);
  tblADD(t, &a, &key);
  tblDELETE(t, 0);
  // Five counters come first, then the chain values -1 and -2, then the one used record. Its
  // string is written as the length 2 and the character codes 97 and 98, followed by the float;
  // the free slot 0 adds no record lines.
  EXPECT_EQ(write_table(t, 1, named_desc),
            "2\n16\n2\n1\n0\n-1\n-2\n2\n97\n98\n1.00000000e+00\n");
  tblFREE(&t);
}

TEST(Tbl, TableWrittenWithSmallerSlotsReadsWithTheNewFieldsZero) {
  tblHandle t;
  tblINIT(&t, sizeof(Item), 12);
  for (int i = 0; i < 12; ++i) add(t, i + 1);
  // A free slot in the middle checks that the records behind it still land under their own keys
  // when slots widen from 24 to 32 bytes.
  tblDELETE(t, 3);
  std::string bytes = write_table(t, 0, item_desc);
  tblHandle big;
  tblINIT(&big, sizeof(BigItem), 1);
  ASSERT_EQ(read_table(bytes, big, 0, big_desc), tblTrue);
  EXPECT_EQ(big->entry_size, 32);
  EXPECT_EQ(big->cur_alloc, 12);
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(big, &data, &key); more; more = tblNEXT(big, &data, &key)) {
    auto* r = static_cast<BigItem*>(data);
    EXPECT_EQ(r->v[0], (key + 1) * 10);
    EXPECT_EQ(r->v[5], (key + 1) * 10 + 5);
    EXPECT_EQ(r->v[6], 0);
    EXPECT_EQ(r->v[7], 0);
  }
  EXPECT_EQ(tblVALIDKEY(big, 3), tblFalse);
  tblFREE(&big);
  tblFREE(&t);
}

TEST(Tbl, WriteFailureIsReportedAsFailure) {
  tblHandle t = sample_table();
  for (int ascii : {0, 1}) {
    // Writing to /dev/full fails for lack of space, but stdio can hold a table this small in its
    // buffer, so the error may not appear before a flush.
    FILE* fp = std::fopen("/dev/full", "w");
    ASSERT_NE(fp, nullptr);
    CaptureStdout();
    EXPECT_EQ(tblWRITE(fp, t, ascii, item_desc), tblFalse);
    EXPECT_NE(GetCapturedStdout().find("ioWRITE macro failed in tblWRITE().\n"), std::string::npos);
    std::fclose(fp);
  }
  tblFREE(&t);
}

// Overwrites four bytes in place; the length stays the same, so at + 4 must not go past the end.
void put_int(std::string* bytes, std::size_t at, int value) {
  std::memcpy(bytes->data() + at, &value, 4);
}

// Cut or corrupted sections fail with a message and leave the table as it
// was.
TEST(Tbl, DamagedSectionsFailAndKeepTheTable) {
  tblHandle src = sample_table();
  const std::string binary = write_table(src, 0, item_desc);
  const std::string ascii = write_table(src, 1, item_desc);
  const int n = src->cur_alloc;
  // With n = 9 slots of 24 bytes the chain begins at 20 + 216 = 236, and the link of slot k is at
  // 236 + 4 * k.
  const std::size_t chain_at = 20 + static_cast<std::size_t>(n) * 24;
  tblFREE(&src);

  struct Case {
    std::string bytes;
    int ascii;
    std::string what;
  };
  std::vector<Case> cases;
  // Cuts at 4-byte steps, from the empty section to one that lacks just the last chain value.
  for (std::size_t cut = 0; cut < binary.size(); cut += 4)
    cases.push_back({binary.substr(0, cut), 0, "binary cut at " + std::to_string(cut)});
  // Cuts behind each newline except the last, where the text would be complete.
  for (std::size_t at = ascii.find('\n'); at + 1 < ascii.size(); at = ascii.find('\n', at + 1))
    cases.push_back({ascii.substr(0, at + 1), 1, "ASCII cut after " + std::to_string(at)});
  // Offsets 0, 4, 8, 12 and 16 are the step, slot size, slot count, used count and first free
  // slot. 12 is no multiple of 8, while INT_MAX & ~7 is one and fails by its size alone. The
  // intact chain is 1, 5, 7, 8.
  struct Patch {
    std::size_t at;
    int value;
  } patches[] = {
      {0, 0},  {0, -1},  {0, INT_MAX}, {4, -8},       {4, 12},      {4, INT_MAX & ~7}, {8, -1},
      {8, INT_MAX}, {12, -1},     {12, n + 1},  {12, INT_MAX},     {16, -2},
      {16, n}, {16, 0} /* a used slot */, {16, -1},  // free slots left off the chain
      {chain_at + 4 * 1, 1},                         // chain loops on itself
      {chain_at + 4 * 1, n},                         // chain leaves the table
      {chain_at + 4 * 5, -2},                        // free slot marked used
      {chain_at + 4 * 0, 3},                         // used slot marked free
  };
  for (const Patch& p : patches) {
    std::string bad = binary;
    put_int(&bad, p.at, p.value);
    cases.push_back({bad, 0, "field at " + std::to_string(p.at) + " = " + std::to_string(p.value)});
  }
  auto replace_line = [&](int line, const std::string& text) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) start = ascii.find('\n', start) + 1;
    return ascii.substr(0, start) + text + ascii.substr(ascii.find('\n', start));
  };
  for (auto [line, text] : {std::pair{2, "-1"}, {2, "2147483647"}, {3, "-1"}, {3, "2147483647"},
                            {4, "9"}, {4, "x"}, {5 + 1, "1"}, {5 + 5, "-2"}})
    cases.push_back({replace_line(line, text), 1,
                     "ASCII line " + std::to_string(line) + " = " + text});

  // One table goes through all the cases, so damage left by a failed read would also show in the
  // cases after it. Its only record is value 4 at key 0, which gives 41 in field 1.
  tblHandle t;
  tblINIT(&t, sizeof(Item), 2);
  add(t, 4);
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(read_table(c.bytes, t, c.ascii, item_desc, &printed), tblFalse) << c.what;
    EXPECT_FALSE(printed.empty()) << c.what;
    ASSERT_EQ(t->cur_alloc, 2) << c.what;
    EXPECT_EQ(keys_of(t), std::vector<tblKey>{0}) << c.what;
    tblPtr data;
    ASSERT_EQ(tblGET(t, 0, &data), tblTrue);
    EXPECT_EQ(static_cast<Item*>(data)->v[1], 41) << c.what;
  }
  tblFREE(&t);
}

// A stream that cannot tell its length: the counts are still bounded.
TEST(Tbl, HugeCountsFromAPipeFailWithoutExhaustingMemory) {
  // Just the five counters, with no slot data behind them: a step of 1, slots of 24 bytes and
  // INT_MAX slots, none of them used.
  std::string bytes(20, '\0');
  put_int(&bytes, 0, 1);
  put_int(&bytes, 4, 24);
  put_int(&bytes, 8, INT_MAX);
  put_int(&bytes, 12, 0);
  put_int(&bytes, 16, 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), 20);
  // With the write end closed the reader meets end of file after the 20 bytes instead of waiting
  // for more.
  close(fds[1]);
  FILE* fp = fdopen(fds[0], "r");
  tblHandle t;
  tblINIT(&t, sizeof(Item), 2);
  CaptureStdout();
  EXPECT_EQ(tblREAD(fp, t, 0, item_desc), tblFalse);
  EXPECT_EQ(GetCapturedStdout(), "tblREAD: slot count too large for memory (2147483647)\n");
  EXPECT_EQ(t->cur_alloc, 2);
  std::fclose(fp);
  tblFREE(&t);
}

}  // namespace
