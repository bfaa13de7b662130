#include "arena/frmarena.h"

#include "assets/catalogue.h"
#include "arena/controls/fonts.h"
#include "arena/frameextents.h"
#include "arena/frmhelp.h"
#include "model/choices.h"
#include "services/sound.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr uint32_t Yellow = 0x00FFFF;
constexpr uint32_t Plum = 0x732952;

// The icons and markers of the window, front to back.
struct ImageRow {
    ControlArray<ImageControl> frmArena::*Array;
    const char* Name;
    int16_t Index;
    TwipsRect Place;
    const char* Picture; // nullptr: the icon of the choice in Choice, from the catalogue
    const ChoiceRow* Choice;
    int16_t Border;
};

// The labels of the window. A face of nullptr is the window's default font.
struct LabelRow {
    LabelControl* frmArena::*Control;
    const char* Name;
    TwipsRect Place;
    const char* Caption;
    uint32_t Back;
    uint32_t Fore;
    const char* Face;
    double Points;
    bool Bold;
    bool Centred;
};

// Runs its callback whenever the native window it watches is exposed.
class ExposeWatcher : public QObject {
public:
    ExposeWatcher(QObject* owner, std::function<void()> exposed) : QObject(owner), onExposed(std::move(exposed)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose) onExposed();
        return false;
    }

private:
    std::function<void()> onExposed;
};

// Runs its callback once, at the turn of the event loop after the first paint of the widget it
// watches: for what the first frame does not show.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* watched, std::function<void()> painted) : QObject(watched), onPainted(std::move(painted)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                onPainted();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> onPainted;
};

} // namespace

