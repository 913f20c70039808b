# make run   build and run the main job on the bundled sample input
# make test  build and run every test twice: sanitized (AddressSanitizer and
#            UBSan, Debug) and optimized (RelWithDebInfo, no sanitizers)
# make bench build and run the benchmarks
# make install [PREFIX=dir]  build the programs and put them in PREFIX/bin
#            (default /usr/local)
# make fuzz  build the fuzz targets (clang, libFuzzer) and run each for
#            FUZZ_SECONDS seconds (default 60)

JOBS       ?= $(shell nproc)
TEST_DIR   := build/test
OPT_DIR    := build/test-rel
FUZZ_DIR   := build/fuzz
FUZZ_SECONDS ?= 60
PREFIX     ?= /usr/local
REL_DIR    := build/release
BENCH_DIR  := build/bench
CMAKE_GEN  := -G Ninja

.PHONY: all deps build install test run bench fuzz clean

# Each test run gets a scratch directory of its own as TMPDIR, removed when
# the run ends: what a test leaves behind (a death test's child exits
# without running destructors) never piles up in /tmp.
SCRATCH     = t=$$(mktemp -d "$${TMPDIR:-/tmp}/kalv-run-XXXXXX") && TMPDIR=$$t
END_SCRATCH = ; rc=$$?; rm -rf "$$t"; exit $$rc

all: build

deps:
	@bash scripts/install-deps.sh

$(REL_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(REL_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALV_TESTS=OFF

$(TEST_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DKALV_SANITIZE=ON -DKALV_UTL_C_ALLOC=ON -DKALV_TESTS=ON

$(OPT_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(OPT_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALV_TESTS=ON

$(FUZZ_DIR)/build.ninja: CMakeLists.txt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALV_FUZZ=ON -DKALV_TESTS=OFF

build: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)

install: build
	cmake --install $(REL_DIR) --prefix "$(PREFIX)"

test: deps $(TEST_DIR)/build.ninja $(OPT_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && $(SCRATCH) ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 $(END_SCRATCH)
	cmake --build $(OPT_DIR) -j $(JOBS)
	cd $(OPT_DIR) && $(SCRATCH) ctest --output-on-failure -j $(JOBS) --timeout 600 $(END_SCRATCH)

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(FUZZ_DIR)

run: build
	bash scripts/run-sample.sh $(REL_DIR)

bench: deps
	-@bash scripts/install-deps.sh --bench
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKALV_TESTS=OFF -DKALV_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_DIR)

clean:
	rm -rf build
