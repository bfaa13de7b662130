#include "players/playersroom.h"

#include "arena/roomhost.h"
#include "model/codes.h"
#include "model/playerssettings.h"
#include "model/randomsource.h"
#include "players/playersdialog.h"
#include "players/playersstrip.h"
#include "services/settingkeys.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

// The table at the last close: how many players there are, and each player's part from 1 up (see
// PlayersSettings). A file without them, or with any of them missing or damaged, reads as one player.
constexpr SettingKey PlayersKeys[] = {
    {"Players", SettingType::Int16, "1", SettingsPart::Players},
    {"Player1Name", SettingType::Text, "Player 1", SettingsPart::Players},
    {"Player1Colour", SettingType::Text, "Blue", SettingsPart::Players},
    {"Player1Picture", SettingType::Text, "PIC43", SettingsPart::Players},
    {"Player1Computer", SettingType::Text, "No", SettingsPart::Players},
    {"Player2Name", SettingType::Text, "", SettingsPart::Players},
    {"Player2Colour", SettingType::Text, "", SettingsPart::Players},
    {"Player2Picture", SettingType::Text, "", SettingsPart::Players},
    {"Player2Computer", SettingType::Text, "", SettingsPart::Players},
    {"Player3Name", SettingType::Text, "", SettingsPart::Players},
    {"Player3Colour", SettingType::Text, "", SettingsPart::Players},
    {"Player3Picture", SettingType::Text, "", SettingsPart::Players},
    {"Player3Computer", SettingType::Text, "", SettingsPart::Players},
    {"Player4Name", SettingType::Text, "", SettingsPart::Players},
    {"Player4Colour", SettingType::Text, "", SettingsPart::Players},
    {"Player4Picture", SettingType::Text, "", SettingsPart::Players},
    {"Player4Computer", SettingType::Text, "", SettingsPart::Players},
};
static_assert(std::size(PlayersKeys) == 1 + 4 * Players::MaxPlayers, "a count and four keys for each seat");

const SettingKey* PlayersKey(const QString& name) {
    for (const SettingKey& key : PlayersKeys)
        if (key.Key() == name) return &key;
    return nullptr;
}

} // namespace

PlayersRoom::PlayersRoom(RoomHost* a) : QObject(a), arena(a) {
    setObjectName(QStringLiteral("roomPlayers"));
    computerTimer.setSingleShot(true);
    connect(&computerTimer, &QTimer::timeout, this, &PlayersRoom::ComputerStep);

    if (QMenu* options = arena->MenuHolding(RoomHost::MenuPlace::Options)) {
        auto* item = new QAction(QStringLiteral("&Players…"), options);
        arena->AddMenuItem(RoomHost::MenuPlace::Options, item);
        item->setObjectName(QStringLiteral("mnuOptPlayers"));
        connect(item, &QAction::triggered, this, &PlayersRoom::mnuOptPlayers_Click);
    }

    const Settings file(arena->SettingsPath());
    const auto read = [&file](const QString& key) { return file.ReadSetting(key); };
    keysInFile = StoredText(file, PlayersKeys[0]).has_value();

    connect(arena, &RoomHost::Dealt, this, &PlayersRoom::Dealt);
    connect(arena, &RoomHost::Turned, this, [this](int32_t index) {
        if (const Tile* face = arena->GameInPlay().Tiles.Item(index + 1); face && computer) computer->Saw(index, *face);
    });
    // The preview shows a face to every player alike.
    connect(arena, &RoomHost::PreviewShown, this, [this](int32_t index) {
        if (index < 0 || !computer) return;
        if (const Tile* face = arena->GameInPlay().Tiles.Item(index + 1)) computer->Saw(index, *face);
    });
    connect(arena, &RoomHost::Judged, this, &PlayersRoom::Judged);
    // The pause before the computer's pair is judged is still its turn: a player's press waits.
    connect(arena, &RoomHost::PauseBegan, this, [this] {
        if (computerHand) arena->HoldPlayersInput(true);
    });
    connect(arena, &RoomHost::GameEnded, this, [this](const Judgement&) { Ended(); });
    // A new choice cuts the computer's turn short; one that deals no new game lets it go on a
    // whole step later.
    connect(arena, &RoomHost::ChoiceChanged, this, [this](int16_t code) {
        if (code == 0 || !computerTimer.isActive()) return;
        computerTimer.start(std::max<int>(1, arena->GameInPlay().Speed));
    });
    arena->DeclareSettings(PlayersKeys, this, [this](SettingsUpdate& save) {
        // A file that never had players stays as it was while one player plays.
        if (!keysInFile && table == Players()) return;
        for (const auto& [name, value] : PlayersSettings(table))
            if (const SettingKey* key = PlayersKey(name)) save.Set(*key, value);
        // Only the seats there are: what a larger table before left in the file goes (a line
        // without a value holds no seat, and stays as it is).
        const Settings file(arena->SettingsPath());
        for (const QString& name : PlayersKeysGone(table))
            if (const SettingKey* key = PlayersKey(name); key && file.ReadSetting(name)) save.Remove(*key);
    });

    children = Children::Read(file);
    childrenInFile = StoredText(file, Children::Keys().front()).has_value();
    arena->DeclareSettings(Children::Keys(), this, [this](SettingsUpdate& save) {
        // A file that never had a list of children gains none while there is none.
        if (!childrenInFile && children.Count() == 0) return;
        children.Save(save);
    });
    connect(arena, &RoomHost::FirstFrameShown, this, &PlayersRoom::AskWhoIsPlaying, Qt::QueuedConnection);

    Seat(ReadPlayers(read));
    // The window dealt its first game before the room came: that game is the table's first.
    Dealt();
}

