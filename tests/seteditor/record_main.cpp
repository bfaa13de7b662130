// main() of the recording test: as the real-sound tests do, the process ends through EndProgram
// without the static destructors, where the sound server's client library now and then aborts;
// the application goes first, so that what its fonts hold is given back before the leak check.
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
