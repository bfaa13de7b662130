// An own set's folder of any content, read as the game reads a set from disk, and followed as far as
// its content goes in play: every text a player may hear goes through the real speech service to
// the game's own voice, every word card is drawn on its tile, and every sound card goes through the
// real sound service to the audio output. Whatever the set's checks let through must be something
// the voice and the sound output can take.
//
// An input is the manifest, then each sound file as a line "\n--- name.wav\n" and its bytes. The
// pictures the manifest names are made here, plain tiles of every size, since the importer's fuzzer
// covers what a picture file may hold.
#include "services/sound.h"
#include "services/speech.h"
#include "services/speechmodule.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/manifest.h"
#include "sets/setfolder.h"
#include "sets/wordtile.h"
#include "tests/fuzz/propertycheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr PropertyCheck Check{"set content"};

// What reaches the game's own voice: the UTF-8 text its engine is asked to say.
void CheckHeardText(const QByteArray& utf8) {
    Check(!utf8.isEmpty(), "the voice is never asked to say nothing");
    Check(utf8.size() <= MaxSaidBytes && QString::fromUtf8(utf8).toUcs4().size() <= MaxSaidCodePoints,
          "the voice is never handed more than a bounded text");
}

// What reaches the audio output, from the sound service or from the voice.
void CheckStartedSound(const QByteArray& image, const WaveSamples& wave) {
    Check(wave.channels == 1 || wave.channels == 2, "a sound of one or two channels");
    Check(wave.bitsPerSample == 8 || wave.bitsPerSample == 16, "a sound of 8 or 16 bits");
    Check(wave.sampleRate > 0, "a sound with a rate");
    const qsizetype frame = wave.channels * wave.bitsPerSample / 8;
    Check(wave.offset >= 0 && wave.length > 0 && wave.offset <= image.size() - wave.length,
          "the samples played lie inside the sound's file");
    Check(wave.length % frame == 0, "only whole frames are played");
    Check(UnplayableReason(wave, image.size()).isEmpty(), "only a format the output plays safely reaches it");
}

// The output every sound goes to: it records what it is given instead of playing it.
class RecordingOutput final : public AudioOutput {
public:
    void Start(const std::shared_ptr<const QByteArray>& image, const WaveSamples& wave) override {
        Check(image != nullptr, "a sound is started with its samples");
        CheckStartedSound(*image, wave);
        const QMutexLocker lock(&mutex);
        started.push_back(wave);
    }
    void Stop() override {}

    std::vector<WaveSamples> Take() {
        const QMutexLocker lock(&mutex);
        return std::exchange(started, {});
    }

private:
    QMutex mutex;
    std::vector<WaveSamples> started;
};

// The engine behind the game's own voice: it records each text and answers with a short tone, so
// that the voice's levelling and its output run as they do for a spoken text.
class RecordingTextVoice final : public TextVoice {
public:
    explicit RecordingTextVoice(std::vector<QByteArray>& heard) : heard(heard) {}
    SpokenSamples Speak(const QByteArray& text) override {
        CheckHeardText(text);
        heard.push_back(text);
        SpokenSamples spoken;
        spoken.rate = 16000;
        for (int i = 0; i < 160; ++i) spoken.samples.push_back(static_cast<int16_t>(i % 16 < 8 ? 3000 : -3000));
        return spoken;
    }

private:
    std::vector<QByteArray>& heard;
};

struct Voice {
    std::unique_ptr<SpeechService> service;
    std::vector<QByteArray> heard; // written on the speech thread, read after Wait()
    RecordingOutput* output = nullptr;
    QObject* barrier = nullptr; // lives on the speech thread
    QSemaphore made;

    // Returns once the speech thread has done everything asked of it before.
    void Wait() { QMetaObject::invokeMethod(barrier, [] {}, Qt::BlockingQueuedConnection); }
};

Voice& TheVoice() {
    static Voice* voice = [] {
        auto* v = new Voice;
        v->service = MakeSpeechService([v]() -> SpeechEngine {
            auto output = std::make_unique<RecordingOutput>();
            v->output = output.get();
            v->barrier = new QObject; // made on the speech thread, so it is served there
            SpeechEngine engine = MakeSampleVoice(std::make_unique<RecordingTextVoice>(v->heard), std::move(output));
            v->made.release();
            return engine;
        });
        v->service->SetSoundOn(true);
        v->service->Prepare();
        v->made.acquire();
        return v;
    }();
    return *voice;
}

// The sound service as the game makes it for own sets: a sound card by its file's path.
struct Sound {
    RecordingOutput* output = nullptr;
    std::unique_ptr<AudioSinkSound> service;
};

Sound& TheSound() {
    static Sound* sound = [] {
        auto* s = new Sound;
        auto output = std::make_unique<RecordingOutput>();
        s->output = output.get();
        s->service = std::make_unique<AudioSinkSound>(
            [](const QString& path) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly) || file.size() > OwnSetLimits::MaxSoundFileBytes) return QByteArray();
                return file.readAll();
            },
            std::move(output));
        return s;
    }();
    return *sound;
}

