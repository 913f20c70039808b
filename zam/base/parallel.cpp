#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "material_param.h"
#include "near_field.h"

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
  const IntegratorDepths* depths = &integrator_depths;
  void install() const {
    ce_int = *element_int;
    ce_float = *element_float;
    current_domain = *domain;
    integrator_depths = *depths;
    zam_worker_thread = true;
  }
};

// Worker threads kept from loop to loop: starting a thread costs the
// zeroing of its thread-local tables (some megabytes, fresh pages), which on
// the calling thread was a good part of a short loop. A loop borrows the
// first n workers (more are started when needed) and waits until each has
// run its work; a loop started while the crew is lent (a loop inside an
// item, or on another thread) starts threads of its own instead. The crew
// lives as long as the process: its threads wait, detached, for the next
// loop, and an exit with a loop under way does not wait for them. A child
// made by fork, which has none of the threads, starts a crew of its own.
class Crew {
 public:
  static Crew& shared() {
    static std::once_flag once;
    std::call_once(once, [] {
      current = new Crew;  // never destroyed: see above
      pthread_atfork(nullptr, nullptr, [] { current = new Crew; });
    });
    return *current;
  }
  bool borrow() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (lent_) return false;
    lent_ = true;
    return true;
  }
  // Runs work on workers 0 .. n-1. Throws std::system_error when a thread
  // cannot be started (then no work was handed out).
  void run(int n, const std::function<void()>& work) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (started_ < n) {
      std::thread(&Crew::serve, this, started_, started_ + 1, n).detach();
      started_ = n;
    }
    work_ = &work;
    wanted_ = n;
    running_ = n;
    ++round_;
    wake_.notify_all();
  }
  // Waits for the work handed out by run and gives the crew back.
  void finish(bool ran) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ran) done_.wait(lock, [this] { return running_ == 0; });
    work_ = nullptr;
    lent_ = false;
  }

 private:
  // Worker `index`, which first starts workers first .. last - 1 (half of
  // them through the first it starts, and so on), so that the calling
  // thread starts only one. A worker that cannot be started ends the
  // process, as a thread the calling thread cannot start does.
  void serve(int index, int first, int last) {
    while (first < last) {
      const int middle = first + 1 + (last - first - 1) / 2;
      std::thread(&Crew::serve, this, first, first + 1, middle).detach();
      first = middle;
    }
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (index >= wanted_) continue;
      const std::function<void()>* work = work_;
      lock.unlock();
      (*work)();
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }
  static inline Crew* current = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  int started_ = 0;
  bool lent_ = false;
  const std::function<void()>* work_ = nullptr;
  int wanted_ = 0, running_ = 0;
  unsigned round_ = 0;
};

// The threads of one loop: the shared crew when it is free, else threads
// of the loop's own.
class LoopThreads {
 public:
  LoopThreads() : crew_(Crew::shared()), shared_(crew_.borrow()) {}
  ~LoopThreads() { join(); }
  void start(int n, std::function<void()> work) {
    work_ = std::move(work);
    if (shared_) {
      crew_.run(n, work_);
      ran_ = true;
      return;
    }
    own_.reserve(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) own_.emplace_back(work_);
  }
  void join() {
    if (shared_) {
      crew_.finish(ran_);
      shared_ = ran_ = false;
    }
    for (std::thread& t : own_) t.join();
    own_.clear();
  }

 private:
  Crew& crew_;
  bool shared_;
  bool ran_ = false;
  std::function<void()> work_;
  std::vector<std::thread> own_;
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

  LoopThreads pool;
  pool.start(std::min(threads, count), worker);

  auto finish_all = [&] {
    {
      std::lock_guard<std::mutex> guard(mutex);
      stop = true;
    }
    work_ready.notify_all();
    pool.join();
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

  LoopThreads pool;
  auto finish_all = [&] {
    {
      std::lock_guard<std::mutex> guard(mutex);
      stop = true;
    }
    work_changed.notify_all();
    pool.join();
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
    pool.start(threads, worker);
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
