/*
 * Turns a design into JSON text and back, and reads the file's bytes under a size limit.
 * ReadDesign parses the text, checks format and version, then descends through settings and
 * systems with a Reader that carries the path of the current field. Each system becomes a
 * SystemSpec, is checked as a whole and only then built. A problem ends the reading with a
 * DesignError that names the file and the place, so a half-read design is never returned.
 * WriteDesign uses the same keys and shape names, so a change to the format has to be made on both
 * sides.
 */
#include "design/design_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace fnav {

namespace {

using Json = nlohmann::json;

constexpr const char* FormatName = "fuzzynav-design";
// The position is the shape's Tp number: ReadSet searches this table and WriteDesign indexes it,
// so reordering it would change the meaning of existing files.
const char* const ShapeNames[3] = {"left", "trapezoid", "right"};

// Never returns, so the checks that call it can go on as if their condition held.
[[noreturn]] void Stop(const std::string& file, const std::string& place, const std::string& what) {
  throw DesignError(file + ": " + place + ": " + what);
}

int LineAt(std::string_view text, std::size_t byte) {
  int line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Reads fields by path, so that every message names the field it is about.
class Reader {
 public:
  // Keeps a reference, not a copy, so the file name has to outlive the Reader.
  explicit Reader(const std::string& file) : file_(file) {}

  // The result points into the parsed document and is valid only as long as that is. A field that
  // is present but null is found here and refused by the type check that follows.
  const Json& Field(const Json& object, const std::string& path, const char* key) const {
    const auto it = object.find(key);
    if (it == object.end()) Stop(file_, Join(path, key), "missing");
    return *it;
  }
  // Refuses extra fields, so that a misspelt name is reported instead of being silently ignored.
  void OnlyKnown(const Json& object, const std::string& path, std::initializer_list<const char*> keys) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) Stop(file_, Join(path, it.key().c_str()), "unknown field");
    }
  }
  const Json& Object(const Json& v, const std::string& path) const {
    if (!v.is_object()) Stop(file_, path, "expected an object");
    return v;
  }
  // Limits the length only from above; a caller that needs an exact length checks it again.
  const Json& Array(const Json& v, const std::string& path, std::size_t most) const {
    if (!v.is_array()) Stop(file_, path, "expected an array");
    if (v.size() > most) Stop(file_, path, "more than " + std::to_string(most) + " entries");
    return v;
  }
  // Refuses 2.0 as well as 2.5, since both are parsed as reals. A huge value such as
  // 18446744073709551615 is compared while still unsigned; converted first, it would turn into -1
  // and could slip under the upper limit. The limit is itself cast to unsigned, so most must not
  // be negative.
  long Whole(const Json& v, const std::string& path, long least, long most) const {
    if (!v.is_number_integer()) Stop(file_, path, "expected a whole number");
    // Non-negative numbers arrive unsigned and may exceed the signed range.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<unsigned long long>() <= static_cast<unsigned long long>(most) &&
                                   static_cast<long long>(v.get<unsigned long long>()) >= least
                             : v.get<long long>() >= least && v.get<long long>() <= most;
    if (!inRange) Stop(file_, path, "must be from " + std::to_string(least) + " to " + std::to_string(most));
    return static_cast<long>(v.get<long long>());
  }
  // Both values are tested because a number can fit a double and still be too large for a Single:
  // 1e39 is a finite double, but the largest Single is about 3.4e38.
  Single Real(const Json& v, const std::string& path) const {
    if (!v.is_number()) Stop(file_, path, "expected a number");
    const double d = v.get<double>();
    const Single s = ToSingle(d);
    if (!std::isfinite(d) || !std::isfinite(s)) Stop(file_, path, "not a finite single-precision number");
    return s;
  }
  bool Flag(const Json& v, const std::string& path) const {
    if (!v.is_boolean()) Stop(file_, path, "expected true or false");
    return v.get<bool>();
  }
  std::string Text(const Json& v, const std::string& path) const {
    if (!v.is_string()) Stop(file_, path, "expected a string");
    return v.get<std::string>();
  }
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const { Stop(file_, path, what); }
  // At the top level the path is empty and the key stands alone, "famm" and not ".famm". Together
  // with Index this gives places such as systems[0].angle[1].b.
  static std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }
  static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

 private:
  const std::string& file_;
};

