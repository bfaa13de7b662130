#include "tests/sets/setfiles.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <archive.h>
#include <archive_entry.h>
#include <sndfile.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // The write is tried only if the file opened. Throwing ends the test here, before it can go on
    // with a missing or short file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write a test file");
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QImage RedSquareOnBlue(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const int side = std::min(width, height);
    // For 8 × 4 the side is 4 and the square starts at column 2, leaving two blue columns on
    // either side; a square picture comes out all red. The temporary painter ends with this
    // statement, so it has let go of the image before the return.
    QPainter(&img).fillRect((width - side) / 2, (height - side) / 2, side, side, Qt::red);
    return img;
}

QByteArray PngBytes(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

namespace {
uint32_t Crc32(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        // char may be signed, and without the cast a byte of 0x80 or more would spread ones into
        // the upper bits.
        crc ^= static_cast<uint8_t>(ch);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

QByteArray PngClaiming(int width, int height) {
    QByteArray png = PngBytes(RedSquareOnBlue(2, 2));
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    qToBigEndian<quint32>(static_cast<quint32>(width), png.data() + 16);
    // 8 bytes of signature, 4 of length and 4 of type put the width at 16 and the height at 20.
    qToBigEndian<quint32>(static_cast<quint32>(height), png.data() + 20);
    // The checksum covers the type and 13 data bytes, 17 from offset 12, and is stored right after
    // them at 29. It must come after both sizes are written, or a decoder could reject the file
    // for its checksum before considering the size.
    qToBigEndian<quint32>(Crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

QByteArray RedThenBlueGif() {
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45,
        0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x02,
        0x07, 0x84, 0x8f, 0xa9, 0xcb, 0xed, 0x5d, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00,
        0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x07, 0x84, 0x8f, 0xa9,
        0xcb, 0xed, 0x5d, 0x00, 0x00, 0x3b};
    // The length is passed because the data contains zero bytes, where a plain C string would end.
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

void WriteTone(const QString& path, int format, int rate, int channels, double seconds) {
    SF_INFO info{0, rate, channels, format, 0, 0};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error(std::string("cannot write a test sound: ") + sf_strerror(nullptr));
    // A fraction of a frame is dropped: 0.5 seconds at 44100 Hz is 22050 frames. Samples are
    // interleaved, so the buffer holds frames times channels, while the write call below counts in
    // frames.
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(i) / rate));
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

QByteArray WaveImage(int rate, int channels, int bits, int frames) {
    auto u32 = [](quint32 v) {
        QByteArray b;
        for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return b;
    };
    const quint32 align = static_cast<quint32>(channels * bits / 8);
    const quint32 data = align * static_cast<quint32>(frames);
    QByteArray fmt = u32(1).left(2) + u32(static_cast<quint32>(channels)).left(2) + u32(static_cast<quint32>(rate)) +
                     u32(static_cast<quint32>(rate) * align) + u32(align).left(2) + u32(static_cast<quint32>(bits)).left(2);
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + fmt + "data" + u32(data) +
           QByteArray(static_cast<qsizetype>(data), bits == 8 ? '\x80' : '\0');
}

QByteArray MakeZip(const std::vector<ZipEntry>& entries) {
    // libarchive writes into this fixed 256 MiB block and cannot grow it, so it is the ceiling for
    // an archive; the unused rest is cut off at the end.
    QByteArray out(static_cast<qsizetype>(256) << 20, Qt::Uninitialized);
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // Keeps libarchive from padding the last block, so the bytes end where the zip does.
    archive_write_set_bytes_in_last_block(a, 1);
    if (archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used) != ARCHIVE_OK)
        throw std::runtime_error("cannot start a test archive");
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Name.toUtf8().constData());
        archive_entry_set_perm(entry, 0644);
        switch (e.Type) {
        case ZipEntry::Kind::File: archive_entry_set_filetype(entry, AE_IFREG); break;
        case ZipEntry::Kind::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case ZipEntry::Kind::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.Target.toUtf8().constData());
            break;
        case ZipEntry::Kind::CharDevice: archive_entry_set_filetype(entry, AE_IFREG); break; // its kind is set below
        }
        if (e.Type == ZipEntry::Kind::File && e.DeclareSize) archive_entry_set_size(entry, e.Bytes.size());
        if (archive_write_header(a, entry) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
        if (e.Type == ZipEntry::Kind::File && !e.Bytes.isEmpty())
            archive_write_data(a, e.Bytes.constData(), static_cast<size_t>(e.Bytes.size()));
        archive_entry_free(entry);
    }
    // Closing writes the central directory, so the used size is final, and the entries can be
    // patched, only after this.
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(static_cast<qsizetype>(used));
    // libarchive writes no device files into a zip, but a zip can claim one: the central
    // directory keeps a Unix mode in the top half of each entry's external attributes.
    for (const ZipEntry& e : entries) {
        if (e.Type != ZipEntry::Kind::CharDevice) continue;
        const QByteArray name = e.Name.toUtf8();
        for (qsizetype at = out.indexOf("PK\x01\x02"); at >= 0; at = out.indexOf("PK\x01\x02", at + 4)) {
            const auto nameLength = qFromLittleEndian<quint16>(out.constData() + at + 28);
            // The signature can also turn up inside file data, so the name is compared before
            // anything is changed. In a central directory record the name's length is at 28, the
            // attributes at 38 and the name itself at 46.
            if (out.mid(at + 46, nameLength) != name) continue;
            // Octal 020000 marks a character device and 0644 its permissions; together they are
            // 0x21A4, stored as 0x21A40000.
            qToLittleEndian<quint32>(0020644u << 16, out.data() + at + 38);
        }
    }
    return out;
}

QStringList TreeOf(const QString& path) {
    QStringList tree;
    const QDir base(path);
    // Hidden and system entries are included so that a stray dot file or a broken link shows up in
    // the comparison too.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Folders get -1, which tells them from an empty file with its 0.
        tree << QStringLiteral("%1 %2").arg(base.relativeFilePath(it.filePath())).arg(it.fileInfo().isDir() ? -1 : it.fileInfo().size());
    }
    // The iterator promises no order, so two listings can be compared only once sorted.
    tree.sort();
    return tree;
}

struct PipeInPlace::Watch {
    std::atomic<bool> Stop{false};
    std::atomic<bool> Freed{false};
    std::thread Thread;
};

PipeInPlace::PipeInPlace(const QString& p, int patienceMs) : path(p) {
    QFile::remove(path);
    made = ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    watch = new Watch;
    const QByteArray name = QFile::encodeName(path);
    watch->Thread = std::thread([w = watch, name, patienceMs] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        while (!w->Stop && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!w->Stop) {
            // Opening for writing without blocking succeeds only while a reader waits on the pipe.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                w->Freed = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

PipeInPlace::~PipeInPlace() {
    watch->Stop = true;
    watch->Thread.join();
    delete watch;
    QFile::remove(path);
}

bool PipeInPlace::Waited() const { return watch->Freed; }

QByteArray HeicBytes(const QImage& picture, int orientation) {
    QByteArray bytes;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y) memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->image_orientation = static_cast<heif_orientation>(orientation);
        heif_writer writer{};
        writer.writer_api_version = 1;
        writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
            static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
            return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
        };
        if (heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok)
            heif_context_write(context, &writer, &bytes);
        heif_encoding_options_free(options);
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}
