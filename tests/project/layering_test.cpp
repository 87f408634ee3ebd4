// The source folders' layering, read from their includes: a folder includes only folders
// on its own level or below it, and each outside library stays in the folders that own
// it. docs/architecture.md describes the same table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fnav {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> Level = {
    {"numeric", 1}, {"platform", 1}, {"fuzzy", 2},      {"world", 2},   {"knowledge", 3}, {"design", 3},
    {"rendering", 3}, {"simulation", 4}, {"evaluation", 5}, {"windows", 6}, {"cli", 6},        {"app", 7},
};

struct Library {
  const char* name;
  std::regex header;
  std::set<std::string> folders;
};

// Every project include of every source file: (folder of the file, file, included text).
struct Include {
  std::string folder, file, target;
  bool quoted;
};
std::vector<Include> AllIncludes() {
  std::vector<Include> all;
  const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& dir : fs::directory_iterator(FUZZYNAV_SOURCE_DIR "/src")) {
    if (!dir.is_directory()) continue;
    for (const auto& f : fs::directory_iterator(dir.path())) {
      std::ifstream in(f.path());
      std::smatch m;
      for (std::string text; std::getline(in, text);)
        if (std::regex_search(text, m, line))
          all.push_back({dir.path().filename().string(), f.path().filename().string(), m[2], m[1] == "\""});
    }
  }
  return all;
}

TEST(LayeringTest, EveryFolderHasALevel) {
  for (const auto& dir : fs::directory_iterator(FUZZYNAV_SOURCE_DIR "/src"))
    if (dir.is_directory()) {
      EXPECT_TRUE(Level.count(dir.path().filename().string())) << dir.path();
    }
}

TEST(LayeringTest, FoldersIncludeOnlyTheirLevelAndBelow) {
  int checked = 0;
  for (const Include& i : AllIncludes()) {
    if (!i.quoted || !Level.count(i.folder)) continue;
    const std::string target = i.target.substr(0, i.target.find('/'));
    if (!Level.count(target)) continue;  // a file beside it or a generated one
    ++checked;
    EXPECT_LE(Level.at(target), Level.at(i.folder)) << i.folder << "/" << i.file << " includes " << i.target;
  }
  EXPECT_GT(checked, 50);
}

TEST(LayeringTest, OutsideLibrariesStayInTheirFolders) {
  const Library libraries[] = {
      {"Qt", std::regex("^Q[A-Za-z]*(/|$)"), {"windows", "app"}},
      {"fuzzylite", std::regex("^fl/"), {"design"}},
      {"nlohmann json", std::regex("^nlohmann/"), {"design"}},
      {"NLopt", std::regex("^nlopt"), {"evaluation"}},
      {"CLI11", std::regex("^CLI/"), {"cli"}},
  };
  const std::vector<Include> all = AllIncludes();
  for (const Library& lib : libraries) {
    SCOPED_TRACE(lib.name);
    for (const Include& i : all)
      if (!i.quoted && std::regex_search(i.target, lib.header)) {
        EXPECT_TRUE(lib.folders.count(i.folder)) << i.folder << "/" << i.file << " includes <" << i.target << ">";
      }
  }
}

}  // namespace
}  // namespace fnav
