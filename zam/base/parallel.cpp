#include "parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "material_param.h"

int zam_thread_count() {
  if (const char* text = std::getenv("ZAM_NUM_THREADS")) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

namespace {

// The calling thread's current element and domain, which every worker
// starts from.
struct WorkerStart {
  const CeInt* element_int = &ce_int;
  const CeFloat* element_float = &ce_float;
  const CurrentDomain* domain = &current_domain;
  void install() const {
    ce_int = *element_int;
    ce_float = *element_float;
    current_domain = *domain;
    zam_worker_thread = true;
  }
};

// Ends a loop whose item failed, on the calling thread once every worker
// has been joined: a stop request stops the run here, anything else is
// thrown on.
[[noreturn]] void end_with(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZamStopRequest& stop) {
    zam_stop(stop.text, stop.status);
  }
}

}  // namespace

int zam_loop_slots(int threads) { return threads <= 1 ? 1 : 2 * threads; }

void zam_ordered_loop(int count, int threads, const OrderedLoop& loop) {
  if (threads <= 1 || count <= 1) {
    for (int item = 1; item <= count; ++item) {
      loop.begin(item);
      loop.compute(item, 0);
      loop.finish(item, 0);
    }
    return;
  }
  const int slots = zam_loop_slots(threads);
  std::vector<OutputCapture> captures(static_cast<size_t>(slots));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(slots));
  std::vector<int> done(static_cast<size_t>(slots), 0);  // item finished in the slot
  std::mutex mutex;
  std::condition_variable work_ready, item_done;
  int next = 1, consumed = 0;
  // No item is taken after a failed one or once the loop ends; the items
  // taken before a failed one are all finished, so the calling thread
  // reaches the first failed item in order.
  bool failed = false, stop = false;
  const WorkerStart start;

  auto worker = [&] {
    start.install();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work_ready.wait(lock,
                      [&] { return stop || failed || next > count || next <= consumed + slots; });
      if (stop || failed || next > count) break;
      const int item = next++;
      const int slot = item % slots;
      lock.unlock();
      output_capture = &captures[static_cast<size_t>(slot)];
      std::exception_ptr failure;
      try {
        loop.compute(item, slot);
      } catch (...) {
        failure = std::current_exception();
      }
      output_capture = nullptr;
      lock.lock();
      failures[static_cast<size_t>(slot)] = failure;
      if (failure) failed = true;
      done[static_cast<size_t>(slot)] = item;
      item_done.notify_all();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads && t < count; ++t) pool.emplace_back(worker);

  auto finish_all = [&] {
    {
      std::lock_guard<std::mutex> guard(mutex);
      stop = true;
    }
    work_ready.notify_all();
    for (std::thread& t : pool) t.join();
  };
  std::exception_ptr failure;
  try {
    for (int item = 1; item <= count; ++item) {
      const int slot = item % slots;
      {
        std::unique_lock<std::mutex> lock(mutex);
        item_done.wait(lock, [&] { return done[static_cast<size_t>(slot)] == item; });
        failure = failures[static_cast<size_t>(slot)];
      }
      loop.begin(item);
      output_replay(captures[static_cast<size_t>(slot)]);
      if (failure) break;
      loop.finish(item, slot);
      {
        std::lock_guard<std::mutex> guard(mutex);
        consumed = item;
      }
      work_ready.notify_all();
    }
  } catch (...) {
    finish_all();
    throw;
  }
  finish_all();
  if (failure) end_with(failure);
}

// A ring of slots holding the items computed ahead of their taking-in, and
// the parts of the taking-in. Workers compute items in order of start into
// the ring and take released items into free parts, with no round that
// waits for all of them: a worker that stalls holds up only the item or
// part it has. The calling thread writes each item's output in item order
// and releases the ready ones to the parts; an item that is not ready is
// taken in whole once every part has taken in the items before it and no
// compute is under way.
int zam_batch_slots(int threads) { return threads <= 1 ? 1 : 6 * threads; }
int zam_batch_parts(int threads) { return threads <= 1 ? 1 : 4 * threads; }

