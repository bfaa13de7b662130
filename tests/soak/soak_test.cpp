// Random play through the real window: thousands of presses, releases, menu commands, icon clicks,
// speed-bar moves, preview and animation ticks and help requests for each seed, with the rules of
// the board checked after every one of them. Part of every run is steered towards finishing games,
// so that the game-over screen, the scores and the dancing pears come up again and again.
#include "tests/common/arena_harness.h"
#include "tests/common/decks.h"
#include "tests/common/testname.h"

#include "assets/catalogue.h"
#include "arena/controls/picturebox.h"
#include "arena/controls/speedbar.h"
#include "arena/controls/timercontrol.h"
#include "model/randomsource.h"
#include "services/settings.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

// Tags are the strings a tile control carries as its state. The checks below compare them with the
// states held by the board model, so a spelling of its own here would make sound boards look
// broken.
const QString& FaceDown = FaceDownTag;
const QString& FaceUp = FaceUpTag;
const QString& Cleared = ClearedTag;

std::string S(const QString& s) { return s.toStdString(); }


// Every text the help pop-up can hold: the topics, the notices, the type descriptions and the
// default text.
const std::set<QString>& HelpTexts() {
    // Built once, on the first call, and kept for the later cases in the same process. The set
    // drops repeated texts, so the numbers that yield the default text add it once. Check rejects
    // a pop-up caption outside this set, so the range must cover each number the game can ask help
    // for.
    static const std::set<QString> texts = [] {
        Game g;
        std::set<QString> all;
        for (int32_t k = -1; k <= 1100; ++k) all.insert(g.Help(k));
        return all;
    }();
    return texts;
}

// Remembers the answer for each name, because Check asks after every sound that was started and
// loading the asset each time would be slow. An empty name is answered false without trying to
// load it.
bool IsWave(const QString& name) {
    static std::map<QString, bool> known;
    const auto it = known.find(name);
    if (it != known.end()) return it->second;
    return known[name] = !name.isEmpty() && !LoadAssetWave(name).isEmpty();
}

// Where the player's game starts: the settings file beside the program, or none.
struct SoakCase {
    // Becomes the test's name through TestName and opens the failure message, so it has to differ
    // from case to case.
    const char* Case;
    // Seeds the event generator directly and the deck together with the number of restarts.
    uint32_t Seed;
    int Events;
    const char* Settings; // nullptr: no settings file, as on a fresh install
};
// GoogleTest finds this overload by the type's namespace and uses it to show the parameter in its
// messages.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.Case << " (seed " << c.Seed << ")"; }

// The kinds of event the soak sends; a stretch of play either roams over all of them or is
// steered towards clearing the board.
enum class Kind {
    Press, Release, Click, Partner, DoubleRelease, Menu, Icon, Speed, PreviewTick, WinnerTick,
    Pears, BackToWindow, PendingEvents, QuitAndRestart,
};
// Weights are relative to the sum of their own column, not percentages. Roaming adds up to 88 and
// Finishing to 100, so Partner comes up in about 14 of 100 roaming events and in 70 of 100 steered
// ones. A weight of 0, as for QuitAndRestart when finishing, rules the kind out.
struct KindWeight {
    Kind What;
    int Roaming;
    int Finishing;
};
constexpr KindWeight Kinds[] = {
    {Kind::Press, 14, 3},        {Kind::Release, 12, 3},      {Kind::Click, 14, 4},
    {Kind::Partner, 12, 70},     {Kind::DoubleRelease, 3, 1}, {Kind::Menu, 5, 1},
    {Kind::Icon, 4, 1},          {Kind::Speed, 4, 1},         {Kind::PreviewTick, 7, 3},
    {Kind::WinnerTick, 4, 3},    {Kind::Pears, 3, 8},         {Kind::BackToWindow, 3, 1},
    {Kind::PendingEvents, 2, 1}, {Kind::QuitAndRestart, 1, 0},
};
// Counted in events. A run of 3000 has 20 stretches; one of 2000 has 14, the last of them only 50
// events long.
constexpr int StretchLength = 150;

// Plays one case: Run picks an event, Send carries it out against the open window, and Check and
// CheckBoard then compare screen and model. The steps talk through three members: what describes
// the event, lookOnly says that it must leave the board alone, and broken holds the rule that
// failed, empty while all is well.
class RandomPlay {
public:
    // The settings have to be on disk before Start opens the window, or the case would begin with
    // the defaults of a fresh install.
    explicit RandomPlay(const SoakCase& c) : soak(c), rng(c.Seed) {
        if (c.Settings) h.WriteSettings(c.Settings);
        Start();
    }

    int GamesOver() const { return gamesOver; }

