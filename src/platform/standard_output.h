#pragma once
// Standard output for a program whose output is its result. Writes go straight to
// descriptor 1, so the reason of the first failed write is kept; std::cout throws
// std::ios_base::failure at that write, so a long loop stops there instead of
// computing rows nobody can read. Write through std::cout only: stdio's stdout is
// flushed and checked at the end, but would come out of order.
#include <streambuf>

namespace fnav {

class GuardedStandardOutput {
 public:
  GuardedStandardOutput();  // takes std::cout over
  ~GuardedStandardOutput();  // gives it back
  GuardedStandardOutput(const GuardedStandardOutput&) = delete;
  GuardedStandardOutput& operator=(const GuardedStandardOutput&) = delete;

  // A write has failed (an std::ios_base::failure from std::cout came from here).
  bool Failed() const;

  // Flushes what is written. Returns 0 when all of it reached the output; otherwise
  // prints "<program>: cannot write the output: <reason>" on standard error and
  // returns 1.
  int Finish(const char* program);

 private:
  class Buffer;
  Buffer* buffer_;
  std::streambuf* previous_;
};

}  // namespace fnav