// Plain tile pictures of every size, as PNG.
const std::vector<QByteArray>& TilePictures() {
    static const std::vector<QByteArray> pictures = [] {
        std::vector<QByteArray> made;
        for (const int size : OwnTileSizes) {
            QImage tile(size, size, QImage::Format_RGB32);
            tile.fill(Qt::darkCyan);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            tile.save(&buffer, "PNG");
            made.push_back(png);
        }
        return made;
    }();
    return pictures;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    Check(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the set's folder can be written");
    out.write(bytes);
}

// Lays the input out as a set's folder: its manifest, its sound files, and a picture of every
// size for each picture the manifest names.
void WriteSetFolder(QByteArrayView input, const QDir& folder) {
    static const QByteArray separator("\n--- ");
    qsizetype at = input.indexOf(separator);
    const QByteArray manifest = input.first(at < 0 ? input.size() : at).toByteArray();
    WriteFile(folder.filePath(QLatin1String(OwnManifestFile)), manifest);
    while (at >= 0) {
        const qsizetype start = at + separator.size();
        const qsizetype next = input.indexOf(separator, start);
        const QByteArrayView part = input.sliced(start, (next < 0 ? input.size() : next) - start);
        at = next;
        const qsizetype eol = part.indexOf('\n');
        if (eol < 0) continue;
        const QString name = QString::fromUtf8(part.first(eol));
        if (!name.endsWith(QLatin1String(".wav")) || !IsCardStem(name.chopped(4))) continue;
        WriteFile(folder.filePath(name), part.sliced(eol + 1).toByteArray());
    }
    const ManifestRead read = ReadManifest(manifest);
    if (!read.Set) return;
    QStringList stems;
    if (!read.Set->Icon.isEmpty()) stems << read.Set->Icon;
    for (const OwnPair& pair : read.Set->Pairs)
        for (const OwnCard& card : pair.Cards)
            if (card.Kind == OwnCardKind::Picture) stems << card.Text;
    stems.removeDuplicates();
    for (const QString& stem : stems)
        for (size_t i = 0; i < OwnTileSizes.size(); ++i)
            WriteFile(folder.filePath(PictureFileName(stem, OwnTileSizes[i])), TilePictures()[i]);
}

// A text of the set as the game says it: through the speech service, to the voice's engine.
void SayAloud(const QString& text) {
    Voice& voice = TheVoice();
    voice.service->Say(text);
    voice.Wait();
    Check(voice.heard.size() <= 1, "one text said is one text heard");
    voice.heard.clear();
    voice.output->Take();
}

// A word card turned face up: drawn on the tile, and said.
void TurnWordCard(const QString& word) {
    const QImage face = DrawWordTile(word, OwnTileSizes.front());
    Check(face.width() == OwnTileSizes.front() && face.height() == OwnTileSizes.front(), "a word card fills its tile");
    SayAloud(word);
}

// A sound card turned face up: its file through the sound service to the output.
void TurnSoundCard(const QString& path) {
    Sound& sound = TheSound();
    sound.service->PlayWave(path);
    const std::vector<WaveSamples> started = sound.output->Take();
    Check(started.size() == 1, "a sound card the set's checks accept is played");
    const WaveSamples& wave = started.front();
    const qint64 frames = wave.length / (wave.channels * wave.bitsPerSample / 8);
    Check(frames <= qint64{OwnSetLimits::MaxSoundSeconds} * wave.sampleRate, "a sound card plays ten seconds at most");
}

} // namespace

// Fontconfig keeps what it finds for each script's fallback fonts for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("twindle.*.info=false"));
    TheVoice();
    TheSound();
    TilePictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir sandbox;
    QDir folder(sandbox.filePath(QStringLiteral("set")));
    folder.removeRecursively();
    Check(QDir().mkpath(folder.path()), "the set's folder can be made");
    WriteSetFolder(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), folder);

    const LoadedSet loaded = LoadOwnSet(folder.path());
    Check(loaded.Set.has_value() != !loaded.Error.isEmpty(), "a set or a reason, never both or neither");
    if (!loaded.Set) return 0;
    const OwnSet& set = *loaded.Set;

    // The set's name is said when it is chosen, and a pair's description when Shift-click shows it.
    SayAloud(set.Name);
    for (const OwnPair& pair : set.Pairs) {
        if (!pair.Description.isEmpty()) SayAloud(pair.Description);
        for (const OwnCard& card : pair.Cards) {
            if (card.Kind == OwnCardKind::Word) TurnWordCard(card.Text);
            if (card.Kind == OwnCardKind::Sound) TurnSoundCard(folder.filePath(SoundFileName(card.Text)));
        }
    }
    return 0;
}
