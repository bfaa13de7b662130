#pragma once

// Ends the process with that exit code: stops and releases every audio output, flushes stdout and
// stderr, and leaves without running static destructors, where the sound server's client library
// can abort. Call it after the settings have been written, with the event loop's result.
[[noreturn]] void EndProgram(int code);