SetSpec ReadSet(const Reader& in, const Json& v, const std::string& path) {
  in.Object(v, path);
  const std::string shape = in.Text(in.Field(v, path, "shape"), Reader::Join(path, "shape"));
  SetSpec m;
  // Marks the shape as not found; the loop replaces it with 0, 1 or 2 when the name matches.
  m.Tp = -1;
  for (int k = 0; k < 3; ++k)
    if (shape == ShapeNames[k]) m.Tp = k;
  if (m.Tp < 0) in.Fail(Reader::Join(path, "shape"), "'" + shape + "' is not left, trapezoid or right");
  // Only a trapezoid has a fourth vertex. For the other two shapes a "d" is an unknown field, and
  // D keeps the value a new SetSpec starts with.
  if (m.Tp == 1) {
    in.OnlyKnown(v, path, {"shape", "a", "b", "c", "d"});
    m.D = in.Real(in.Field(v, path, "d"), Reader::Join(path, "d"));
  } else {
    in.OnlyKnown(v, path, {"shape", "a", "b", "c"});
  }
  m.A = in.Real(in.Field(v, path, "a"), Reader::Join(path, "a"));
  m.B = in.Real(in.Field(v, path, "b"), Reader::Join(path, "b"));
  m.C = in.Real(in.Field(v, path, "c"), Reader::Join(path, "c"));
  return m;
}

// Reads one system into a SystemSpec. The types and the format's upper limits are checked on the
// way; the finished spec then goes to CheckSystemSpec before the caller may build from it.
SystemSpec ReadSystem(const Reader& in, const Json& v, const std::string& path, const std::string& file) {
  in.Object(v, path);
  in.OnlyKnown(v, path, {"name", "angle", "distance", "outputs", "rules"});
  SystemSpec spec;
  spec.Name = in.Text(in.Field(v, path, "name"), Reader::Join(path, "name"));
  const char* inputKeys[2] = {"angle", "distance"};
  for (int i = 0; i < 2; ++i) {
    const std::string p = Reader::Join(path, inputKeys[i]);
    const Json& sets = in.Array(in.Field(v, path, inputKeys[i]), p, MaxSets);
    for (std::size_t s = 0; s < sets.size(); ++s) spec.Inputs[i].push_back(ReadSet(in, sets[s], Reader::Index(p, s)));
  }
  // Taken from the angle list alone.
  spec.SetsPerInput = static_cast<int>(spec.Inputs[0].size());
  {
    const std::string p = Reader::Join(path, "outputs");
    const Json& outputs = in.Array(in.Field(v, path, "outputs"), p, MaxOutputs);
    for (std::size_t o = 0; o < outputs.size(); ++o) spec.Outputs.push_back(in.Real(outputs[o], Reader::Index(p, o)));
  }
  {
    const std::string p = Reader::Join(path, "rules");
    const Json& rules = in.Array(in.Field(v, path, "rules"), p, MaxSets * MaxSets);
    for (std::size_t r = 0; r < rules.size(); ++r) {
      const std::string rp = Reader::Index(p, r);
      const Json& rule = in.Array(rules[r], rp, 3);
      // Array has already refused more than three entries, so this catches the shorter ones before
      // they are indexed below.
      if (rule.size() != 3) Stop(file, rp, "a rule is [angle set, distance set, output]");
      // The indexes are held to the largest sizes the format allows, not to the number of sets and
      // outputs this system really has.
      spec.Rules.push_back(RuleSpec{static_cast<int>(in.Whole(rule[0], rp + "[0]", 0, MaxSets - 1)),
                                    static_cast<int>(in.Whole(rule[1], rp + "[1]", 0, MaxSets - 1)),
                                    static_cast<int>(in.Whole(rule[2], rp + "[2]", 0, MaxOutputs - 1))});
    }
  }
  // These turn the checker's indexes back into paths of this file, so that its messages name
  // places in the same way as the Reader's. They hold copies of the path, and build a text only
  // when called.
  SpecPlaces places;
  places.Name = [path] { return Reader::Join(path, "name"); };
  places.Set = [path, inputKeys](int i, int s) { return Reader::Index(Reader::Join(path, inputKeys[i]), s); };
  places.Output = [path](int o) { return Reader::Index(Reader::Join(path, "outputs"), o); };
  places.Rule = [path](int r) { return Reader::Index(Reader::Join(path, "rules"), r); };
  CheckSystemSpec(spec, file, places, false);
  return spec;
}