frmArena::frmArena(ArenaSeams s, QWidget* parent)
    : RoomHost(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      seams(std::move(s)),
      board(ThisGame, seams.TimeOfDay) {
    // A screen reader's action that arrives while the pause runs waits for the judgement's end,
    // as a click does, whatever way the pause lets the window's other work go on.
    if (seams.Pause) {
        seams.Pause = [this, pause = std::move(seams.Pause)](int ms) {
            emit PauseBegan();
            pause(ms);
            emit PauseEnded();
        };
    }
    setWindowTitle(QStringLiteral("Twindle"));
    setObjectName(QStringLiteral("frmArena"));
    setWindowIcon(QIcon(QPixmap::fromImage(LoadWindowPicture(QStringLiteral("twindle")))));
    BuildControls();
    BuildMenus();
    StackControls();
    Form_Load();
}

frmArena::~frmArena() {
    // The controls go after the window's own members: nothing may call back into the window then.
    disconnect(qApp, nullptr, this, nullptr);
    if (QWindow* window = windowHandle()) window->disconnect(this);
    imgTile.ForEach([this](int16_t, ImageControl* t) { t->disconnect(this); });
    // Every pop-up, the one shown and any still waiting to be destroyed, goes without a word:
    // the window is no longer there to tell of it.
    for (frmHelp* popup : findChildren<frmHelp*>(Qt::FindDirectChildrenOnly)) popup->disconnect(this);
    if (frmHelpWindow) delete frmHelpWindow.data();
}

void frmArena::BuildControls() {
    client = new DesignArea(this);
    client->setObjectName(QStringLiteral("frmArenaClient"));
    // The frame is sizable: the client area follows it, showing the yellow background beyond
    // the design area, and no control moves or scales.
    client->setMinimumSize(0, 0);
    client->resize(TwipsToPixels(8325), TwipsToPixels(6690));
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, ColourFromBgr(Yellow));
    pal.setColor(QPalette::WindowText, ColourFromBgr(0x01FEFE));
    client->setPalette(pal);
    client->setFont(DefaultDesignFont());
    client->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(client);

    picFunPears = new PictureBox(client, QStringLiteral("picFunPears"));
    picFunPears->SetTwips({1335, 1800, 1080, 1080});
    picFunPears->SetBackColor(0xC0C0C0);
    // Hidden until the game is over, which shows its picture afresh: it is read once the in-play
    // screen is up, unless the window has closed by then. The rooms hear of that first frame first.
    new FirstPaintWatcher(client, [this] {
        emit FirstFrameShown();
        if (!blnClosed && picFunPears->Picture().isNull())
            picFunPears->SetPicture(LoadAssetPicture(QStringLiteral("funpear1")));
    });
    picFunPears->hide();
    connect(picFunPears, &Control::Clicked, this, [this] { picFunPears_Click(); });

    tmrWinner = new TimerControl(this, QStringLiteral("tmrWinner"), 500);
    connect(tmrWinner, &TimerControl::Tick, this, &frmArena::tmrWinner_Timer);

    hsbSpeed = new SpeedBar(client, QStringLiteral("hsbSpeed"));
    hsbSpeed->SetTwips({4575, 6510, 2745, 135});
    hsbSpeed->SetRange(1900, 100);
    hsbSpeed->SetSmallChange(100);
    hsbSpeed->SetLargeChange(200);
    {
        QSignalBlocker quiet(hsbSpeed);
        hsbSpeed->SetValue(500);
    }
    connect(hsbSpeed, &SpeedBar::Change, this, &frmArena::hsbSpeed_Change);

    tmrPreview = new TimerControl(this, QStringLiteral("tmrPreview"), 250);
    connect(tmrPreview, &TimerControl::Tick, this, &frmArena::tmrPreview_Timer);

    static const ImageRow images[] = {
        {&frmArena::imgChosen, "imgChosen", 3, {6135, 800, 600, 600}, "imgChosen", nullptr, 0},
        {&frmArena::imgChosen, "imgChosen", 2, {4725, 800, 600, 600}, "imgChosen", nullptr, 0},
        {&frmArena::imgChosen, "imgChosen", 1, {3330, 800, 600, 600}, "imgChosen", nullptr, 0},
        {&frmArena::imgChosen, "imgChosen", 0, {765, 800, 600, 600}, "imgChosen", nullptr, 0},
        {&frmArena::imgPreview, "imgPreview", 7, {7530, 135, 600, 600}, "imgPreview7", nullptr, 1},
        {&frmArena::imgStrategy, "imgStrategy", 1, {6720, 135, 600, 600}, nullptr, &ChoiceOf(MatchStrategy::Type), 1},
        {&frmArena::imgStrategy, "imgStrategy", 0, {6135, 135, 600, 600}, nullptr, &ChoiceOf(MatchStrategy::Direct), 1},
        {&frmArena::imgImage, "imgImage", 4, {2520, 135, 600, 600}, nullptr, &ChoiceOf(ImageSet::Sounds), 1},
        {&frmArena::imgImage, "imgImage", 3, {1935, 135, 600, 600}, nullptr, &ChoiceOf(ImageSet::Pictures), 1},
        {&frmArena::imgImage, "imgImage", 2, {1350, 135, 600, 600}, nullptr, &ChoiceOf(ImageSet::Patterns), 1},
        {&frmArena::imgImage, "imgImage", 1, {765, 135, 600, 600}, nullptr, &ChoiceOf(ImageSet::Math), 1},
        {&frmArena::imgSound, "imgSound", 1, {5310, 135, 600, 600}, nullptr, &SoundChoice(false), 1},
        {&frmArena::imgSound, "imgSound", 0, {4725, 135, 600, 600}, nullptr, &SoundChoice(true), 1},
        {&frmArena::imgLevel, "imgLevel", 1, {3915, 135, 600, 600}, nullptr, &ChoiceOf(GameLevel::Two), 1},
        {&frmArena::imgLevel, "imgLevel", 0, {3330, 135, 600, 600}, nullptr, &ChoiceOf(GameLevel::One), 1},
        {&frmArena::imgImage, "imgImage", 0, {180, 135, 600, 600}, nullptr, &ChoiceOf(ImageSet::Alphabet), 1},
    };
    // The four markers of the chosen icons share one picture, read once.
    QString previousName;
    QImage previous;
    for (const ImageRow& row : images) {
        auto* img = new ImageControl(client, QString::fromLatin1(row.Name), row.Index);
        img->SetTwips(row.Place);
        const QString picture = QString::fromLatin1(row.Choice ? row.Choice->Icon : row.Picture);
        if (picture != previousName) {
            previous = row.Choice && row.Choice->CatalogueIcon ? LoadAssetPicture(picture) : LoadWindowPicture(picture);
            previousName = picture;
        }
        img->SetPicture(previous);
        img->SetBorderStyle(row.Border);
        (this->*row.Array).Add(row.Index, img);
    }
    imgImage.ForEach([this](int16_t, ImageControl* c) { connect(c, &Control::Clicked, this, &frmArena::imgImage_Click); });
    imgLevel.ForEach([this](int16_t, ImageControl* c) { connect(c, &Control::Clicked, this, &frmArena::imgLevel_Click); });
    imgSound.ForEach([this](int16_t, ImageControl* c) { connect(c, &Control::Clicked, this, &frmArena::imgSound_Click); });
    imgStrategy.ForEach(
        [this](int16_t, ImageControl* c) { connect(c, &Control::Clicked, this, &frmArena::imgStrategy_Click); });
    imgPreview.ForEach(
        [this](int16_t, ImageControl* c) { connect(c, &Control::Clicked, this, &frmArena::imgPreview_Click); });

    Shape1 = new ShapeControl(client, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle);
    Shape1->SetTwips({0, -45, 8340, 1560});
    Shape1->SetOpaque(true);
    Shape1->SetBackColor(0x0000FF);
    Shape1->SetOutlined(false);

    static const LabelRow labels[] = {
        {&frmArena::lblVeil, "lblVeil", {180, 1700, 15, 4200}, "Label1", Yellow, Yellow, nullptr, 0, false, false},
        {&frmArena::lblScoreHigh, "lblScoreHigh", {4545, 5820, 2220, 270}, "High Score . . .", Yellow, 0xD02F6B,
         "MS Sans Serif", 9.75, true, false},
        {&frmArena::lblScoreThis, "lblScoreThis", {2940, 4965, 2700, 255}, "Your Score . . .", Yellow, 0x2939EF,
         "MS Sans Serif", 12, true, false},
        {&frmArena::lblScoreLast, "lblScoreLast", {1485, 5835, 2220, 255}, "Last Score . . .", Yellow, 0xD6D600,
         "MS Sans Serif", 9.75, true, false},
        {&frmArena::lblWinner, "lblWinner", {2520, 3240, 3015, 870}, "Best Yet", Yellow, 0x01FEFE, "Times New Roman",
         36, false, true},
    };
    // Labels that name no font use the window's default font.
    const auto makeLabel = [this](const LabelRow& row) {
        auto* lbl = new LabelControl(client, QString::fromLatin1(row.Name));
        if (row.Face) lbl->SetDesignFont(QString::fromLatin1(row.Face), row.Points, row.Bold);
        else lbl->setFont(DefaultDesignFont());
        lbl->SetTwips(row.Place);
        lbl->SetCaption(QString::fromLatin1(row.Caption));
        lbl->SetBackColor(row.Back);
        lbl->SetForeColor(row.Fore);
        lbl->SetCentred(row.Centred);
        this->*row.Control = lbl;
    };
    for (const LabelRow& row : labels) makeLabel(row);
    lblWinner->SetOpaque(false);
    lblWinner->SetKeepOneLine(true);

    for (int16_t i = 0; i <= 1; ++i) {
        auto* tile = new ImageControl(client, QStringLiteral("imgTile"), i);
        tile->SetTwips({270 + 1080 * i, 4500, 1080, 1080});
        tile->hide();
        imgTile.Add(i, tile);
        connect(tile, &Control::Pressed, this, [this](int16_t index, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
            imgTile_MouseDown(index, b, m);
        });
        connect(tile, &Control::Released, this, [this](int16_t index, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
            imgTile_MouseUp(index, b, m);
        });
    }

    shpSpeed = new ShapeControl(client, QStringLiteral("shpSpeed"), ShapeControl::Kind::Rectangle);
    shpSpeed->SetTwips({4560, 6495, 2775, 165});
    shpSpeed->SetBorderColor(Plum);

    static const LabelRow status[] = {
        {&frmArena::lblSound, "lblSound", {2835, 6465, 1005, 225}, SoundChoice(true).Label, Yellow, Plum, nullptr, 0,
         false, true},
        {&frmArena::lblImage, "lblImage", frmArena::ImageCaptionPlace, ChoiceOf(ImageSet::Pictures).Label, Yellow, Plum,
         nullptr, 0, false, true},
        {&frmArena::lblStrategy, "lblStrategy", {3870, 6465, 495, 225}, ChoiceOf(MatchStrategy::Direct).Label, Yellow,
         Plum, nullptr, 0, false, true},
        {&frmArena::lblShowScore, "lblShowScore", {1770, 6465, 1020, 225}, ScoringChoice(true).Label, Yellow, Plum,
         nullptr, 0, false, true},
    };
    for (const LabelRow& row : status) makeLabel(row);
    // An own set's name stands under the icons: whole where it fits, else cut with "…".
    lblImage->SetElided(true);

    shpWinner = new ShapeControl(client, QStringLiteral("shpWinner"), ShapeControl::Kind::Oval);
    shpWinner->SetTwips({2235, 2745, 3615, 1950});
    shpWinner->SetFilled(true);
    shpWinner->SetFillColor(0xD02F6B);
    shpWinner->SetBorderColor(0x00C0FF);
    shpWinner->SetBackColor(0xD02F6B);
    shpWinner->SetOpaque(false);
}

