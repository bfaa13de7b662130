#pragma once

#include "frmarena.h"
#include "sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>
#include <map>
#include <memory>
#include <vector>

// Failing checks show texts as a player would read them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A sound service that only writes down what it was asked to do.
class RecordingSound : public SoundService {
public:
    void PlayWave(const QString& name) override { Calls.push_back(QStringLiteral("play ") + name); }
    void StopWave() override { Calls.push_back(QStringLiteral("stop")); }
    std::vector<QString> Plays() const {
        std::vector<QString> out;
        for (const QString& c : Calls)
            if (c.startsWith(QLatin1String("play "))) out.push_back(c.mid(5));
        return out;
    }
    std::vector<QString> Calls;
};

// The real main window on the offscreen platform, with a settings file in a temporary folder,
// a clock the test sets and a pause that records its length and runs a hook instead of sleeping.
struct ArenaHarness {
    QTemporaryDir Dir;
    RecordingSound Sound;
    int32_t Clock = 10 * 3600;
    std::vector<int> Pauses;
    std::function<void(int)> OnPause;
    QSize Screen{1280, 1024};   // the screen the window is centred on, in pixels
    std::unique_ptr<frmArena> Arena;

    QString SettingsPath() const { return QDir(Dir.path()).filePath(QStringLiteral("Twindle.ini")); }

    void WriteSettings(const QByteArray& text) const {
        QFile f(SettingsPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }
    QByteArray ReadSettingsFile() const {
        QFile f(SettingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    frmArena& Open() {
        ArenaSeams seams;
        seams.TimeOfDay = [this] { return Clock; };
        seams.Pause = [this](int ms) {
            Pauses.push_back(ms);
            if (OnPause) OnPause(ms);
        };
        seams.Sound = &Sound;
        seams.SettingsPath = SettingsPath();
        seams.ScreenSize = [this] { return Screen; };
        Arena = std::make_unique<frmArena>(std::move(seams));
        Arena->show();
        Arena->activateWindow();
        (void)QTest::qWaitForWindowActive(Arena.get());
        return *Arena;
    }

    frmArena& A() const { return *Arena; }
    ImageControl* Tile(int i) const { return Arena->TileImage(i); }
    template <class T>
    T* Find(const QString& name) const { return Arena->findChild<T*>(name); }
    ImageControl* Image(const QString& name) const { return Find<ImageControl>(name); }
    LabelControl* Label(const QString& name) const { return Find<LabelControl>(name); }

    void Press(int i, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(Tile(i), b, m, QPoint(10, 10));
    }
    void Release(int i, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseRelease(Tile(i), b, m, QPoint(10, 10));
    }
    void ClickTile(int i, Qt::MouseButton b = Qt::LeftButton) {
        Press(i, b);
        Release(i, b);
    }
    void ClickControl(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    QString Tag(int i) const { return Tile(i)->Tag(); }
    int TileCount() const { return Arena->ThisGame.Tiles.Count(Arena->ThisGame.Level); }

    // The tile control indexes of each pair of the deal, found by their match keys.
    std::vector<std::pair<int, int>> Pairs() const {
        std::map<int32_t, std::vector<int>> byKey;
        for (int i = 0; i < TileCount(); ++i) byKey[Arena->ThisGame.Tiles.Item(i + 1)->MatchKey].push_back(i);
        std::vector<std::pair<int, int>> out;
        for (const auto& [key, idx] : byKey)
            if (idx.size() == 2) out.emplace_back(idx[0], idx[1]);
        return out;
    }
    // Clears every pair of the board with the mouse, one pair after the other.
    // The clock moves on by that many seconds after the first reveal.
    void PlayToTheEnd(int32_t seconds = 0) {
        bool first = true;
        for (const auto& [a, b] : Pairs()) {
            ClickTile(a);
            if (first) Clock += seconds;
            first = false;
            ClickTile(b);
        }
    }
    // Two tiles that do not match.
    std::pair<int, int> Mismatch() const {
        const auto pairs = Pairs();
        return {pairs[0].first, pairs[1].first};
    }
};
