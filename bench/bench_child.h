#pragma once
// What the own-set benchmarks share: a child process of the benchmark times a round of work and
// reports its times and its peak memory in one line, which the parent reads back for its table.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

// The process's own peak (VmHWM): unlike ru_maxrss, it does not carry the parent's over exec.
inline double PeakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

inline double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct ChildTimes {
    double MedianMs = 0, WorstMs = 0, FloorMb = 0, PeakMb = 0;
    QByteArray Line; // as the child printed it
};

// In the child: the rounds' times and the memory before the first round and at the peak.
inline int ReportChildTimes(const std::vector<double>& ms, double floorMb) {
    std::printf("median_ms=%.1f worst_ms=%.1f floor_rss_mb=%.1f peak_rss_mb=%.1f\n", MedianOf(ms),
                ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()), floorMb, PeakRssMb());
    return 0;
}

// In the parent: runs this program again with the arguments and reads the child's report.
inline std::optional<ChildTimes> RunChild(const QStringList& arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return std::nullopt;
    ChildTimes t;
    t.Line = child.readAllStandardOutput();
    if (std::sscanf(t.Line.constData(), "median_ms=%lf worst_ms=%lf floor_rss_mb=%lf peak_rss_mb=%lf", &t.MedianMs, &t.WorstMs,
                    &t.FloorMb, &t.PeakMb) != 4)
        return std::nullopt;
    return t;
}

// The table's rows for the child's work: its time against the 2 s goal and its peak memory.
inline void WriteChildRows(std::FILE* out, const char* work, const char* whileDoing, const ChildTimes& t) {
    std::fprintf(out, "| %s | %.0f ms (worst %.0f) | none: a time on this machine | under 2000 ms | %s |\n", work, t.MedianMs, t.WorstMs,
                 t.MedianMs < 2000 ? "met" : "**not met**");
    std::fprintf(out, "| Peak RSS while %s | %.1f MB | floor + %.1f MB | ≤ floor + 100 MB | %s |\n", whileDoing, t.PeakMb,
                 t.PeakMb - t.FloorMb, t.PeakMb - t.FloorMb <= 100 ? "met" : "**not met**");
}
