// Number hash table against std::unordered_map: numbering N node numbers
// (insert) and finding them again (lookup), for sequential, strided and
// shuffled numbers. Time per number should stay about flat as N grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "Utl/hash.h"

namespace {

// The values travel as the second benchmark argument and index the label array in set_label, so
// their order must match it.
enum Kind { Sequential, Strided, Shuffled };

// The numbers are distinct and the seed is fixed, so both tables get the same keys in the same
// order. The strided kind tops out at 999999 * 1000 + 1 = 999,999,001 for n = 1,000,000, which
// fits an int; an n above about 2.1 million would overflow.
std::vector<int> numbers(int n, int kind) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++) v[static_cast<std::size_t>(i)] = kind == Strided ? i * 1000 + 1 : i + 1;
  if (kind == Shuffled) std::shuffle(v.begin(), v.end(), std::mt19937(12345));
  return v;
}

// Called after the timing loop, when the iteration count is final. One item is one number, so
// rates compare across sizes.
void set_label(benchmark::State& state) {
  static const char* names[] = {"sequential", "strided", "shuffled"};
  state.SetLabel(names[state.range(1)]);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashInsert(benchmark::State& state) {
  std::vector<int> v = numbers(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    HashTable t = NewHashTable();
    for (int x : v) benchmark::DoNotOptimize(HashInsert(t, x));
    state.PauseTiming();
    HashFree(t);
    state.ResumeTiming();
  }
  set_label(state);
}

void BM_UnorderedMapInsert(benchmark::State& state) {
  std::vector<int> v = numbers(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::unordered_map<int, int> m;
    // The size is read before the insertion, so new keys are numbered 0, 1, 2 and so on.
    for (int x : v) benchmark::DoNotOptimize(m.try_emplace(x, static_cast<int>(m.size())).first->second);
    state.PauseTiming();
    // Emptied while the clock is stopped, so the destructor at the end of the body has no elements
    // left to free.
    m = {};
    state.ResumeTiming();
  }
  set_label(state);
}

void BM_HashRetrieve(benchmark::State& state) {
  std::vector<int> v = numbers(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  HashTable t = NewHashTable();
  for (int x : v) HashInsert(t, x);
  // A second shuffle with another seed makes the lookup order differ from the insertion order,
  // even for sequential numbers.
  std::shuffle(v.begin(), v.end(), std::mt19937(678));
  for (auto _ : state)
    for (int x : v) benchmark::DoNotOptimize(HashRetrieve(t, x));
  HashFree(t);
  set_label(state);
}

void BM_UnorderedMapFind(benchmark::State& state) {
  std::vector<int> v = numbers(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::unordered_map<int, int> m;
  for (int x : v) m.try_emplace(x, static_cast<int>(m.size()));
  std::shuffle(v.begin(), v.end(), std::mt19937(678));
  // Dereferencing the result without a check relies on every x having been inserted above.
  for (auto _ : state)
    for (int x : v) benchmark::DoNotOptimize(m.find(x)->second);
  set_label(state);
}

// Each pair is {count, kind}, read back as range(0) and range(1).
void sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {Sequential, Strided, Shuffled})
    for (int n : {10000, 100000, 1000000}) b->Args({n, kind});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_HashInsert)->Apply(sizes);
BENCHMARK(BM_UnorderedMapInsert)->Apply(sizes);
BENCHMARK(BM_HashRetrieve)->Apply(sizes);
BENCHMARK(BM_UnorderedMapFind)->Apply(sizes);

}  // namespace
