#include "app/rooms.h"

#include "access/keyboardplay.h"
#include "access/screenreaderview.h"
#include "access/switchscan.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "services/speech.h"
#include "speaking/speakingroom.h"
#include "seteditor/seteditor.h"
#include "sets/setfolder.h"

namespace {

// Make a Set… and Edit Set… open the set editor over the window; a save tells the own-sets room.
void OpenSetEditor(frmArena& arena, OwnSetsRoom* room, const QString& folder) {
    auto* editor = new SetEditor(OwnSetsRoot(), folder, &arena);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor, &SetEditor::Saved, room, &OwnSetsRoom::SetSaved);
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
    new PlayersRoom(&arena);
    static NoSpeech silence;
    new SpeakingRoom(&arena, speech ? *speech : silence);
}