void zam_batched_loop(int count, int threads, const BatchedLoop& loop) {
  if (threads <= 1 || count <= 1) {
    for (int item = 1; item <= count; ++item) {
      loop.begin(item);
      loop.compute(item, 0);
      loop.ready(item, 0);
      loop.take(item, 0, 0, 1);
    }
    return;
  }
  const int slots = zam_batch_slots(threads);
  const int parts = zam_batch_parts(threads);
  auto slot_of = [slots](int item) { return (item - 1) % slots; };
  std::vector<OutputCapture> captures(static_cast<size_t>(slots));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(slots));
  std::vector<int> computed(static_cast<size_t>(slots), 0);  // item the slot holds
  std::vector<int> part_done(static_cast<size_t>(parts), 0);  // last item taken into the part
  std::vector<char> part_busy(static_cast<size_t>(parts), 0);
  std::mutex mutex;
  // work_changed wakes the workers (items released, slots freed, pause
  // lifted, end); progress wakes the calling thread (an item computed, a
  // part or compute ended)
  std::condition_variable work_changed, progress;
  int next = 1;       // the next item to compute
  int computing = 0;  // computes under way
  int released = 0;   // items up to here may be taken into the parts
  int taken = 0;      // items up to here are taken into every part: their slots are free
  bool paused = false;  // the calling thread takes an item in whole: no compute starts
  bool failed = false;  // an item failed: no compute starts
  bool stop = false;
  std::exception_ptr broken;  // a failed taking-in
  // what the calling thread waits for: an item computed, or the parts
  // (and computes) ended; the workers wake it only then
  int awaited = 0;
  bool awaits_parts = false;
  const WorkerStart start;

  // true when the slots of more items are free
  auto update_taken = [&] {
    int least = released;
    for (int done : part_done) least = done < least ? done : least;
    const bool more = least > taken;
    taken = least;
    return more;
  };
  // a part with items to take in, or -1
  auto free_part = [&] {
    for (int p = 0; p < parts; ++p)
      if (!part_busy[static_cast<size_t>(p)] && part_done[static_cast<size_t>(p)] < released)
        return p;
    return -1;
  };

  auto worker = [&] {
    start.install();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (stop || broken) break;
      if (const int p = free_part(); p >= 0) {
        const size_t part = static_cast<size_t>(p);
        const int from = part_done[part] + 1, to = released;
        part_busy[part] = 1;
        lock.unlock();
        std::exception_ptr failure;
        try {
          for (int item = from; item <= to; ++item) loop.take(item, slot_of(item), p, parts);
        } catch (...) {
          failure = std::current_exception();
        }
        lock.lock();
        part_busy[part] = 0;
        if (failure && !broken) broken = failure;
        part_done[part] = to;
        if (update_taken() || broken) work_changed.notify_all();
        if (awaits_parts || broken) progress.notify_one();
        continue;
      }
      if (!paused && !failed && next <= count && next <= taken + slots) {
        const int item = next++;
        const size_t slot = static_cast<size_t>(slot_of(item));
        ++computing;
        lock.unlock();
        output_capture = &captures[slot];
        std::exception_ptr failure;
        try {
          loop.compute(item, static_cast<int>(slot));
        } catch (...) {
          failure = std::current_exception();
        }
        output_capture = nullptr;
        lock.lock();
        --computing;
        failures[slot] = failure;
        if (failure) failed = true;
        computed[slot] = item;
        if (item == awaited || awaits_parts || failure) progress.notify_one();
        continue;
      }
      work_changed.wait(lock);
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(threads));
  auto finish_all = [&] {
    {
      std::lock_guard<std::mutex> guard(mutex);
      stop = true;
    }
    work_changed.notify_all();
    for (std::thread& t : pool) t.join();
  };
  // Waits until every part has taken in the released items and no part or
  // compute is under way when `quiet`; false when a taking-in failed.
  auto wait_for_parts = [&](std::unique_lock<std::mutex>& lock, bool quiet) {
    awaits_parts = true;
    progress.wait(lock, [&] {
      if (broken) return true;
      if (taken < released || (quiet && computing > 0)) return false;
      for (char busy : part_busy)
        if (busy) return false;
      return true;
    });
    awaits_parts = false;
    return !broken;
  };

  std::exception_ptr failure;
  try {
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (int item = 1; item <= count; ++item) {
      const size_t slot = static_cast<size_t>(slot_of(item));
      {
        std::unique_lock<std::mutex> lock(mutex);
        awaited = item;
        progress.wait(lock, [&] { return broken || computed[slot] == item; });
        awaited = 0;
        if (broken) break;
        failure = failures[slot];
      }
      loop.begin(item);
      output_replay(captures[slot]);
      if (failure) {
        // as on one thread: everything before the failed item is taken in
        std::unique_lock<std::mutex> lock(mutex);
        wait_for_parts(lock, false);
        break;
      }
      const bool ready = loop.ready(item, static_cast<int>(slot));
      std::unique_lock<std::mutex> lock(mutex);
      if (ready) {
        released = item;
        paused = false;
        work_changed.notify_all();
        continue;
      }
      paused = true;
      if (!wait_for_parts(lock, true)) break;
      lock.unlock();
      loop.take(item, static_cast<int>(slot), 0, 1);
      lock.lock();
      for (int& done : part_done) done = item;
      released = taken = item;
      // the next item too is taken in here when it is computed already and
      // not ready, so computes wait only while there is such work
      paused = item < count && computed[static_cast<size_t>(slot_of(item + 1))] == item + 1;
      work_changed.notify_all();
    }
    std::unique_lock<std::mutex> lock(mutex);
    wait_for_parts(lock, false);
  } catch (...) {
    finish_all();
    throw;
  }
  finish_all();
  if (broken) std::rethrow_exception(broken);
  if (failure) end_with(failure);
}
