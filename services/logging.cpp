/*
 * Defines the three log categories, which stay silent below warning by default.
 */
#include "services/logging.h"

Q_LOGGING_CATEGORY(lcSound, "twindle.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "twindle.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcProgress, "twindle.progress", QtWarningMsg)
