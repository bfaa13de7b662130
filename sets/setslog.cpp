/*
 * Defines the own-sets log category, which by default passes warnings and worse.
 */
#include "sets/setslog.h"

Q_LOGGING_CATEGORY(lcSets, "twindle.sets", QtWarningMsg)
