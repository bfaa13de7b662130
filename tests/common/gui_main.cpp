// main() of the test binaries that need a QApplication: the offscreen platform unless one is set,
// so that `QT_QPA_PLATFORM=xcb ctest` can still run the suite in a real X server.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
