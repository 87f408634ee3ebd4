#pragma once
// Work items [first, last) on a few threads, delivered on the calling thread in index
// order. Workers run at most a window of items ahead of delivery, so memory stays flat
// however many items there are.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fnav {

template <typename Result, typename Work, typename Deliver>
void RunInOrder(long first, long last, int threads, Work work, Deliver deliver, const std::atomic<bool>* cancel) {
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  if (last <= first) return;
  if (threads <= 1) {
    for (long i = first; i < last && !cancelled(); ++i) {
      Result r = work(i);
      if (cancelled()) return;
      deliver(std::move(r));
    }
    return;
  }

  // Wide enough that one long item does not idle the others while they wait for it to
  // be delivered; a result is small, so this costs little memory.
  const long window = 64L * threads;
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::optional<Result>> slots(static_cast<std::size_t>(window));
  long next = first, delivered = first;
  bool stop = false;
  std::exception_ptr failure;

  const auto worker = [&] {
    for (;;) {
      long i;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return stop || next >= last || next < delivered + window; });
        if (stop || next >= last || cancelled()) return;
        i = next++;
      }
      try {
        Result r = work(i);
        std::lock_guard lock(m);
        slots[static_cast<std::size_t>(i % window)] = std::move(r);
      } catch (...) {
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      cv.notify_all();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);

  const auto finish = [&] {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    cv.notify_all();
    for (auto& t : pool) t.join();
  };

  try {
    for (long d = first; d < last; ++d) {
      std::optional<Result> r;
      {
        std::unique_lock lock(m);
        auto& slot = slots[static_cast<std::size_t>(d % window)];
        // Cancellation is polled: nobody signals it.
        while (!slot && !stop && !cancelled()) cv.wait_for(lock, std::chrono::milliseconds(20));
        if (!slot) break;  // stopped, failed or cancelled
        r.swap(slot);
      }
      if (cancelled()) break;
      deliver(std::move(*r));
      {
        std::lock_guard lock(m);
        delivered = d + 1;
      }
      cv.notify_all();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fnav