// Where controls overlap, the one earlier in this list is drawn in front.
void frmArena::StackControls() {
    const QList<QWidget*> frontToBack = {
        picFunPears,    hsbSpeed,       imgChosen(3),   imgChosen(2), imgChosen(1), imgChosen(0),
        imgPreview(7),  imgStrategy(1), imgStrategy(0), imgImage(4),  imgImage(3),  imgImage(2),
        imgImage(1),    imgSound(1),    imgSound(0),    imgLevel(1),  imgLevel(0),  imgImage(0),
        Shape1,         lblVeil,        lblScoreHigh,   lblScoreThis, lblScoreLast, lblWinner,
        imgTile(0),     imgTile(1),     shpSpeed,       lblSound,     lblImage,     lblStrategy,
        lblShowScore,   shpWinner,
    };
    for (auto it = frontToBack.crbegin(); it != frontToBack.crend(); ++it) (*it)->raise();
}

void frmArena::BuildMenus() {
    struct MenuRow {
        int16_t Menu;   // the number of the menu on the bar
        const char* Caption; // nullptr: the choice's own caption, from the catalogue
        const char* Name;
        int16_t Number;
        QKeySequence Shortcut;
        bool Checked;
        void (frmArena::*Action)();
    };
    struct BarRow {
        int16_t Number;
        const char* Caption;
        const char* Name;
    };
    static const BarRow bar[] = {
        {0, "Game     ", "mnuGame"}, {10, "Images", "mnuImg"},    {20, "Level", "mnuLevel"},
        {30, "Options", "mnuOpt"},   {40, "Strategy", "mnuStrat"}, {50, "Help", "mnuHelp"},
    };
    const MenuRow items[] = {
        {0, "New Game", "mnuGameNew", 1, QKeySequence(Qt::CTRL | Qt::Key_N), false, &frmArena::mnuGameNew_Click},
        {0, "Quit Playing", "mnuGameQuit", 2, QKeySequence(Qt::CTRL | Qt::Key_Q), false, &frmArena::mnuGameQuit_Click},
        {10, nullptr, "mnuImgAlpha", 11, {}, false, &frmArena::mnuImgAlpha_Click},
        {10, nullptr, "mnuImgMath", 12, {}, false, &frmArena::mnuImgMath_Click},
        {10, nullptr, "mnuImgPatt", 13, {}, false, &frmArena::mnuImgPatt_Click},
        {10, nullptr, "mnuImgPict", 14, {}, true, &frmArena::mnuImgPict_Click},
        {10, nullptr, "mnuImgSnd", 15, {}, false, &frmArena::mnuImgSnd_Click},
        {20, nullptr, "mnuLevel1", 21, {}, true, &frmArena::mnuLevel1_Click},
        {20, nullptr, "mnuLevel2", 22, {}, false, &frmArena::mnuLevel2_Click},
        {20, nullptr, "mnuLevel3", 23, {}, false, &frmArena::mnuLevel3_Click},
        {30, "Preview Tiles", "mnuOptPreview", 31, QKeySequence(Qt::CTRL | Qt::Key_P), false,
         &frmArena::mnuOptPreview_Click},
        {30, ScoringChoice(true).Caption, "mnuOptShwScr", 32, {}, true, &frmArena::mnuOptShwScr_Click},
        {30, SoundChoice(true).Caption, "mnuOptSound", 33, {}, true, &frmArena::mnuOptSound_Click},
        {30, "Switch Scanning", "mnuOptScan", 34, {}, false, &frmArena::mnuOptScan_Click},
        {40, nullptr, "mnuStratDirect", 41, {}, true, &frmArena::mnuStratDirect_Click},
        {40, nullptr, "mnuStratType", 42, {}, false, &frmArena::mnuStratType_Click},
        {50, "Overview", "mnuHelpOverview", 51, {}, false, nullptr},
        {50, "Game Images", "mnuHelpImage", 52, {}, false, nullptr},
        {50, "Game Levels", "mnuHelpLevel", 53, {}, false, nullptr},
        {50, "Game Strategies", "mnuHelpStrat", 54, {}, false, nullptr},
        {50, "Previewing", "mnuHelpPreview", 55, {}, false, nullptr},
        {50, "Setting Speed", "mnuHelpSpeed", 56, {}, false, nullptr},
        {50, "Type Matching", "mnuHelpType", 57, {}, false, nullptr},
        {50, "About", "mnuHelpAbout", 58, {}, false, nullptr},
    };
    // Check marks belong to ShowChoice alone: a click never toggles one by itself.
    const auto wire = [this](QAction* a, int16_t number, void (frmArena::*handler)()) {
        connect(a, &QAction::triggered, this, [this, a, number, handler] {
            // A command is a use of the main window, which closes the pop-up: a shortcut pressed
            // while the pop-up has the focus closes it first, as a click on the menu does.
            if (handler) CloseHelpForCommand();
            if (a->isCheckable()) {
                QSignalBlocker quiet(a);
                a->setChecked(!a->isChecked());
            }
            if (handler)
                (this->*handler)();
            else
                mnuHelp_Click(number);
        });
    };
    // The menus share the window's sans face, so the whole window needs one family of fonts.
    menuBar()->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9));
    for (const BarRow& b : bar) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(b.Caption));
        menu->setFont(menuBar()->font());
        menu->setObjectName(QString::fromLatin1(b.Name));
        mnuMenus[b.Number] = menu;
        for (const MenuRow& row : items) {
            if (row.Menu != b.Number) continue;
            QAction* a = menu->addAction(QString::fromLatin1(row.Caption ? row.Caption : ChoiceOfCode(row.Number)->Caption));
            a->setObjectName(QString::fromLatin1(row.Name));
            a->setShortcut(row.Shortcut);
            const bool choice = row.Number >= 11 && row.Number <= 42 && row.Number != 31;
            a->setCheckable(choice);
            a->setChecked(row.Checked);
            mnuItems[row.Number] = a;
            wire(a, row.Number, row.Action);
        }
    }
    // Quit Playing is the command that ends the program: its shortcut is never kept waiting
    // behind the input queued during the pause before a pair is judged.
    mnuItems[2]->setMenuRole(QAction::QuitRole);
    QAction* copyright = menuBar()->addAction(QStringLiteral("Copyright"));
    copyright->setObjectName(QStringLiteral("mnuCopyright"));
    mnuItems[60] = copyright;
    wire(copyright, 60, nullptr);
}

