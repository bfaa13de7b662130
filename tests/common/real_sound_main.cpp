// main() of the tests that play into, or record from, the real sound server. As the game does, the
// process ends through EndProgram once the tests have run, with every audio output stopped and
// without the static destructors, where the sound server's client library now and then aborts
// ("Assertion 'm->io_events_please_scan == 0' failed") after every test had passed. The
// application goes first, so that what its fonts and windows hold is given back before the leak
// check, which would otherwise run at exit.
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "services/endprogram.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    const int result = RUN_ALL_TESTS();
    app.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0) EndProgram(23);
#endif
    EndProgram(result);
}
