#include "sets/heifpicture.h"

#include <QFile>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

QString Words(const heif_error& e) { return QString::fromUtf8(e.message ? e.message : "unknown error"); }

// libheif's own bound on an image's area, as the side of a square: a card's picture has at most
// 100 million pixels, so nothing larger is decoded, whatever the file's boxes claim (a grid of
// tiles, say, whose whole is larger than its header says).
constexpr int MaxSide = 10000;

}  // namespace

bool LooksLikeHeif(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = in.read(64);
    const auto kind = heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported;
}

HeifPicture ReadHeifPicture(const QString& path, qint64 maxPixels, int shortSide) {
    HeifPicture out;
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return {{}, QStringLiteral("could not be read (out of memory)")};
    heif_context_set_maximum_image_size_limit(context.get(), MaxSide);
    heif_error e = heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
    if (e.code != heif_error_Ok) return {{}, QStringLiteral("is not a HEIC photo Twindle can read (%1)").arg(Words(e))};

    heif_image_handle* rawHandle = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    if (e.code != heif_error_Ok) return {{}, QStringLiteral("holds no photo Twindle can read (%1)").arg(Words(e))};
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || qint64(width) * height > maxPixels)
        return {{}, QStringLiteral("claims %1 × %2 pixels; a card's picture may have at most %3 million")
                        .arg(width)
                        .arg(height)
                        .arg(maxPixels / 1'000'000)};

    heif_image* rawImage = nullptr;
    e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    if (e.code != heif_error_Ok) return {{}, QStringLiteral("could not be decoded (%1)").arg(Words(e))};
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0 || stride < 4 * w) return {{}, QStringLiteral("could not be decoded (no picture in it)")};

    // The decoded planes are libheif's: scaled (or copied) into an image of our own before release.
    const QImage view(pixels, w, h, stride, QImage::Format_RGBA8888);
    const int side = std::min(w, h);
    if (side > shortSide) {
        const double f = double(shortSide) / side;
        out.image = view.scaled(std::max(1, int(w * f + 0.5)), std::max(1, int(h * f + 0.5)), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    } else {
        out.image = view.copy();
    }
    if (out.image.isNull()) out.why = QStringLiteral("could not be read (out of memory)");
    return out;
}
