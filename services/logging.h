#pragma once

#include <QLoggingCategory>

// What the services did instead of what was asked, when nothing tells the player: quiet unless
// switched on, for example with QT_LOGGING_RULES="twindle.*.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcSound)    // twindle.sound
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // twindle.settings
Q_DECLARE_LOGGING_CATEGORY(lcProgress) // twindle.progress
