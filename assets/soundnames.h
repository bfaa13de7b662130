#pragma once

#include <QString>

// The name of a built-in sound in the player's words ("the note A", "a rock beat"), as a printed
// Sounds card shows it; found without regard to case. An empty text for a name that is no tile sound.
QString SoundSpokenName(const QString& name);