QAction* frmArena::MenuItem(int16_t number) const {
    const auto it = mnuItems.find(number);
    return it == mnuItems.end() ? nullptr : it->second;
}

QMenu* frmArena::Menu(int16_t number) const {
    const auto it = mnuMenus.find(number);
    return it == mnuMenus.end() ? nullptr : it->second;
}

// Start-up: the first game is laid out and dealt before the player first sees the window.
void frmArena::Form_Load() {
    resize(TwipsToPixels(8325), TwipsToPixels(6690) + BarsHeight(TwipsToPixels(8325)));
    // Fitted before the native window exists, so that the window system never sees a window larger
    // than the screen; fitted again once the frame is known.
    FitToScreen();
    winId(); // the frame's size is known once the native window exists, where the platform knows it early
    FitToScreen();
    CentreOnScreen();
    // Where the window manager draws the frame, its size is known once the window is shown.
    windowHandle()->installEventFilter(new ExposeWatcher(this, [this] { PlaceOnceFramed(); }));
    ThisGame.Speed = 500;
    ReadSettings();
    NewGame();
}

// The outer window, frame and title bar included, is centred on the screen. A window larger
// than the screen keeps its frame's top-left corner on the screen's free area, so that its title
// bar and menus can always be reached.
void frmArena::CentreOnScreen() {
    QSize screen;
    if (seams.ScreenSize)
        screen = seams.ScreenSize();
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->size();
    // The top-left corner of the screen's free area, below or beside any panel of the desktop.
    QPoint free(0, 0);
    if (const QScreen* s = QGuiApplication::primaryScreen()) free = s->availableGeometry().topLeft();
    const QSize outer = OuterRect().size();
    const int left = (PixelsToTwips(screen.width()) - PixelsToTwips(outer.width())) / 2;
    const int top = (PixelsToTwips(screen.height()) - PixelsToTwips(outer.height())) / 2;
    const QPoint corner(std::max(TwipsToPixels(left), free.x()), std::max(TwipsToPixels(top), free.y()));
    // move() places the frame as Qt knows it; where Qt knows less of it than the window manager
    // reports, the difference is made up.
    move(corner - (OuterRect().topLeft() - frameGeometry().topLeft()));
}

