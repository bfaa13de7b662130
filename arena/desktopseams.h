#pragma once

#include "frmarena.h"

// The seams of the real desktop: the clock's time of day, a pause that sleeps the window's
// thread, the given sound service and settings file, and the primary screen's size.
ArenaSeams DesktopSeams(SoundService& sound, QString settingsPath);
