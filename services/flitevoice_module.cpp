// The speech module: the only code that uses flite, loaded by the speech thread at the game's first
// text, so that flite and its voice stay out of the program's launch.
#include "services/speechmodule.h"

#include <QObject>
#include <flite/flite.h>

extern "C" cst_voice* register_cmu_us_rms(const char* voxdir);
extern "C" void unregister_cmu_us_rms(cst_voice* voice);

namespace {

class FliteTextVoice final : public TextVoice {
public:
    explicit FliteTextVoice(cst_voice* registered) : voice(registered) {}
    ~FliteTextVoice() override { unregister_cmu_us_rms(voice); }

    SpokenSamples Speak(const QByteArray& text) override {
        SpokenSamples spoken;
        cst_wave* wave = flite_text_to_wave(text.constData(), voice);
        if (!wave) return spoken;
        const int channels = cst_wave_num_channels(wave);
        const int frames = cst_wave_num_samples(wave);
        if (channels >= 1 && frames > 0) {
            // flite's voices are mono; of anything else the first channel is kept.
            spoken.samples.resize(static_cast<size_t>(frames));
            for (int i = 0; i < frames; ++i) spoken.samples[static_cast<size_t>(i)] = cst_wave_samples(wave)[i * channels];
            spoken.rate = cst_wave_sample_rate(wave);
        }
        delete_wave(wave);
        return spoken;
    }

private:
    cst_voice* voice;
};

} // namespace

class FliteVoiceModule final : public QObject, public OwnVoiceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.OwnVoice/1")
    Q_INTERFACES(OwnVoiceModule)
public:
    TextVoice* MakeVoice() override {
        flite_init();
        cst_voice* voice = register_cmu_us_rms(nullptr);
        return voice ? new FliteTextVoice(voice) : nullptr;
    }
};

#include "flitevoice_module.moc"