PlayersRoom::~PlayersRoom() = default;

PlayersRoom* PlayersRoom::Of(const RoomHost* arena) {
    return arena ? arena->RoomOf<PlayersRoom>() : nullptr;
}

// The strip is made when a table of two or more first sits down: one player never pays for it.
void PlayersRoom::MakeStrip() {
    barStrip = new QToolBar(QStringLiteral("Players"), arena);
    barStrip->setObjectName(QStringLiteral("barPlayers"));
    barStrip->setMovable(false);
    barStrip->setFloatable(false);
    barStrip->toggleViewAction()->setVisible(false);
    barStrip->setContextMenuPolicy(Qt::PreventContextMenu);
    strip = new PlayersStrip(barStrip);
    barStrip->addWidget(strip);
    arena->addToolBar(Qt::BottomToolBarArea, barStrip);
    barStrip->hide();
}

bool PlayersRoom::StripShown() const { return barStrip && barStrip->isVisibleTo(arena); }

void PlayersRoom::Seat(const Players& players) {
    StopComputer();
    table = players;
    turns = Turns(table.Count());
    const int place = table.ComputerPlace();
    computer = place >= 0 ? std::make_unique<ComputerPlayer>(*table.At(place).Computer, MakeClockRandomSource()) : nullptr;
    const bool shown = table.Count() > 1;
    arena->SetScoreKept(!shown);
    if (shown && !strip) MakeStrip();
    if (strip) strip->SetTable(table);
    FrameBoardForTurn();
    if (StripShown() != shown) {
        barStrip->setVisible(shown);
        arena->Refit();
    }
}

void PlayersRoom::SetPlayers(const Players& players) {
    Seat(players);
    arena->NewGame();
}

void PlayersRoom::mnuOptPlayers_Click() {
    if (playersDialog) {
        playersDialog->raise();
        playersDialog->activateWindow();
        return;
    }
    playersDialog = new PlayersDialog(table, arena);
    playersDialog->setAttribute(Qt::WA_DeleteOnClose);
    playersDialog->FitScreen(arena->ScreenArea());
    playersDialog->OfferChildren(children);
    connect(playersDialog, &QDialog::accepted, this, [this, dialog = playersDialog] {
        if (!dialog || !dialog->Chosen()) return;
        KeepChildren(*dialog->Chosen());
        SetPlayers(*dialog->Chosen());
    });
    playersDialog->open();
}

// Every person seated under a name of their own is one of the children from then on, with the
// token they now have.
void PlayersRoom::KeepChildren(const Players& chosen) {
    for (int place = 0; place < chosen.Count(); ++place) {
        const Player& p = chosen.At(place);
        bool unnamed = false;
        for (int seat = 0; seat < Players::MaxPlayers; ++seat) unnamed |= p.Name == Players::DefaultPlayer(seat).Name;
        if (!p.Computer && !unnamed) children.Keep(p);
    }
}

void PlayersRoom::AskWhoIsPlaying() {
    if (children.Count() < 2 || whoDialog || arena->Closed()) return;
    const QAction* scanning = arena->ScanningItem();
    whoDialog = new WhoIsPlayingDialog(children, arena->ScreenArea(), scanning && scanning->isChecked(), arena);
    whoDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(whoDialog, &QDialog::accepted, this, [this, dialog = whoDialog] {
        if (dialog && dialog->Chosen() >= 0) ChildPlays(dialog->Chosen());
    });
    whoDialog->open();
}

