// fuzzynav DESIGN: the desktop program started with a design file, in each of its modes.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace fnav::qt {
namespace {

// Status is the exit code only after a normal exit; a crash leaves -1, which matches neither the 0
// nor the 2 expected below.
struct Outcome {
  int Status = -1;
  QByteArray Err;
};

// A given home moves the data and config locations below it, so that whatever the program writes
// there can be looked for afterwards.
Outcome RunApp(const QStringList& arguments, const QString& home = {}) {
  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  if (!home.isEmpty()) {
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
  }
  app.setProcessEnvironment(env);
  app.start(FUZZYNAV_APP_PATH, arguments);
  if (!app.waitForFinished(20000)) app.kill();
  return {app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1, app.readAllStandardError()};
}

TEST(AppDesignTest, StartsWithAGoodDesignAndRefusesABadOneBeforeAnyWindow) {
  QTemporaryDir dir;
  const QString empty = dir.filePath("empty.json"), missing = dir.filePath("missing.json");
  QFile(empty).open(QIODevice::WriteOnly);
  // Standard error is compared whole, so one extra line fails a case. In the last case the second
  // argument is refused with no word on the file's content.
  const struct {
    QStringList arguments;
    QByteArray err;
  } bad[] = {
      {{empty}, empty.toLocal8Bit() + ": line 1: the file is empty\n"},
      {{missing, "--screenshot", dir.filePath("a.png")}, missing.toLocal8Bit() + ": cannot open: No such file or directory\n"},
      {{"--measure-ticks", "0.2", empty}, empty.toLocal8Bit() + ": line 1: the file is empty\n"},
      {{empty, empty}, "fuzzynav: unexpected argument '" + empty.toLocal8Bit() + "'\n"},
  };
  for (const auto& c : bad) {
    const Outcome o = RunApp(c.arguments);
    EXPECT_EQ(o.Status, 2) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(o.Err, c.err);
  }
  // The second case asked for this picture, so a refused design must stop the run before drawing.
  EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));

  // The good design comes from the command line program, so this also checks that the desktop
  // program reads what the other one writes.
  QProcess cli;
  cli.start(FUZZYNAV_CLI_PATH, {"design", "--famm", "5"});
  ASSERT_TRUE(cli.waitForFinished(20000));
  const QString good = dir.filePath("five.json");
  {
    // The inner block closes the file, which flushes it, before the program is started on it.
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cli.readAllStandardOutput());
  }
  // Nothing creates this folder beforehand, so whatever is found below it later was written by the
  // run.
  const QString home = dir.filePath("home");
  const Outcome o = RunApp({good, "--screenshot", dir.filePath("b.png"), "--ticks", "3"}, home);
  EXPECT_EQ(o.Status, 0) << o.Err.toStdString();
  EXPECT_TRUE(QFile::exists(dir.filePath("b.png")));
  // A picture is no session of the user's: no recovery file, no recent design.
  EXPECT_FALSE(QFileInfo::exists(home + "/data")) << "wrote under the user's data location";
  EXPECT_FALSE(QFileInfo::exists(home + "/config/fuzzynav")) << "wrote the user's settings";
}

}  // namespace
}  // namespace fnav::qt