// No setting has a default: a missing key is an error just like an unknown one, so a file
// describes the settings completely.
NavigatorSettings ReadSettings(const Reader& in, const Json& v, const std::string& path) {
  in.Object(v, path);
  in.OnlyKnown(v, path,
               {"max_obstacle_speed", "obstacles_in_use", "avoidance_range", "stop_when_hit", "move_obstacles",
                "candidate_waypoints", "target_following", "obstacle_avoidance", "seek_speed", "avoid_speed"});
  NavigatorSettings s;
  // The range is checked on the long, before the cast to the narrower Integer could cut the value.
  const auto whole = [&](const char* key, long least, long most) {
    return static_cast<Integer>(in.Whole(in.Field(v, path, key), Reader::Join(path, key), least, most));
  };
  const auto flag = [&](const char* key) { return in.Flag(in.Field(v, path, key), Reader::Join(path, key)); };
  s.MaxSpeed = whole("max_obstacle_speed", 0, MaxObstacleSpeedSetting);
  s.NumOfObstacles = whole("obstacles_in_use", 0, MaxObstaclesInUse);
  s.MaxDistFrmObstacles = whole("avoidance_range", 1, MaxAvoidanceRangeSetting);
  s.StopWhenHitFlag = flag("stop_when_hit");
  s.MoveObstaclesFlag = flag("move_obstacles");
  s.CandidateWaypointsFlag = flag("candidate_waypoints");
  s.TargetFollowingFlag = flag("target_following");
  s.ObstacleAvoidanceFlag = flag("obstacle_avoidance");
  s.SeekSpeedFlag = flag("seek_speed");
  s.AvoidSpeedFlag = flag("avoid_speed");
  return s;
}

// The message of a JSON syntax error without the library's prefix.
std::string SyntaxReason(const std::string& what) {
  const auto at = what.find("parse error");
  std::string reason = what;
  const auto colon = what.find(": ", at == std::string::npos ? 0 : at);
  if (colon != std::string::npos) reason = what.substr(colon + 2);
  return reason;
}

