#pragma once

// Flushes stdout and stderr, and no other stream: the one step before _exit wherever the program ends.
void EndFlush();

// Ends the process with that exit code: stops and releases every audio output, flushes stdout and
// stderr, and leaves without running static destructors, where the sound server's client library
// can abort. Call it after the settings have been written and the voice has ended, with the event
// loop's result.
[[noreturn]] void EndProgram(int code);
