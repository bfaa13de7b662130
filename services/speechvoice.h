#pragma once

#include <QString>
#include <functional>

// A voice ready to speak; made, driven and released on the speech thread only.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Starts saying text at volume (0 to 1), cutting off what is being said. A voice that takes a
    // while to make the text asks stillWanted before it starts: a later call may have replaced it.
    virtual void Say(const QString& text, double volume, const std::function<bool()>& stillWanted) = 0;
    // Cuts off what is being said.
    virtual void Stop() = 0;
};
