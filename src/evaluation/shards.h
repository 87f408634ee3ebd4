#pragma once
// A batch split by episode index into shards that run anywhere (GNU parallel, a Slurm
// job array) and merge back into exactly the rows of the unsharded batch. A shard's
// output is the batch's header and its rows after one line that names the batch, so
// that a merge can refuse shards of different batches.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluation/batch.h"

namespace fnav {

struct Shard {
  long Index = 1, Count = 1;  // 1-based
};

// Episodes [first, last) of the shard: contiguous blocks whose sizes differ by one at
// most; shards beyond the episodes are empty.
std::pair<long, long> ShardEpisodes(long episodes, Shard shard);

// What makes two shards parts of one batch. World and Design are canonical texts
// without blanks (see WorldText).
struct BatchIdentity {
  long Episodes = 0;
  double Seed = 1;
  std::string World, Design;
  bool operator==(const BatchIdentity&) const = default;
};

std::string WorldText(const WorldOptions& world);
// The first line of a shard's output, with its newline.
std::string ShardLine(const BatchIdentity& batch, Shard shard);

class MergeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ShardText {
  std::string Name;  // the file, for messages
  std::string Text;
};

// Checks every shard (one batch, each shard once, none missing, each holding exactly
// its episodes), then hands every row in episode order to onRow (the row's text with
// its newline, and the row read back). Throws MergeError with one line naming the file,
// the line and the reason; nothing is handed on unless everything is sound.
BatchIdentity MergeShards(const std::vector<ShardText>& shards,
                          const std::function<void(std::string_view row, const EpisodeResult&)>& onRow);

}  // namespace fnav
