#pragma once

#include "arena/controls/controlarray.h"
#include "arena/controls/designarea.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/labelcontrol.h"
#include "arena/controls/picturebox.h"
#include "arena/controls/shapecontrol.h"
#include "arena/controls/speedbar.h"
#include "arena/controls/timercontrol.h"
#include "model/board.h"
#include "model/codes.h"
#include "arena/frmhelp.h"
#include "arena/owndeck.h"
#include "model/game.h"
#include "arena/roomhost.h"
#include "arena/controls/twips.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class SoundService;

// The platform seams of the main window, wired in one place by the program's main().
struct ArenaSeams {
    std::function<int32_t()> TimeOfDay;      // seconds since midnight
    std::function<void(int)> Pause;          // suspend the window thread for that many ms
    std::function<void()> EndPause;          // cut a pause under way short: the window is closing
    std::function<void(bool)> DropPlayersInput; // while on, the player's presses and keys that a pause would keep are dropped
    std::function<void()> Closed;            // the close is over (settings saved, sound stopped): end the program
    SoundService* Sound = nullptr;
    QString SettingsPath;
    QString SettingsFallbackPath;            // where a save goes that cannot be made at SettingsPath
    std::function<QSize()> ScreenSize;       // pixels; the primary screen's when not given
};

// The main window and the whole game screen.
class frmArena : public RoomHost {
    Q_OBJECT
public:
    // The caption under the icons: a built-in set's word in its place on the status line, an own
    // set's name from the line's start to the same right edge.
    static constexpr TwipsRect ImageCaptionPlace{900, 6465, 795, 225};
    static constexpr TwipsRect OwnSetCaptionPlace{60, 6465, 1635, 225};
    explicit frmArena(ArenaSeams seams, QWidget* parent = nullptr);
    ~frmArena() override;

    Game ThisGame;

    // Game menu and the game's own commands.
    void NewGame() override;
    void InitImages(int16_t intLevel);
    void ReadyArena(int16_t intStatus);
    void ShowChoice(int16_t code);

