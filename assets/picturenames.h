#pragma once

#include <QString>

// The short name of a catalogue picture in the player's words ("an apple", "A and a", "the numeral
// three"), as a screen reader says it; found without regard to case. An empty text for a name
// that is no tile picture.
QString PictureSpokenName(const QString& name);
