// The bash completion of fuzzynav-cli against what the program's help offers, so that a
// command or option cannot be added without being completed; and the generator against a
// help text with the shapes the program does not use yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/help_text.h"

namespace fnav {
namespace {

using testing::HelpCommands;
using testing::HelpEntries;
using testing::HelpEntry;
using testing::Lines;
using testing::RunCli;
using testing::RunShell;

// Runs completion scripts in a real bash and compares the words they offer with words taken from
// help text. Complete is the core: it sources a script, sets the cursor position by hand, calls
// the completion function and returns the offers sorted, so the expected lists are sorted too. The
// first test holds the built script against the program's live help; the second generates a script
// from fixture help texts through a stub program and walks a table of command lines. Both take a
// fresh folder from FolderWithADesign before completing file names and remove it at their end.
const std::string BuiltCompletion = FUZZYNAV_BUILD_DIR "/packaging/fuzzynav-cli.bash";

// Makes one shell word of any text. Nothing is special inside single quotes except the quote
// itself, which has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
// Quoting text that is already quoted works too, and Complete relies on that.
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The words bash offers when the cursor is at the end of the last word, sorted.
std::vector<std::string> Complete(const std::string& script, const std::vector<std::string>& words,
                                  const std::string& directory = ".") {
  // The words are quoted twice: here for the array literal that bash reads, and again as part of
  // the whole script handed to bash -c through the outer shell. Dropping either level would let
  // spaces or quotes in a word split it.
  std::string array;
  for (const std::string& w : words) array += " " + Quoted(w);
  // COMP_CWORD is the index of the last word, so words must hold at least one entry or size() - 1
  // wraps around. For {"prog", ""} it is 1, an empty word under the cursor. The cd comes before
  // the source, so a relative script path would be looked up in directory. The function name is
  // fixed, so a script generated for another program must define _fuzzynav_cli as well.
  const testing::CliResult r =
      RunShell("cd " + Quoted(directory) + " && bash -c " +
               Quoted("source " + Quoted(script) + " && COMP_WORDS=(" + array + ") && COMP_CWORD=" +
                      std::to_string(words.size() - 1) + " && _fuzzynav_cli && printf '%s\\n' \"${COMPREPLY[@]}\""));
  // The steps are chained with &&, so a script that fails to load or a function that returns
  // non-zero shows up here. A fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(r.Status, 0) << r.Err;
  std::vector<std::string> offered;
  // With an empty COMPREPLY, printf still prints its format once, giving a blank line. Dropping
  // blank lines turns that into an empty list, which is how "nothing offered" is compared.
  for (const std::string& line : Lines(r.Out))
    if (!line.empty()) offered.push_back(line);
  std::sort(offered.begin(), offered.end());
  return offered;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Both short and long spellings count as names, since the completion offers them side by side.
// Positionals are left out because their names are placeholders and not words a user types.
std::vector<std::string> OptionNames(const std::vector<HelpEntry>& entries) {
  std::vector<std::string> names;
  for (const HelpEntry& e : entries)
    if (!e.Positional) names.insert(names.end(), e.Names.begin(), e.Names.end());
  return Sorted(names);
}

// rfind with position 0 can match only at the start, so this is a prefix test. An empty prefix
// keeps the whole list, and the input order is kept, so a sorted list stays sorted.
std::vector<std::string> StartingWith(const std::vector<std::string>& words, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& w : words)
    if (w.rfind(prefix, 0) == 0) kept.push_back(w);
  return kept;
}

// A scratch folder of this process holding a design and a folder, for the completions
// that offer files.
std::string FolderWithADesign() {
  // The process id keeps test processes that run at the same time out of each other's folder.
  // Within one process the path is the same on every call, hence the rm -rf before the folder is
  // made.
  const std::string dir = ::testing::TempDir() + "fuzzynav_completion_" + std::to_string(::getpid());
  EXPECT_EQ(RunShell("rm -rf " + Quoted(dir) + " && mkdir -p " + Quoted(dir + "/sub") + " && echo '{}' > " +
                     Quoted(dir + "/a.fuzzynav")).Status, 0);
  return dir;
}

TEST(CompletionTest, OffersEveryCommandAndOptionTheHelpLists) {
  const std::string top = RunCli("--help").Out;
  const std::vector<std::string> commands = Sorted(HelpCommands(top));
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", ""}), commands);
  EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", "-"}), OptionNames(HelpEntries(top)));
  EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", "te"}), StartingWith(commands, "te"));

  const std::string dir = FolderWithADesign();
  // What completing the word "a" in the scratch folder may give: the design where a file is
  // wanted, and nothing elsewhere although a matching file lies there.
  const std::vector<std::string> design{"a.fuzzynav"}, nothing;
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::vector<HelpEntry> entries = HelpEntries(RunCli(command + " --help").Out);
    const std::vector<std::string> options = OptionNames(entries);
    // Without this, a help text that parsed to nothing would agree with a completion that offers
    // nothing.
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, "-"}), options);
    EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, "--"}), StartingWith(options, "--"));
    bool filePositional = false;
    for (const HelpEntry& e : entries) {
      // One positional that wants a file is enough. This has to be noted before the continue
      // below, which skips positionals and flags because neither has an option value to complete.
      if (e.Positional) filePositional = filePositional || e.WantsFile();
      if (e.Positional || !e.TakesValue()) continue;
      SCOPED_TRACE(e.Names.back() + " " + e.Type);
      // A value is due: a set's values, a file, or nothing to offer.
      const std::vector<std::string> choices = Sorted(e.Choices());
      if (!choices.empty()) {
        EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, e.Names.back(), ""}), choices);
        // Bash breaks words at '=', so --name= with the cursor behind it arrives as three words:
        // the name, "=" and an empty one. It must offer the same as the form with a space.
        EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, e.Names.back(), "=", ""}), choices);
      } else {
        EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, e.Names.back(), "a"}, dir),
                  e.WantsFile() ? design : nothing);
      }
    }
    EXPECT_EQ(Complete(BuiltCompletion, {"fuzzynav-cli", command, "a"}, dir), filePositional ? design : nothing)
        << "a positional";
  }
  RunShell("rm -rf " + Quoted(dir));
}

