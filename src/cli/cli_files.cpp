/*
 * Writes files by way of a temporary one in the same directory. CheckWritable only tries to create
 * that temporary file, so a command can refuse a path early, while WriteWholeFile fills it, syncs
 * it and renames it into place.
 */
#include "cli/cli_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <CLI/CLI.hpp>

namespace fnav::cli {

namespace {

// Staying in the directory of path keeps the rename within one file system; the process id keeps
// parallel runs apart.
std::string TempName(const std::string& path) { return path + ".part-" + std::to_string(::getpid()); }

// Creates the file beside path that will be renamed over it; -1 with errno set otherwise.
int CreateBeside(const std::string& temp) {
  ::unlink(temp.c_str());  // a leftover of an earlier run that was killed
  return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

}  // namespace

void CheckWritable(const std::string& option, const std::string& path) {
  if (path.empty()) throw CLI::ValidationError(option, "expected a file name");
  const std::string temp = TempName(path);
  // The probe never opens path itself, so an existing file keeps its content.
  const int fd = CreateBeside(temp);
  if (fd < 0) throw CLI::ValidationError(option, "cannot write '" + path + "': " + std::strerror(errno));
  ::close(fd);
  ::unlink(temp.c_str());
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temp = TempName(path);
  const int fd = CreateBeside(temp);
  const auto fail = [&](int code) {
    error = path + ": " + std::strerror(code);
    ::unlink(temp.c_str());
    return false;
  };
  if (fd < 0) return fail(errno);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before close, which may overwrite errno. A write of zero bytes sets no errno, so it
      // counts as EIO.
      const int code = n < 0 ? errno : EIO;
      ::close(fd);
      return fail(code);
    }
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so the name never points at data not yet on disk.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0) return fail(errno);
  if (synced != 0) return fail(synced);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}

}  // namespace fnav::cli
