#include "app/rooms.h"

#include "access/keyboardplay.h"
#include "access/screenreaderview.h"
#include "access/switchscan.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "printing/printingroom.h"
#include "progress/progressroom.h"
#include "app/runninggame.h"
#include "services/speech.h"
#include "speaking/speakingroom.h"
#include "sets/setfolder.h"
#include "sets/setsmodule.h"

#include <QDialog>
#include <QDir>
#include <QPointer>

namespace {

// Make a Set… and Edit Set… open the set editor over the window, from the own-sets module loaded at
// the first of them; a save tells the own-sets room.
void OpenSetEditor(frmArena& arena, OwnSetsRoom* room, const QString& folder) {
    OwnSetsModule* module = LoadSetsModule();
    if (!module) {
        arena.ShowNotice(QStringLiteral("The set editor could not be opened: this installation of Twindle lacks its own-sets module."));
        return;
    }
    OwnSetEditor* editor = module->MakeEditor(OwnSetsRoot(), folder, &arena);
    QDialog* dialog = editor->Dialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    editor->WhenSaved([room = QPointer<OwnSetsRoom>(room)](const QString& saved) {
        if (room) room->SetSaved(saved);
    });
    dialog->open();
}

// The voice of a window given no speech service: it says nothing.
class NoSpeech final : public SpeechService {
public:
    void Say(const QString&) override {}
    void Hush() override {}
    void SetSoundOn(bool) override {}
    void SetVolume(double) override {}
};

} // namespace

void AttachRooms(frmArena& arena, SpeechService* speech) {
    auto* keys = new KeyboardPlay(&arena);
    new SwitchScan(&arena, *keys);
    new ScreenReaderView(&arena, *keys);
    auto* sets = new OwnSetsRoom(&arena);
    QObject::connect(sets, &OwnSetsRoom::MakeSetAsked, &arena, [&arena, sets] { OpenSetEditor(arena, sets, {}); });
    QObject::connect(sets, &OwnSetsRoom::EditSetAsked, &arena,
                     [&arena, sets](const QString& folder) { OpenSetEditor(arena, sets, folder); });
    // A set file opened from the file manager while the game runs comes here: imported, and the
    // window raised. The name on the session bus is taken once the first frame is drawn.
    auto* running = new RunningGame([sets](const QStringList& files) { sets->ImportArguments(files); },
                                    [&arena] {
                                        if (arena.isMinimized()) arena.showNormal();
                                        arena.raise();
                                        arena.activateWindow();
                                    },
                                    &arena);
    QObject::connect(&arena, &RoomHost::FirstFrameShown, running, &RunningGame::Register, Qt::QueuedConnection);
    // Print Cards… after the Own Sets submenu; an own set's pictures come from its folder.
    auto* printing = new PrintingRoom(&arena);
    printing->SetOwnSetFolderSource([sets]() -> QString {
        return sets->ChosenFolder().isEmpty() ? QString() : QDir(OwnSetsRoot()).filePath(sets->ChosenFolder());
    });
    auto* players = new PlayersRoom(&arena);
    auto* progress = new ProgressRoom(&arena);
    // One row of the record for each player at the table; one seat never named is "Player".
    progress->SetPlayersSource([players] { return ProgressRoom::OutcomesOf(players->Table(), players->ThisTurns()); });
    static NoSpeech silence;
    auto* speaking = new SpeakingRoom(&arena, speech ? *speech : silence);
    QObject::connect(players, &PlayersRoom::TurnAnnounced, speaking, &SpeakingRoom::SayTurn);
    QObject::connect(players, &PlayersRoom::WinnersAnnounced, speaking, &SpeakingRoom::SayWinners);
    // Whose turn begins the first game is told with the start's other texts, once the first frame
    // is drawn and the voice may start.
    QObject::connect(&arena, &RoomHost::FirstFrameShown, players, &PlayersRoom::AnnounceTurn, Qt::QueuedConnection);
}
