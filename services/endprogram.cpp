#include "services/endprogram.h"

#include "services/audiosinkoutput.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

void EndFlush() {
    // Only the program's own two streams: flushing every stream would wait for the lock of one
    // that another library's thread holds while it waits to read (a speech client's socket), and
    // so never end.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

void EndProgram(int code) {
    AudioSinkOutput::StopAll();
    EndFlush();
    _exit(code);
}
