// fuzzynav-cli tune run as a user runs it: rows, the design file, the report, the
// validation, determinism over threads, bad options and Ctrl+C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "support/cli_runner.h"
#include "support/scratch_dir.h"

namespace {

using fnav::testing::CliResult;
using fnav::testing::Lines;
using fnav::testing::RunCli;

// Returns the bytes unchanged, as the tests compare files byte for byte. A file that cannot be
// opened gives an empty string and no error, which the Ctrl+C test relies on while it waits for
// rows.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliTune : public fnav::testing::ScratchDirTest {
 protected:
  CliTune() : ScratchDirTest("fuzzynav-cli-tune-") {}
};

// A small tune of every parameter of every system: a few candidates of eight episodes.
const std::string Small = "--budget 24 --episodes 8 --validation-episodes 8 --random-target --max-ticks 400";

TEST_F(CliTune, RowsDesignAndReportTellTheSameStory) {
  const CliResult r = RunCli("tune " + Small + " --output " + Path("best.json") + " --report " + Path("report.json"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> rows = Lines(r.Out);
  // The header, the start design as evaluation 0, and the 24 candidates of the budget.
  ASSERT_EQ(rows.size(), 1u + 1u + 24u);
  EXPECT_EQ(rows[0], "evaluation,cost,arrival_rate,mean_ticks,hits,best_cost");
  // Larger than any expected cost, so the first row sets the best.
  double best = 1e300;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::istringstream row(rows[i]);
    std::string field[6];
    for (std::string& f : field) std::getline(row, f, ',');
    EXPECT_EQ(std::stol(field[0]), static_cast<long>(i - 1));
    best = std::min(best, std::stod(field[1]));
    // best_cost is the lowest cost up to and including its own row, so it can never rise. Both
    // fields print the same number in the same way, which allows an exact comparison.
    EXPECT_EQ(std::stod(field[5]), best) << rows[i];
  }

  // The best design is a design file every command reads.
  const CliResult back = RunCli("design --design " + Path("best.json"));
  ASSERT_EQ(back.Status, 0) << back.Err;
  // Reading the design and writing it again must give the same bytes as the file that tune wrote.
  EXPECT_EQ(back.Out, ReadAll(Path("best.json")));

  const nlohmann::json report = nlohmann::json::parse(ReadAll(Path("report.json")));
  EXPECT_EQ(report["algorithm"], "isres");
  EXPECT_EQ(report["evaluations"], 24);
  EXPECT_EQ(report["interrupted"], false);
  // Row 1 is the start design. The text begins after its first comma, and stod stops at the next
  // one, which leaves the cost.
  EXPECT_DOUBLE_EQ(report["start"]["cost"].get<double>(), std::stod(rows[1].substr(rows[1].find(',') + 1)));
  EXPECT_DOUBLE_EQ(report["best"]["cost"].get<double>(), best);
  // The sum is 64 + 16 = 80, the count that the summary in the terminal test also names.
  EXPECT_EQ(report["parameters"], 4 * 16 + 4 + 4 + 5 + 3);
  ASSERT_TRUE(report["validation"].is_object());
  EXPECT_EQ(report["validation"]["first_seed"], 9);  // just after the training seeds 1..8
  EXPECT_EQ(report["validation"]["episodes"], 8);
  // So few candidates need not beat the start design, and without a better one there may be
  // nothing to list as changed.
  if (best < report["start"]["cost"].get<double>()) {
    EXPECT_FALSE(report["changed"].empty());
  }
  // The paired comparison on standard error, as compare reports it.
  EXPECT_NE(r.Err.find("validation on 8 held-out seeds from 9"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("arrival B-A: "), std::string::npos) << r.Err;
}

TEST_F(CliTune, ThreadsDoNotChangeOneByte) {
  std::string out[3], design[3], report[3];
  // The third run repeats the first with one thread. If it differs, the search itself is not
  // repeatable; if only the second differs, the threads are the cause.
  const char* threads[3] = {"1", "4", "1"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("t") + std::to_string(i);
    const CliResult r = RunCli("tune " + Small + " --systems 1,3 --threads " + threads[i] + " --output " +
                               Path((name + ".json").c_str()) + " --report " + Path((name + ".report").c_str()));
    ASSERT_EQ(r.Status, 0) << r.Err;
    out[i] = r.Out;
    design[i] = ReadAll(Path((name + ".json").c_str()));
    report[i] = ReadAll(Path((name + ".report").c_str()));
  }
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(out[i], out[0]);
    EXPECT_EQ(design[i], design[0]);
    // The runs write to different file names and use different thread counts, so the report can
    // contain neither.
    EXPECT_EQ(report[i], report[0]);
  }
  // Another seed is another search.
  const CliResult other = RunCli("tune " + Small + " --systems 1,3 --seed 2 --output " + Path("o.json"));
  ASSERT_EQ(other.Status, 0) << other.Err;
  EXPECT_NE(other.Out, out[0]);
}

// With no candidates the start design is the best one. It must come out exactly as the design
// command prints it, with nothing changed, and with 0 validation episodes the report holds null
// for the validation.
TEST_F(CliTune, ABudgetOfZeroWritesTheStartDesignUnchanged) {
  const CliResult r = RunCli("tune --budget 0 --episodes 4 --validation-episodes 0 --famm 5 --output " +
                             Path("same.json") + " --report " + Path("r.json"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Out).size(), 2u);  // the header and the start design
  EXPECT_NE(r.Err.find("budget of 0"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadAll(Path("same.json")), RunCli("design --famm 5").Out);
  const nlohmann::json report = nlohmann::json::parse(ReadAll(Path("r.json")));
  EXPECT_TRUE(report["changed"].empty());
  EXPECT_TRUE(report["validation"].is_null());
}

TEST_F(CliTune, BadOptionsGiveOneLineAndStatusTwoAndWriteNothing) {
  // Added to nearly every case so that the missing --output is not what gets refused. The same
  // file shows afterwards whether anything was written.
  const std::string out = " --output " + Path("never.json");
  // The seeds of one tune are consecutive. From 9007199254740000, 1000 episodes reach
  // 9007199254740999, which is past 2^53 = 9007199254740992, where a double no longer holds every
  // whole number and neighbouring seeds would become equal.
  const struct {
    std::string Args, Says;
  } cases[] = {
      {"tune --systems ''" + out, "no system to tune"},
      {"tune --systems 0,0" + out, "listed twice"},
      {"tune --systems 4" + out, "--systems"},
      {"tune --systems 1,x" + out, "--systems"},
      {"tune --tune vertices" + out, "sets, singletons or both"},
      {"tune --algorithm hill-climbing" + out, "isres"},
      {"tune --episodes 0" + out, "--episodes"},
      {"tune --budget -1" + out, "--budget"},
      {"tune --max-ticks 0" + out, "--max-ticks"},
      {"tune --validation-episodes -2" + out, "--validation-episodes"},
      {"tune --seed nan" + out, "--seed"},
      {"tune --seed 9007199254740000 --episodes 1000" + out, "cannot be told apart"},
      {"tune --validation-seed -9007199254740000 --validation-episodes 1000" + out, "cannot be told apart"},
      {"tune --target 10,10 --random-target" + out, "excludes"},
      {"tune", "--output"},
      {"tune --output " + Path("no/such/dir/x.json"), "cannot write"},
      {"tune --report " + Path("no/such/dir/r.json") + out, "cannot write"},
      {"tune --report ''" + out, "expected a file name"},
      {"tune --design " + Path("missing.json") + out, "missing.json"},
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Args << "\n" << r.Err;
    EXPECT_EQ(Lines(r.Err).size(), 1u) << c.Args << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << c.Args << "\n" << r.Err;
    // No header and no rows: even a report that cannot be written has to be noticed before the
    // search starts printing.
    EXPECT_TRUE(r.Out.empty()) << c.Args;
    EXPECT_FALSE(std::filesystem::exists(Path("never.json"))) << c.Args;
  }
}

TEST_F(CliTune, OnATerminalTheProgressIsShownAndClearedBeforeTheSummary) {
  // script(1) gives the tune a terminal for standard error.
  const std::string command = std::string("script -qec \"'") + FUZZYNAV_CLI_PATH + "' tune " + Small +
                              " --output " + Path("p.json") + " > /dev/null\" /dev/null";
  // Standard output of the tune goes to /dev/null, so the pipe carries only what it writes to the
  // terminal as standard error.
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string err;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
  // The -e option makes script return the status of its command, so 0 here means that the tune
  // itself succeeded.
  EXPECT_EQ(pclose(pipe), 0);
  // The carriage return lets each progress text overwrite the one before. Before the summary, the
  // escape sequence \033[K erases the rest of the line, so no progress text is left behind it.
  EXPECT_NE(err.find("\r24/24 candidates, "), std::string::npos) << err;
  EXPECT_NE(err.find(", best cost "), std::string::npos) << err;
  EXPECT_NE(err.find("\r\033[Ktuned 80 parameters over 24 candidates"), std::string::npos) << err;
}

TEST_F(CliTune, CtrlCWritesTheBestSoFarAndEndsWith130) {
  const std::string rows = Path("rows.csv"), err = Path("err.txt"), best = Path("best.json");
  // Forked by hand, because the test needs the process id to send the signal to and to name the
  // temporary file at the end.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child leaves with _exit so that it does not run the exit handlers or flush the buffers
    // it shares with the test program. Status 99 means that a redirection failed and 98 that the
    // program could not be started.
    if (!std::freopen(rows.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(99);
    ::execl(FUZZYNAV_CLI_PATH, FUZZYNAV_CLI_PATH, "tune", "--budget", "100000000", "--episodes", "4", "--random-target",
            "--threads", "2", "--output", best.c_str(), static_cast<char*>(nullptr));
    ::_exit(98);
  }
  // Wait until a few candidates are in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Six lines are the header, the start design and four candidates. Waiting for them keeps the
  // signal from arriving before the search is under way. The deadline bounds the wait, and the
  // signal is sent either way.
  while (Lines(ReadAll(rows)).size() < 6 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A shell also reports 130 for a program killed by SIGINT (128 + 2). This check tells the two
  // apart: the program must catch the signal and exit by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 130) << ReadAll(err);
  EXPECT_NE(ReadAll(err).find("interrupted"), std::string::npos) << ReadAll(err);
  const CliResult back = RunCli("design --design " + best);
  EXPECT_EQ(back.Status, 0) << back.Err;
  // The temporary name holds the process id, and no such file may remain beside the finished
  // design.
  EXPECT_FALSE(std::filesystem::exists(best + ".part-" + std::to_string(pid)));
}

}  // namespace