void PlayersRoom::ChildPlays(int place) {
    if (place < 0 || place >= children.Count()) return;
    const Player& child = children.At(place);
    std::vector<Player> seats = table.List();
    int first = 0;
    while (first < static_cast<int>(seats.size()) && seats[static_cast<size_t>(first)].Computer) ++first;
    if (first == static_cast<int>(seats.size())) first = 0;
    // A child seated already moves to that seat, and whoever sat there takes theirs.
    int already = -1;
    for (int s = 0; s < static_cast<int>(seats.size()); ++s)
        if (!seats[static_cast<size_t>(s)].Computer && seats[static_cast<size_t>(s)].Name.compare(child.Name, Qt::CaseInsensitive) == 0) already = s;
    if (already >= 0) std::swap(seats[static_cast<size_t>(already)], seats[static_cast<size_t>(first)]);
    seats[static_cast<size_t>(first)] = child;
    std::optional<Players> made = Players::Make(std::move(seats));
    if (!made) made = Players::Make({child});
    if (made) SetPlayers(*made);
}

bool PlayersRoom::ComputersTurn() const {
    return computer && table.ComputerPlace() == turns.Current() && !turns.Over() && !arena->Closed() &&
           arena->GameInPlay().Status == Code(GameStatus::InPlay);
}

std::vector<int> PlayersRoom::AllPairs() const {
    std::vector<int> pairs;
    for (int i = 0; i < turns.PlayerCount(); ++i) pairs.push_back(turns.Pairs(i));
    return pairs;
}

// Each deal is begun by the player after the one who began the last, and the strip says who.
void PlayersRoom::Dealt() {
    turns.NewGame();
    if (computer) computer->NewGame();
    if (strip && table.Count() > 1) strip->ShowBeginner(turns.Current());
    BeginTurn(true);
}

void PlayersRoom::Judged(JudgeOutcome outcome, int32_t first, int32_t second) {
    computerHand = false;
    const bool passed = turns.Follow(PairJudgement{outcome, first, second});
    if (turns.Over()) return;
    BeginTurn(passed);
}

void PlayersRoom::Ended() {
    StopComputer();
    FrameBoardForTurn();
    if (table.Count() > 1 && strip) {
        strip->ShowWinners(turns.Winners(), AllPairs());
        emit WinnersAnnounced(PlayersStrip::WinnersText(table, turns.Winners()));
    }
}

void PlayersRoom::AnnounceTurn() {
    if (table.Count() < 2 || !strip || turns.Over() || arena->GameInPlay().Status != Code(GameStatus::InPlay)) return;
    emit TurnAnnounced(PlayersStrip::TurnText(table.At(turns.Current())));
}

// The turn of whoever plays now: shown in the strip, told when it changed hands, and the
// computer's hand started when it is the computer's.
void PlayersRoom::BeginTurn(bool announce) {
    StopComputer();
    if (table.Count() < 2 || !strip) return;
    strip->ShowTurn(turns.Current(), AllPairs());
    FrameBoardForTurn();
    if (announce) emit TurnAnnounced(PlayersStrip::TurnText(table.At(turns.Current())));
    if (ComputersTurn()) {
        arena->HoldPlayersInput(true);
        computerTimer.start(std::max<int>(1, arena->GameInPlay().Speed));
    }
}

// The board's frame in the colour of the player whose turn it is, with two or more players in a
// game in play; none otherwise.
void PlayersRoom::FrameBoardForTurn() {
    const bool turn = table.Count() > 1 && !turns.Over() && arena->GameInPlay().Status == Code(GameStatus::InPlay);
    const TokenColour* colour = turn ? TokenColourNamed(table.At(turns.Current()).Colour) : nullptr;
    arena->FrameBoard(colour ? std::optional<QColor>(QColor::fromRgb(colour->Rgb)) : std::nullopt);
}

void PlayersRoom::StopComputer() {
    computerTimer.stop();
    arena->HoldPlayersInput(false);
}

// One tile of the computer's turn, turned as a click on it: a press and a release. The release of
// its second tile judges the pair, after which the next turn begins (Judged).
void PlayersRoom::ComputerStep() {
    if (!ComputersTurn()) {
        StopComputer();
        return;
    }
    // While a dialog is open over the window (the players being changed, a set imported) the
    // computer waits, as the people at the screen do, and looks again a step later.
    if (QApplication::activeModalWidget()) {
        computerTimer.start(std::max<int>(1, arena->GameInPlay().Speed));
        return;
    }
    const int32_t pick = computer->Choose(TableOf(arena->ThisBoard()));
    if (pick < 0 || pick > INT16_MAX) return;
    const auto index = static_cast<int16_t>(pick);
    computerHand = true;
    arena->HoldPlayersInput(false);
    arena->PressTile(index, Qt::LeftButton, Qt::NoModifier);
    arena->HoldPlayersInput(false);
    arena->ReleaseTile(index, Qt::LeftButton, Qt::NoModifier);
    computerHand = false;
    if (!ComputersTurn()) return;
    arena->HoldPlayersInput(true);
    if (!computerTimer.isActive()) computerTimer.start(std::max<int>(1, arena->GameInPlay().Speed));
}
