#pragma once

#include <QImage>
#include <QString>

// A word card's face as the board shows it face up: the word in large, clear bold letters on
// white, wrapped at spaces and made as large as the tile allows. The editor's preview and the
// game's deal draw it with this one function, so the two always agree.
QImage DrawWordTile(const QString& word, int tileSize);
