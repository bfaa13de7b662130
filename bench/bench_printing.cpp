// Print Cards… of an own set of sixty pairs made from 12-megapixel photos, into a PDF: the time of
// the whole printing in the real window and its peak memory, each in a child process of its own.
//   bench_printing ROUNDS TABLE-FILE   makes the photos and the set, runs the children, writes the rows
//   bench_printing print ROUNDS        (the child) prints the set in play into a PDF each round
//   bench_printing photos DIR ROUNDS   (the child) the same sheet drawn from the photos themselves
#include "bench/bench_child.h"
#include "bench/bench_common.h"

#include "ownsets/ownsetsroom.h"
#include "printing/cardsheet.h"
#include "printing/printingroom.h"
#include "printing/setcards.h"
#include "sets/cards.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstdint>

namespace {

constexpr int Pairs = 60;
const CardSheetChoices Sheet{6, true}; // the largest cards, with their backs: the most to draw

QString PhotoPath(const QString& dir, int i) { return QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i)); }

// A 4000 x 3000 photo-like JPEG: a gradient of its own colours under fine grain, so that the
// decoder meets real detail and no two photos are alike.
bool MakePhoto(const QString& path, int i) {
    QImage img(4000, 3000, QImage::Format_RGB32);
    uint32_t noise = 2463534242u + uint32_t(i) * 7919u;
    const QColor a = QColor::fromHsv(i * 47 % 360, 180, 230), b = QColor::fromHsv((i * 47 + 150) % 360, 200, 90);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int t = (x + y) * 256 / (img.width() + img.height());
            const int g = int(noise & 31) - 16;
            const auto mix = [&](int p, int q) { return std::clamp(p + (q - p) * t / 256 + g, 0, 255); };
            line[x] = qRgb(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
        }
    }
    return img.save(path, "JPEG", 90);
}

// The set a parent makes of the photos: one photo a pair, each prepared as an import does it.
bool InstallSet(const QString& dir, const QString& photos) {
    QDir().mkpath(dir);
    OwnSet set;
    set.Name = QStringLiteral("Sixty photos");
    for (int i = 0; i < Pairs; ++i) {
        const QString stem = QStringLiteral("photo-%1").arg(i);
        if (const QString why = PreparePicture(PhotoPath(photos, i), dir, stem); !why.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return false;
        }
        set.Pairs.push_back({{OwnCard{OwnCardKind::Picture, stem, QStringLiteral("photo %1").arg(i)}}, {}});
    }
    QFile manifest(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)));
    return manifest.open(QIODevice::WriteOnly) && manifest.write(WriteManifest(set)) > 0;
}

// In the child: Print Cards… of the set into a PDF, in the real window, each round timed from the
// command to the file written.
int PrintSet(int rounds) {
    SilentSound sound;
    BenchArena bench(&sound, [](int) {});
    auto* sets = bench.A().findChild<OwnSetsRoom*>();
    auto* printing = bench.A().findChild<PrintingRoom*>();
    if (!sets || !printing || !sets->ChooseSet(QStringLiteral("photos"))) return 1;
    const double floorMb = PeakRssMb();
    QTemporaryDir out;
    PrintChoices choices;
    choices.Sheet = Sheet;
    choices.ToPdf = true;
    choices.PdfPath = QDir(out.path()).filePath(QStringLiteral("cards.pdf"));
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        if (printing->Print(choices) != PrintOutcome::Printed) return 1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::fprintf(stderr, "the PDF holds %lld bytes\n", QFileInfo(choices.PdfPath).size());
    return ReportChildTimes(ms, floorMb);
}

// In the child: the same sheet with every card's picture decoded from its 12-megapixel photo,
// scaled while it is read, as a set that kept its photos would be printed.
int PrintPhotos(const QString& dir, int rounds) {
    std::vector<PrintedCard> cards;
    for (int i = 0; i < 2 * Pairs; ++i) {
        PrintedCard card;
        card.Source = PhotoPath(dir, i / 2);
        card.Picture = [path = card.Source](int pixels) { return ReadPictureScaled(path, pixels, 64 << 20); };
        cards.push_back(std::move(card));
    }
    const double floorMb = PeakRssMb();
    QTemporaryDir out;
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        if (PrintCardsToPdf(QDir(out.path()).filePath(QStringLiteral("cards.pdf")), QStringLiteral("photos"), cards, Sheet, {}) !=
            PrintOutcome::Printed)
            return 1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ReportChildTimes(ms, floorMb);
}

void WriteRows(std::FILE* out, const char* work, const ChildTimes& t, bool goal) {
    if (goal) {
        std::fprintf(out, "| %s | %.0f ms (worst %.0f) | none: a time on this machine | under 3000 ms | %s |\n", work, t.MedianMs,
                     t.WorstMs, t.MedianMs < 3000 ? "met" : "**not met**");
        std::fprintf(out, "| Peak RSS while printing it | %.1f MB | floor + %.1f MB | ≤ floor + 200 MB | %s |\n", t.PeakMb,
                     t.PeakMb - t.FloorMb, t.PeakMb - t.FloorMb <= 200 ? "met" : "**not met**");
        return;
    }
    std::fprintf(out, "| %s | %.0f ms (worst %.0f) | none: a time on this machine | none set | measured |\n", work, t.MedianMs, t.WorstMs);
    std::fprintf(out, "| Peak RSS while drawing it | %.1f MB | floor + %.1f MB | none set | measured |\n", t.PeakMb, t.PeakMb - t.FloorMb);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "print") return PrintSet(std::atoi(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "photos") return PrintPhotos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_printing ROUNDS TABLE-FILE\n");
        return 2;
    }
    const int rounds = std::max(3, std::atoi(argv[1]));
    QTemporaryDir photos, data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    for (int i = 0; i < Pairs; ++i)
        if (!MakePhoto(PhotoPath(photos.path(), i), i)) return 1;
    if (!InstallSet(QDir(OwnSetsRoot()).filePath(QStringLiteral("photos")), photos.path())) return 1;

    const std::optional<ChildTimes> set = RunChild({QStringLiteral("print"), QString::number(rounds)});
    const std::optional<ChildTimes> originals = RunChild({QStringLiteral("photos"), photos.path(), QString::number(rounds)});
    if (!set || !originals) return 1;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    WriteRows(out, "Print Cards… of a set of 60 photo pairs made from 12-megapixel photos, 6 cm with backs, into a PDF", *set, true);
    WriteRows(out, "The same 120 cards drawn from the 12-megapixel photos themselves, each decoded scaled", *originals, false);
    std::fclose(out);
    std::fprintf(stderr, "set: %sphotos: %s", set->Line.constData(), originals->Line.constData());
    return 0;
}
