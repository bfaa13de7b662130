// main() of the tests that play into the real sound server: as the game does, the process ends
// through EndProgram once the tests have run, with every audio output stopped and without the
// static destructors, where the sound server's client library now and then aborts
// ("Assertion 'm->io_events_please_scan == 0' failed") after every test had passed.
#include <QApplication>
#include <gtest/gtest.h>

#include "services/endprogram.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Leaving without the exit handlers skips the leak checker's own run at exit: it runs here.
    if (__lsan_do_recoverable_leak_check() != 0) EndProgram(23);
#endif
    EndProgram(result);
}
