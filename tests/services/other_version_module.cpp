// A sound module built for another version of the game: it names itself a sound output of version
// 0, and exports the player factory the game once looked up by name, whose player the game of today
// must not take.
#include "services/sinkplayer.h"

#include <QObject>
#include <QtPlugin>

namespace {

class IdlePlayer final : public SinkPlayer {
public:
    void Play(const std::shared_ptr<const QByteArray>&, const WaveSamples&) override {}
    void Silence() override {}
};

} // namespace

class OldSoundOutput {
public:
    virtual ~OldSoundOutput() = default;
    virtual void* MakePlayer(int rate) = 0;
};
Q_DECLARE_INTERFACE(OldSoundOutput, "org.twindle.SoundOutput/0")

class OldSoundModule final : public QObject, public OldSoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.SoundOutput/0")
    Q_INTERFACES(OldSoundOutput)
public:
    void* MakePlayer(int) override { return new IdlePlayer; }
};

extern "C" __attribute__((visibility("default"))) SinkPlayer* TwindleMakeSinkPlayer() { return new IdlePlayer; }

#include "other_version_module.moc"
