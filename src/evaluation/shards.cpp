/*
 * Cuts a batch into blocks of episodes, writes the line that identifies each block's batch, and
 * joins the blocks again. Writing and merging share the shard prefix, the key=value fields and
 * ShardEpisodes, so a change to one side must be made on the other. A merge first parses and
 * checks the files one after another, comparing each with the identity of the first, and keeps
 * their rows as views into the input texts. Only when no shard is missing does it sort the blocks
 * and pass the rows on.
 */
#include "evaluation/shards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

namespace fnav {

namespace {

constexpr std::string_view ShardPrefix = "# fuzzynav batch ";

std::string Where(const std::string& file, long line) { return file + ": line " + std::to_string(line) + ": "; }

// key=value fields separated by blanks.
std::map<std::string, std::string, std::less<>> Fields(std::string_view text) {
  // A field splits at its first '=', so a value may hold more of them: world=max-ticks=500,still
  // has the key world. Fields without '=' are dropped, and a repeated key keeps its last value.
  std::map<std::string, std::string, std::less<>> fields;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(start, end - start);
    const std::size_t eq = field.find('=');
    if (eq != std::string_view::npos) fields[std::string(field.substr(0, eq))] = std::string(field.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

bool ReadLong(const std::string& text, long& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string ShardName(Shard s) { return std::to_string(s.Index) + "/" + std::to_string(s.Count); }

}  // namespace

// Neighbouring shards compute their common bound by the same rounded-down division, so no episode
// is lost or doubled: 10 episodes in 3 shards have the bounds 0, 3, 6 and 10. An invalid shard
// gets an empty range.
std::pair<long, long> ShardEpisodes(long episodes, Shard shard) {
  if (episodes <= 0 || shard.Count <= 0 || shard.Index < 1 || shard.Index > shard.Count) return {0, 0};
  // In 128 bits: episodes times the shard count may not fit in a long.
  const auto at = [&](long k) {
    return static_cast<long>(static_cast<__int128>(episodes) * k / shard.Count);
  };
  return {at(shard.Index - 1), at(shard.Index)};
}

// MergeShards compares this as plain text, so equal options must give equal text. A blank inside
// it would end the world field early in Fields.
std::string WorldText(const WorldOptions& w) {
  std::string t = "max-ticks=" + std::to_string(w.MaxTicks);
  t += ",obstacles=" + (w.Obstacles ? std::to_string(*w.Obstacles) : std::string("default"));
  // A random target takes precedence over a fixed one that is also set.
  if (w.RandomTarget) {
    t += ",target=random";
  } else if (w.Target) {
    t += ",target=" + ShortestText(w.Target->first) + ":" + ShortestText(w.Target->second);
  } else {
    t += ",target=default";
  }
  if (w.StopWhenHit) t += ",stop-when-hit";
  if (w.Still) t += ",still";
  return t;
}

std::string ShardLine(const BatchIdentity& b, Shard s) {
  return std::string(ShardPrefix) + "shard=" + ShardName(s) + " episodes=" + std::to_string(b.Episodes) +
         " seed=" + ShortestText(b.Seed) + " world=" + b.World + " design=" + b.Design + "\n";
}

BatchIdentity MergeShards(const std::vector<ShardText>& shards,
                          const std::function<void(std::string_view, const EpisodeResult&)>& onRow) {
  if (shards.empty()) throw MergeError("no shard files given");
  struct Parsed {
    const ShardText* File;
    Shard S;
    std::vector<std::pair<std::string_view, EpisodeResult>> Rows;
  };
  std::vector<Parsed> parsed;
  BatchIdentity batch;
  const ShardText* first = nullptr;
  std::map<long, const ShardText*> byIndex;

  for (const ShardText& file : shards) {
    // Lines and rows are views into this text, which the caller's vector must keep alive until the
    // last onRow.
    const std::string_view text = file.Text;
    std::size_t pos = 0;
    long lineNo = 0;
    const auto nextLine = [&](std::string_view& line) {
      if (pos >= text.size()) return false;
      std::size_t end = text.find('\n', pos);
      // A last number cut from 123 to 12 would still parse, so the line end is the proof that the
      // line is whole.
      if (end == std::string_view::npos) {
        throw MergeError(Where(file.Name, lineNo + 1) + "the last line has no line end (a shard cut short?)");
      }
      line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      return true;
    };

    std::string_view line;
    if (!nextLine(line) || line.substr(0, ShardPrefix.size()) != ShardPrefix)
      throw MergeError(Where(file.Name, 1) + "not the output of a batch with --shard");
    const auto f = Fields(line.substr(ShardPrefix.size()));
    Parsed p{&file, {}, {}};
    BatchIdentity id;
    const auto field = [&](const char* key) -> const std::string& {
      const auto it = f.find(key);
      if (it == f.end()) throw MergeError(Where(file.Name, 1) + "the shard line has no " + key);
      return it->second;
    };
    const std::string& shardText = field("shard");
    const std::size_t slash = shardText.find('/');
    if (slash == std::string::npos || !ReadLong(shardText.substr(0, slash), p.S.Index) ||
        !ReadLong(shardText.substr(slash + 1), p.S.Count) || p.S.Count < 1 || p.S.Index < 1 ||
        p.S.Index > p.S.Count)
      throw MergeError(Where(file.Name, 1) + "bad shard '" + shardText + "'");
    if (!ReadLong(field("episodes"), id.Episodes) || id.Episodes < 0)
      throw MergeError(Where(file.Name, 1) + "bad episodes '" + field("episodes") + "'");
    const std::string& seedText = field("seed");
    const auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), id.Seed);
    if (ec != std::errc() || end != seedText.data() + seedText.size())
      throw MergeError(Where(file.Name, 1) + "bad seed '" + seedText + "'");
    id.World = field("world");
    id.Design = field("design");

    // The first file sets the identity that the later ones must match, and their messages name it.
    if (!first) {
      first = &file;
      batch = id;
      parsed.reserve(shards.size());
    } else {
      const Shard s0 = parsed.front().S;
      std::string what;
      if (p.S.Count != s0.Count) what = "shard " + ShardName(p.S) + " of " + first->Name + "'s " + std::to_string(s0.Count);
      else if (id.Episodes != batch.Episodes) what = "episodes=" + std::to_string(id.Episodes) + ", " + first->Name + " has " + std::to_string(batch.Episodes);
      else if (id.Seed != batch.Seed) what = "seed=" + ShortestText(id.Seed) + ", " + first->Name + " has " + ShortestText(batch.Seed);
      else if (id.World != batch.World) what = "world=" + id.World + ", " + first->Name + " has " + batch.World;
      else if (id.Design != batch.Design) what = "design=" + id.Design + ", " + first->Name + " has " + batch.Design;
      if (!what.empty()) throw MergeError(Where(file.Name, 1) + "a shard of another batch: " + what);
    }
    // emplace leaves an existing entry in place, so on a clash the iterator leads to the earlier
    // file.
    if (const auto [it, fresh] = byIndex.emplace(p.S.Index, &file); !fresh)
      throw MergeError(Where(file.Name, 1) + "overlaps " + it->second->Name + ": both are shard " + ShardName(p.S));

    if (!nextLine(line) || line != BatchHeader)
      throw MergeError(Where(file.Name, lineNo) + "expected the header '" + std::string(BatchHeader) + "'");
    const auto [from, to] = ShardEpisodes(id.Episodes, p.S);
    // Rows must count up from the shard's first episode without a break, so a gap, a repeat or a
    // swap shows as a mismatch.
    long expected = from;
    std::string error;
    while (nextLine(line)) {
      EpisodeResult r;
      if (!ParseBatchRow(line, r, error)) throw MergeError(Where(file.Name, lineNo) + error);
      // Tested before the episode number, so that a surplus row is reported with the shard's
      // range.
      if (expected >= to) {
        throw MergeError(Where(file.Name, lineNo) + "episode " + std::to_string(r.Episode) + " is not in shard " +
                         ShardName(p.S) + " (episodes " + std::to_string(from) + " to " + std::to_string(to - 1) + ")");
      }
      if (r.Episode != expected)
        throw MergeError(Where(file.Name, lineNo) + "expected episode " + std::to_string(expected) + " but found " +
                         std::to_string(r.Episode));
      // Exact comparison works because seeds are written to read back unchanged. With batch seed
      // 5, episode 3 must carry 8.
      if (r.Seed != id.Seed + static_cast<double>(r.Episode))
        throw MergeError(Where(file.Name, lineNo) + "seed " + ShortestText(r.Seed) + " is not the batch's seed for episode " +
                         std::to_string(r.Episode));
      // nextLine found a newline right behind the line, so the one extra character lies within the
      // text.
      p.Rows.emplace_back(std::string_view(line.data(), line.size() + 1), r);  // with its newline
      ++expected;
    }
    if (expected != to)
      throw MergeError(Where(file.Name, lineNo) + "shard " + ShardName(p.S) + " ends after " +
                       std::to_string(expected - from) + " of its " + std::to_string(to - from) + " episodes");
    parsed.push_back(std::move(p));
  }

  // By now the counts agree and the indices are distinct and in range, so a gap is what remains to
  // look for. The loop throws at the first one, so it takes at most one step more than there are
  // files.
  const long count = parsed.front().S.Count;
  for (long i = 1; i <= count; ++i)
    if (!byIndex.count(i))
      throw MergeError("missing shard " + std::to_string(i) + "/" + std::to_string(count) + " (" +
                       std::to_string(byIndex.size()) + " of " + std::to_string(count) + " given)");

  // Files may be given in any order. Blocks follow each other by index, so sorting them puts the
  // rows in episode order.
  std::sort(parsed.begin(), parsed.end(), [](const Parsed& a, const Parsed& b) { return a.S.Index < b.S.Index; });
  for (const Parsed& p : parsed)
    for (const auto& [row, r] : p.Rows) onRow(row, r);
  return batch;
}

}  // namespace fnav
