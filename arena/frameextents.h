#pragma once

#include <QMargins>
#include <QWidget>

// The frame that the window manager has put round a window, as it reports it on the X display
// (left, top, right and bottom widths in pixels); none on other platforms, for a hidden window or
// before the window manager has framed the window. Qt's own idea of the frame can lag behind: read
// while the frame was still being built, it can stay at nothing.
QMargins WindowManagerFrame(const QWidget* window);
