#include "parallel.h"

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
  std::vector<int> done(static_cast<size_t>(slots), 0);  // item finished in the slot
  std::mutex mutex;
  std::condition_variable work_ready, item_done;
  int next = 1, consumed = 0;
  bool stop = false;
  std::exception_ptr failure;

  const CeInt* element_int = &ce_int;
  const CeFloat* element_float = &ce_float;
  const CurrentDomain* domain = &current_domain;

  auto worker = [&] {
    ce_int = *element_int;
    ce_float = *element_float;
    current_domain = *domain;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work_ready.wait(lock, [&] { return stop || next > count || next <= consumed + slots; });
      if (stop || next > count) break;
      const int item = next++;
      const int slot = item % slots;
      lock.unlock();
      output_capture = &captures[static_cast<size_t>(slot)];
      try {
        loop.compute(item, slot);
      } catch (...) {
        output_capture = nullptr;
        lock.lock();
        if (!failure) failure = std::current_exception();
        stop = true;
        item_done.notify_all();
        work_ready.notify_all();
        break;
      }
      output_capture = nullptr;
      lock.lock();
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
  try {
    for (int item = 1; item <= count; ++item) {
      const int slot = item % slots;
      {
        std::unique_lock<std::mutex> lock(mutex);
        item_done.wait(lock, [&] { return stop || done[static_cast<size_t>(slot)] == item; });
        if (stop) break;
      }
      loop.begin(item);
      output_replay(captures[static_cast<size_t>(slot)]);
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
  if (failure) std::rethrow_exception(failure);
}
