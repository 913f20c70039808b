# make run   build and run the main job on the bundled sample input
# make test  build and run every test (sanitized build)
# make bench build and run the benchmarks

JOBS       ?= $(shell nproc)
TEST_DIR   := build/test
REL_DIR    := build/release
BENCH_DIR  := build/bench
CMAKE_GEN  := -G Ninja

.PHONY: all deps build test run bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(REL_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(REL_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALV_TESTS=OFF

$(TEST_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DKALV_SANITIZE=ON -DKALV_UTL_C_ALLOC=ON -DKALV_TESTS=ON

build: deps $(REL_DIR)/build.ninja
	cmake --build $(REL_DIR) -j $(JOBS)

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	bash scripts/run-sample.sh $(REL_DIR)

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKALV_TESTS=OFF -DKALV_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_DIR)

clean:
	rm -rf build
