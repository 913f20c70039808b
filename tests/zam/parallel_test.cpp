// The thread loops of assembly and stress recovery: results, console and
// stops as on one thread whatever the thread count, and the assembled
// system the same through quiet additions on any number of threads as
// through the equation system's manager.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DM.h"
#include "algebra.h"
#include "dense_coffs.h"
#include "domain.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "field_dofs.h"
#include "flex.h"
#include "material_param.h"
#include "mmf.h"
#include "nodal_quantities.h"
#include "parallel.h"
#include "sparse.h"
#include "support/tmpdir.h"
#include "ZamMain.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

// Sets ZAM_NUM_THREADS for the life of the object.
class ScopedThreads {
 public:
  explicit ScopedThreads(int threads) {
    const char* was = std::getenv("ZAM_NUM_THREADS");
    had_ = was != nullptr;
    if (had_) saved_ = was;
    setenv("ZAM_NUM_THREADS", std::to_string(threads).c_str(), 1);
  }
  ~ScopedThreads() {
    if (had_)
      setenv("ZAM_NUM_THREADS", saved_.c_str(), 1);
    else
      unsetenv("ZAM_NUM_THREADS");
  }

 private:
  bool had_ = false;
  std::string saved_;
};

// A sum whose value depends on the order of its terms.
void fold(double& into, double term) { into = into * 0.75 + term; }

// Items of a loop over `count` items into `destinations` sums: item k adds
// k-dependent terms into several destinations; the taking-in of the items
// that `writes` picks writes a line, so they are not ready and are taken in
// whole on the calling thread. Returns the console and the sums.
struct LoopRun {
  std::string out;
  std::vector<double> sums;
};

using ItemRule = bool (*)(int item);
bool every_seventh(int item) { return item % 7 == 0; }

// The sums alone, the console going where the caller's goes.
std::vector<double> batched_sums(int count, int threads, int destinations,
                                 ItemRule writes = every_seventh) {
  std::vector<std::vector<double>> slots(static_cast<size_t>(zam_batch_slots(threads)));
  std::vector<double> sums(static_cast<size_t>(destinations), 0.0);
  BatchedLoop loop;
  loop.begin = [&](int item) { out_line(" begin " + std::to_string(item)); };
  loop.compute = [&](int item, int slot) {
    std::vector<double>& terms = slots[static_cast<size_t>(slot)];
    terms.assign(static_cast<size_t>(destinations), 0.0);
    for (int d = 0; d < destinations; ++d)
      if ((d + item) % 3 != 0) terms[static_cast<size_t>(d)] = 1.0 / (item + d + 1.5);
    if (item % 5 == 0) out_line(" computed " + std::to_string(item));
  };
  loop.ready = [&](int item, int) { return !writes(item); };
  loop.take = [&](int item, int slot, int part, int parts) {
    const std::vector<double>& terms = slots[static_cast<size_t>(slot)];
    for (int d = 0; d < destinations; ++d)
      if (static_cast<long long>(d) * parts / destinations == part)
        fold(sums[static_cast<size_t>(d)], terms[static_cast<size_t>(d)]);
    if (writes(item)) out_line(" taken " + std::to_string(item));
  };
  zam_batched_loop(count, threads, loop);
  return sums;
}

LoopRun run_batched(int count, int threads, int destinations, ItemRule writes = every_seventh) {
  LoopRun run;
  run.out = zt::quiet([&] { run.sums = batched_sums(count, threads, destinations, writes); });
  return run;
}

TEST(ZamParallel, BatchedLoopGivesTheOneThreadSumsAndConsole) {
  // 2 threads: 37 and 100 items go round the ring of 12 slots several
  // times; 3 threads: 12 parts over 29 destinations are uneven. Items taken
  // in whole: every seventh among ready ones, a run of them (one after the
  // other, while later items are computed already), all or none.
  struct Rule {
    const char* name;
    ItemRule writes;
  };
  const Rule rules[] = {
      {"every seventh", every_seventh},
      {"items 15 to 40", [](int item) { return item >= 15 && item <= 40; }},
      {"all", [](int) { return true; }},
      {"none", [](int) { return false; }},
  };
  for (const Rule& rule : rules)
    for (int count : {1, 2, 37, 100}) {
      SCOPED_TRACE(rule.name);
      SCOPED_TRACE(count);
      const LoopRun one = run_batched(count, 1, 29, rule.writes);
      for (int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        const LoopRun many = run_batched(count, threads, 29, rule.writes);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(0, std::memcmp(many.sums.data(), one.sums.data(), 29 * sizeof(double)));
      }
    }
  EXPECT_NE(run_batched(37, 1, 29).out.find(" begin 14\n taken 14\n begin 15\n computed 15\n"),
            std::string::npos);
}