// The screen the window is centred on, less the desktop's panels.
QRect frmArena::ScreenArea() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QRect whole = s->geometry(), free = s->availableGeometry();
    if (!seams.ScreenSize) return free;
    const QMargins panels(free.left() - whole.left(), free.top() - whole.top(), whole.right() - free.right(),
                          whole.bottom() - free.bottom());
    return QRect(whole.topLeft(), seams.ScreenSize()).marginsRemoved(panels);
}

// The frame as the window manager last declared it comes first: the frame Qt keeps for the window
// can be one taken while the window manager was still putting it round the window (a title bar of
// nothing, an edge as wide as the size change), and is only taken again at the window's next move.
QRect frmArena::OuterRect() const {
    const QMargins frame = WindowManagerFrame(this);
    if (frame.isNull()) {
        // A frame that does not hold the window was taken before the window manager had sized it.
        const QRect known = frameGeometry();
        return known.contains(geometry()) ? known : geometry();
    }
    // The window manager counts the screen's own pixels, which a desktop scale makes finer than the window's.
    const qreal ratio = devicePixelRatioF();
    const QMargins scaled(qRound(frame.left() / ratio), qRound(frame.top() / ratio), qRound(frame.right() / ratio),
                          qRound(frame.bottom() / ratio));
    return geometry().marginsAdded(scaled);
}

