// Own sets: the cost of preparing a parent's photos as cards, the work an import or the editor does
// once. Ten 12-megapixel JPEG photos are made first; a child process of this program then prepares
// them (decode, crop, three tile sizes) round after round, and reports its time and peak memory.
//   bench_sets ROUNDS TABLE-FILE
#include "bench/bench_child.h"
#include "sets/cards.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Photos = 10;

// A photo-like picture: soft shapes with grain, so that JPEG has real detail to code.
void MakePhotos(const QString& dir) {
    std::mt19937 rnd(12);
    for (int i = 0; i < Photos; ++i) {
        QImage img(4000, 3000, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 36, 120, 200));
        QPainter p(&img);
        for (int s = 0; s < 60; ++s) {
            p.setBrush(QColor::fromHsv(int(rnd() % 360), 150, 220, 160));
            p.setPen(Qt::NoPen);
            p.drawEllipse(int(rnd() % 4000), int(rnd() % 3000), 200 + int(rnd() % 1500), 200 + int(rnd() % 1500));
        }
        p.end();
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int n = int(rnd() % 17) - 8;
                const QRgb c = line[x];
                line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
            }
        }
        img.save(QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPEG", 90);
    }
}

// In the child: every round prepares all ten photos into a fresh folder.
int Prepare(const QString& dir, int rounds) {
    const double floorMb = PeakRssMb();
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir out;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Photos; ++i) {
            const QString why = PreparePicture(QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i)), out.path(), QStringLiteral("p%1").arg(i));
            if (!why.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(why));
                return 1;
            }
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ReportChildTimes(ms, floorMb);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "prepare") return Prepare(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_sets ROUNDS TABLE-FILE\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    QTemporaryDir photos;
    MakePhotos(photos.path());
    const std::optional<ChildTimes> times = RunChild({QStringLiteral("prepare"), photos.path(), QString::number(rounds)});
    if (!times) return 1;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    WriteChildRows(out, "Preparing ten 12-megapixel JPEG photos as cards", "preparing them", *times);
    std::fclose(out);
    std::fputs(times->Line.constData(), stderr);
    return 0;
}
