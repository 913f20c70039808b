#include <functional>
#include <set>
#include <sstream>

#include "Sas/sas.h"
#include "red_testing.h"

using RedFile = RedTest;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Index of the line that opens the records of a kind.
size_t body_of(const std::vector<std::string>& lines, int kind) {
  size_t at = 12;  // after the count and the eleven headers
  for (int k = 0; k <= kind; ++k) {
    at += 2;  // the empty line and the kind number
    if (k == kind) return at;
    while (at < lines.size() && !lines[at].empty()) ++at;
  }
  return at;
}

// A model with holes in several kinds: descriptors made and killed.
rt::Sample sample_with_holes() {
  rt::Sample s = rt::sample();
  void* spare[3];
  for (void*& v : spare) v = red_make(VERTEX);
  red_kill(VERTEX, spare[0]);
  red_kill(VERTEX, spare[2]);
  red_kill(FACE, red_make(FACE));
  red_kill(EDGEUSE, red_make(EDGEUSE));
  return s;
}

}  // namespace

TEST_F(RedFile, EmptyDatabaseWritesTheBareSection) {
  std::string expected = "11\n";
  const int sizes[] = {36, 24, 32, 20, 20, 20, 20, 36, 36, 44, 28};
  for (int k = 0; k < 11; ++k) expected += std::to_string(k) + " 0 0 " + std::to_string(sizes[k]) + "\n";
  for (int k = 0; k < 11; ++k) expected += "\n" + std::to_string(k) + "\n";
  EXPECT_EQ(rt::write_db(1, false), expected);

  std::string bin = rt::write_db(0, false);
  ASSERT_EQ(bin.size(), 224u);
  EXPECT_EQ(bin.substr(0, 8), std::string("\x0b\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(bin.substr(16, 4), std::string("\x24\0\0\0", 4));  // model item size 36

  // Pools made and emptied again write the same, and read back empty.
  rt::model(GEO_MODEL);
  red_mm_delete();
  red_mm_init();
  EXPECT_EQ(rt::write_db(1, false), expected);
  ASSERT_EQ(rt::read_db(expected, 1, false), 1);
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_get_mark(red_make(MODEL), MODEL), 5);
}

TEST_F(RedFile, RecordsHoldIdsInIdOrder) {
  rt::Sample s = rt::sample();
  std::vector<std::string> lines = lines_of(rt::write_db(1, false));
  // The model: its ring of one, first region, face, loop, edge and vertex.
  std::string model = "9 5 5 5 " + std::to_string(s.m->mr_ptr->cnt) + " " +
                      std::to_string(s.f->cnt) + " " + std::to_string(s.m->ml_ptr->cnt) + " " +
                      std::to_string(s.m->me_ptr->cnt) + " " +
                      std::to_string(s.m->mv_ptr->cnt) + " " +
                      std::to_string(att_get_mark(s.m->a_ptr)) + " ";
  EXPECT_EQ(lines[body_of(lines, MODEL)], model);
  // A lone-vertex shell ends in 0, a wire edge-use's radial link is 0.
  std::string lone = lines[body_of(lines, SHELL) + 2];  // shells: 10 9 8 ascending
  EXPECT_EQ(lone, "8 10 " + std::to_string(s.r1->cnt) + " 9 9 0 10 " +
                      std::to_string(s.lone->dwn.svu_ptr->cnt) + " 0 ");
  for (size_t at = body_of(lines, EDGEUSE); !lines[at].empty(); ++at) {
    std::istringstream rec(lines[at]);
    int v[12];
    for (int& x : v) rec >> x;
    if (v[7] == SHELL) {
      EXPECT_EQ(v[11], 0) << lines[at];
    }
    EXPECT_EQ(v[0], 11);
  }
}

TEST_F(RedFile, RoundTripsThroughBothFormsUnchanged) {
  sample_with_holes();
  std::string ascii = rt::write_db(1);
  ASSERT_EQ(rt::read_db(ascii, 1), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  std::string binary = rt::write_db(0);
  ASSERT_EQ(rt::read_db(binary, 0), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(rt::write_db(0), binary);
  EXPECT_EQ(rt::write_db(1), ascii);
  // The attribute blocks are back in place: the model's level answers.
  EXPECT_EQ(red_model_level(curr_model), GEO_MODEL);
  EXPECT_EQ(att_get_type(curr_model->mf_ptr->a_ptr), FACE_ATTR);
}

TEST_F(RedFile, HolesBecomeFreeSlotsHighestIdFirst) {
  rt::Sample s = sample_with_holes();
  // Vertices 50 .. 41 were made; 43 and 41 are the spare ones killed.
  int cur = red_list[VERTEX].cur_cnt;
  ASSERT_EQ(rt::read_db(rt::write_db(1), 1), 1);
  EXPECT_EQ(red_list[VERTEX].cur_cnt, cur);
  EXPECT_EQ(red_list[VERTEX].list_head, red_list[VERTEX].list_tail);  // one packet
  auto* v = static_cast<Vertex*>(red_make(VERTEX));
  EXPECT_EQ(v->cnt, 43);
  EXPECT_EQ(static_cast<Vertex*>(red_make(VERTEX))->cnt, 41);
  EXPECT_EQ(static_cast<Vertex*>(red_make(VERTEX))->cnt, 40);
  // A kind whose ids are all in use continues after the highest.
  EXPECT_EQ(red_list[MODEL].cur_cnt, 5);
  for (int i = 0; i < 4; ++i) red_make(MODEL);
  EXPECT_EQ(static_cast<Model*>(red_make(MODEL))->cnt, 10);
  (void)s;
}

// A kind of millions of ids (a model of about 10^6 mesh faces has that many
// edge-uses) reads back with every id and free slot as written.
TEST_F(RedFile, KindsOfMillionsOfIdsReadBack) {
  rt::Sample s = sample_with_holes();
  std::vector<std::string> lines = lines_of(rt::write_db(1));
  ASSERT_EQ(lines[7].substr(0, 5), "6 50 ");  // vertices
  const int ids = (1 << 22) + 100;
  lines[7] = "6 " + std::to_string(ids) + lines[7].substr(4);
  ASSERT_EQ(rt::read_db(join(lines), 1), 1);
  EXPECT_EQ(red_list[VERTEX].cur_cnt, ids);
  EXPECT_EQ(rt::write_db(1), join(lines));
  EXPECT_EQ(static_cast<Vertex*>(red_make(VERTEX))->cnt, ids);
  EXPECT_EQ(static_cast<Vertex*>(red_get_address(50, VERTEX))->cnt, 50);
  EXPECT_EQ(kt::red_check_invariants(), "");
  (void)s;
}

TEST_F(RedFile, LargerItemSizesInAFileAreKept) {
  rt::sample();
  std::vector<std::string> lines = lines_of(rt::write_db(1));
  ASSERT_EQ(lines[4].substr(lines[4].rfind(' ')), " 20");  // faces
  lines[4] = lines[4].substr(0, lines[4].rfind(' ')) + " 28";
  ASSERT_EQ(rt::read_db(join(lines), 1), 1);
  EXPECT_EQ(red_list[FACE].item_size, 28);
  EXPECT_EQ(rt::write_db(1), join(lines));
}

// Sections broken in every way the reader checks: each is refused with a
// message, and the topology in memory stays as it was.
TEST_F(RedFile, BrokenSectionsAreRefusedAndChangeNothing) {
  rt::Sample s = sample_with_holes();
  const std::string good = rt::write_db(1, false);
  const std::vector<std::string> lines = lines_of(good);
  const size_t eu = body_of(lines, EDGEUSE), vu = body_of(lines, VERTEXUSE);
  const size_t shell = body_of(lines, SHELL), model = body_of(lines, MODEL);
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
  };
  auto set = [](size_t at, std::string text) {
    return [at, text](std::vector<std::string>& l) { l[at] = text; };
  };
  // Replaces value i (0: n) of a record line.
  auto value = [](size_t at, int i, std::string text) {
    return [at, i, text](std::vector<std::string>& l) {
      std::istringstream in(l[at]);
      std::vector<std::string> w;
      for (std::string x; in >> x;) w.push_back(x);
      w[i] = text;
      std::string out;
      for (auto& x : w) out += x + " ";
      l[at] = out;
    };
  };
  const Case cases[] = {
      {"kind count", set(0, "12")},
      {"kind header order", set(2, "2 10 3 24")},
      {"negative id count", set(6, "5 -1 0 20")},
      {"huge id count", set(10, "9 2000000000 0 44")},
      {"ids beyond the largest id table", set(11, "10 268435456 0 28")},
      {"slots beyond the machine's memory", set(11, "10 268435455 0 4096")},
      {"more used than ids", set(7, "6 50 51 20")},
      {"zero item size", set(8, "7 100 2 0")},
      {"more records than the file holds", set(11, "10 200 200 28")},
      {"body kind", set(shell - 1, "3")},
      {"record too long", value(eu, 0, "12")},
      {"record too short", value(vu, 0, "3")},
      {"own id zero", value(eu, 1, "0")},
      {"own id beyond the kind", value(eu, 1, "201")},
      {"duplicate id", [eu](std::vector<std::string>& l) { l[eu + 1] = l[eu]; }},
      {"link beyond its kind", value(eu, 2, "201")},
      {"negative link", value(model, 4, "-3")},
      {"link to a hole", value(eu, 4, "1")},
      {"link to a freed vertex", value(vu, 4, "43")},
      {"negative attribute mark", value(model, 9, "-1")},
      {"not a number", value(eu, 3, "x7")},
      {"number beyond 32 bits", value(eu, 3, "99999999999")},
  };
  const std::string before = rt::write_db(1);
  for (const Case& c : cases) {
    std::vector<std::string> broken = lines;
    c.spoil(broken);
    std::string out = printed([&] { EXPECT_EQ(rt::read_db(join(broken), 1, false), 0) << c.name; });
    EXPECT_NE(out.find("red_mem_read : bad topology section: "), std::string::npos)
        << c.name << ": " << out;
    EXPECT_EQ(rt::write_db(1), before) << c.name;
  }
  EXPECT_EQ(kt::red_check_invariants(), "");
  (void)s;
}

// A header may announce ids far beyond the records (a model that made and
// killed many descriptors keeps their slots), and every slot is set up
// before the records are read: a few bytes of file can ask for gigabytes.
// Slots beyond the memory a read may take are refused; a sparse section
// within it reads back as it was written.
TEST_F(RedFile, SlotsBeyondTheMemoryLimitAreRefused) {
  sample_with_holes();
  const std::string before = rt::write_db(1);
  // Vertex uses: 200,000 ids of which none is used, several megabytes of slots.
  std::vector<std::string> sparse = lines_of(before);
  sparse[11] = "10 200000 0 28";
  const long long was = red_read_memory_limit(1 << 20);
  // The limit holds for the whole process: put back whatever ends the test.
  struct Restore {
    long long was;
    ~Restore() { red_read_memory_limit(was); }
  } restore{was};
  std::string out =
      printed([&] { EXPECT_EQ(rt::read_db(join(sparse), 1, false), 0); });
  EXPECT_NE(out.find("bytes of slots, more than the 1048576 bytes of memory free"),
            std::string::npos)
      << out;
  EXPECT_EQ(rt::write_db(1), before);
  // The whole sample fits the limit, holes and all.
  ASSERT_EQ(rt::read_db(before, 1), 1);
  EXPECT_EQ(rt::write_db(1), before);
  // Without a limit of its own the reader takes what the process can take.
  EXPECT_EQ(red_read_memory_limit(was), 1 << 20);
  EXPECT_EQ(red_read_memory_limit(0), was);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// A file holds nothing for a free slot, so the slots a section may ask for
// follow the file's size (with a floor far above any small model): a few
// kilobytes announcing 10^8 vertex-use ids (gigabytes of slots) are refused
// before any slot is set up, whatever memory the machine has free.
TEST_F(RedFile, SlotsFarBeyondTheFileAreRefused) {
  sample_with_holes();
  const std::string before = rt::write_db(1);
  std::vector<std::string> sparse = lines_of(before);
  ASSERT_EQ(sparse[11].substr(0, 3), "10 ");  // vertex uses
  sparse[11] = "10 100000000" + sparse[11].substr(sparse[11].find(' ', 3));
  const std::string text = join(sparse);
  std::string out = printed([&] { EXPECT_EQ(rt::read_db(text, 1, false), 0); });
  EXPECT_NE(out.find("bytes of slots, more than the 268435456 bytes the "), std::string::npos)
      << out;
  EXPECT_NE(out.find(" bytes left in the file may ask for"), std::string::npos) << out;
  EXPECT_EQ(rt::write_db(1), before);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// An edge whose next edge is the one before it closes its model's edge ring
// onto two of its members: a walk from the model's first edge would never
// come back. Such a section is refused before anything walks it.
TEST_F(RedFile, RingClosingOntoALaterMemberIsRefused) {
  rt::sample();
  const std::string before = rt::write_db(1);
  std::vector<std::string> lines = lines_of(rt::write_db(1, false));
  auto values = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
  };
  // the first edges of the models (value 7 of a model record: its edge ring)
  std::set<std::string> heads;
  for (size_t at = body_of(lines, MODEL); at < lines.size() && !lines[at].empty(); ++at)
    heads.insert(values(lines[at])[7]);
  bool spoiled = false;
  for (size_t at = body_of(lines, EDGE); at < lines.size() && !lines[at].empty(); ++at) {
    std::vector<std::string> w = values(lines[at]);  // n, id, next, last, ...
    if (heads.count(w[1]) || heads.count(w[3]) || w[3] == "0" || w[2] == w[3]) continue;
    w[2] = w[3];
    std::string line;
    for (auto& x : w) line += x + " ";
    lines[at] = line;
    spoiled = true;
    break;
  }
  ASSERT_TRUE(spoiled);
  std::string out = printed([&] { EXPECT_EQ(rt::read_db(join(lines), 1, false), 0); });
  EXPECT_NE(out.find("does not come back to its first edge"), std::string::npos) << out;
  EXPECT_EQ(rt::write_db(1), before);
}

TEST_F(RedFile, TruncatedSectionsAreRefusedInBothForms) {
  rt::sample();
  const std::string before = rt::write_db(1);
  for (int ascii : {1, 0}) {
    const std::string full = rt::write_db(ascii, false);
    for (size_t len = 0; len < full.size(); len += ascii ? 7 : 4) {
      int ok = -1;
      std::string out = printed([&] { ok = rt::read_db(full.substr(0, len), ascii, false); });
      ASSERT_EQ(ok, 0) << ascii << " " << len;
      EXPECT_NE(out.find("red_mem_read : bad topology section: "), std::string::npos) << out;
    }
    EXPECT_EQ(rt::write_db(1), before);
  }
}

TEST_F(RedFile, FailedWritesAreReported) {
  rt::sample();
  att_mark();
  for (int ascii : {1, 0}) {
    FILE* fp = std::fopen("/dev/full", "w");
    ASSERT_NE(fp, nullptr);
    std::setvbuf(fp, nullptr, _IONBF, 0);
    int ok = -1;
    std::string out = printed([&] { ok = red_mem_write(fp, ascii); });
    std::fclose(fp);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1),
              ascii ? "ioFPRINTF1 macro failed in red_mem_write().\n"
                    : "ioWRITE macro failed in red_mem_write().\n");
    EXPECT_NE(out.find(" macro failed in red_fill_data().\n"), std::string::npos);
  }
}
