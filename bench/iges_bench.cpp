// The IGES import: reading files of 10^3 to 10^5 entities (time should grow
// linearly with the entities), and sampling a rational B-spline surface at
// its net points as the surface callback does (time should grow with the
// points times (degree + 1)^2, the basis functions that do not vanish).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "qem/Iges/igeseval.h"
#include "qem/Iges/igesread.h"

namespace {

// Pads or cuts the data to 72 columns; the section letter and a seven-digit sequence number fill
// columns 73 to 80, so each record is 81 bytes with its newline.
std::string Record(const std::string& data, char section, int seq) {
  std::string r = data;
  r.resize(72, ' ');
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%7d\n", section, seq);
  return r + tail;
}

// n line entities, each on one parameter record.
std::string LinesFile(int n) {
  std::string f = Record("benchmark", 'S', 1);
  f += Record(",,4HSEND,6Hb.iges,5HBENCH,3H1.0,32,38,6,308,15,4HRECV,1.,2,2HMM,1,0.1,", 'G', 1);
  f += Record("13H261213.120000,1.E-06,100.,6Hauthor,3Horg,11,0,13H261213.120000;", 'G', 2);
  char buf[96];
  // A directory entry takes two records, so entity i has sequence numbers 2i + 1 and 2i + 2 (5 and
  // 6 for i = 2). Its parameter pointer is i + 1 because each entity has exactly one parameter
  // record.
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", 110, i + 1, 0, 0, 0, 0, 0, 0,
                  "00000000");
    f += Record(buf, 'D', 2 * i + 1);
    std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d", 110, 0, 0, 1, 0);
    f += Record(buf, 'D', 2 * i + 2);
  }
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "110,%d.,%d.5,0.,%d.,%d.,1.25;", i, i, i + 1, i);
    std::string d = buf;
    // Columns 65 to 72 carry the back pointer to the entity's first directory record, so the
    // parameters are held to 64 columns.
    d.resize(64, ' ');
    std::snprintf(buf, sizeof buf, " %7d", 2 * i + 1);
    f += Record(d + buf, 'P', i + 1);
  }
  // These counts must match the records written above: 1, 2, 2n and n.
  std::snprintf(buf, sizeof buf, "S%7dG%7dD%7dP%7d", 1, 2, 2 * n, n);
  f += Record(buf, 'T', 1);
  return f;
}

int delivered = 0;
void Count(int, void*, void*) { ++delivered; }

void BM_IgesReadEntities(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = LinesFile(n);
  print_echo = 0;
  IgesRegisterHandler(110, Count, nullptr);
  IgesRegisterProgress(nullptr, nullptr);
  for (auto _ : state) {
    delivered = 0;
    // Reading from memory keeps disk access out of the timing.
    FILE* fp = fmemopen(text.data(), text.size(), "r");
    IgesFileDataRec fd{};
    char line[90];
    IgesBeginFile("bench.igs");
    // The sections are read in file order, and one line buffer is handed from each reader to the
    // next, beginning with this first record.
    IgesReadLine(fp, line);
    IgesReadStartLines(fp, line, &fd);
    IgesReadGlobalLines(fp, line, &fd);
    IgesReadDirectory(fp, line, &fd);
    IgesProcessParameters(fp, line, &fd);
    IgesFreeFileData(&fd);
    std::fclose(fp);
    if (delivered != n) state.SkipWithError("entities lost");
  }
  IgesRegisterHandler(110, nullptr, nullptr);
  // Inverting the rate of n * 1e-6 per iteration gives microseconds per entity: 2 ms for 1000
  // entities shows as 2.
  state.counters["us_per_entity"] = benchmark::Counter(
      static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_IgesReadEntities)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An n x n net of degree d with uniform interior knots, sampled at its
// (n) x (n) parameter grid as the surface callback samples it.
void BM_IgesBSplSurfSample(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), d = static_cast<int>(state.range(1));
  const int k = n - 1;
  std::vector<double> knots;
  // Gives d + 1 zeros, k - d interior knots and d + 1 ones, which needs k >= d. For n = 10 and d =
  // 3 that is 14 knots: four 0, then 1/7 to 6/7, then four 1.
  for (int i = 0; i < k + d + 2; ++i) {
    if (i <= d)
      knots.push_back(0);
    else if (i > k)
      knots.push_back(1);
    else
      knots.push_back(double(i - d) / double(k - d + 1));
  }
  std::vector<std::vector<double>> w(n, std::vector<double>(n, 1.0)), x(w), y(w), z(w);
  std::vector<double*> wr, xr, yr, zr;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      x[i][j] = j;
      y[i][j] = i;
      z[i][j] = (i * j) % 7 * 0.1;
      // Weights cycle through 1, 1.25 and 1.5: unequal, so the surface is truly rational, and
      // positive, so the weighted sum cannot vanish.
      w[i][j] = 1 + (i + j) % 3 * 0.25;
    }
    // The row pointers stay valid because no row is resized after this.
    wr.push_back(w[i].data());
    xr.push_back(x[i].data());
    yr.push_back(y[i].data());
    zr.push_back(z[i].data());
  }
  IgesBSplSurfDataRec r{};
  // The last net index, n - 1, not the number of points.
  r.k1 = r.k2 = k;
  r.m1 = r.m2 = d;
  r.S = r.T = knots.data();
  r.W = wr.data();
  r.X = xr.data();
  r.Y = yr.data();
  r.Z = zr.data();
  r.u_0 = r.v_0 = 0;
  r.u_1 = r.v_1 = 1;
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i <= k; ++i) {
      for (int j = 0; j <= k; ++j) {
        double px, py, pz;
        // Dividing by k makes the samples include both ends, 0 and 1.
        IgesBSplSurfEval(&r, double(i) / k, double(j) / k, &px, &py, &pz);
        sum += px + py + pz;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  // Points times terms per point: 100 * 16 = 1600 for n = 10 and d = 3. A steady counter across
  // sizes and degrees confirms the expected growth.
  const double work = double(n) * n * (d + 1) * (d + 1);
  state.counters["ns_per_point_term"] = benchmark::Counter(
      work * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IgesBSplSurfSample)
    ->ArgsProduct({{10, 30, 100}, {3, 5, 7}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
