// What `cmake --install` puts in place, checked in a scratch prefix the way a desktop, man
// and the reader of the docs will look for it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/version.h"
#include "support/cli_runner.h"
#include "support/help_text.h"

namespace fnav {
namespace {

using testing::Lines;
using testing::RunCli;
using testing::RunShell;

// Installs the build into a scratch prefix and examines the result as its users would: file modes,
// the version the tool prints, the changelog, README links, man pages and the desktop entry. The
// first call of Prefix() runs the install and later calls share it, so the tests read one common
// tree and must not change it. Installed() turns a relative path into one in that tree. This flag
// says whether the build includes the desktop program; without it, those files must be absent and
// the tests about them are skipped.
constexpr bool WithGui = FUZZYNAV_WITH_GUI;

// Reads in binary, so the PNG's bytes come through unchanged. A file that cannot be opened gives
// an empty string and no failure of its own; the callers' checks on the content have to catch
// that.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The build installed once per test process into a prefix of its own, removed at its end.
struct ScratchPrefix {
  std::string Path = ::testing::TempDir() + "fuzzynav_install_" + std::to_string(::getpid());
  // Clears the folder first, so a file left by an earlier run cannot stand in for one the install
  // no longer puts there. Fatal assertions do not work in a constructor, so a failed install is
  // reported and the tests go on to fail on what they look for.
  ScratchPrefix() {
    const testing::CliResult r = RunShell("rm -rf '" + Path + "' && '" FUZZYNAV_CMAKE "' --install '" FUZZYNAV_BUILD_DIR
                                          "' --prefix '" + Path + "'");
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
  }
  ~ScratchPrefix() { std::system(("rm -rf '" + Path + "'").c_str()); }
};
// The static is built on the first call, which happens inside a running test, so an install
// failure is reported there. It is destroyed when the process exits, and the returned reference
// holds until then.
const std::string& Prefix() {
  static const ScratchPrefix prefix;
  return prefix.Path;
}

std::string Installed(const std::string& relative) { return Prefix() + "/" + relative; }

// A man page as roff text: help2man escapes every '-' of an option.
std::string ManPage(const std::string& name) {
  // With -dc gzip writes to standard output and leaves the installed file in place for the other
  // tests.
  const testing::CliResult r = RunShell("gzip -dc '" + Installed("share/man/man1/" + name + ".1.gz") + "'");
  EXPECT_EQ(r.Status, 0) << r.Err;
  return r.Out;
}
// In the replacement text only '$' is special, so the backslash is taken literally: --help becomes
// \-\-help. Searching a page for the unescaped form would find nothing.
std::string Roff(const std::string& option) { return std::regex_replace(option, std::regex("-"), "\\-"); }

TEST(InstallTest, PutsEachFileWhereItIsLookedFor) {
  // gui marks what belongs to the desktop program; executable is the expected state of the owner's
  // execute bit.
  struct Case {
    const char* path;
    bool gui, executable;
  };
  const Case cases[] = {
      {"bin/fuzzynav-cli", false, true},
      {"share/man/man1/fuzzynav-cli.1.gz", false, false},
      {"share/bash-completion/completions/fuzzynav-cli", false, false},
      {"share/doc/fuzzynav/README.md", false, false},
      {"share/doc/fuzzynav/changelog.gz", false, false},
      {"bin/fuzzynav", true, true},
      {"share/man/man1/fuzzynav.1.gz", true, false},
      {"share/applications/fuzzynav.desktop", true, false},
      {"share/mime/packages/fuzzynav.xml", true, false},
      {"share/icons/hicolor/scalable/apps/fuzzynav.svg", true, false},
      {"share/icons/hicolor/256x256/apps/fuzzynav.png", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    struct stat s {};
    const bool there = ::stat(Installed(c.path).c_str(), &s) == 0;
    if (c.gui && !WithGui) {
      EXPECT_FALSE(there) << "a core-only build installs no part of the desktop program";
      continue;
    }
    ASSERT_TRUE(there);
    EXPECT_GT(s.st_size, 0);
    // Compared in both directions: a program without the execute bit fails, and so does a data
    // file that has it.
    EXPECT_EQ((s.st_mode & S_IXUSR) != 0, c.executable);
  }
  // The installed tool is the one just built.
  const testing::CliResult r = RunShell("'" + Installed("bin/fuzzynav-cli") + "' --version");
  EXPECT_EQ(r.Out, std::string("fuzzynav-cli ") + VersionText + "\n");
}

TEST(InstallTest, TheChangelogsNewestEntryIsThisVersion) {
  const testing::CliResult r = RunShell("gzip -dc '" + Installed("share/doc/fuzzynav/changelog.gz") + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  // An empty changelog must stop here, as lines[0] is read next. The prefix it is compared with
  // ends in ") ", so version 1.2 does not pass on an entry for 1.20.
  ASSERT_FALSE(lines.empty());
  // A new version needs its entry: Debian takes the package's history from here.
  EXPECT_EQ(lines[0].rfind(std::string("fuzzynav (") + VersionText + ") ", 0), 0u) << lines[0];
}

TEST(InstallTest, TheReadmesLinksLeadToInstalledFiles) {
  const std::string docs = Installed("share/doc/fuzzynav/");
  const std::string readme = Read(docs + "README.md");
  // Captures the target of a Markdown link: "](docs/a.md)" gives docs/a.md. The class excludes ':'
  // and '#', so a target with a scheme or an anchor does not match at all.
  const std::regex link(R"(\]\(([^):#]+)\))");
  int relative = 0;
  for (auto m = std::sregex_iterator(readme.begin(), readme.end(), link); m != std::sregex_iterator(); ++m) {
    const std::string target = (*m)[1];
    // A target can still name a host without a scheme, starting with "//"; that is no installed
    // file.
    if (target.find("//") != std::string::npos) continue;
    ++relative;
    EXPECT_EQ(::access((docs + target).c_str(), R_OK), 0) << target;
  }
  // If the README could not be read or the pattern stopped matching, the loop would check nothing
  // and pass; the count prevents that.
  EXPECT_GT(relative, 0) << "the README links its pictures and docs";
}

TEST(InstallTest, TheManPageOfTheToolHasEveryCommandAndOption) {
  const std::string page = ManPage("fuzzynav-cli");
  EXPECT_NE(page.find(std::string("\"fuzzynav-cli ") + VersionText + "\""), std::string::npos) << "the version in the header";
  const std::vector<std::string> commands = testing::HelpCommands(RunCli("--help").Out);
  ASSERT_FALSE(commands.empty());
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const auto start = page.find(".SS \"" + command + "\"\n");
    ASSERT_NE(start, std::string::npos);
    // The command's section runs to the next line that starts with .S, a heading of either level.
    // For the last section find gives npos and substr stops at the end of the page. Without the
    // cut, an option documented under another command would count for this one.
    const std::string part = page.substr(start, page.find("\n.S", start + 1) - start);
    for (const testing::HelpEntry& e : testing::HelpEntries(RunCli(command + " --help").Out))
      for (const std::string& name : e.Names) EXPECT_NE(part.find(Roff(name)), std::string::npos) << name;
  }
}

TEST(InstallTest, TheManPageOfTheDesktopProgramHasEveryOption) {
  if (!WithGui) GTEST_SKIP() << "core-only build";
  const std::string page = ManPage("fuzzynav");
  EXPECT_NE(page.find(std::string("\"fuzzynav ") + VersionText + "\""), std::string::npos) << "the version in the header";
  const testing::CliResult help = RunShell("'" + Installed("bin/fuzzynav") + "' --help");
  ASSERT_EQ(help.Status, 0);
  // Group 2 is the option. It has to start the text or follow a space or comma, so a dash inside a
  // word is not taken for one.
  const std::regex option(R"((^|[ ,])(--?[a-z][a-z-]*))");
  int options = 0;
  for (const std::string& line : Lines(help.Out)) {
    if (line.rfind("  -", 0) != 0) continue;
    // The names end at the first double space after the indent; the search starts at 2 to step
    // over the indent itself. "  -h, --help  Show help" is cut to "  -h, --help", which gives two
    // options, and a dash in the description is not read.
    const std::string names = line.substr(0, line.find("  ", 2));
    for (auto m = std::sregex_iterator(names.begin(), names.end(), option); m != std::sregex_iterator(); ++m, ++options)
      EXPECT_NE(page.find(Roff((*m)[2])), std::string::npos) << (*m)[2];
  }
  // Guards against a help layout in which the filters above match no line and nothing gets
  // compared.
  EXPECT_GE(options, 3);
  EXPECT_EQ(page.find(Roff("--script")), std::string::npos) << "the tests' sessions stay out of a user's page";
}

// The key must begin a line and be followed directly by '=', so "Exec" does not match TryExec= and
// a translated Name[de]= does not answer for "Name". The first match wins, and an absent key gives
// the same empty string as an empty value. The key goes into the pattern unescaped, so it must be
// plain letters.
std::string DesktopKey(const std::string& entry, const std::string& key) {
  std::smatch m;
  const std::regex line("(^|\n)" + key + "=([^\n]*)");
  return std::regex_search(entry, m, line) ? m[2].str() : "";
}

TEST(InstallTest, TheDesktopEntryIsValidAndNamesWhatIsInstalled) {
  if (!WithGui) GTEST_SKIP() << "core-only build";
  const std::string desktop = Installed("share/applications/fuzzynav.desktop");
  const testing::CliResult valid = RunShell("desktop-file-validate '" + desktop + "'");
  EXPECT_EQ(valid.Status, 0) << valid.Out << valid.Err;
  const std::string entry = Read(desktop);

  // The program it starts, with the one file a file manager hands it.
  const std::string exec = DesktopKey(entry, "Exec");
  EXPECT_EQ(exec, "fuzzynav %f");
  // The command is what stands before the first space: "fuzzynav %f" gives fuzzynav.
  EXPECT_EQ(::access(Installed("bin/" + exec.substr(0, exec.find(' '))).c_str(), X_OK), 0);

  // Its icon, by name, in the theme at both sizes; the PNG is 256 px square.
  const std::string icon = DesktopKey(entry, "Icon");
  ASSERT_FALSE(icon.empty());
  EXPECT_EQ(::access(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg").c_str(), R_OK), 0);
  const std::string png = Read(Installed("share/icons/hicolor/256x256/apps/" + icon + ".png"));
  // A PNG has an 8-byte signature, then the header chunk's length and type at 4 bytes each, then
  // the width at byte 16 and the height at byte 20. The reads below therefore reach up to byte 23.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG numbers are big-endian: 256 is stored as 0, 0, 1, 0. The casts keep a byte above 127 from
  // being sign-extended where char is signed, which would set the higher bits too.
  const auto be32 = [&](std::size_t at) {
    return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 | (unsigned char)png[at + 2] << 8 |
           (unsigned char)png[at + 3];
  };
  EXPECT_EQ(be32(16), 256u);
  EXPECT_EQ(be32(20), 256u);

  // Each type it opens is one the installed MIME data defines, by the design's extension.
  const std::string mime = ::testing::TempDir() + "fuzzynav_mime_" + std::to_string(::getpid());
  // Builds a private MIME database from the installed package file, so the result does not depend
  // on the types known to the machine. update-mime-database writes globs2 with lines of the form
  // weight:type:pattern.
  const testing::CliResult db =
      RunShell("rm -rf '" + mime + "' && mkdir -p '" + mime + "/packages' && cp '" +
               Installed("share/mime/packages/fuzzynav.xml") + "' '" + mime + "/packages/' && update-mime-database '" +
               mime + "'");
  ASSERT_EQ(db.Status, 0) << db.Err;
  const std::string globs = Read(mime + "/globs2");
  const std::string types = DesktopKey(entry, "MimeType");
  ASSERT_FALSE(types.empty());
  std::istringstream list(types);
  // The list may end in ';' without yielding an empty last type, as getline then finds nothing
  // more to read. The ':' before the type and the newline after the pattern make the match cover
  // the whole type and the whole extension.
  for (std::string type; std::getline(list, type, ';');)
    EXPECT_NE(globs.find(":" + type + ":*.fuzzynav\n"), std::string::npos) << type << " in\n" << globs;
  RunShell("rm -rf '" + mime + "'");
}

}  // namespace
}  // namespace fnav
