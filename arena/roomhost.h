#pragma once

// What a room may use of the game's window: the signals it follows, named places for its menu
// items, the facts it reads and the few commands it may give. A room includes this header, never
// the form's own, so that renaming a control or moving a menu item is the window's business.
#include "arena/controls/controlarray.h"
#include "arena/controls/designarea.h"
#include "arena/controls/imagecontrol.h"
#include "arena/owndeck.h"
#include "model/board.h"
#include "model/codes.h"
#include "model/game.h"
#include "services/settingkeys.h"

#include <QColor>
#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class LabelControl;
class PictureBox;
class SpeedBar;
class frmHelp;

class RoomHost : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Where a room's menu items go, by name: each place keeps the window's own items around it.
    enum class MenuPlace {
        GameCommands, // the Game menu, before Quit Playing
        Options,      // the Options menu, before Switch Scanning, which stays its last item
        ImageSets,    // the end of the Images menu, after the built-in image sets
        HelpCommands, // the Help menu, before About
    };
    // Texts the window shows that a room reads back, by what they say.
    enum class Shown {
        Verdict,     // the game's verdict, shown when the last pair is cleared
        ScoreThis,   // this game's score
        ScoreHigh,   // the high score
        ScoreLast,   // the last game's score
        ImageCaption // the caption under the image sets' icons (an own set's name)
    };

    // Menu places.
    virtual void AddMenuItem(MenuPlace place, QAction* item) = 0;
    virtual QMenu* AddSubmenu(MenuPlace place, const QString& caption) = 0;
    // The menu that holds the place, for a room that acts when the player opens it.
    virtual QMenu* MenuHolding(MenuPlace place) const = 0;
    // The window's own items a room follows or qualifies: a level the own set cannot fill says so,
    // and the scan follows Switch Scanning's check mark.
    virtual QAction* LevelItem(GameLevel level) const = 0;
    virtual QAction* ScanningItem() const = 0;

    // Read-only facts.
    virtual const Game& GameInPlay() const = 0;
    virtual const Board& ThisBoard() const = 0;
    virtual ImageControl* TileImage(int32_t index) const = 0;
    virtual const ControlArray<ImageControl>& TileControls() const = 0;
    // The icons of the choice panel, in the order Tab reaches them after the board.
    virtual QList<ImageControl*> ChoiceIcons() const = 0;
    virtual PictureBox* FunPears() const = 0;
    virtual SpeedBar* SpeedControl() const = 0;
    virtual const LabelControl* ShownLabel(Shown which) const = 0;
    virtual const DesignMap& Map() const = 0;
    virtual const QString& SettingsPath() const = 0;
    virtual int32_t TimeOfDay() const = 0;
    virtual const OwnDeck* OwnDeckInUse() const = 0;
    virtual frmHelp* HelpWindow() const = 0;
    virtual QRect ScreenArea() const = 0;
    virtual bool Closed() const = 0;
    virtual bool PlayersInputHeld() const = 0;

    // Commands.
    // A click on a control of the board or the choice panel, after the focus has moved to it.
    virtual void ActOn(QWidget* control) = 0;
    // A press and a release on a tile, as the mouse gives them.
    virtual void PressTile(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift) = 0;
    virtual void ReleaseTile(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift) = 0;
    virtual void NewGame() = 0;
    virtual void ShowNotice(const QString& text) = 0;
    virtual void HoldPlayersInput(bool held) = 0;
    virtual void SetScoreKept(bool kept) = 0;
    virtual void UseOwnDeck(std::shared_ptr<const OwnDeck> deck) = 0;
    virtual void Refit() = 0;
    // The board's frame in that colour around the tiles (a player's turn), or none.
    virtual void FrameBoard(std::optional<QColor> colour) = 0;
    // The keys a room keeps in the settings file, declared once, and what it sets in them at each
    // save of the file; the file holds them in the declared order, whatever order rooms come in.
    virtual void DeclareSettings(std::span<const SettingKey> keys, QObject* room, SettingsCatalogue::Saver save) = 0;

    // The room of that kind attached to this window, if any.
    template <class R>
    R* RoomOf() const {
        for (QObject* child : children())
            if (auto* room = qobject_cast<R*>(child)) return room;
        return nullptr;
    }

signals:
    // What happens in a game, for the parts of the program that follow it without being the form.
    void Dealt();                                                     // a new board is dealt, all face down
    void Turned(int32_t index);                                       // a tile was turned face up
    void Judged(JudgeOutcome outcome, int32_t first, int32_t second); // a pair was judged (first pick first)
    void GameEnded(const Judgement& result);                          // the last pair is cleared, the verdict shown
    void ChoiceChanged(int16_t code);                                 // a choice is shown (its menu code), or the speed (0)
    void HelpOpened();
    void HelpClosed();
    void PauseBegan();                                                // the pause before a pair is judged
    void PauseEnded();
    void Settling();                                                  // a deal or a judged pair is about to move the focus
    void PreviewShown(int32_t index);                                 // the preview sweep shows that tile's face (-1: none)
    void PreviewAsked();                                              // Preview, by its icon, menu item or key
    void PlayAgainAsked();                                            // the dancing picture pressed: a new game follows
    // The board's first frame is drawn: at the turn of the event loop after it, for what that
    // frame does not need. Emitted once.
    void FirstFrameShown();
};
