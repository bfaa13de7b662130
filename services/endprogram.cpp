/*
 * Audio goes first, then the C++ and C buffers, because _exit flushes neither.
 */
#include "services/endprogram.h"

#include "services/audiosinkoutput.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

void EndProgram(int code) {
    AudioSinkOutput::StopAll();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(code);
}
