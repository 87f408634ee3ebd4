/*
 * Puts a stream buffer of its own behind std::cout that writes to descriptor 1 and keeps the errno
 * of the first failed write. A failed drain sets badbit, which the exception mask set in the
 * constructor turns into a throw. Finish and the destructor lift that mask before they flush, so
 * an error met there is not thrown.
 */
#include "platform/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace fnav {

class GuardedStandardOutput::Buffer : public std::streambuf {
 public:
  Buffer() {
    // A closed descriptor 1 would be handed to the next file the program opens, and
    // the rows would land in it: hold the place with /dev/null and fail every write.
    if (::fcntl(1, F_GETFD) == -1 && errno == EBADF) {
      error_ = EBADF;
      const int null = ::open("/dev/null", O_WRONLY);
      // When open returns 1 itself the place is already held, and closing it would free it again.
      if (null > 1) {
        ::dup2(null, 1);
        ::close(null);
      }
    }
    Reset();
  }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  void Reset() { setp(data_, data_ + sizeof data_); }

  // Loops because write may take only part of the data. Once error_ is set nothing more is
  // written, and Reset drops what was buffered.
  bool Drain() {
    const char* p = pbase();
    while (error_ == 0 && p < pptr()) {
      const ssize_t n = ::write(1, p, static_cast<std::size_t>(pptr() - p));
      if (n > 0)
        p += n;
      else if (n == 0)
        error_ = EIO;
      else if (errno != EINTR)
        error_ = errno;
    }
    Reset();
    return error_ == 0;
  }

  int error_ = 0;
  char data_[1 << 16];
};

// The member order matters: buffer_ is declared first, so it exists when the initialiser of
// previous_ installs it.
GuardedStandardOutput::GuardedStandardOutput() : buffer_(new Buffer), previous_(std::cout.rdbuf(buffer_)) {
  std::cout.clear();
  std::cout.exceptions(std::ios::badbit);
}

GuardedStandardOutput::~GuardedStandardOutput() {
  std::cout.exceptions(std::ios::goodbit);
  std::cout.flush();
  // The buffer is deleted only after std::cout has let go of it.
  std::cout.rdbuf(previous_);
  std::cout.clear();
  delete buffer_;
}

bool GuardedStandardOutput::Failed() const { return buffer_->Error() != 0; }

int GuardedStandardOutput::Finish(const char* program) {
  std::cout.exceptions(std::ios::goodbit);
  std::cout.flush();
  int error = buffer_->Error();
  errno = 0;
  // A sticky ferror from an earlier stdio write may come with errno still 0; it is then reported
  // as EIO.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (error == 0) error = errno != 0 ? errno : EIO;
  }
  if (error == 0) {
    std::cout.exceptions(std::ios::badbit);
    return 0;
  }
  std::fprintf(stderr, "%s: cannot write the output: %s\n", program, std::strerror(error));
  return 1;
}

}  // namespace fnav