// A made-up program whose help holds what fuzzynav-cli's may hold tomorrow.
const char* const FixtureHelp = R"(prog: a fixture
Usage: prog [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Print the version

Subcommands:
  open                        Open one design file
  mix                         Mix designs
  join                        Join parts
)";
// Long left columns push the description to the next line, and "Excludes:" names a second option
// inside the entry. That second name must not be read as a spelling or a value: --quick stays a
// flag, while --famm takes 3 or 5.
const char* const FixtureOpenHelp = R"(Open one design file
Usage: prog open [OPTIONS] FILE

Positionals:
  FILE TEXT:FILE REQUIRED     the design

Options:
  -h,--help                   Print this help message and exit
  -o,--output TEXT            where to write
  -f,--famm INT:{3,5} Excludes: --quick
                              the rule matrix size
  --quick Excludes: --famm    be quick
  --seeds UINT:UINT in [1 - 100000000]
                              how many seeds
)";
// What an option takes shows in different places here: in its type, as with {fast->0,slow->1}, 3|5
// or TEXT:PATH, or, where the type is a bare TEXT, in its name or description. NAME and X,Y take a
// value too but must offer no files.
const char* const FixtureMixHelp = R"(Mix designs
Usage: prog mix [OPTIONS] NAME

Positionals:
  NAME TEXT REQUIRED          what to call it

Options:
  -h,--help                   Print this help message and exit
  --design TEXT               the design to start from
  --import TEXT ...           SYSTEM=FILE: one system from a file
  --mode ENUM:value in {fast->0,slow->1} OR {0,1}
                              speed
  --size 3|5                  the rule matrix
  --at X,Y Excludes: --anywhere
                              where
  --anywhere Excludes: --at   anywhere at all
  --summary TEXT              Write the summary as JSON to FILE
  --picture TEXT:PATH(non-existing)
                              a picture of it
)";
// The type and the description of this positional say nothing of a file; the word "files" is the
// one hint.
const char* const FixtureJoinHelp = R"(Join parts
Usage: prog join [OPTIONS] files...

