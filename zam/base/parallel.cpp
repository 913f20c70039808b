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

namespace {

// Workers that run one task at a time together: run(task) has every worker
// call task() and returns when all have returned.
class WorkerTeam {
 public:
  WorkerTeam(int threads, const WorkerStart& start) {
    workers_.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t)
      workers_.emplace_back([this, &start] {
        start.install();
        int seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          wake_.wait(lock, [&] { return quit_ || round_ != seen; });
          if (quit_) break;
          seen = round_;
          lock.unlock();
          (*task_)();
          lock.lock();
          if (--running_ == 0) done_.notify_all();
        }
      });
  }
  ~WorkerTeam() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  // task must not throw.
  void run(const std::function<void()>& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    running_ = static_cast<int>(workers_.size());
    ++round_;
    wake_.notify_all();
    done_.wait(lock, [&] { return running_ == 0; });
    task_ = nullptr;
  }

 private:
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* task_ = nullptr;
  int round_ = 0, running_ = 0;
  bool quit_ = false;
};

}  // namespace

// Batches of 3 items a thread, in two sets of slots: while the workers
// compute one batch they also take in the ready items of the one before.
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
  const int batch = zam_batch_slots(threads) / 2;
  const int parts = zam_batch_parts(threads);
  auto slot_of = [batch](int item) { return (item - 1) / batch % 2 * batch + (item - 1) % batch; };
  std::vector<OutputCapture> captures(static_cast<size_t>(2 * batch));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(2 * batch));
  const WorkerStart start;
  std::exception_ptr failure;
  {
    WorkerTeam team(threads, start);
    // Ready items not yet taken in: every earlier item is taken in.
    int pending_from = 1, pending_to = 0;
    std::exception_ptr broken;  // a failed taking-in
    std::mutex broken_mutex;
    auto take_parts = [&](std::atomic<int>& next_part, int from, int to) {
      for (int part; from <= to && (part = next_part.fetch_add(1)) < parts;) {
        try {
          for (int item = from; item <= to; ++item) loop.take(item, slot_of(item), part, parts);
        } catch (...) {
          std::lock_guard<std::mutex> guard(broken_mutex);
          if (!broken) broken = std::current_exception();
        }
      }
    };
    auto take_pending = [&] {
      std::atomic<int> next_part{0};
      team.run([&] { take_parts(next_part, pending_from, pending_to); });
      pending_from = pending_to + 1;
      if (broken) std::rethrow_exception(broken);
    };
    for (int first = 1; first <= count && !failure; first += batch) {
      const int last = first + batch - 1 < count ? first + batch - 1 : count;
      // the pending items of the batch before, then this batch's items, each
      // on one worker; no item is started after a failure
      std::atomic<int> next_part{0}, next{first};
      std::atomic<bool> failed{false};
      team.run([&] {
        take_parts(next_part, pending_from, pending_to);
        for (;;) {
          if (failed.load()) return;
          const int item = next.fetch_add(1);
          if (item > last) return;
          const size_t slot = static_cast<size_t>(slot_of(item));
          output_capture = &captures[slot];
          failures[slot] = nullptr;
          try {
            loop.compute(item, static_cast<int>(slot));
          } catch (...) {
            failures[slot] = std::current_exception();
            failed = true;
          }
          output_capture = nullptr;
        }
      });
      if (broken) std::rethrow_exception(broken);
      pending_from = first;
      pending_to = first - 1;
      for (int item = first; item <= last; ++item) {
        const size_t slot = static_cast<size_t>(slot_of(item));
        loop.begin(item);
        output_replay(captures[slot]);
        if (failures[slot]) {
          // as on one thread: everything before the failed item is taken in
          failure = failures[slot];
          break;
        }
        if (loop.ready(item, static_cast<int>(slot))) {
          pending_to = item;
          continue;
        }
        take_pending();
        loop.take(item, static_cast<int>(slot), 0, 1);
        pending_from = item + 1;
        pending_to = item;
      }
    }
    take_pending();
  }  // the workers are joined
  if (failure) end_with(failure);
}
