#pragma once
// Files the commands write besides standard output. A file is written beside its place
// and renamed over it, so a reader never sees half of it and a failure leaves what was
// there before.
#include <string>

namespace fnav::cli {

// Refuses, before any work is done, a path that cannot be written: throws
// CLI::ValidationError naming the option.
void CheckWritable(const std::string& option, const std::string& path);

// Writes text whole to path; false with the reason ("PATH: why") otherwise.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace fnav::cli
