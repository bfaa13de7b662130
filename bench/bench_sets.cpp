// Own sets: the cost of preparing a parent's photos as cards, the work an import or the editor does
// once. Ten 12-megapixel JPEG photos are made first; a child process of this program then prepares
// them (decode, crop, three tile sizes) round after round, and reports its time and peak memory.
//   bench_sets ROUNDS TABLE-FILE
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

// The process's own peak (VmHWM): unlike ru_maxrss, it does not carry the parent's over exec.
double PeakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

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
    std::printf("median_ms=%.1f worst_ms=%.1f floor_rss_mb=%.1f peak_rss_mb=%.1f\n", Median(ms),
                *std::max_element(ms.begin(), ms.end()), floorMb, PeakRssMb());
    return 0;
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
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("prepare"), photos.path(), QString::number(rounds)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return 1;
    const QByteArray line = child.readAllStandardOutput();
    double median = 0, worst = 0, floorMb = 0, peakMb = 0;
    if (std::sscanf(line.constData(), "median_ms=%lf worst_ms=%lf floor_rss_mb=%lf peak_rss_mb=%lf", &median, &worst, &floorMb, &peakMb) != 4)
        return 1;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fprintf(out, "| Preparing ten 12-megapixel JPEG photos as cards | %.0f ms (worst %.0f) | none: a time on this machine | under 2000 ms | %s |\n", median,
                 worst, median < 2000 ? "met" : "**not met**");
    std::fprintf(out, "| Peak RSS while preparing them | %.1f MB | floor + %.1f MB | ≤ floor + 100 MB | %s |\n", peakMb,
                 peakMb - floorMb, peakMb - floorMb <= 100 ? "met" : "**not met**");
    std::fclose(out);
    std::fputs(line.constData(), stderr);
    return 0;
}
