#pragma once

#include "services/speechvoice.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <functional>

// What the desktop voice module makes: a voice that speaks through the desktop's speech-dispatcher
// with its own client library, which only this module maps, so that the library stays out of the
// program's launch. Made, used and released on the speech thread only.
class DesktopVoiceModule {
public:
    virtual ~DesktopVoiceModule() = default;
    // A voice on a new connection to speech-dispatcher, or null with the reason in why.
    // serverAnswers tells, before every later connection, whether a server takes one (see
    // DesktopRunsSpeechDispatcher): a voice whose server went away speaks again once it answers.
    virtual SpeechVoice* MakeVoice(std::function<bool()> serverAnswers, QString& why) = 0;
};
// The version changes with any change to the class above or to SpeechVoice (speechvoice.h).
Q_DECLARE_INTERFACE(DesktopVoiceModule, "org.twindle.DesktopVoice/1")

// Where the desktop voice module is looked for, in the order of every module of the game. The
// environment variable TWINDLE_DESKTOP_VOICE_MODULE, when set, names the only file tried.
QStringList DesktopVoiceModuleCandidates(const QString& programFolder);

// Loads the desktop voice module once for the whole process and returns it, or null (with a line
// under twindle.speech for each candidate refused) when no candidate loads. Never unloaded.
DesktopVoiceModule* LoadDesktopVoiceModule(const QString& programFolder);