    // Sends the case's events; the first broken rule ends the run with its seed, event and history.
    void Run() {
        bool finishing = false;
        for (int i = 0; i < soak.Events; ++i) {
            // Each stretch tosses a coin between roaming and finishing. The first toss comes at
            // event 0, so the starting value of finishing is not used.
            if (i % StretchLength == 0) finishing = Chance(50);
            // The state before the event, and the lengths of the sound and pause logs, are taken
            // before Send, so that Check can tell what this event changed and look only at the
            // entries it added.
            const Snapshot before = Take();
            const size_t calls = h.Sound.Calls.size();
            const size_t pauses = h.Pauses.size();
            // All three must be reset for each event: ReleaseTile appends to what when it is not
            // empty, and a leftover lookOnly would forbid a later event to change the board.
            what.clear();
            broken.clear();
            lookOnly = false;
            Send(Pick(finishing));
            // Send may already have found a broken rule. Check assigns broken afresh, so running
            // it then would wipe out that finding.
            if (broken.empty()) Check(before, calls, pauses);
            history.push_back(std::to_string(i) + ": " + what);
            if (history.size() > 12) history.pop_front();
            // Counts the step from play to game over, not the state, so events sent while the
            // game-over screen stays up add nothing.
            if (h.A().ThisGame.Status == 0 && before.Status == 1) ++gamesOver;
            if (!broken.empty()) {
                std::string recent;
                for (const std::string& e : history) recent += "\n  " + e;
                // FAIL returns from the function it stands in, which therefore has to return void;
                // the test body must ask HasFatalFailure to learn of it.
                FAIL() << soak.Case << ": seed " << soak.Seed << ", event " << i << " (" << what << ") broke a rule: "
                       << broken << "\nthe last events, this one last:" << recent;
            }
        }
    }

private:
    // Tags follow the order of TileIndexes. Two snapshots compare equal only when the same number
    // of tiles carry the same tags in the same order.
    struct Snapshot {
        std::vector<QString> Tags;
        int16_t Image, Status;
    };

