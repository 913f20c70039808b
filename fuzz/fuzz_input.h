#pragma once
// Helpers shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kf {

// A stream over a copy of the bytes, open for reading at their start. It
// is a regular (memory) file, so readers that bound their counts by the
// bytes left in the file see the same as with a file on disk. Close it with
// fclose.
FILE* open_bytes(const std::uint8_t* data, std::size_t size);

// A stream that swallows what is written to it, for writing back what was
// read. Close it with fclose.
FILE* open_sink();

// The most bytes of topology slots the model-file targets let a read set
// up (red_read_memory_limit). Headers of a small file may announce up to
// 256 MB of slots, which a search would spend its time and its memory
// limit setting up: a small limit keeps it on the checks.
inline constexpr long long topology_slot_bytes = 64LL << 20;

}  // namespace kf

// The entry point every target defines, and the start-up a target may
// define (run once before the first input).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