// Loops on threads kept from loop to loop: a loop run inside an item of
// another (the kept threads are busy) gives the sums of one thread, and a
// loop in a child forked after the threads were started (the child has
// none of them) the sums and console of one thread.
TEST(ZamParallel, LoopInsideAnItemAndInAForkedChildRunAsOnOneThread) {
  const LoopRun one = run_batched(37, 1, 29);
  ASSERT_EQ(run_batched(37, 3, 29).sums, one.sums);  // the kept threads exist now

  std::vector<std::vector<double>> inner(9);
  OrderedLoop outer;
  outer.begin = [](int) {};
  outer.compute = [&](int item, int) {
    inner[static_cast<size_t>(item)] = batched_sums(37, 2, 29);
  };
  outer.finish = [](int, int) {};
  zt::quiet([&] { zam_ordered_loop(8, 3, outer); });
  for (int item = 1; item <= 8; ++item) EXPECT_EQ(inner[static_cast<size_t>(item)], one.sums) << item;

  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(60);  // a child waiting for threads it does not have is ended
    const LoopRun many = run_batched(37, 3, 29);
    _exit(many.out == one.out && many.sums == one.sums ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A taking-in that fails on a worker ends the loop with its exception once
// the workers are joined, as one that fails on the calling thread does.
TEST(ZamParallel, FailedTakingInIsThrownOnTheCallingThread) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    BatchedLoop loop;
    loop.begin = [](int) {};
    loop.compute = [](int, int) {};
    loop.ready = [](int, int) { return true; };
    loop.take = [](int item, int, int part, int) {
      if (item == 12 && part == 0) throw std::runtime_error("item 12");
    };
    zt::quiet([&] { EXPECT_THROW(zam_batched_loop(60, threads, loop), std::runtime_error); });
  }
}

TEST(ZamParallel, FailedItemIsThrownAfterTheItemsBeforeItAreTakenIn) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<int> taken;
    BatchedLoop loop;
    loop.begin = [](int) {};
    loop.compute = [](int item, int) {
      out_line(" item " + std::to_string(item));
      if (item == 9) throw std::runtime_error("item 9");
    };
    loop.ready = [](int, int) { return true; };
    loop.take = [&](int item, int, int part, int) {
      if (part == 0) taken.push_back(item);
    };
    std::string out = zt::quiet([&] { EXPECT_THROW(zam_batched_loop(30, threads, loop), std::runtime_error); });
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(zt::has(out, " item 8\n item 9\n")) << out;
    EXPECT_FALSE(zt::has(out, " item 10\n")) << out;
  }
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A stop reached on a worker (item 5 of 40) ends the run from the calling
// thread: the console holds the items up to the stopping one in order, the
// stop text and status are those of the stop, and every item a worker
// started was finished before the process ended.
class ZamParallelDeathTest : public ::testing::TestWithParam<bool> {};

