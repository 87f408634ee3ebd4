#pragma once
// The desktop program's non-interactive modes: a picture of the running simulator,
// a measurement of the sustained tick rate, and scripted sessions used by the tests.
#include <QByteArray>
#include <QString>

namespace fnav::qt {

class MainWindow;

// Chooses Game, runs `ticks` timer ticks as fast as possible and saves the window in
// `format` (PNG, JPEG, BMP), whole or not at all. Returns the exit status; reports a
// failure on standard error.
int TakeScreenshot(MainWindow& window, const QString& file, const QByteArray& format, int ticks);

// Runs Game at a 1 ms interval in the real event loop for `seconds` and prints the
// ticks per second and the peak resident memory.
int MeasureTicks(MainWindow& window, double seconds);

// A scripted session (see exit_scripts.h for the names); returns -1 for an unknown
// name, otherwise arranges the events and returns 0 before the event loop runs.
int StartScript(MainWindow& window, const QString& name);

}  // namespace fnav::qt
