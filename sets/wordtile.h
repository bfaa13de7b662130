#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// A word card's face as the board shows it face up: the word in large, clear bold letters on
// white, as large as the tile allows. A phrase wraps at its spaces; a word too long for one line
// at a size a child reads at a glance is broken over two or three lines of about equal length
// (between letters, never inside one). The editor's preview and the game's deal draw it with this
// one function, so the two always agree.
QImage DrawWordTile(const QString& word, int tileSize);

// How a word is laid out on a tile: the font's pixel size and the lines.
struct WordTileLayout {
    int pixelSize = 0;
    QStringList lines;
    bool narrow = false; // drawn with the narrow margin
};
WordTileLayout LayOutWordTile(const QString& word, int tileSize);

// The smallest font a child reads at a glance on a tile of that size: a sixth of the tile (12
// pixels on the smallest tile of 72). A word is drawn smaller only when it cannot fit otherwise,
// which the editor warns of while the word is typed.
int WordTileReadingSize(int tileSize);
