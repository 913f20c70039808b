// Work over numbered items shared between threads with a result that does
// not depend on how many there are: each item is computed by one thread,
// and its results are taken in by the calling thread in the order of the
// items, exactly as a loop on one thread would.
//
// A stop of the run (zam_stop, halt_if_errors) reached on a worker does not
// end the process there: the loop writes the console output of the items
// before it and of the stopping item, waits for the other workers and then
// stops the run on the calling thread with the same text and status.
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

// The same work with the taking-in shared too. Workers compute items ahead
// of the calling thread into a ring of zam_batch_slots(threads) slots; the
// calling thread writes each item's output in item order, and the items
// whose taking-in writes nothing are taken in by the workers, split into
// `parts` parts (each part a set of destinations of its own, every part
// taking the items in order), so every destination receives its
// contributions in item order. No worker waits for the others at any
// point, so one that is held up (a busy machine) delays only its own work.
struct BatchedLoop {
  // Calling thread, item order, before the item's captured output.
  std::function<void(int item)> begin;
  // Worker thread (output captured): computes item into slot.
  std::function<void(int item, int slot)> compute;
  // Calling thread, item order, after the item's output: true when the
  // item's taking-in writes nothing and may be split into parts.
  std::function<bool(int item, int slot)> ready;
  // Takes part `part` of `parts` of the item's results out of slot. With
  // parts == 1 the whole item, on the calling thread: the form used for an
  // item that is not ready (after every earlier item was taken in, while no
  // compute or other taking-in runs) and for every item of a loop on one
  // thread. The parts of ready items are taken in on the workers while
  // other items are computed and the calling thread begins later ones.
  std::function<void(int item, int slot, int part, int parts)> take;
};

// Slots of the ring, and parts of a taking-in, for `threads` threads.
int zam_batch_slots(int threads);
int zam_batch_parts(int threads);
// Items 1..count on `threads` threads (1: begin, compute, ready and take
// of each item in turn on the calling thread).
void zam_batched_loop(int count, int threads, const BatchedLoop& loop);
