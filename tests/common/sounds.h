#pragma once
// Sound services for tests and benchmarks: one that writes down what it was asked, one that
// only counts; and a speech service that writes down what it was asked to say.

#include "services/sound.h"
#include "services/speech.h"

#include <QString>

#include <vector>

// A sound service that only writes down what it was asked to do.
class RecordingSound : public SoundService {
public:
    void PlayWave(const QString& name) override { Calls.push_back(QStringLiteral("play ") + name); }
    void StopWave() override { Calls.push_back(QStringLiteral("stop")); }
    std::vector<QString> Plays() const {
        std::vector<QString> out;
        for (const QString& c : Calls)
            if (c.startsWith(QLatin1String("play "))) out.push_back(c.mid(5));
        return out;
    }
    std::vector<QString> Calls;
};

// A sound service that only counts how often it was asked, so that no sound slows a handler.
class SilentSound : public SoundService {
public:
    void PlayWave(const QString&) override { ++Plays; }
    void StopWave() override { ++Stops; }
    long Plays = 0;
    long Stops = 0;
};

// A speech service that only writes down what it was asked to say, and whether sound is on.
class RecordingSpeech : public SpeechService {
public:
    void Say(const QString& text) override {
        Said.push_back(SoundOn ? text : QStringLiteral("(silent) ") + text);
        Heard.push_back(Said.back());
    }
    void Hush() override {
        ++Hushes;
        Heard.push_back(HushMark);
    }
    void SetSoundOn(bool on) override { SoundOn = on; }
    void SetVolume(double) override {}
    void Prepare() override { ++Prepares; }
    std::vector<QString> Said;
    // What was said and each hush in between, in order.
    std::vector<QString> Heard;
    static inline const QString HushMark = QStringLiteral("(hush)");
    long Hushes = 0;
    long Prepares = 0;
    bool SoundOn = true;
};