// The window manager's frame is only known once the window is mapped: the window is centred again,
// once, with the frame as drawn. Asked any earlier, the platform would only know a frame of nothing.
void frmArena::PlaceOnceFramed() {
    if (!blnAwaitingFrame || !isVisible()) return;
    if (OuterRect() == geometry()) return;
    blnAwaitingFrame = false;
    FitToScreen();
    CentreOnScreen();
}

// Where the screen's free area cannot hold the whole window at the desktop's scale, the design
// area is drawn scaled down, its shape kept, so that every tile and icon can be seen and reached.
// A screen that holds it changes nothing.
void frmArena::FitToScreen() {
    const QRect area = ScreenArea();
    if (area.isEmpty()) return;
    const QRect outer = OuterRect();
    const QSize frame = outer.size() - geometry().size();
    const QSize room = area.size() - frame;
    const QSize design(TwipsToPixels(8325), TwipsToPixels(6690));
    double factor = std::min(1.0, double(room.width()) / design.width());
    const int menu = BarsHeight(qRound(design.width() * factor));
    factor = std::min(factor, double(room.height() - menu) / design.height());
    // Below a quarter of its size nobody could play the board: there the window stays larger than
    // the screen, with its corner on it.
    factor = std::max(factor, 0.25);
    const DesignMap map(factor);
    if (map.Whole() && client->Map().Whole()) return;
    client->SetMap(map);
    const QSize drawn = map.ToPixels(design);
    resize(drawn.width(), drawn.height() + BarsHeight(drawn.width()));
}

