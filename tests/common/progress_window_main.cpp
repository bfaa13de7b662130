// The main of the Progress window's tests: the window on the offscreen platform unless told
// otherwise, times in UTC and numbers and dates in British English, so that the shown texts and
// the CSV's bytes they compare are the same on every machine.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("TZ", "UTC");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return RUN_ALL_TESTS();
}
