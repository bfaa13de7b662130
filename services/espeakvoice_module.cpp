// The language voice module: the only code that uses espeak-ng, loaded by the speech thread at the
// first text in a language other than English.
#include "services/languagevoicemodule.h"

#include <QObject>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace {

// espeak-ng hands its samples to this callback, block by block, during espeak_Synth.
int TakeSamples(short* wave, int count, espeak_EVENT* events) {
    auto* out = events ? static_cast<std::vector<int16_t>*>(events->user_data) : nullptr;
    if (out && wave && count > 0) out->insert(out->end(), wave, wave + count);
    return 0;
}

class EspeakTextVoice final : public TextVoice {
public:
    explicit EspeakTextVoice(int rate) : rate(rate) {}

    SpokenSamples Speak(const QByteArray& text) override {
        SpokenSamples spoken;
        std::vector<int16_t> samples;
        const QByteArray terminated = text + '\0';
        if (espeak_Synth(terminated.constData(), size_t(terminated.size()), 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                         &samples) != EE_OK)
            return spoken;
        if (samples.empty()) return spoken;
        spoken.samples = std::move(samples);
        spoken.rate = rate;
        return spoken;
    }

private:
    int rate;
};

// espeak-ng names Brazilian Portuguese "pt-br", and its languages in lower case.
QByteArray EspeakLanguage(const QString& language) { return language.toLower().replace(u'_', u'-').toUtf8(); }

} // namespace

class EspeakVoiceModule final : public QObject, public LanguageVoiceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.LanguageVoice/1")
    Q_INTERFACES(LanguageVoiceModule)
public:
    TextVoice* MakeVoice(const QString& language) override {
        if (rate <= 0) {
            rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            if (rate <= 0) return nullptr;
            espeak_SetSynthCallback(TakeSamples);
        }
        const QByteArray tag = EspeakLanguage(language);
        if (tag.isEmpty() || tag.startsWith("en")) return nullptr;
        espeak_VOICE wanted{};
        wanted.languages = tag.constData();
        if (espeak_SetVoiceByProperties(&wanted) != EE_OK) return nullptr;
        // A voice that answered for the language, not espeak's default one in its place.
        const espeak_VOICE* chosen = espeak_GetCurrentVoice();
        if (!chosen || !chosen->languages) return nullptr;
        const QByteArray got = QByteArray(chosen->languages + 1).toLower();  // after the priority byte
        const QByteArray base = tag.left(tag.indexOf('-') < 0 ? tag.size() : tag.indexOf('-'));
        if (!got.startsWith(base)) return nullptr;
        return new EspeakTextVoice(rate);
    }

private:
    int rate = 0;
};

#include "espeakvoice_module.moc"