Positionals:
  files TEXT ... REQUIRED
                              the parts to join

Options:
  -h,--help                   Print this help message and exit
)";

TEST(CompletionTest, TheGeneratorReadsEveryShapeOfHelp) {
  const std::string dir = FolderWithADesign();
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the shell reads it.
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
  };
  write("top.txt", FixtureHelp);
  write("open.txt", FixtureOpenHelp);
  write("mix.txt", FixtureMixHelp);
  write("join.txt", FixtureJoinHelp);
  // The stub picks a stored help text by its first argument and ignores the rest, so "open --help"
  // prints open.txt. It finds the texts beside itself through $0, whatever the working directory
  // is.
  write("prog",
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "case \"$1\" in --help) cat \"$here/top.txt\" ;; open) cat \"$here/open.txt\" ;; mix) cat \"$here/mix.txt\" ;; join) cat \"$here/join.txt\" ;; *) exit 2 ;; esac\n");
  const std::string script = dir + "/prog.bash";
  const testing::CliResult made = RunShell("chmod +x " + Quoted(dir + "/prog") + " && " + Quoted(FUZZYNAV_SOURCE_DIR "/packaging/make-bash-completion.sh") +
                                           " " + Quoted(dir + "/prog") + " " + Quoted(script));
  ASSERT_EQ(made.Status, 0) << made.Err;

  using Words = std::vector<std::string>;
  // words is the typed line with the program name first and the word under the cursor last;
  // offered is the expected result, empty for no offer. For {"prog", "open", "-f", ""} the cursor
  // is at index 3, right behind -f, so the values 3 and 5 are due.
  const struct {
    Words words, offered;
  } cases[] = {
      {{"prog", ""}, {"join", "mix", "open"}},
      {{"prog", "-"}, {"--help", "--version", "-h"}},
      {{"prog", "open", "-"}, {"--famm", "--help", "--output", "--quick", "--seeds", "-f", "-h", "-o"}},
      {{"prog", "--version", "open", "--q"}, {"--quick"}},        // options before the command
      {{"prog", "open", "--quick", "--s"}, {"--seeds"}},          // a flag takes no value
      {{"prog", "open", "-f", ""}, {"3", "5"}},                   // short and long spellings alike
      {{"prog", "open", "--famm", "=", ""}, {"3", "5"}},
      {{"prog", "open", "--seeds", ""}, {}},                      // a number: nothing to offer
      {{"prog", "open", "a."}, {"a.fuzzynav"}},                  // a FILE positional
      {{"prog", "open", "-o", "a."}, {"a.fuzzynav"}},            // an output goes to a file
      {{"prog", "open", "--output", "su"}, {"sub"}},
      {{"prog", "mix", "--design", "a"}, {"a.fuzzynav"}},        // so does a design
      {{"prog", "mix", "--import", "1", "=", "a."}, {"a.fuzzynav"}},  // SYSTEM=FILE
      {{"prog", "mix", "--design", "=", "a."}, {"a.fuzzynav"}},
      {{"prog", "mix", "a."}, {}},                               // a name is not a file
      {{"prog", "mix", "--mode", ""}, {"fast", "slow"}},         // the names a user types
      {{"prog", "mix", "--size", ""}, {"3", "5"}},
      {{"prog", "mix", "--at", "a"}, {}},                        // a point, not a flag nor a file
      {{"prog", "mix", "--anywhere", "--s"}, {"--size", "--summary"}},
      {{"prog", "mix", "--summary", "a."}, {"a.fuzzynav"}},      // "to FILE"
      {{"prog", "mix", "--picture", "a."}, {"a.fuzzynav"}},      // CLI11's path check
      {{"prog", "join", "a."}, {"a.fuzzynav"}},                  // files, described a line down
      {{"prog", "nosuch", "-"}, {}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    // The folder now also holds the help texts, the stub and the script. The prefixes used in the
    // table, "a", "a." and "su", match none of them, so new fixture files must avoid those
    // beginnings.
    EXPECT_EQ(Complete(script, c.words, dir), Sorted(c.offered));
  }
  RunShell("rm -rf " + Quoted(dir));
}

}  // namespace
}  // namespace fnav
