#pragma once

#include "access/accessiblecontrols.h"
#include "access/keyboardplay.h"
#include "access/switchscan.h"
#include "app/rooms.h"
#include "arena/frmarena.h"
#include "tests/common/sounds.h"
#include "tests/common/tilestates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>
#include <ostream>
#include <map>
#include <memory>
#include <vector>

// Failing checks show texts as a player would read them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }


// The real main window on the offscreen platform, with a settings file in a temporary folder,
// a clock the test sets and a pause that records its length and runs a hook instead of sleeping.
struct ArenaHarness {
    QTemporaryDir Dir;
    RecordingSound Sound;
    RecordingSpeech Speech;
    SoundService* TileSound = &Sound;  // what the window plays its sounds through
    SpeechService* Voice = &Speech;    // what the game's texts are said through
    int32_t Clock = 10 * 3600;
    std::vector<int> Pauses;
    std::function<void(int)> OnPause;
    int Closes = 0;                   // how often the window said its close was over
    std::function<void()> OnClosed;   // runs when it says so
    QSize Screen{1280, 1024};   // the screen the window is centred on, in pixels
    std::unique_ptr<frmArena> Arena;

    bool blnOwnDataHome = false;      // XDG_DATA_HOME is this harness's folder, until it goes
    ~ArenaHarness() {
        Arena.reset();
        if (blnOwnDataHome) qunsetenv("XDG_DATA_HOME");
    }

    QString SettingsPath() const { return QDir(Dir.path()).filePath(QStringLiteral("Twindle.ini")); }
    QString ProgressPath() const { return QDir(Dir.path()).filePath(QStringLiteral("twindle/progress.sqlite")); }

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
        seams.Sound = TileSound;
        seams.SettingsPath = SettingsPath();
        seams.ScreenSize = [this] { return Screen; };
        seams.Closed = [this] {
            ++Closes;
            if (OnClosed) OnClosed();
        };
        // As the program does: the screen reader's view of the controls, before any control exists.
        InstallAccessibleControls();
        // The record of games goes into the temporary folder, never into the player's own, unless
        // the test has chosen a data folder itself.
        if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
            qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.path()));
            blnOwnDataHome = true;
        }
        Arena = std::make_unique<frmArena>(std::move(seams));
        AttachRooms(*Arena, Voice);
        Arena->show();
        Arena->activateWindow();
        (void)QTest::qWaitForWindowActive(Arena.get());
        return *Arena;
    }

    frmArena& A() const { return *Arena; }
    // The attached keyboard play and switch scanning.
    KeyboardPlay& Keys() const { return *Arena->findChild<KeyboardPlay*>(); }
    SwitchScan& Scan() const { return *Arena->findChild<SwitchScan*>(); }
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
    const Board& B() const { return Arena->ThisBoard(); }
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

// The real main window with a settings file in a temporary folder and the given sound and pause,
// for the benchmarks: it waits until the window is exposed, not until it is active.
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
        InstallAccessibleControls();
        Arena = std::make_unique<frmArena>(std::move(seams));
        AttachRooms(*Arena); // the window as the program plays it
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
