// The game's own voice: a text made into samples, levelled to the built-in sounds' loudness and
// played on an audio output of its own, as a tile's sound is played.
#include "services/speech.h"

#include "services/soundmodule.h"
#include "services/speechlevel.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

class SampleVoice final : public SpeechVoice {
public:
    SampleVoice(std::unique_ptr<TextVoice> textVoice, std::unique_ptr<AudioOutput> audioOutput)
        : voice(std::move(textVoice)), output(std::move(audioOutput)) {}
    ~SampleVoice() override { Stop(); }

    void Say(const QString& text, double volume, const std::function<bool()>& stillWanted) override {
        // What is being said stops at once; the new text follows once it is made, which takes a
        // while on a busy machine.
        Stop();
        const SpokenSamples spoken = voice->Speak(text.toUtf8());
        if (stillWanted && !stillWanted()) return;
        if (spoken.samples.empty() || spoken.rate <= 0) return;
        std::vector<int16_t> levelled = WithShortLead(LevelledSpeech(spoken.samples, spoken.rate), spoken.rate);
        const double scale = std::clamp(volume, 0.0, 1.0);
        if (scale < 1.0)
            for (int16_t& v : levelled) v = static_cast<int16_t>(std::lround(v * scale));
        auto image = std::make_shared<QByteArray>(reinterpret_cast<const char*>(levelled.data()),
                                                  qsizetype(levelled.size() * sizeof(int16_t)));
        WaveSamples wave;
        wave.channels = 1;
        wave.sampleRate = spoken.rate;
        wave.bitsPerSample = 16;
        wave.offset = 0;
        wave.length = image->size();
        // The samples that played are let go once the output has moved on to the new ones.
        const auto last = std::exchange(playing, image);
        output->Start(image, wave);
    }

    void Stop() override {
        if (!playing) return; // nothing was started since the last cut
        output->Stop();
        playing.reset();
    }

private:
    std::unique_ptr<TextVoice> voice;
    std::unique_ptr<AudioOutput> output;
    std::shared_ptr<const QByteArray> playing; // read by the output until its next Start or Stop
};

} // namespace

SpeechEngine MakeSampleVoice(std::unique_ptr<TextVoice> voice, std::unique_ptr<AudioOutput> output) {
    if (!voice || !output) return nullptr;
    return std::make_unique<SampleVoice>(std::move(voice), std::move(output));
}

SpeechEngine MakeOwnVoice() {
    OwnVoiceModule* module = LoadSpeechModule(ProgramFolder());
    if (!module) return nullptr;
    std::unique_ptr<TextVoice> voice(module->MakeVoice());
    if (!voice) return nullptr;
    return MakeSampleVoice(std::move(voice), MakeAudioSinkOutput());
}