    frmArena& A() { return h.A(); }
    // Draws 0 to 99, so Chance(50) is true for 0 to 49, Chance(0) is false and Chance(100) is
    // true.
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; }
    // Gives 0 to n - 1; n must be at least 1, as the distribution needs a range that is not empty.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // The list must not be empty. The result refers into it, so an element picked from a temporary
    // list has to be copied or used within the same statement.
    template <class T>
    const T& OneOf(const std::vector<T>& v) { return v[size_t(Below(int(v.size())))]; }

    // Also called after each quit. The random source is replaced before NewGame, so the board in
    // play is dealt from the seeded deck; adding restarts gives each new start another seed, as
    // seed 3 uses 3 at first and 5 after two restarts.
    void Start() {
        h.Open();
        A().ThisGame.Tiles.UseRandomSource(SeededDeck(soak.Seed + restarts));
        A().NewGame();
        // The entries point at actions of the window that is open now, so the list is made anew at
        // each start.
        menu.clear();
        for (QAction* bar : A().menuBar()->actions()) {
            if (QMenu* m = bar->menu()) {
                // Switch scanning makes every click on the board a click on the scanned tile; the
                // scanning tests play it.
                for (QAction* a : m->actions())
                    if (a->objectName() != QLatin1String("mnuGameQuit") && a->objectName() != QLatin1String("mnuOptScan"))
                        menu.push_back({a, bar->text().trimmed() + " > " + a->text()});
            } else {
                // An entry of the bar without a menu below it is a command itself.
                menu.push_back({bar, bar->text()});
            }
        }
    }

    // Draws a number below the column's total and takes weights off it until it turns negative.
    // Roaming with 30: less 14 is 16, less 12 is 4, less 14 is -10, so the third kind, Click, is
    // chosen. The test must be below zero, not zero, or each kind's share would be off by one.
    Kind Pick(bool finishing) {
        int total = 0;
        for (const KindWeight& k : Kinds) total += finishing ? k.Finishing : k.Roaming;
        int r = Below(total);
        for (const KindWeight& k : Kinds) {
            r -= finishing ? k.Finishing : k.Roaming;
            if (r < 0) return k.What;
        }
        // Not reached, since the number drawn is smaller than the sum of the weights; it only
        // gives the function a value on this path.
        return Kind::Click;
    }

    // Read from the window each time, because a change of level or image set can change the number
    // of tile controls between two events.
    std::vector<int> TileIndexes() {
        std::vector<int> out;
        A().TileControls().ForEach([&out](int16_t i, ImageControl*) { out.push_back(i); });
        return out;
    }
    Qt::MouseButton AnyButton() {
        static const std::vector<Qt::MouseButton> buttons = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return OneOf(buttons);
    }
    // Mostly no modifier; otherwise any mix of Shift, Ctrl and Alt.
    Qt::KeyboardModifiers AnyModifiers(int nonePercent) {
        if (Chance(nonePercent)) return Qt::NoModifier;
        // Five mixes are offered: each modifier alone, Shift with Ctrl, and all three together.
        static const std::vector<Qt::KeyboardModifiers> mixes = {
            Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier,
            Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier};
        return OneOf(mixes);
    }
    // Names whatever is neither left nor right the middle button, which fits the three buttons
    // AnyButton offers.
    static std::string Describe(Qt::MouseButton b, Qt::KeyboardModifiers m) {
        std::string s = b == Qt::LeftButton ? "left button" : b == Qt::RightButton ? "right button" : "middle button";
        if (m & Qt::ShiftModifier) s += ", Shift";
        if (m & Qt::ControlModifier) s += ", Ctrl";
        if (m & Qt::AltModifier) s += ", Alt";
        return s;
    }
    std::string TileName(int i) { return "imgTile(" + std::to_string(i) + ")"; }

    // A tile the player can see; on the game-over screen tiles 0 and 1 are hidden and the
    // pointer lands on the window behind them instead.
    bool Reachable(const QWidget* w) const { return w && !w->isHidden(); }

    // Overwrites what, so in a click the press has to come before the release. QTest delivers the
    // event straight to the widget it is given, so a hidden tile must be turned away here.
    void PressTile(int i, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        ImageControl* tile = A().TileImage(i);
        what = "press on " + TileName(i) + " with the " + Describe(b, m);
        if (!Reachable(tile)) {
            what += " (hidden, nothing happens)";
            return;
        }
        // With a modifier held the press is a question about the tile and turns nothing over;
        // Check then fails the event if any tag changed.
        lookOnly = m != Qt::NoModifier;
        QTest::mousePress(tile, b, m, QPoint(10, 10));
        if (lookOnly) ExpectTypeDescription(i);
    }
    // Appends to the description, so that a click reads as a press, then a release. The history
    // would otherwise show only the last half of the event.
    void ReleaseTile(int i, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        ImageControl* tile = A().TileImage(i);
        if (!what.empty()) what += ", then ";
        what += "release on " + TileName(i) + " with the " + Describe(b, m);
        if (!Reachable(tile)) return;
        QTest::mouseRelease(tile, b, m, QPoint(10, 10));
    }

    // A Shift-, Ctrl- or Alt-press in Type Match on a tile in play asks for its type.
    void ExpectTypeDescription(int i) {
        // Tile controls count from 0 and dealt tiles from 1, so control i shows Item(i + 1). Tiles
        // without a tag or already cleared have no type to ask for and are passed over.
        const Game& g = A().ThisGame;
        const ImageControl* tile = A().TileImage(i);
        if (g.Strategy != 2 || tile->Tag().isEmpty() || tile->Tag() == Cleared) return;
        const Tile* dealt = g.Tiles.Item(i + 1);
        const frmHelp* popup = A().HelpWindow();
        if (!dealt) return;
        // The match key serves as the help number too: the text expected is what Help gives for
        // the key of this tile.
        if (!popup || popup->isHidden())
            broken = "a modifier-press on a tile in play in Type Match showed no description of its type";
        else if (popup->Label()->Caption() != g.Help(dealt->MatchKey))
            broken = "the pop-up shows \"" + S(popup->Label()->Caption()) + "\" instead of the tile's type";
    }

    // The face-down partner of the waiting first pick, else any face-down tile, else any tile.
    int PartnerOrFaceDown() {
        const Game& g = A().ThisGame;
        // Counts from 1, with -1 while no first pick waits; the test for more than 0 below keeps
        // -1 from being looked up as a tile.
        const int32_t first = A().ThisBoard().Play().lngFirstPick;
        std::vector<int> faceDown;
        for (const int i : TileIndexes()) {
            const ImageControl* tile = A().TileImage(i);
            if (tile->Tag() != FaceDown) continue;
            faceDown.push_back(i);
            const Tile* mine = g.Tiles.Item(i + 1);
            const Tile* theirs = first > 0 ? g.Tiles.Item(first) : nullptr;
            // With tile 3 waiting and a face-down control 7, the keys of Item(3) and Item(8) are
            // compared, and 7 is returned when they agree. Since the search knows the deal,
            // steered play clears pairs far faster than chance would.
            if (mine && theirs && i + 1 != first && mine->MatchKey == theirs->MatchKey) return i;
        }
        // Without a waiting pick this turns up a first tile at random; the next steered event can
        // then find its partner.
        if (!faceDown.empty()) return OneOf(faceDown);
        // No tile is face down, as when the board is cleared, so a tile that can no longer be
        // picked gets the click.
        return OneOf(TileIndexes());
    }

    // Each branch must leave a description in what, and set lookOnly if the event may not alter
    // the board. Expectations that belong to one kind of event are checked here; rules that hold
    // after all events are left to Check.
    void Send(Kind k) {
        switch (k) {
        case Kind::Press: PressTile(OneOf(TileIndexes()), AnyButton(), AnyModifiers(60)); break;
        case Kind::Release: {
            const Qt::KeyboardModifiers m = AnyModifiers(70);
            lookOnly = m != Qt::NoModifier; // a release with a modifier held judges nothing
            ReleaseTile(OneOf(TileIndexes()), AnyButton(), m);
            break;
        }
        case Kind::Click: {
            const int i = OneOf(TileIndexes());
            const Qt::MouseButton b = AnyButton();
            PressTile(i, b, Qt::NoModifier);
            ReleaseTile(i, b, Qt::NoModifier);
            break;
        }
        case Kind::Partner: {
            // Once a game is over, six in ten steered events go to the picture that starts the
            // next one. The rest still click on tiles, to try the finished board. Without this
            // branch a steered stretch would spend many more events on a board with nothing left
            // to clear.
            if (A().ThisGame.Status == 0 && Chance(60)) return ClickPears();
            const int i = PartnerOrFaceDown();
            PressTile(i, Qt::LeftButton, Qt::NoModifier);
            ReleaseTile(i, Qt::LeftButton, Qt::NoModifier);
            what = "steered " + what;
            break;
        }
        case Kind::DoubleRelease: {
            // Neither release has a press before it in this event. The first may judge a pair that
            // an earlier press left waiting; the second must then not count or clear anything
            // twice.
            const int i = OneOf(TileIndexes());
            ReleaseTile(i, Qt::LeftButton, Qt::NoModifier);
            ReleaseTile(i, Qt::LeftButton, Qt::NoModifier);
            break;
        }
        case Kind::Menu: {
            const auto& [action, caption] = OneOf(menu);
            what = "menu " + S(caption);
            // The numbers of the commands that must leave the board as it is. Commands not listed,
            // such as a change of level, may deal a new board.
            static const std::set<int16_t> looking = {31, 33, 51, 52, 53, 54, 55, 56, 57, 58, 60};
            for (const int16_t n : looking)
                if (action == A().MenuItem(n)) lookOnly = true;
            action->trigger();
            // From 51 on, the menu number is also the help topic, so the same number finds the
            // text to expect. The lower two numbers bring up no text to compare.
            for (const int16_t n : looking)
                if (n >= 51 && action == A().MenuItem(n)) ExpectHelp(n);
            break;
        }
        case Kind::Icon: ClickIcon(); break;
        case Kind::Speed: MoveSpeedBar(); break;
        case Kind::PreviewTick: Tick(QStringLiteral("tmrPreview"), [this] { A().tmrPreview_Timer(); }); break;
        case Kind::WinnerTick: Tick(QStringLiteral("tmrWinner"), [this] { A().tmrWinner_Timer(); }); break;
        case Kind::Pears: ClickPears(); break;
        case Kind::BackToWindow:
            // The player clicks the main window: the pop-up loses the focus and goes away.
            what = "a click back in the main window";
            lookOnly = true;
            // Events still queued are handled first, so that they cannot take the focus away again
            // after the window is made active.
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&A());
            // A plain processEvents leaves objects waiting from deleteLater alive, so their
            // deletion is asked for by name before the pop-up is looked up again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (const frmHelp* popup = A().HelpWindow(); popup && !popup->isHidden())
                broken = "the help pop-up stayed up after the main window took the focus";
            break;
        case Kind::PendingEvents:
            what = "pending window and timer events handled";
            // Work that Qt had queued, and timers that came due, run here without any move by the
            // player, so the tiles must keep their tags.
            lookOnly = true;
            QCoreApplication::processEvents();
            break;
        case Kind::QuitAndRestart: QuitAndRestart(); break;
        }
    }

    // Stricter than the test in Check, which accepts any help text: right after the request the
    // pop-up must show exactly the text of this topic.
    void ExpectHelp(int16_t topic) {
        const frmHelp* popup = A().HelpWindow();
        if (!popup || popup->isHidden())
            broken = "help topic " + std::to_string(topic) + " was asked for and no pop-up came up";
        else if (popup->Label()->Caption() != A().ThisGame.Help(topic))
            broken = "help topic " + std::to_string(topic) + " shows \"" + S(popup->Label()->Caption()) + "\"";
    }

    void ClickIcon() {
        static const std::vector<QString> icons = {
            "imgImage(0)",    "imgImage(1)",    "imgImage(2)",   "imgImage(3)", "imgImage(4)",  "imgLevel(0)",
            "imgLevel(1)",    "imgSound(0)",    "imgSound(1)",   "imgStrategy(0)", "imgStrategy(1)", "imgPreview(7)",
            "imgChosen(0)",   "imgChosen(1)",   "imgChosen(2)",  "imgChosen(3)",
        };
        const QString name = OneOf(icons);
        what = "click on " + S(name);
        // An icon that does not exist is a failure, while one that is only hidden is skipped
        // further down, as the player could not click it.
        ImageControl* icon = h.Image(name);
        if (!icon) {
            broken = "the window has no " + S(name);
            return;
        }
        // Icons for the image set, level and strategy may start another game and so change the
        // board; the others must not.
        lookOnly = !name.startsWith(QLatin1String("imgImage")) && !name.startsWith(QLatin1String("imgLevel")) &&
                   !name.startsWith(QLatin1String("imgStrategy"));
        if (Reachable(icon)) QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    void MoveSpeedBar() {
        auto* bar = h.Find<SpeedBar>(QStringLiteral("hsbSpeed"));
        const int choice = Below(5);
        static const char* const names[] = {"set to a value", "left arrow", "right arrow", "track left of the thumb",
                                            "track right of the thumb"};
        what = std::string("speed bar: ") + names[choice];
        if (!Reachable(bar)) {
            what += " (hidden, nothing happens)";
            return;
        }
        lookOnly = true;
        // The clicks below assume arrows as wide as the bar is high. On a bar 200 by 20 they land
        // at 1 and 198 on the arrows, and at 21 and 178 just inside them on the track.
        const int y = bar->height() / 2;
        switch (choice) {
        case 0: {
            // Below(19) gives 0 to 18, so the values run from 100 to 1900 in steps of 100, the
            // same limits Check sets for the pauses.
            const int16_t v = static_cast<int16_t>(100 + 100 * Below(19));
            what += " " + std::to_string(v);
            bar->SetValue(v);
            break;
        }
        case 1: QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, y)); break;
        case 2: QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 2, y)); break;
        case 3: QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->height() + 1, y)); break;
        case 4: QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - bar->height() - 2, y)); break;
        }
        // Checked after all five moves, so a way of moving the bar that forgets to pass its value
        // on to the game is caught at once.
        if (A().ThisGame.Speed != bar->Value())
            broken = "the pause is " + std::to_string(A().ThisGame.Speed) + " ms while the speed bar shows " +
                     std::to_string(bar->Value());
    }

    // A tick comes only from a timer that is on; one that is off lets time pass instead.
    template <class F>
    void Tick(const QString& timer, F tick) {
        // The handler is called directly rather than waited for, so thousands of ticks cost no
        // real time. Only a timer that is on may tick, as a tick at another time could put the
        // game in a state the player cannot reach.
        const auto* t = A().findChild<TimerControl*>(timer);
        if (!t) {
            broken = "the window has no " + S(timer);
            return;
        }
        lookOnly = true;
        if (t->Enabled()) {
            what = "tick of " + S(timer);
            tick();
        } else {
            what = S(timer) + " is off: a moment passes";
            // QTest::qWait handles events while it waits, so other timers that come due can still
            // fire.
            QTest::qWait(1);
        }
    }

    void ClickPears() {
        auto* pears = h.Find<PictureBox>(QStringLiteral("picFunPears"));
        what = "click on the game-over picture";
        if (!Reachable(pears)) {
            what += " (not shown, nothing happens)";
            return;
        }
        QTest::mouseClick(pears, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // Checked here because Check alone would be content with a game-over screen that stayed up
        // after the click.
        if (A().ThisGame.Status != 1) broken = "a click on the game-over picture did not start a new game";
    }

    // Quit Playing writes the five choices; the next start reads them back.
    void QuitAndRestart() {
        what = "Quit Playing, then the program starts again";
        const Game& g = A().ThisGame;
        // Copied by value, since the game that g refers to is not the one to ask after Start has
        // opened the window again.
        const int16_t image = g.Image, level = g.Level, strategy = g.Strategy;
        const bool score = g.ShowScore, sound = g.Sound;
        A().MenuItem(2)->trigger();
        if (!A().isHidden()) {
            broken = "Quit Playing left the window open";
            return;
        }
        if (const frmHelp* popup = A().HelpWindow(); popup && !popup->isHidden()) {
            broken = "Quit Playing left the help pop-up up";
            return;
        }
        // Opened separately from the game, so the comparison is with what reached the disk. A key
        // that is absent reads as an empty string, which equals none of the expected values and so
        // counts as not stored.
        const Settings file(h.SettingsPath());
        const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
        const std::pair<const char*, QString> stored[] = {
            {"Image", QString::number(image)},     {"Level", QString::number(level)},
            {"Strategy", QString::number(strategy)}, {"Scoring", flag(score)}, {"Sound", flag(sound)}};
        for (const auto& [key, value] : stored)
            if (file.ReadSetting(QString::fromLatin1(key)).value_or(QString()) != value) {
                broken = std::string("Quit Playing did not store ") + key + "=" + S(value);
                return;
            }
        // Raised before Start, which adds it to the seed; otherwise the new start would deal from
        // the same seed as the last one.
        ++restarts;
        Start();
        const Game& again = A().ThisGame;
        if (again.Image != image || again.Level != level || again.Strategy != strategy || again.ShowScore != score ||
            again.Sound != sound)
            broken = "the next start did not bring back the choices of the last game";
    }

    Snapshot Take() {
        Snapshot s{{}, A().ThisGame.Image, A().ThisGame.Status};
        for (const int i : TileIndexes()) s.Tags.push_back(A().TileImage(i)->Tag());
        return s;
    }

    // Each picture is loaded once and kept for the whole run. Keeping it also keeps its cache key,
    // on which the memory in Same depends; a picture loaded afresh would have a new key and be
    // compared pixel by pixel again.
    const QImage& Face(const QString& name) {
        const auto it = faces.find(name);
        return it != faces.end() ? it->second : (faces[name] = LoadAssetPicture(name));
    }

    // Pictures are compared once: a picture keeps its cache key for as long as it is not changed.
    bool Same(const QImage& shown, const QImage& expected) {
        // Copies of a QImage that share their data share the key, so a picture shown on many tiles
        // is compared with a given face just once.
        const auto key = std::make_pair(shown.cacheKey(), expected.cacheKey());
        const auto it = sameness.find(key);
        return it != sameness.end() ? it->second : (sameness[key] = shown == expected);
    }

    // What a tile control shows for its tag: nothing once cleared, its face while face up, and the
    // face-down picture otherwise, except for the one tile the preview sweep shows at this moment.
    std::string WrongPicture(int i) {
        // Returns an empty string when the tile is right, otherwise words that follow the tile's
        // name in the message.
        const ImageControl* tile = A().TileImage(i);
        const Tile* dealt = A().ThisGame.Tiles.Item(i + 1);
        const QString& tag = tile->Tag();
        if (tag == Cleared) {
            if (!tile->Picture().isNull()) return "is cleared and still shows a picture";
            if (tile->BorderStyle() != 0) return "is cleared and keeps its border";
            return {};
        }
        if (tile->BorderStyle() != 1) return "is in play without its border";
        const bool showsFace = dealt && Same(tile->Picture(), Face(dealt->PictureName));
        if (tag == FaceUp) return showsFace ? std::string() : "is face up and does not show its face";
        // Tested before the preview, so the usual case, a tile lying face down, ends here.
        if (Same(tile->Picture(), faceDown)) return {};
        // The preview counts tiles from 1. Its value 0 becomes -1, which no control has, so no
        // face-down tile may then show its face.
        const int32_t swept = A().ThisBoard().Play().lngPreviewTile - 1;
        if (showsFace && i == swept) return {};
        return showsFace ? "shows its face while face down, and the preview is not showing it" : "shows a wrong picture";
    }

    // The rules of the board, the screens, the pop-up and the sound after every event.
    void Check(const Snapshot& before, size_t calls, size_t pauses) {
        // Gathers all the rules an event broke, not just the first, because one mistake often
        // shows in several places at once.
        std::ostringstream why;
        frmArena& a = A();
        const Game& g = a.ThisGame;
        const PlayState& st = a.ThisBoard().Play();
        // Image sets run from 1 to 5. With a number outside them, as from a damaged settings file,
        // no full board is expected.
        const bool dealt = g.Image >= 1 && g.Image <= 5;
        const bool knownLevel = g.Level >= 1 && g.Level <= 3;
        const int n = g.Tiles.Count(g.Level);

        // Looks for the controls by object name among the window's children, apart from the tile
        // array, so a control that was dropped from the array but left in the window is noticed.
        const auto live = a.findChildren<ImageControl*>(QRegularExpression(QStringLiteral("^imgTile\\(\\d+\\)$")));
        // Without a proper image set and level, the window should hold two tile controls only.
        const int expected = dealt && knownLevel ? n : 2;
        if (int(live.size()) != expected || a.TileControls().Size() != expected)
            why << "the board has " << live.size() << " tile controls (" << a.TileControls().Size()
                << " in the tile array) where level " << g.Level << " has " << expected << "; ";

        int faceUp = 0, cleared = 0;
        // Counts cleared tiles by match key. Each pair has a key of its own and both its tiles go
        // together, so a key that appears here must have a count of 2.
        std::map<int32_t, int> clearedByKey;
        for (const int i : TileIndexes()) {
            const QString tag = a.TileImage(i)->Tag();
            if (tag.isEmpty() && !dealt) continue; // no board was ever laid out
            if (tag != FaceDown && tag != FaceUp && tag != Cleared) {
                why << TileName(i) << " has the tag \"" << S(tag) << "\"; ";
                continue;
            }
            if (const std::string wrong = WrongPicture(i); !wrong.empty()) why << TileName(i) << " " << wrong << "; ";
            if (tag == FaceUp) ++faceUp;
            if (tag == Cleared) {
                ++cleared;
                const Tile* t = g.Tiles.Item(i + 1);
                if (!t)
                    why << TileName(i) << " is cleared but no tile was dealt to it; ";
                else
                    ++clearedByKey[t->MatchKey];
            }
        }
        if (faceUp > 2) why << faceUp << " tiles are face up at once; ";
        for (const auto& [key, count] : clearedByKey)
            if (count != 2) why << "only one tile of the pair with key " << key << " is cleared; ";
        // The game counts tiles, not pairs: after three pairs intMatched is 6.
        if (st.intMatched != cleared)
            why << "the game counts " << st.intMatched << " cleared tiles where the board shows " << cleared << "; ";
        if (st.lngFirstPick != -1) {
            const ImageControl* first = a.TileImage(st.lngFirstPick - 1);
            if (!first || first->Tag() != FaceUp)
                why << "the waiting first pick, tile " << st.lngFirstPick << ", is not face up; ";
        }

        const bool allCleared = dealt && knownLevel && cleared == n;
        // Compares two truths, so it fails both ways: a game that ends too early and one that goes
        // on with nothing left. Without a proper board allCleared is false, and the game must not
        // be over.
        if ((g.Status == 0) != allCleared)
            why << (g.Status == 0 ? "the game ended with tiles still on the board" : "every tile is cleared and the game goes on")
                << "; ";
        const auto* pears = h.Find<PictureBox>(QStringLiteral("picFunPears"));
        const auto* verdict = h.Label(QStringLiteral("lblWinner"));
        const bool overShown = !pears->isHidden() && pears->isEnabled() && !verdict->isHidden();
        if (g.Status == 0 && !overShown) why << "the game is over and the game-over screen is not shown; ";
        // The first tile is tested as well, since the game-over screen hides it and a new game has
        // to bring it back.
        if (g.Status == 1 && (!pears->isHidden() || !verdict->isHidden() || a.TileImage(0)->isHidden()))
            why << "the game is in play and parts of the game-over screen are shown; ";

        // The pop-up may still be up from an earlier event, so any known help text will do here.
        if (const frmHelp* popup = a.HelpWindow(); popup && !popup->isHidden() && !HelpTexts().count(popup->Label()->Caption()))
            why << "the help pop-up shows a text that is no help text: \"" << S(popup->Label()->Caption()) << "\"; ";

        // Starts at the length the log had before the event. The name of the sound follows the
        // five characters of "play ".
        for (size_t c = calls; c < h.Sound.Calls.size(); ++c) {
            const QString& call = h.Sound.Calls[c];
            if (!call.startsWith(QLatin1String("play "))) continue;
            if (!IsWave(call.mid(5))) why << "a sound was started that does not exist: \"" << S(call.mid(5)) << "\"; ";
            // Both states must be Pictures: an event that switches to or from that set may rightly
            // sound a tile of the other one.
            if (g.Image == 4 && before.Image == 4) why << "a Pictures tile made a sound: " << S(call) << "; ";
        }
        for (size_t p = pauses; p < h.Pauses.size(); ++p)
            if (h.Pauses[p] < 100 || h.Pauses[p] > 1900)
                why << "a pair was judged after a pause of " << h.Pauses[p] << " ms; ";

        // Ticks, help requests, previews and the sound switch look at the board and never change it.
        if (lookOnly && Take().Tags != before.Tags) why << "the board changed; ";

        // Runs last and adds to the same message; an empty message afterwards means that all rules
        // held.
        CheckBoard(why);
        broken = why.str();
    }

    // The board's own rules, read from the model, and the tags that mirror it on the screen.
    void CheckBoard(std::ostringstream& why) {
        // Counts again from the board's states what Check counted from the tags of the controls.
        // When only one of the two complains, the fault lies between model and screen rather than
        // in the rules of play.
        const frmArena& a = A();
        const Game& g = a.ThisGame;
        const Board& b = a.ThisBoard();
        const PlayState& st = b.Play();
        // A count of 0 means that no board was laid out, and the window's two controls are then no
        // contradiction.
        if (b.TileCount() > 0 && b.TileCount() != a.TileControls().Size())
            why << "the board holds " << b.TileCount() << " tiles and the window " << a.TileControls().Size()
                << " tile controls; ";
        int faceUp = 0, cleared = 0;
        std::map<int32_t, int> clearedByKey;
        for (int32_t i = 0; i < b.TileCount(); ++i) {
            const TileState s = b.State(i);
            if (const ImageControl* tile = a.TileImage(i); tile && tile->Tag() != TileTag(s))
                why << TileName(i) << " carries the tag \"" << S(tile->Tag()) << "\" where the board has \""
                    << S(TileTag(s)) << "\"; ";
            faceUp += s == TileState::FaceUp;
            if (s == TileState::Cleared) {
                ++cleared;
                if (const Tile* t = g.Tiles.Item(i + 1)) ++clearedByKey[t->MatchKey];
            }
        }
        if (faceUp > 2) why << "the board has " << faceUp << " tiles face up; ";
        if (cleared != st.intMatched) why << "the board counts " << st.intMatched << " matched and holds " << cleared << " cleared; ";
        for (const auto& [key, count] : clearedByKey)
            if (count != 2) why << "the board cleared " << count << " tiles of the pair with key " << key << "; ";
        if (st.lngFirstPick != -1 && b.State(st.lngFirstPick - 1) != TileState::FaceUp)
            why << "the board's first pick, tile " << st.lngFirstPick << ", is not face up; ";
        // Two tiles stay up only until a release judges them, so a first pick with a second tile
        // beside it needs a release still to come. Without that, the pair would stay up for good.
        if (st.lngFirstPick != -1 && faceUp == 2 && !b.ReleasePending())
            why << "two tiles are face up and no release is waiting to judge them; ";
        if (faceUp > 0 && st.lngFirstPick == -1 && !b.ReleasePending())
            why << "a tile is face up that is neither the first pick nor waiting for its release; ";
        // Each tile that is cleared or face up was turned at least once, and wrong pairs turned
        // back add more. After one wrong pair and one right one the count is 4 against 2 cleared
        // tiles, so only a smaller count is an error.
        if (st.intClicks < cleared + faceUp) why << "the board counts " << st.intClicks << " reveals for " << cleared + faceUp << " tiles turned; ";
        const int32_t n = g.Tiles.Count(g.Level);
        // Tiles are numbered 1 to n here, and 0 stands for no tile.
        if (st.lngPreviewTile < 0 || st.lngPreviewTile > n) why << "the preview stands at " << st.lngPreviewTile << "; ";
        if (st.intWinnerFrame < 0 || st.intWinnerFrame > 3) why << "the dance stands at frame " << st.intWinnerFrame << "; ";
    }

    SoakCase soak;
    ArenaHarness h;
    std::mt19937 rng;
    std::vector<std::pair<QAction*, QString>> menu;
    // The event in words, and the rule it broke; Run reads both to build the failure message.
    std::string what, broken;
    bool lookOnly = false; // the event may look at the board but must not change it
    // The last 12 events at most, the failing one included, so that a failure shows how the board
    // got there.
    std::deque<std::string> history;
    std::map<QString, QImage> faces;
    // Keyed by the cache keys of the picture shown and the one expected, in that order.
    std::map<std::pair<qint64, qint64>, bool> sameness;
    // Taken once and kept, so its cache key stays the same for all comparisons; not to be confused
    // with the tag FaceDown.
    const QImage faceDown = Game().PictureInPlay();
    int gamesOver = 0;
    uint32_t restarts = 0;
};

class RandomPlaySoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(RandomPlaySoak, EveryRuleOfTheBoardHoldsAfterEveryEvent) {
    RandomPlay play(GetParam());
    play.Run();
    // A broken rule ends Run early, perhaps before a game was finished; without this return the
    // test would add a second, misleading failure.
    if (HasFatalFailure()) return;
    // A soak that never reaches the game-over screen has not tested it.
    EXPECT_GT(play.GamesOver(), 0) << "no game of the run was played to its end";
    // Written to GoogleTest's XML or JSON report, where the number of finished games can be
    // compared between runs.
    RecordProperty("games_over", play.GamesOver());
}

// The cases cover all five image sets, the three levels, both strategies, and sound and scoring on
// and off. The last three start from a value out of range, and they too must reach the end of at
// least one game. GoogleTest needs the generated names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomPlaySoak,
    ::testing::Values(
        SoakCase{"a fresh install played at random", 1, 3000, nullptr},
        SoakCase{"Alphabet at level Three in Type Match", 2, 3000,
                 "[Game Settings]\nImage=1\nLevel=3\nStrategy=2\nScoring=True\nSound=True\n"},
        SoakCase{"Sounds at level Two, silent and unscored", 3, 3000,
                 "[Game Settings]\nImage=5\nLevel=2\nStrategy=1\nScoring=False\nSound=False\n"},
        SoakCase{"Math at level One in Type Match", 4, 3000,
                 "[Game Settings]\nImage=2\nLevel=1\nStrategy=2\nScoring=False\nSound=True\n"},
        SoakCase{"Patterns at level Two in Type Match with scoring", 5, 3000,
                 "[Game Settings]\nImage=3\nLevel=2\nStrategy=2\nScoring=True\nSound=True\n"},
        SoakCase{"Pictures at level Three with scoring", 6, 3000,
                 "[Game Settings]\nImage=4\nLevel=3\nStrategy=1\nScoring=True\nSound=True\n"},
        SoakCase{"a settings file damaged to level 7", 7, 2000,
                 "[Game Settings]\nImage=4\nLevel=7\nStrategy=2\nScoring=True\nSound=True\n"},
        SoakCase{"a settings file damaged to image set 9", 8, 2000,
                 "[Game Settings]\nImage=9\nLevel=2\nStrategy=1\nScoring=True\nSound=True\n"},
        SoakCase{"a settings file damaged to strategy 3", 9, 2000,
                 "[Game Settings]\nImage=4\nLevel=3\nStrategy=3\nScoring=True\nSound=True\n"}),
    [](const ::testing::TestParamInfo<SoakCase>& info) { return TestName(info.param.Case); });

} // namespace
