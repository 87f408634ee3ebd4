#pragma once
// Scripted sessions that end the program from awkward places, and idle sessions for
// measuring what the program costs while nothing happens. The tests start the program
// with `--script NAME` and read what the session prints.
#include <functional>

#include <QString>

namespace fnav::qt {

class MainWindow;

// "end-<situation>-<way>": situation nested (three passes inside each other), hitwait
// (the run waiting after a hit), drag (a vertex held in the sets editor) or windows
// (every window open during a run); way esc, exit (the menu), ctrlx (its shortcut) or
// close (the main window's close box).
// "idle-hitwait", "idle-trackxy" and "idle-trackxy-fast" sit still for the given
// seconds and then choose Exit. Null for another name.
std::function<void(MainWindow&)> EndingScript(const QString& name);

// How long the idle sessions sit still, in seconds.
constexpr int IdleSeconds = 8;

}  // namespace fnav::qt
