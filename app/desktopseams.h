#pragma once

#include "arena/frmarena.h"

// The seams of the real desktop: the clock's time of day, a pause of the window's thread that
// leaves input and timer ticks for after it but gives way at once to a request to end the program
// (see desktopseams.cpp), the given sound service and settings file, and the primary screen's size.
ArenaSeams DesktopSeams(SoundService& sound, QString settingsPath);
