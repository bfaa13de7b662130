#pragma once
// What the benchmark programs share: the real main window on temporary seams, and medians.

#include "frmarena.h"
#include "sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A sound service that only writes down how often it was asked, so that no sound slows a handler.
class SilentSound : public SoundService {
public:
    void PlayWave(const QString&) override { ++Plays; }
    void StopWave() override { ++Stops; }
    long Plays = 0;
    long Stops = 0;
};

// The real main window with a settings file in a temporary folder and the given sound and pause.
struct BenchArena {
    QTemporaryDir Dir;
    std::unique_ptr<frmArena> Arena;

    BenchArena(SoundService* sound, std::function<void(int)> pause, const QByteArray& settings = {}) {
        const QString path = QDir(Dir.path()).filePath(QStringLiteral("Twindle.ini"));
        if (!settings.isEmpty()) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) f.write(settings);
        }
        ArenaSeams seams;
        seams.TimeOfDay = [] { return 10 * 3600; };
        seams.Pause = std::move(pause);
        seams.Sound = sound;
        seams.SettingsPath = path;
        seams.ScreenSize = [] { return QSize(1280, 1024); };
        Arena = std::make_unique<frmArena>(std::move(seams));
        Arena->show();
        // A window that is not yet exposed paints nothing, which would flatter every handler that repaints.
        (void)QTest::qWaitForWindowExposed(Arena.get());
    }
    frmArena& A() const { return *Arena; }

    // Tile control indexes of a matching pair and of a pair that does not match, in the deal on the board.
    std::pair<int, int> Pair(bool matching) const {
        const int n = A().ThisGame.Tiles.Count(A().ThisGame.Level);
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const bool same = A().ThisGame.Tiles.Item(i + 1)->MatchKey == A().ThisGame.Tiles.Item(j + 1)->MatchKey;
                if (same == matching) return {i, j};
            }
        return {-1, -1};
    }
};

inline void RealPause(int ms) { QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0)); }

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value farthest from zero, with its sign.
inline double Worst(const std::vector<double>& v) {
    double w = 0;
    for (double x : v)
        if (std::abs(x) > std::abs(w)) w = x;
    return w;
}