    // Event handlers of the controls, public so that a tick or a click can be driven directly.
    void imgTile_MouseDown(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void imgTile_MouseUp(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void imgImage_Click(int16_t index);
    void imgLevel_Click(int16_t index);
    void imgSound_Click(int16_t index);
    void imgStrategy_Click(int16_t index);
    void imgPreview_Click(int16_t index);
    void picFunPears_Click();
    void hsbSpeed_Change();
    void tmrPreview_Timer();
    void tmrWinner_Timer();

    void mnuGameNew_Click();
    void mnuGameQuit_Click();
    void mnuImgAlpha_Click();
    void mnuImgMath_Click();
    void mnuImgPatt_Click();
    void mnuImgPict_Click();
    void mnuImgSnd_Click();
    void mnuLevel1_Click();
    void mnuLevel2_Click();
    void mnuLevel3_Click();
    void mnuOptPreview_Click();
    void mnuOptShwScr_Click();
    void mnuOptSound_Click();
    void mnuStratDirect_Click();
    void mnuStratType_Click();
    void mnuHelp_Click(int16_t topic);
    void mnuOptScan_Click();

    // Deals a player's own set in place of the built-in image set from the next game on, which
    // starts at once; nullptr goes back to the built-in set chosen last. A level or strategy the set
    // cannot be played at is changed to one it can, with a notice saying why.
    void UseOwnDeck(std::shared_ptr<const OwnDeck> deck) override;
    // The own set being dealt; nullptr while a built-in image set is.
    const OwnDeck* OwnDeckInUse() const override { return ownDeck.get(); }
    // Shows a notice in the help pop-up, as the game's own notices are shown.
    void ShowNotice(const QString& text) override;

    // Saves the five choices unless the window's close has: for a program that ends without the
    // close (the display went away). Reads the game's state only, touching no widget.
    void SaveSettingsUnlessClosed();

    // Where the help pop-up goes for a main window at that outer place and size, in twips.
    static QPoint HelpPlacement(int top, int left, int height, int width);

    // Read-only views for tests and tools.
    const Board& ThisBoard() const override { return board; }
    ImageControl* TileImage(int32_t index) const override;
    const ControlArray<ImageControl>& TileControls() const override { return imgTile; }
    QAction* MenuItem(int16_t number) const;
    // A menu of the bar by its number (0 Game, 10 Images, 20 Level, 30 Options, 40 Strategy, 50 Help).
    QMenu* Menu(int16_t number) const;
    // The settings file the window reads at its start and writes at its close.
    const QString& SettingsPath() const override { return seams.SettingsPath; }
    // Every key the window and its rooms keep in the settings file.
    const SettingsCatalogue& DeclaredSettings() const { return settings; }
    // The time of day by the window's clock, in seconds since midnight, as the score takes it.
    int32_t TimeOfDay() const override { return seams.TimeOfDay ? seams.TimeOfDay() : 0; }
    frmHelp* HelpWindow() const override { return frmHelpWindow.data(); }
    // The window's outer rectangle, frame and title bar included, in pixels.
    QRect OuterRect() const;
    // The screen the window is centred on, less the desktop's panels: where its dialogs must fit.
    QRect ScreenArea() const override;
    // How the design area is drawn: whole, or scaled down where the screen cannot hold it.
    const DesignMap& Map() const override { return client->Map(); }
    PictureBox* FunPears() const override { return picFunPears; }
    SpeedBar* SpeedControl() const override { return hsbSpeed; }

    // A click on a control of the board or the choice panel, after the focus has moved to it.
    void ActOn(QWidget* control) override;
    // The window has closed: queued input is no longer played.
    bool Closed() const override { return blnClosed; }

    // While held, the tile handlers ignore every press, so that a player's mouse, keys, switch and
    // screen reader reach nothing: another hand is playing, and lets its own presses through.
    // What the player does during a pause of that hand is dropped too, not kept for after it.
    void HoldPlayersInput(bool held) override {
        blnInputHeld = held;
        if (seams.DropPlayersInput) seams.DropPlayersInput(held);
    }
    bool PlayersInputHeld() const override { return blnInputHeld; }
    // Whether a game's end keeps and shows the single player's scores; off, the verdict is shown
    // without scores and the high score stays as it was.
    void SetScoreKept(bool kept) override { blnScoreKept = kept; }
    // The window is sized again for its menu bar, the design area and any tool bar around it.
    void Refit() override;
    void FrameBoard(std::optional<QColor> colour) override;
    void DeclareSettings(std::span<const SettingKey> keys, QObject* room, SettingsCatalogue::Saver save) override {
        settings.Declare(keys, room, std::move(save));
    }

    // The rooms' view of the window (arena/roomhost.h).
    void AddMenuItem(MenuPlace place, QAction* item) override;
    QMenu* AddSubmenu(MenuPlace place, const QString& caption) override;
    QMenu* MenuHolding(MenuPlace place) const override;
    QAction* LevelItem(GameLevel level) const override;
    QAction* ScanningItem() const override;
    const Game& GameInPlay() const override { return ThisGame; }
    QList<ImageControl*> ChoiceIcons() const override;
    const LabelControl* ShownLabel(Shown which) const override;
    void PressTile(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift) override {
        imgTile_MouseDown(index, button, shift);
    }
    void ReleaseTile(int16_t index, Qt::MouseButton button, Qt::KeyboardModifiers shift) override {
        imgTile_MouseUp(index, button, shift);
    }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void BuildMenus();
    void StackControls();
    void Form_Load();
    void CentreOnScreen();
    void FitToScreen();
    int BarsHeight(int width) const;
    void PlaceOnceFramed();
    void CloseHelpForCommand();
    void ReadSettings();
    void SaveSettings();
    void CloseSequence();

    ImageControl* LoadTile(int16_t index);
    void ResetTile(ImageControl* tile, const QImage& faceDown);
    void ShowTag(int32_t index);
    void RevealTile(int16_t index);
    void JudgePair();
    void HidePair(int32_t first, int32_t second);
    void ClearPair(int32_t first, int32_t second);
    Judgement EndGame();
    void ShowHelp(int16_t topic);
    void ShowHelpText(const QString& text);
    QImage FacePicture(const Tile& tile) const;
    void PlayFaceSound(const Tile& tile, int times);
    bool RefusedByOwnDeck(int16_t level, int16_t strategy);
    void ShowOwnDeckChoice();
    void LeaveOwnDeck();
    void DropLostOwnDeck();
    void PreviewTiles();
    void PlaySound(const QString& name);

    void ChooseImage(ImageSet image);
    void ChooseLevel(GameLevel level);
    void ChooseStrategy(MatchStrategy strategy);
    void ToggleScore();
    void ToggleSound();
    void SetChecks(std::initializer_list<int16_t> group, int16_t chosen);

    bool PressChoice(QWidget* control);

    ArenaSeams seams;
    Board board;
    SettingsCatalogue settings;
    bool blnClosed = false;
    bool blnInputHeld = false;
    bool blnScoreKept = true;
    bool blnAwaitingFrame = true;   // centred before the window manager's frame was known

    DesignArea* client = nullptr;
    PictureBox* picFunPears = nullptr;
    TimerControl* tmrWinner = nullptr;
    SpeedBar* hsbSpeed = nullptr;
    TimerControl* tmrPreview = nullptr;
    ControlArray<ImageControl> imgChosen;
    ControlArray<ImageControl> imgPreview;
    ControlArray<ImageControl> imgStrategy;
    ControlArray<ImageControl> imgImage;
    ControlArray<ImageControl> imgSound;
    ControlArray<ImageControl> imgLevel;
    ShapeControl* Shape1 = nullptr;
    LabelControl* lblVeil = nullptr;
    LabelControl* lblScoreHigh = nullptr;
    LabelControl* lblScoreThis = nullptr;
    LabelControl* lblScoreLast = nullptr;
    LabelControl* lblWinner = nullptr;
    ControlArray<ImageControl> imgTile;
    ShapeControl* shpSpeed = nullptr;
    LabelControl* lblSound = nullptr;
    LabelControl* lblImage = nullptr;
    LabelControl* lblStrategy = nullptr;
    LabelControl* lblShowScore = nullptr;
    ShapeControl* shpWinner = nullptr;
    ShapeControl* shpBoardFrame = nullptr; // made at the first turn that colours the board's frame

    std::map<int16_t, QAction*> mnuItems;
    std::map<int16_t, QMenu*> mnuMenus;
    QPointer<frmHelp> frmHelpWindow;
    std::shared_ptr<const OwnDeck> ownDeck;
};
