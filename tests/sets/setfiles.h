#pragma once
// Files the own-set tests make for themselves: pictures, sounds and archives.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A picture red in its central square and blue on the longer sides.
QImage RedSquareOnBlue(int width, int height);
QByteArray PngBytes(const QImage& img);
// A PNG whose header claims that size, with a correct checksum and almost no pixels.
QByteArray PngClaiming(int width, int height);
// A HEIC photo of the picture, encoded by libheif (HEVC) as a phone stores it, marked to be shown
// turned or mirrored as `orientation` says (libheif's heif_orientation: 1 upright, 6 turned a
// quarter clockwise, ...); the bytes, or empty when no HEVC encoder is there.
QByteArray HeicBytes(const QImage& img, int orientation = 1);
// A GIF of two 8 × 8 frames, red then blue.
QByteArray RedThenBlueGif();
// A 440 Hz tone at half scale, written by libsndfile in that format.
void WriteTone(const QString& path, int format, int rate, int channels, double seconds);
// A PCM WAVE image of silence written byte by byte, so that it may claim any rate and channels,
// even those no sound library would write.
QByteArray WaveImage(int rate, int channels, int bits, int frames);

// One entry of an archive a test builds; what a hostile file could hold.
struct ZipEntry {
    enum class Kind { File, Folder, Symlink, CharDevice };
    ZipEntry(QString name, QByteArray bytes = {}, Kind type = Kind::File, QString target = {}, bool declareSize = true)
        : Name(std::move(name)), Bytes(std::move(bytes)), Type(type), Target(std::move(target)), DeclareSize(declareSize) {}
    QString Name;
    QByteArray Bytes;
    Kind Type = Kind::File;
    QString Target;       // of a link
    bool DeclareSize = true; // false: the header leaves the size for after the data
};
QByteArray MakeZip(const std::vector<ZipEntry>& entries);
// Every file and folder under path, relative to it, with its size: a tree to compare.
QStringList TreeOf(const QString& path);

// A named pipe put where a set's file belongs. A reader that opens it waits for a writer; after
// `patience` the guard plays that writer, again and again, so that a test that would hang fails
// instead, and Waited() says a reader had to be freed.
class PipeInPlace {
public:
    explicit PipeInPlace(const QString& path, int patienceMs = 5000);
    ~PipeInPlace();
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;
    bool Made() const { return made; }
    bool Waited() const;

private:
    struct Watch;
    QString path;
    bool made = false;
    Watch* watch = nullptr;
};
