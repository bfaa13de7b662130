// Pictures of both screens and of the help pop-up, for looking at. With TWINDLE_SCREENS_DIR set,
// the in-play and game-over screens are also written there as inplay.png and gameover.png.
#include "tests/common/arena_harness.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

void Save(const QPixmap& shot, const QString& name) {
    ASSERT_FALSE(shot.isNull());
    const QString build = QStringLiteral(ARENA_SCREENS_DIR);
    QDir().mkpath(build);
    EXPECT_TRUE(shot.save(QDir(build).filePath(name))) << "could not write " << name.toStdString();
    const QString docs = qEnvironmentVariable("TWINDLE_SCREENS_DIR");
    if (!docs.isEmpty() && (name == QLatin1String("inplay.png") || name == QLatin1String("gameover.png"))) {
        QDir().mkpath(docs);
        EXPECT_TRUE(shot.save(QDir(docs).filePath(name)));
    }
}

TEST(Screens, BothScreensAndThePopUpRenderToPictures) {
    ArenaHarness h;
    h.Open();
    h.A().MenuItem(22)->trigger();       // level Two, so that scoring stays on
    h.ClickTile(0);                      // one face up, as a player would see it mid-game
    const auto [a, b] = h.Pairs()[1];
    h.ClickTile(a);
    h.ClickTile(b);
    h.ClickTile(h.Pairs()[0].first == 0 ? h.Pairs()[0].second : 0);
    h.A().NewGame();
    h.ClickTile(h.Pairs()[0].first);
    Save(h.A().grab(), QStringLiteral("inplay.png"));

    h.A().MenuItem(53)->trigger();
    QApplication::processEvents();
    ASSERT_NE(h.A().HelpWindow(), nullptr);
    Save(h.A().HelpWindow()->grab(), QStringLiteral("help.png"));
    h.A().activateWindow();
    QApplication::setActiveWindow(&h.A());
    QApplication::processEvents();

    h.A().NewGame();
    h.PlayToTheEnd(30);
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    Save(h.A().grab(), QStringLiteral("gameover.png"));

    // Every verdict caption at its size, to see that none is cut off.
    auto* verdict = h.Label(QStringLiteral("lblWinner"));
    for (const Verdict v : {Verdict::BestYet, Verdict::Wow, Verdict::GotEm, Verdict::GoodPlay}) {
        const VerdictStyle& style = StyleOf(v);
        verdict->SetCaption(QString::fromLatin1(style.Caption));
        verdict->SetFontSize(style.FontSize);
        SCOPED_TRACE(style.Caption);
        EXPECT_GE(verdict->geometry().width(), verdict->fontMetrics().horizontalAdvance(verdict->Caption()))
            << "the verdict does not fit on one line";
        Save(h.A().centralWidget()->grab(QRect(140, 190, 270, 140)),
             QStringLiteral("verdict-%1.png").arg(static_cast<int>(v)));
    }
}

} // namespace

// Every text of the Help menu and the Copyright item, wrapped in the pop-up's label, stays
// inside the pop-up (it does not grow for a longer text).
TEST(Screens, EveryHelpMenuTextFitsThePopUp) {
    ArenaHarness h;
    h.Open();
    for (const int16_t topic : {51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 63}) {
        SCOPED_TRACE("help topic " + std::to_string(topic));
        h.A().MenuItem(topic == 61 || topic == 63 ? 51 : topic)->trigger();
        QApplication::processEvents();
        frmHelp* popUp = h.A().HelpWindow();
        ASSERT_NE(popUp, nullptr);
        if (topic == 61 || topic == 63) popUp->ShowMsg(h.A().ThisGame.Help(topic), 0, 0);
        const LabelControl* label = popUp->Label();
        const int needed = label->heightForWidth(label->width());
        EXPECT_LE(label->y() + std::max(needed, label->height()), popUp->height())
            << "the text is cut off at the bottom of the pop-up";
        Save(popUp->grab(), QStringLiteral("help-%1.png").arg(topic));
    }
}
