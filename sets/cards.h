#pragma once

#include <QString>
#include <vector>

// A card's files in its set's folder: a picture as stem-72.png, stem-108.png and stem-144.png (one
// for each tile size), a sound as stem.wav.
QString PictureFileName(const QString& stem, int tileSize);
QString SoundFileName(const QString& stem);

// Decodes a picture once (PNG, JPEG, WebP, BMP, GIF's first frame, SVG), crops it to its central
// square and stores it at every tile size in folder under stem. Returns why it could not, for the
// player, naming the file; empty when done.
QString PreparePicture(const QString& sourcePath, const QString& folder, const QString& stem);

// Decodes a sound (WAV, FLAC, Ogg Vorbis, MP3) and stores it in folder under stem as 16-bit mono
// PCM WAVE at its own rate, the form the game's sound service plays. Empty when done.
QString PrepareSound(const QString& sourcePath, const QString& folder, const QString& stem);

// Stores a recorded sound (16-bit mono samples at rate) in folder under stem, as PrepareSound
// stores a decoded file. Empty when done; the reason otherwise.
QString StoreSound(const std::vector<short>& mono, int rate, const QString& folder, const QString& stem);

// Whether a stored file is what a set may hold: a PNG tile picture of exactly that size, or a WAVE
// sound the game can play within the length bound. Empty when it is; the reason otherwise.
QString CheckTilePicture(const QString& path, int tileSize);
QString CheckSound(const QString& path);
