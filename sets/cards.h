#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

// A card's files in its set's folder: a picture as stem-72.png, stem-108.png and stem-144.png (one
// for each tile size), a sound as stem.wav.
QString PictureFileName(const QString& stem, int tileSize);
QString SoundFileName(const QString& stem);

// Decodes a picture once (PNG, JPEG, HEIC, WebP, BMP, GIF's first frame, SVG), crops it to its central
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

// Why a sound of that form cannot be a card, as words that follow its name ("is longer than 10
// seconds"): a format the game's sound service does not play safely (4 to 96 kHz, one or two
// channels) or more than 10 seconds. Empty when it can. Every way a sound enters a set asks this:
// import, a set read from disk, and the editor's sound files and recordings.
QString CheckSoundFormat(int rate, int channels, qint64 frames);

// The same for a stored WAVE image: also refused when it is no WAVE the sound service reads.
QString CheckSoundImage(QByteArrayView image);
