// Work over numbered items shared between threads with a result that does
// not depend on how many there are: each item is computed by one thread,
// and its results are taken in by the calling thread in the order of the
// items, exactly as a loop on one thread would.
#pragma once
#include <functional>

// Threads for assembly and stress recovery: ZAM_NUM_THREADS when it is a
// number from 1 to 256, else every core of the machine.
int zam_thread_count();

struct OrderedLoop {
  // Runs on the calling thread, in item order, before the item's captured
  // console output is written (progress lines).
  std::function<void(int item)> begin;
  // Computes item into the buffers of slot (0 .. slots - 1). On a worker
  // thread, with its console output captured; the worker's current element
  // and current domain start as copies of the calling thread's.
  std::function<void(int item, int slot)> compute;
  // Runs on the calling thread, in item order, after the item's output:
  // takes the results out of slot.
  std::function<void(int item, int slot)> finish;
};

// Items 1..count on `threads` threads (1: everything on the calling thread,
// item by item). Returns the number of slots used, so callers size their
// buffers with zam_loop_slots first.
int zam_loop_slots(int threads);
void zam_ordered_loop(int count, int threads, const OrderedLoop& loop);
