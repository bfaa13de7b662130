#pragma once

#include <QLoggingCategory>

// What happened to own sets that the player is told another way, or not at all: quiet unless
// switched on with QT_LOGGING_RULES="twindle.sets.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcSets) // twindle.sets
