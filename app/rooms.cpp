#include "app/rooms.h"

#include "access/keyboardplay.h"
#include "access/screenreaderview.h"
#include "access/switchscan.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "progress/progressroom.h"
#include "services/speech.h"
#include "speaking/speakingroom.h"
#include "sets/setfolder.h"
#include "sets/setsmodule.h"

#include <QDialog>

namespace {

// Make a Set… and Edit Set… open the set editor over the window, from the own-sets module loaded at
// the first of them; a save tells the own-sets room.
void OpenSetEditor(frmArena& arena, OwnSetsRoom* room, const QString& folder) {
    const SetsModuleFunctions* module = LoadSetsModule();
    if (!module) {
        arena.ShowNotice(QStringLiteral("The set editor could not be opened: this installation of Twindle lacks its own-sets module."));
        return;
    }
    QDialog* editor = module->MakeEditor(OwnSetsRoot(), folder, &arena);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor, SIGNAL(Saved(QString)), room, SLOT(SetSaved(QString)));
    editor->open();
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

// Switch scanning comes before every other part that keeps a setting, so that its key follows the
// window's own in the settings file.
void AttachRooms(frmArena& arena, SpeechService* speech) {
    auto* keys = new KeyboardPlay(&arena);
    new SwitchScan(&arena, *keys);
    new ScreenReaderView(&arena, *keys);
    auto* sets = new OwnSetsRoom(&arena);
    QObject::connect(sets, &OwnSetsRoom::MakeSetAsked, &arena, [&arena, sets] { OpenSetEditor(arena, sets, {}); });
    QObject::connect(sets, &OwnSetsRoom::EditSetAsked, &arena,
                     [&arena, sets](const QString& folder) { OpenSetEditor(arena, sets, folder); });
    auto* players = new PlayersRoom(&arena);
    auto* progress = new ProgressRoom(&arena);
    // With two or more players, one row of the record for each: their name, pairs and the
    // computer's strength; one player is recorded as "Player".
    progress->SetPlayersSource([players] {
        std::vector<PlayerOutcome> rows;
        const Players& table = players->Table();
        if (table.Count() < 2) return rows;
        for (int place = 0; place < table.Count(); ++place) {
            const Player& p = table.At(place);
            rows.push_back({p.Name, players->ThisTurns().Pairs(place), std::nullopt,
                            p.Computer ? std::optional<int>(int(*p.Computer)) : std::nullopt});
        }
        return rows;
    });
    static NoSpeech silence;
    auto* speaking = new SpeakingRoom(&arena, speech ? *speech : silence);
    QObject::connect(players, &PlayersRoom::TurnAnnounced, speaking, &SpeakingRoom::SayTurn);
}
