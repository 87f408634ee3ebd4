// What fuzzynav says about itself: its man page and the package are made from it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "platform/version.h"

namespace fnav::qt {
namespace {

TEST(AppVersionTest, NamesItselfAndTheProjectVersion) {
  const struct {
    const char* option;
    QString firstLine;
  } cases[] = {
      {"--version", QString("fuzzynav %1").arg(VersionText)},
      // Asked before the toolkit starts, Qt alone would not know the program's name.
      {"--help", "Usage: fuzzynav [options] [DESIGN]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    QProcess app;
    app.start(FUZZYNAV_APP_PATH, {c.option});
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_TRUE(app.readAllStandardError().isEmpty());
    const QStringList lines = QString::fromLocal8Bit(app.readAllStandardOutput()).split('\n');
    EXPECT_EQ(lines.value(0), c.firstLine);
  }
}

}  // namespace
}  // namespace fnav::qt