TEST_P(ZamParallelDeathTest, WorkerStopEndsTheRunAfterTheWorkersAreJoined) {
  // the child is forked (its threads start there) and writes into the
  // parent's temporary directory
  GTEST_FLAG_SET(death_test_style, "fast");
  const bool batched = GetParam();
  kt::TempDir dir;
  const std::string console = dir.path() + "/console";
  auto marker = [&](const char* what, int item) {
    return dir.path() + "/" + what + std::to_string(item);
  };
  auto touch = [](const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
  };
  auto run = [&] {
    if (!std::freopen(console.c_str(), "w", stdout)) std::_Exit(9);
    auto begin = [](int item) { out_line(" begin " + std::to_string(item)); };
    auto compute = [&](int item) {
      touch(marker("started", item));
      out_line(" item " + std::to_string(item));
      if (item == 5) zam_stop("100", 3);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      touch(marker("finished", item));
    };
    if (batched) {
      BatchedLoop loop;
      loop.begin = begin;
      loop.compute = [&](int item, int) { compute(item); };
      loop.ready = [](int, int) { return true; };
      loop.take = [](int, int, int, int) {};
      zam_batched_loop(40, 4, loop);
    } else {
      OrderedLoop loop;
      loop.begin = begin;
      loop.compute = [&](int item, int) { compute(item); };
      loop.finish = [](int, int) {};
      zam_ordered_loop(40, 4, loop);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(3), "STOP 100 statement executed");
  std::string expected;
  for (int item = 1; item <= 5; ++item)
    expected += " begin " + std::to_string(item) + "\n item " + std::to_string(item) + "\n";
  EXPECT_EQ(kt::read_file(console), expected);
  for (int item = 1; item <= 40; ++item) {
    if (item != 5 && exists(marker("started", item))) {
      EXPECT_TRUE(exists(marker("finished", item))) << item;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, ZamParallelDeathTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Batched" : "Ordered"; });

// The unit cube meshed with n x n four-node elements per face, in uniaxial
// tension: the bottom face held at a small displacement, the other faces at
// 0 held normal to themselves, the top face pulled.
void cube_in_tension(int n) {
  struct Face {
    int fixed, at, a, b;  // fixed axis at 0 or 1; a x b the outward normal
    int kinds[3];
    double values[3];
  };
  const Face faces[6] = {
      {2, 0, 1, 0, {3, 3, 3}, {0.001, 0.002, 0}}, {2, 1, 0, 1, {4, 4, 4}, {0, 0, 10}},
      {1, 0, 0, 2, {8, 4, 4}, {0, 0, 0}},         {1, 1, 2, 0, {4, 4, 4}, {0, 0, 0}},
      {0, 0, 2, 1, {8, 4, 4}, {0, 0, 0}}, {0, 1, 1, 2, {4, 4, 4}, {0, 0, 0}},
  };
  cd_clear_domain(0);
  cd_region_properties(1, 1000.0, 0.25);
  std::vector<int> ids(static_cast<size_t>((n + 1) * (n + 1) * (n + 1)), 0);
  int nodes = 0, element = 0;
  for (const Face& f : faces)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        int list[4];
        for (int c = 0; c < 4; ++c) {
          int g[3];
          g[f.fixed] = f.at * n;
          g[f.a] = corners[c][0];
          g[f.b] = corners[c][1];
          int& id = ids[static_cast<size_t>((g[0] * (n + 1) + g[1]) * (n + 1) + g[2])];
          if (id == 0) {
            id = ++nodes;
            double xyz[3] = {double(g[0]) / n, double(g[1]) / n, double(g[2]) / n};
            cd_define_node(id, xyz);
          }
          list[c] = id;
        }
        cd_define_element(++element, 4, list);
        cd_element_regions(element, 1, 0);
        for (int slot = 1; slot <= 4; ++slot)
          for (int axis = 1; axis <= 3; ++axis)
            cd_simple_bc(element, slot, axis, f.kinds[axis - 1], f.values[axis - 1]);
      }
  int errors = 0;
  cd_finish_domain(errors);
}

// The dense part of a model assembled on `threads` threads.
struct Assembly {
  std::string out;
  std::vector<double> A, cases, free_terms;
  int expanded = 0;  // eliminated unknowns with a nonzero entry in S
};

class ZamAssembly : public zt::QuietTest {
 protected:
  kt::TempDir dir;
  kt::ScopedChdir cd{dir.path()};
  ZamBuild keep = zam_build;

  void SetUp() override {
    zt::QuietTest::SetUp();
    current_domain.gravity = 0.0;
    v3_zero(current_domain.cur_omega);
    set_quarter_point_flag(0, 0.3, 0.25);
    zam_build.storage = ZAM_IN_MEMORY;
    zam_build.solver = ZAM_LU;
    zam_build.default_buffer_bytes = 0.0;
  }
  void TearDown() override {
    zt::QuietTest::TearDown();
    cd_quiet_additions = true;
    gm_init();
    mm_start_setup();
    zam_build = keep;
    fs_init();
    error_counts.error_count = 0;
  }

  // The fixture file, or the cube in tension with n divisions when none;
  // warm: with a temperature rising along x (thermal right-hand sides).
  Assembly assemble(const char* fixture, int n, int mode, int threads, bool quiet_additions,
                    bool warm = false) {
    ScopedThreads use(threads);
    cd_quiet_additions = quiet_additions;
    initialize_zam();
    zt::domain_for_reading();
    std::memset(field_real.bc_value, 0, sizeof field_real.bc_value);
    if (fixture)
      zt::load_fixture(fixture);
    else
      cube_in_tension(n);
    if (warm) {
      const double along_x[3] = {1.0, 0.0, 0.0};
      cd_region_alpha(1, 1e-3);
      cd_linear_phi_field(0.0, 10.0, along_x);
    }
    printed();
    determine_traction_scale();
    cd_sparse_part(mode);
    cd_select_up_collocation();
    Assembly a;
    printed();
    cd_build_dense_part(0);
    cd_build_dense_tract();
    a.out = printed();
    a.A.assign(mmf.A.begin(), mmf.A.end());
    a.cases = mmf.case_b;
    for (int e = 0; e < field_int1.n_elements; ++e)
      for (int s = 0; s < MAX_COLLOC; ++s)
        a.free_terms.insert(a.free_terms.end(), field_real.colloc_free_term[e][s],
                            field_real.colloc_free_term[e][s] + 9);
    DMState* system = gm_current();
    std::vector<int> columns(system->row_columns.size());
    std::vector<double> values(columns.size());
    for (int d = 1; d <= system->num_dofs; ++d) {
      if (system->dof_map[static_cast<size_t>(d)] != -1) continue;
      int count = 0;
      spExtractPackedRow(system->transform.get(), d, columns.data(), values.data(), count);
      for (int p = 0; p < count; ++p)
        if (values[static_cast<size_t>(p)] != 0.0) {
          ++a.expanded;
          break;
        }
    }
    return a;
  }
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// What the switch to dense mode leaves: its console, the numbering, y and
// every row of S (columns and values).
struct SparseSwitch {
  std::string out;
  std::vector<int> eqn_map, dof_map, rows;
  std::vector<double> y, values;
  int dense = 0;
};

class ZamSparseSwitch : public ZamAssembly {
 protected:
  SparseSwitch eliminate(int n, int threads) {
    ScopedThreads use(threads);
    initialize_zam();
    zt::domain_for_reading();
    std::memset(field_real.bc_value, 0, sizeof field_real.bc_value);
    cube_in_tension(n);
    printed();
    determine_traction_scale();
    cd_sparse_part(1);
    SparseSwitch r;
    // all but the allocation line, which shows addresses
    std::istringstream lines(printed());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("  A ", 0) != 0) r.out += line + "\n";
    DMState* system = gm_current();
    r.dense = system->num_dense;
    r.eqn_map = system->eqn_map;
    r.dof_map = system->dof_map;
    r.y = system->y_sparse;
    std::vector<int> columns(system->row_columns.size());
    std::vector<double> values(columns.size());
    for (int d = 1; d <= system->num_dofs; ++d) {
      int count = 0;
      spExtractPackedRow(system->transform.get(), d, columns.data(), values.data(), count);
      r.rows.push_back(count);
      r.rows.insert(r.rows.end(), columns.begin(), columns.begin() + count);
      r.values.insert(r.values.end(), values.begin(), values.begin() + count);
    }
    return r;
  }
};

// The columns of S are solved on the worker threads, a few at a time, and
// taken in in column order: the switch leaves the same system, to the bit,
// and prints the same lines for any number of threads.
TEST_F(ZamSparseSwitch, TransformIsTheSameOnAnyThreadCount) {
  const SparseSwitch reference = eliminate(4, 1);
  // more chunks of 32 columns than the 4 slots of two threads
  ASSERT_GT(reference.dense, 4 * 32);
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    const SparseSwitch r = eliminate(4, threads);
    EXPECT_EQ(r.out, reference.out);
    EXPECT_EQ(r.eqn_map, reference.eqn_map);
    EXPECT_EQ(r.dof_map, reference.dof_map);
    EXPECT_EQ(r.rows, reference.rows);
    EXPECT_TRUE(same_bits(r.y, reference.y)) << "y differs";
    EXPECT_TRUE(same_bits(r.values, reference.values)) << "S differs";
  }
}

TEST_F(ZamAssembly, QuietAdditionsOnAnyThreadCountBuildTheManagersSystem) {
  struct Case {
    const char* fixture;
    int n, mode;
    bool warm;
    bool expanded;  // eliminated unknowns reach the dense rows through S
  };
  // on 3 threads the 54 elements of the cube in tension go round the ring
  // of 18 slots three times, the 24 of the warm one once and a third
  for (const Case& c : {Case{"cube.zam", 0, 1, false, true}, Case{"cube.zam", 0, 2, false, false},
                        Case{nullptr, 3, 1, false, true}, Case{nullptr, 2, 1, true, true}}) {
    SCOPED_TRACE(c.fixture ? c.fixture : "cube in tension");
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.warm ? "warm" : "");
    const Assembly reference = assemble(c.fixture, c.n, c.mode, 1, false, c.warm);
    ASSERT_FALSE(reference.A.empty());
    EXPECT_EQ(reference.expanded > 0, c.expanded);
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(threads);
      const Assembly a = assemble(c.fixture, c.n, c.mode, threads, true, c.warm);
      EXPECT_TRUE(same_bits(a.A, reference.A)) << "the matrices differ";
      EXPECT_TRUE(same_bits(a.cases, reference.cases)) << "the cases differ";
      EXPECT_TRUE(same_bits(a.free_terms, reference.free_terms)) << "the free terms differ";
      EXPECT_EQ(a.out, reference.out);
    }
  }
}

}  // namespace
