// Ending the program from awkward places: the real program runs a scripted session in
// a child process, which reaches the situation, says so, and ends the program with Esc,
// the Exit command, its Ctrl+X shortcut or the main window's close box. The process
// must end promptly with status 0 and, in the sanitizer build, without a report.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <string>

namespace fnav::qt {
namespace {

struct EndingCase {
  const char* Script;
  const char* Says;  // proves the session reached its situation before it ended
  const char* AlsoSays = nullptr;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.Script; }

class ProgramEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ProgramEndingTest, EndsPromptlyWithStatusZeroAndNoSanitizerReport) {
  const EndingCase& c = GetParam();
  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  app.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  app.start(FUZZYNAV_APP_PATH, {"--script", c.Script});
  ASSERT_TRUE(app.waitForStarted(10000));
  const bool finished = app.waitForFinished(30000);
  if (!finished) app.kill();
  const std::string out = app.readAllStandardOutput().toStdString();
  const std::string err = app.readAllStandardError().toStdString();
  ASSERT_TRUE(finished) << "still running after 30 s\nstdout:\n" << out << "\nstderr:\n" << err;
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(app.exitCode(), 0) << err;
  EXPECT_NE(out.find(std::string(c.Script) + ": " + c.Says), std::string::npos) << out;
  if (c.AlsoSays) {
    EXPECT_NE(out.find(c.AlsoSays), std::string::npos) << out;
  }
  for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer", "did not end"})
    EXPECT_EQ(err.find(report), std::string::npos) << err;

  // From the key or the command to the end of the event loop, nested handlers and all.
  const QRegularExpression left(QString(c.Script) + R"(: left the event loop ([0-9.]+) ms after the)");
  const QRegularExpressionMatch m = left.match(QString::fromStdString(out));
  ASSERT_TRUE(m.hasMatch()) << out;
  EXPECT_LT(m.captured(1).toDouble(), 10000) << out;
  std::printf("%s: ended %.1f ms after the key or command, process gone after %.0f ms\n", c.Script,
              m.captured(1).toDouble(), clock.nsecsElapsed() / 1e6);
}

const EndingCase Cases[] = {
    {"end-nested-esc", "in a pass at depth 3; ending with esc"},
    {"end-nested-exit", "in a pass at depth 3; ending with exit"},
    {"end-nested-ctrlx", "in a pass at depth 3; ending with ctrlx"},
    {"end-nested-close", "in a pass at depth 3; ending with close"},
    {"end-hitwait-esc", "waiting after the hit, \"Robot Hit!\" shown; ending with esc"},
    {"end-hitwait-exit", "waiting after the hit, \"Robot Hit!\" shown; ending with exit"},
    {"end-hitwait-ctrlx", "waiting after the hit, \"Robot Hit!\" shown; ending with ctrlx"},
    {"end-hitwait-close", "waiting after the hit, \"Robot Hit!\" shown; ending with close"},
    {"end-drag-esc", "a vertex held in the sets editor; ending with esc"},
    {"end-drag-exit", "a vertex held in the sets editor; ending with exit"},
    {"end-drag-ctrlx", "a vertex held in the sets editor; ending with ctrlx"},
    {"end-drag-close", "a vertex held in the sets editor; ending with close"},
    {"end-windows-esc", "4 windows open during a run; ending with esc"},
    {"end-windows-exit", "4 windows open during a run; ending with exit"},
    {"end-windows-ctrlx", "4 windows open during a run; ending with ctrlx"},
    {"end-windows-close", "4 windows open during a run; ending with close"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ProgramEndingTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                           std::string name = info.param.Script;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace fnav::qt