// Lets the library escape quotes, backslashes and control characters. With the replace handler,
// bytes that are not valid UTF-8 become replacement characters, where the default would throw.
std::string Quoted(const std::string& s) {
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Flag(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string SingleToText(Single v) {
  // JSON readers take "-0" for the integer 0 and drop its sign; "-0.0" is read as a real.
  if (v == 0 && std::signbit(v)) return "-0.0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

Design ReadDesign(std::string_view text, const std::string& fileName) {
  // Tested before parsing, so that an oversized text costs no time or memory in the parser.
  if (text.size() > MaxDesignFileBytes)
    Stop(fileName, "size", "larger than " + std::to_string(MaxDesignFileBytes) + " bytes; a design is a few kilobytes");
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // A blank text is a syntax error to the parser too; this gives it a clearer message.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) Stop(fileName, "line 1", "the file is empty");
    // The library counts bytes from 1, LineAt from 0. The test for 0 keeps the subtraction from
    // wrapping round to a huge unsigned number.
    Stop(fileName, "line " + std::to_string(LineAt(text, e.byte == 0 ? 0 : e.byte - 1)), SyntaxReason(e.what()));
  }
  const Reader in(fileName);
  in.Object(root, "(top level)");
  const Json& format = in.Field(root, "", "format");
  if (!format.is_string() || format.get<std::string>() != FormatName)
    Stop(fileName, "format", std::string("not a fuzzynav design (expected \"") + FormatName + "\")");
  // The version is judged before the unknown fields are. A newer file may well contain fields this
  // program does not know, and its user should read that the file is newer, not that a field is
  // wrong.
  const long version = in.Whole(in.Field(root, "", "version"), "version", 1, std::numeric_limits<int>::max());
  if (version > DesignFormatVersion)
    Stop(fileName, "version",
         std::to_string(version) + " is newer than this program reads (" + std::to_string(DesignFormatVersion) +
             "); open it with a newer fuzzynav");
  in.OnlyKnown(root, "", {"format", "version", "famm", "settings", "systems"});
  Design design;
  design.Famm = static_cast<int>(in.Whole(in.Field(root, "", "famm"), "famm", 3, 5));
  // The range check above still lets 4 through.
  if (design.Famm != 3 && design.Famm != 5) Stop(fileName, "famm", "must be 3 or 5");
  design.Settings = ReadSettings(in, in.Field(root, "", "settings"), "settings");
  const Json& systems = in.Array(in.Field(root, "", "systems"), "systems", design.Systems.size());
  // Array refuses more than four; this refuses fewer, which would leave some systems of the design
  // unset.
  if (systems.size() != design.Systems.size()) Stop(fileName, "systems", "a design has exactly four systems");
  for (std::size_t k = 0; k < systems.size(); ++k)
    design.Systems[k] = BuildSystem(ReadSystem(in, systems[k], Reader::Index("systems", k), fileName));
  return design;
}

// Puts the text together by hand, which keeps the fields in this order; a Json object would sort
// its keys. Sets and rules get a line each.
std::string WriteDesign(const Design& design) {
  const NavigatorSettings& s = design.Settings;
  std::string out;
  out += "{\n";
  out += "  \"format\": \"" + std::string(FormatName) + "\",\n";
  out += "  \"version\": " + std::to_string(DesignFormatVersion) + ",\n";
  out += "  \"famm\": " + std::to_string(design.Famm) + ",\n";
  out += "  \"settings\": {\n";
  out += "    \"max_obstacle_speed\": " + std::to_string(s.MaxSpeed) + ",\n";
  out += "    \"obstacles_in_use\": " + std::to_string(s.NumOfObstacles) + ",\n";
  out += "    \"avoidance_range\": " + std::to_string(s.MaxDistFrmObstacles) + ",\n";
  out += "    \"stop_when_hit\": " + Flag(s.StopWhenHitFlag) + ",\n";
  out += "    \"move_obstacles\": " + Flag(s.MoveObstaclesFlag) + ",\n";
  out += "    \"candidate_waypoints\": " + Flag(s.CandidateWaypointsFlag) + ",\n";
  out += "    \"target_following\": " + Flag(s.TargetFollowingFlag) + ",\n";
  out += "    \"obstacle_avoidance\": " + Flag(s.ObstacleAvoidanceFlag) + ",\n";
  out += "    \"seek_speed\": " + Flag(s.SeekSpeedFlag) + ",\n";
  out += "    \"avoid_speed\": " + Flag(s.AvoidSpeedFlag) + "\n";
  out += "  },\n";
  out += "  \"systems\": [\n";
  for (std::size_t k = 0; k < design.Systems.size(); ++k) {
    // Converts the built system back to the form ReadSystem fills, so that writing and reading
    // deal with the same fields.
    const SystemSpec spec = DescribeSystem(design.Systems[k]);
    out += "    {\n";
    out += "      \"name\": " + Quoted(spec.Name) + ",\n";
    const char* inputKeys[2] = {"angle", "distance"};
    for (int i = 0; i < 2; ++i) {
      out += "      \"" + std::string(inputKeys[i]) + "\": [\n";
      for (std::size_t n = 0; n < spec.Inputs[i].size(); ++n) {
        const SetSpec& m = spec.Inputs[i][n];
        out += "        {\"shape\": \"" + std::string(ShapeNames[m.Tp]) + "\", \"a\": " + SingleToText(m.A) +
               ", \"b\": " + SingleToText(m.B) + ", \"c\": " + SingleToText(m.C);
        // Written only for a trapezoid, because ReadSet refuses a "d" on the other shapes.
        if (m.Tp == 1) out += ", \"d\": " + SingleToText(m.D);
        // JSON allows no comma after the last entry, hence the test for a following one here and
        // in the loops below.
        out += n + 1 < spec.Inputs[i].size() ? "},\n" : "}\n";
      }
      out += "      ],\n";
    }
    out += "      \"outputs\": [";
    for (std::size_t o = 0; o < spec.Outputs.size(); ++o) out += (o ? ", " : "") + SingleToText(spec.Outputs[o]);
    out += "],\n";
    out += "      \"rules\": [\n";
    for (std::size_t r = 0; r < spec.Rules.size(); ++r) {
      const RuleSpec& rule = spec.Rules[r];
      out += "        [" + std::to_string(rule.X) + ", " + std::to_string(rule.Y) + ", " + std::to_string(rule.Output) +
             (r + 1 < spec.Rules.size() ? "],\n" : "]\n");
    }
    out += "      ]\n";
    out += k + 1 < design.Systems.size() ? "    },\n" : "    }\n";
  }
  out += "  ]\n";
  out += "}\n";
  return out;
}

// Reads in blocks of 65536 bytes and gives up as soon as the limit is passed, so that a huge or
// endless file is not read into memory whole.
std::string ReadBoundedFile(const std::string& path) {
  // The pointer closes the file on every way out, including the exceptions thrown by Stop.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) Stop(path, "cannot open", std::strerror(errno));
  std::string bytes;
  char buffer[1 << 16];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, f.get());
    bytes.append(buffer, got);
    if (bytes.size() > MaxDesignFileBytes)
      Stop(path, "size", "larger than " + std::to_string(MaxDesignFileBytes) + " bytes; a design is a few kilobytes");
    // A short block means either the end of the file or an error, and ferror tells which. A file
    // of exactly 65536 bytes fills the first block and ends with a second one of 0 bytes.
    if (got < sizeof buffer) {
      if (std::ferror(f.get())) Stop(path, "cannot read", std::strerror(errno));
      break;
    }
  }
  return bytes;
}

}  // namespace fnav
