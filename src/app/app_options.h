#pragma once
// The desktop program's options, read and checked before the toolkit starts, so that a
// wrong one is reported even where no screen could be opened.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fnav::qt {

enum class AppMode { Window, Help, Version, Screenshot, MeasureTicks, Script };

struct AppRequest {
  AppMode Mode = AppMode::Window;
  QString Text;          // Help: the help text
  QString File;          // Screenshot: the picture's file
  QByteArray Format;     // Screenshot: PNG, JPEG or BMP, from the file's extension
  int Ticks = 50;        // Screenshot
  double Seconds = 0;    // MeasureTicks
  QString Script;        // Script: a known script's name
  QString Design;        // a design file to start with (Window, Screenshot, MeasureTicks)
};

// The longest measurement, a day: longer is a typing slip, and far longer would not fit
// the timer.
constexpr double MaxMeasureSeconds = 86400;

// Reads argv. Returns an empty string and fills `request`, or the one-line reason why
// the options are refused.
QString ReadRequest(const QStringList& arguments, AppRequest& request);

}  // namespace fnav::qt
