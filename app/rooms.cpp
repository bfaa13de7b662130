#include "app/rooms.h"

#include "access/screenreaderview.h"
#include "arena/frmarena.h"
#include "ownsets/ownsetsroom.h"
#include "players/playersroom.h"
#include "services/speech.h"
#include "speaking/speakingroom.h"

namespace {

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
    new ScreenReaderView(&arena);
    new OwnSetsRoom(&arena);
    new PlayersRoom(&arena);
    static NoSpeech silence;
    new SpeakingRoom(&arena, speech ? *speech : silence);
}
