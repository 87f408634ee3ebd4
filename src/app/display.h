#pragma once
// Which platform the toolkit opens. Every mode asks for the one the user or the session
// would get, with the off-screen platform behind it, so that a display that cannot be
// opened never aborts the program: the pictures and measurements are drawn off screen,
// and the window mode says why it cannot start.
#include <QString>

namespace fnav::qt {

// Before the toolkit starts. Returns true when the off-screen platform was put behind
// the requested one (false when the user asked for it).
bool PutOffscreenBehind();

// After the toolkit started: it fell back to drawing off screen.
bool FellBackOffscreen(bool offscreenBehind);

// "cannot open the display ':99'; use --screenshot FILE to draw off screen"
QString NoDisplayMessage();

}  // namespace fnav::qt
