// Own sets in the game: dealing a set of ten 12-megapixel photos against dealing the built-in
// Pictures set, importing that set as a .twindle file, and the sets that start-up lists.
//   bench_ownsets ROUNDS TABLE-FILE         the deal (in the window) and the import (in a child)
//   bench_ownsets install DATA-HOME COUNT   installs COUNT sets of ten photos for the start-up runs
#include "bench/bench_child.h"
#include "bench/bench_common.h"

#include "ownsets/ownsetsroom.h"
#include "sets/archive.h"
#include "sets/cards.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>

#include <cstdio>
#include <random>

namespace {

constexpr int Photos = 10;

// A photo-like 4000 x 3000 JPEG: soft shapes with grain, so that the decoder has real detail.
void MakePhoto(const QString& path, int i, int width = 4000, int height = 3000) {
    std::mt19937 rnd(static_cast<unsigned>(12 + i));
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 36 % 360, 120, 200));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 60; ++s) {
        p.setBrush(QColor::fromHsv(int(rnd() % 360), 150, 220, 160));
        p.drawEllipse(int(rnd() % unsigned(width)), int(rnd() % unsigned(height)), 50 + int(rnd() % unsigned(width / 3)),
                      50 + int(rnd() % unsigned(height / 2)));
    }
    p.end();
    img.save(path, "JPEG", 90);
}

// A set of ten photo pairs in root/folder, its cards prepared from the photos in photoDir.
bool InstallSet(const QString& root, const QString& folder, const QString& photoDir) {
    const QString dir = QDir(root).filePath(folder);
    QDir().mkpath(dir);
    OwnSet set;
    set.Name = QStringLiteral("Photos %1").arg(folder);
    for (int i = 0; i < Photos; ++i) {
        const QString stem = QStringLiteral("photo-%1").arg(i);
        const QString why = PreparePicture(QDir(photoDir).filePath(QStringLiteral("photo%1.jpg").arg(i)), dir, stem);
        if (!why.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return false;
        }
        set.Pairs.push_back({{OwnCard{OwnCardKind::Picture, stem, QStringLiteral("photo %1").arg(i)}}, {}});
    }
    QFile manifest(QDir(dir).filePath(QString::fromLatin1(OwnManifestFile)));
    return manifest.open(QIODevice::WriteOnly) && manifest.write(WriteManifest(set)) > 0;
}

// A new game and a preview sweep that shows every tile's face once: what dealing costs the player.
double DealAndSweep(frmArena& arena, const std::function<void()>& choose) {
    QElapsedTimer t;
    t.start();
    choose();
    arena.mnuOptPreview_Click();
    for (int i = 0; i <= arena.ThisBoard().TileCount(); ++i) arena.tmrPreview_Timer();
    return double(t.nsecsElapsed()) / 1e6;
}

// In the child: imports the file into a fresh folder each round, with its time and peak memory.
int Import(const QString& file, int rounds) {
    const double floorMb = PeakRssMb();
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir root;
        QElapsedTimer t;
        t.start();
        const ImportResult result = ImportOwnSet(file, root.path());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!result.Error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(result.Error));
            return 1;
        }
    }
    return ReportChildTimes(ms, floorMb);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "import") return Import(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "install") {
        QTemporaryDir photos;
        for (int i = 0; i < Photos; ++i) MakePhoto(QDir(photos.path()).filePath(QStringLiteral("photo%1.jpg").arg(i)), i, 800, 600);
        const QString root = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("twindle/sets"));
        for (int n = 0; n < std::atoi(argv[3]); ++n)
            if (!InstallSet(root, QStringLiteral("set%1").arg(n), photos.path())) return 1;
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_ownsets ROUNDS TABLE-FILE | bench_ownsets install DATA-HOME COUNT\n");
        return 2;
    }
    const int rounds = std::max(3, std::atoi(argv[1]) * 4);
    QTemporaryDir work, data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    for (int i = 0; i < Photos; ++i) MakePhoto(QDir(work.path()).filePath(QStringLiteral("photo%1.jpg").arg(i)), i);
    if (!InstallSet(OwnSetsRoot(), QStringLiteral("photos"), work.path())) return 1;
    const QString file = QDir(work.path()).filePath(QStringLiteral("photos.twindle"));
    if (const QString why = ExportOwnSet(QDir(OwnSetsRoot()).filePath(QStringLiteral("photos")), file); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }

    // The deal: a new game of the own set against a new game of the Pictures set, alternating, each
    // followed by a sweep that shows all twelve faces. Choosing the set afresh (its cards read and
    // checked, then the first deal) is measured beside them.
    SilentSound sound;
    BenchArena bench(&sound, [](int) {});
    auto* room = new OwnSetsRoom(&bench.A());
    std::vector<double> own, builtIn, chosen;
    const auto newGame = [&] { bench.A().mnuGameNew_Click(); };
    for (int r = 0; r < rounds; ++r) {
        // Each timed game follows an untimed one of the same set, so that both start alike.
        bench.A().mnuImgPict_Click();
        DealAndSweep(bench.A(), newGame);
        builtIn.push_back(DealAndSweep(bench.A(), newGame));
        chosen.push_back(DealAndSweep(bench.A(), [&] { room->ChooseSet(QStringLiteral("photos")); }));
        DealAndSweep(bench.A(), newGame);
        own.push_back(DealAndSweep(bench.A(), newGame));
    }
    if (!bench.A().OwnDeckInUse()) return 1;

    const std::optional<ChildTimes> times = RunChild({QStringLiteral("import"), file, QString::number(std::max(1, rounds / 4))});
    if (!times) return 1;

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    const double o = Median(own), b = Median(builtIn), ratio = o / b;
    std::fprintf(out, "| A new game of an own set of ten 12-megapixel photos, every face shown | %.2f ms | %.2f × the Pictures set (%.2f ms) | ≤ 1.5 × | %s |\n",
                 o, ratio, b, ratio <= 1.5 ? "met" : "**not met**");
    std::fprintf(out, "| Choosing that set (its cards read and checked) and its first game, every face shown | %.2f ms | %.2f × the Pictures set | none set | measured |\n",
                 Median(chosen), Median(chosen) / b);
    WriteChildRows(out, "Importing that set's .twindle file", "importing it", *times);
    std::fclose(out);
    std::fprintf(stderr, "deal own=%.2f builtin=%.2f; %s", o, b, times->Line.constData());
    return 0;
}
