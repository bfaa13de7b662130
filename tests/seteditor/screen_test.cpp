// The editor on the screen it opens on, run once for each screen and scale (the screen is the
// offscreen platform's, set for each run): it stands wholly on the screen with Save and Close in
// sight, every control can be scrolled to, and it can be made as small as the smallest screen the
// game plays on. A picture of it goes to the screens folder, to look at.
#include "seteditor/seteditor.h"
#include "tests/sets/setfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.left()) + ", " +
           std::to_string(r.top());
}

TEST(EditorOnTheScreen, StandsOnTheScreenWithSaveAndCloseInSightAndEveryControlWithinReach) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE("a screen of " + Describe(screen) + " at scale " + std::to_string(QGuiApplication::primaryScreen()->devicePixelRatio()));
    QTemporaryDir tmp;
    QStringList photos;
    for (int i = 0; i < 12; ++i) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 30, 200, 220));
        photos << tmp.filePath(QStringLiteral("toy%1.png").arg(i));
        WriteFile(photos.back(), PngBytes(img));
    }
    QWidget game; // the game's window, which the editor opens over
    game.resize(555, 465);
    game.show();
    // The game's window has long been up, framed by the window manager where there is one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
    QTest::qWait(200);
    SetEditor editor(tmp.filePath("sets"), {}, &game);
    editor.AddFiles(photos);
    editor.setNameEdit->setText("Toys");
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QRect outer = editor.frameGeometry();
    EXPECT_TRUE(screen.contains(outer)) << "the editor stands " << Describe(outer);
    auto* buttons = editor.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons()) {
        SCOPED_TRACE(b->text().toStdString());
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(screen.contains(at)) << "the button stands off the screen, " << Describe(at);
        EXPECT_TRUE(editor.rect().contains(QRect(b->mapTo(&editor, QPoint(0, 0)), b->size()))) << "the editor cuts the button off";
    }
    EXPECT_GE(editor.cardList->viewport()->height(), 72) << "not one card of the list can be seen";

    editor.grab().save(QDir(QStringLiteral(EDITOR_SCREENS_DIR))
                           .filePath(QStringLiteral("editor-%1x%2-at-%3.png")
                                         .arg(screen.width())
                                         .arg(screen.height())
                                         .arg(QGuiApplication::primaryScreen()->devicePixelRatio())));

    // Every field and button can be brought into sight, by the keyboard's focus as by scrolling.
    const QWidget* controls[]{editor.setNameEdit,  editor.cardList,     editor.addPicturesButton, editor.wordEdit,
                              editor.addWordButton, editor.addSoundButton, editor.recordButton,   editor.removeButton,
                              editor.upButton,     editor.downButton,   editor.cardNameEdit,      editor.partnerBox,
                              editor.descriptionEdit, editor.saveButton};
    for (const QWidget* w : controls) {
        SCOPED_TRACE(w->accessibleName().isEmpty() ? w->objectName().toStdString() : w->accessibleName().toStdString());
        const_cast<QWidget*>(w)->setFocus();
        QApplication::processEvents();
        const QRect whole(w->mapTo(&editor, QPoint(0, 0)), w->size());
        QRect seen = editor.rect();
        for (const QScrollArea* area : editor.findChildren<QScrollArea*>())
            if (area->isAncestorOf(w)) seen = QRect(area->viewport()->mapTo(&editor, QPoint(0, 0)), area->viewport()->size());
        // Enough of it to read and to click: the whole of a small control, 40 x 20 pixels of a large one.
        const QRect part = seen & whole;
        EXPECT_TRUE(part.width() >= std::min(whole.width(), 40) && part.height() >= std::min(whole.height(), 20))
            << "the control with the focus is out of sight at " << Describe(whole) << ", the editor shows " << Describe(seen);
    }

    // It can be made as small as the smallest screen the game is played on, 1280 x 1024 at four times.
    const QSize least = editor.minimumSizeHint().expandedTo(editor.minimumSize());
    EXPECT_LE(least.width(), 320) << "the editor cannot be made narrower than " << least.width();
    EXPECT_LE(least.height(), 256) << "the editor cannot be made lower than " << least.height();
}

} // namespace