// The height of what is above and below the design area at that width: the menu bar (a narrower
// one can wrap onto a second line) and the tool bars the window shows.
int frmArena::BarsHeight(int width) const {
    const int h = menuBar()->heightForWidth(width);
    int bars = h > 0 ? h : menuBar()->sizeHint().height();
    for (const QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisibleTo(this) && !bar->isFloating() && (toolBarArea(bar) & (Qt::TopToolBarArea | Qt::BottomToolBarArea)))
            bars += bar->sizeHint().height();
    return bars;
}

// A tool bar shown or hidden changes the window's height, never the design area's size.
void frmArena::Refit() {
    const QSize drawn = client->Map().ToPixels(QSize(TwipsToPixels(8325), TwipsToPixels(6690)));
    resize(drawn.width(), drawn.height() + BarsHeight(drawn.width()));
    FitToScreen();
    CentreOnScreen();
}

void frmArena::CloseHelpForCommand() {
    if (!frmHelpWindow || frmHelpWindow->Unloading() || !frmHelpWindow->isVisible()) return;
    const bool hadFocus = frmHelpWindow->isActiveWindow();
    frmHelpWindow->Form_Unload(0);
    if (hadFocus) activateWindow();
}

void frmArena::mnuGameNew_Click() { NewGame(); }

// Quit Playing closes the help pop-up first, then the main window, whose close saves the settings.
void frmArena::mnuGameQuit_Click() {
    if (frmHelpWindow) frmHelpWindow->Form_Unload(0);
    close();
}

void frmArena::closeEvent(QCloseEvent* e) {
    CloseSequence();
    e->accept();
}

void frmArena::CloseSequence() {
    if (blnClosed) return;
    blnClosed = true;
    // A close that comes during the pause before a pair is judged does not wait for its end.
    if (seams.EndPause) seams.EndPause();
    SaveSettings();
    if (seams.Sound) seams.Sound->StopWave();
    if (frmHelpWindow) frmHelpWindow->Form_Unload(0);
    if (seams.Closed) seams.Closed();
}

void frmArena::PlaySound(const QString& name) {
    if (seams.Sound) seams.Sound->PlayWave(name);
}
