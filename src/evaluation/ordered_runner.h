#pragma once
// Work items [first, last) on a few threads, delivered on the calling thread in index
// order. Workers run at most a window of items ahead of delivery, so memory stays flat
// however many items there are.
#include <atomic>
#include <chrono>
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
  std::condition_variable ready;  // the caller waits for the next item in order
  std::condition_variable space;  // workers wait for room in the window
  std::vector<std::optional<Result>> slots(static_cast<std::size_t>(window));
  long next = first, delivered = first;
  int waitingForSpace = 0;
  bool stop = false;
  std::exception_ptr failure;

  const auto worker = [&] {
    for (;;) {
      long i;
      {
        std::unique_lock lock(m);
        while (!stop && next < last && next >= delivered + window) {
          ++waitingForSpace;
          space.wait(lock);
          --waitingForSpace;
        }
        if (stop || next >= last || cancelled()) return;
        i = next++;
      }
      bool wake = false;
      try {
        Result r = work(i);
        std::lock_guard lock(m);
        slots[static_cast<std::size_t>(i % window)] = std::move(r);
        wake = i == delivered;  // only the item the caller waits for wakes it
      } catch (...) {
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
        stop = true;
        wake = true;
      }
      if (wake) ready.notify_one();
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
    space.notify_all();
    for (auto& t : pool) t.join();
  };

  try {
    for (long d = first; d < last;) {
      // Take every finished item in order at once, then deliver them unlocked.
      std::vector<Result> batch;
      {
        std::unique_lock lock(m);
        // Cancellation is polled: nobody signals it.
        while (!slots[static_cast<std::size_t>(d % window)] && !stop && !cancelled())
          ready.wait_for(lock, std::chrono::milliseconds(20));
        for (long k = d; k < last; ++k) {
          auto& slot = slots[static_cast<std::size_t>(k % window)];
          if (!slot) break;
          batch.push_back(std::move(*slot));
          slot.reset();
        }
      }
      if (batch.empty() || cancelled()) break;  // stopped, failed or cancelled
      for (Result& r : batch) {
        if (cancelled()) break;
        deliver(std::move(r));
        ++d;
      }
      bool wake;
      {
        std::lock_guard lock(m);
        delivered = d;
        wake = waitingForSpace > 0;
      }
      if (wake) space.notify_all();
      if (cancelled()) break;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fnav
