// Make a Set… and Edit Set… in the window's Images > Own Sets menu open the editor, and a set it
// saves is in the menu at once.
#include "ownsets/ownsetsroom.h"
#include "seteditor/seteditor.h"
#include "tests/common/arena_harness.h"
#include "tests/sets/setfiles.h"

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EditorInTheWindow, OpensForMakeAndEditAndASavedSetIsListedAtOnce) {
    QTemporaryDir data, files;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    ArenaHarness h;
    h.Open();
    OwnSetsRoom* room = h.A().findChild<OwnSetsRoom*>();
    ASSERT_NE(room, nullptr);
    QStringList offered;
    room->ConfirmPlay = [&](const QString& q) {
        offered << q;
        return false;
    };
    auto command = [&](const char* name) { return room->OwnSetsMenu()->findChild<QAction*>(QString::fromLatin1(name)); };
    auto item = [&](const QString& folder) {
        emit h.A().Menu(10)->aboutToShow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !room->Listing(); }, 5000)) << "the sets are still being read";
        return room->OwnSetsMenu()->findChild<QAction*>(QStringLiteral("mnuOwnSet_") + folder);
    };

    command("mnuOwnMake")->trigger();
    SetEditor* editor = h.A().findChild<SetEditor*>();
    ASSERT_NE(editor, nullptr) << "Make a Set… opens no editor";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Make a Set");
    QStringList photos;
    for (int i = 0; i < 6; ++i) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 50, 200, 220));
        photos << files.filePath(QStringLiteral("toy%1.png").arg(i));
        WriteFile(photos.back(), PngBytes(img));
    }
    editor->AddFiles(photos);
    editor->setNameEdit->setText("Toys");
    ASSERT_TRUE(editor->SaveSet());
    ASSERT_NE(item("toys"), nullptr) << "the saved set is not in the menu";
    EXPECT_EQ(item("toys")->text(), "Toys");
    EXPECT_EQ(offered, QStringList{"\"Toys\" is saved. Play it now?"}) << "the new set is offered for play";
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.A().findChild<SetEditor*>(), nullptr) << "a closed editor stays behind";

    item("toys")->trigger();
    command("mnuOwnEdit")->trigger();
    editor = h.A().findChild<SetEditor*>();
    ASSERT_NE(editor, nullptr) << "Edit Set… opens no editor";
    EXPECT_EQ(editor->windowTitle(), "Edit Set: Toys");
    EXPECT_EQ(editor->Draft().Cards().size(), 6u);
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
