// The window as a screen reader meets it, through Qt's accessibility interfaces: names, roles,
// checked states, actions, and no face of a face-down tile. The events a listening reader hears
// need a real accessibility bus: screen-reader-check.py plays there.
#include "tests/common/arena_harness.h"

#include "assets/picturenames.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.A().ThisGame.Speed = 7;
    }
    static QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
    static QString Name(QWidget* w) { return Of(w)->text(QAccessible::Name); }
    static bool Checked(QWidget* w) { return Of(w)->state().checked; }
    // A screen reader's action, and the turn of the event loop just after its answer.
    static void Press(QWidget* w) {
        Ask(w);
        QCoreApplication::sendPostedEvents();
    }
    // The action's call alone, as the reader's answer goes back.
    static void Ask(QWidget* w) { Of(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }
    QString Face(int i) const { return PictureSpokenName(h.A().ThisGame.Tiles.Item(i + 1)->PictureName); }
    // Every text of every object in the window's tree, with its path.
    void Walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*, const QString&)>& visit,
              const QString& path = QString()) {
        if (!iface) return;
        QString text;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                          QAccessible::Help, QAccessible::Accelerator})
            text += iface->text(t) + QLatin1Char('|');
        visit(iface, text);
        for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), visit, path + QLatin1Char('/') + QString::number(i));
    }
    ArenaHarness h;
};

TEST_F(ScreenReader, ATileIsAPushButtonNamedByItsPlaceAndItsStateAndCheckedWhileFaceUp) {
    QAccessibleInterface* tile = Of(h.Tile(2));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->role(), QAccessible::Button);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("Tile 3 of 12, face down"));
    EXPECT_TRUE(tile->state().checkable);
    EXPECT_FALSE(tile->state().checked);
    ASSERT_NE(tile->actionInterface(), nullptr);
    EXPECT_EQ(tile->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    Press(h.Tile(2));
    EXPECT_EQ(QApplication::focusWidget(), h.Tile(2)) << "the action did not move the focus to the tile";
    EXPECT_EQ(h.Tag(2), QStringLiteral("2"));
    EXPECT_EQ(Name(h.Tile(2)), QStringLiteral("Tile 3 of 12, ") + Face(2));
    EXPECT_TRUE(Checked(h.Tile(2)));

    int partner = -1;
    for (const auto& [a, b] : h.Pairs())
        if (a == 2 || b == 2) partner = a == 2 ? b : a;
    Press(h.Tile(partner));
    EXPECT_EQ(Name(h.Tile(2)), QStringLiteral("Tile 3 of 12, cleared"));
    EXPECT_FALSE(Checked(h.Tile(2)));
    EXPECT_EQ(Name(h.Tile(partner)), QStringLiteral("Match: %1, then %1. Tile %2 of 12, cleared").arg(Face(2)).arg(partner + 1))
        << "the focused tile does not tell the outcome";
    h.A().MenuItem(22)->trigger();
    EXPECT_EQ(Name(h.Tile(15)), QStringLiteral("Tile 16 of 16, face down"));
}

// The outcome says the two faces so that a listener hears where one ends, even when a face's own
// name holds an "and", as every Alphabet face does.
TEST_F(ScreenReader, TheOutcomeStaysInTheFocusedTilesNameUntilTheFocusMoves) {
    for (const int16_t set : {14, 11}) {
        SCOPED_TRACE(set);
        h.A().MenuItem(set)->trigger();
        const auto [x, y] = h.Mismatch();
        Press(h.Tile(x));
        Press(h.Tile(y));
        EXPECT_EQ(Name(h.Tile(y)),
                  QStringLiteral("No match: %1, then %2. Tile %3 of 12, face down").arg(Face(x), Face(y)).arg(y + 1));
        EXPECT_EQ(Name(h.Tile(x)), QStringLiteral("Tile %1 of 12, face down").arg(x + 1));
        h.Tile(x)->setFocus();
        EXPECT_EQ(Name(h.Tile(y)), QStringLiteral("Tile %1 of 12, face down").arg(y + 1));
    }
}

// The reader's call on the second tile of a pair is answered before the pair is judged, so the
// reader is never kept waiting; during the pause that tile reads face up and checked, like the first.
TEST_F(ScreenReader, AnActionIsAnsweredAtOnceAndTheSecondTileReadsFaceUpDuringThePause) {
    const auto [x, y] = h.Mismatch();
    Press(h.Tile(x));
    QString during;
    bool checkedDuring = false;
    h.OnPause = [&](int) {
        during = Name(h.Tile(y));
        checkedDuring = Checked(h.Tile(y));
    };
    Ask(h.Tile(y));
    EXPECT_TRUE(h.Pauses.empty()) << "the call waited for the pause";
    EXPECT_EQ(h.Tag(y), QStringLiteral("1")) << "the action was done before its answer";
    QCoreApplication::sendPostedEvents();
    h.OnPause = nullptr;
    ASSERT_EQ(h.Pauses.size(), 1u);
    EXPECT_EQ(during, QStringLiteral("Tile %1 of 12, ").arg(y + 1) + Face(y));
    EXPECT_TRUE(checkedDuring);
    EXPECT_TRUE(Name(h.Tile(y)).startsWith(QStringLiteral("No match: ")));
}

// Actions on the speed bar, tiles and icons are done in the order they came: the pair is judged
// at the pace set before it, not at the one set after it.
TEST_F(ScreenReader, ActionsOnAnyControlAreDoneInTheOrderTheyCame) {
    const auto [x, y] = h.Mismatch();
    QAccessibleValueInterface* speed = Of(h.A().SpeedControl())->valueInterface();
    speed->setCurrentValue(1700);
    Ask(h.Tile(x));
    Ask(h.Tile(y));
    speed->setCurrentValue(300);
    Ask(h.Find<QWidget>(QStringLiteral("imgStrategy(1)")));
    EXPECT_EQ(h.A().ThisGame.Speed, 7) << "the speed bar was set before its turn";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(h.Pauses, std::vector<int>{1700});
    EXPECT_EQ(h.A().ThisGame.Speed, 300);
    EXPECT_EQ(h.A().ThisGame.Strategy, 2);
}

// While the preview sweep shows a tile's face, the tile is named by it, as a sighted player sees it.
TEST_F(ScreenReader, ATileThePreviewShowsIsNamedByItsFace) {
    h.A().tmrPreview_Timer();
    EXPECT_EQ(Name(h.Tile(0)), QStringLiteral("Tile 1 of 12, ") + Face(0));
    EXPECT_FALSE(Checked(h.Tile(0)));
    h.A().tmrPreview_Timer();
    EXPECT_EQ(Name(h.Tile(0)), QStringLiteral("Tile 1 of 12, face down"));
    EXPECT_EQ(Name(h.Tile(1)), QStringLiteral("Tile 2 of 12, ") + Face(1));
    h.A().NewGame();
    EXPECT_EQ(Name(h.Tile(1)), QStringLiteral("Tile 2 of 12, face down")) << "a new deal kept the preview's face";
}

// A screen reader's action that comes while a pair is judged (a pause that lets the window's other
// work go on) waits as a click does, and is done after the judgement, in order; whether the pair
// was turned by the mouse or by the screen reader itself.
TEST_F(ScreenReader, AnActionDuringTheJudgingPauseIsDoneAfterIt) {
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "a pair turned by the mouse" : "a pair turned by the screen reader");
        h.A().NewGame();
        h.Pauses.clear();
        const auto [x, y] = h.Mismatch();
        int third = 0;
        while (third == x || third == y) ++third;
        const auto turn = [&](int i) {
            if (byMouse) h.ClickTile(i);
            else Press(h.Tile(i));
        };
        turn(x);
        std::vector<QString> during;
        h.OnPause = [&](int) {
            Press(h.Tile(third));
            during = {h.Tag(x), h.Tag(y), h.Tag(third)};
        };
        turn(y);
        h.OnPause = nullptr;
        EXPECT_EQ(during, (std::vector<QString>{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1")}))
            << "the action was done inside the pause";
        QApplication::processEvents();
        EXPECT_EQ(h.Tag(x), QStringLiteral("1"));
        EXPECT_EQ(h.Tag(y), QStringLiteral("1"));
        EXPECT_EQ(h.Tag(third), QStringLiteral("2"));
        EXPECT_EQ(h.A().ThisBoard().Play().lngFirstPick, third + 1);
        EXPECT_EQ(QApplication::focusWidget(), h.Tile(third));
        EXPECT_EQ(h.Pauses.size(), 1u);
    }
}

TEST_F(ScreenReader, ASoundsTileFaceUpIsNamedByWhatIsSeen) {
    h.A().MenuItem(15)->trigger();
    Press(h.Tile(0));
    EXPECT_EQ(Name(h.Tile(0)), QStringLiteral("Tile 1 of 12, sound tile"));
}

// Nothing of a face-down tile's face is in any text of any object, in any image set, nor while
// the preview shows it.
TEST_F(ScreenReader, NothingOfAFaceDownTilesFaceLeaksAnywhereInTheTree) {
    for (const int16_t set : {11, 12, 13, 14, 15}) {
        h.A().MenuItem(set)->trigger();
        h.A().MenuItem(42)->trigger();
        SCOPED_TRACE(set);
        Press(h.Tile(0)); // one face up: its face may be heard, the others not
        for (int sweep = 0; sweep < 4; ++sweep) {
            h.A().tmrPreview_Timer(); // the preview shows one face, which it names; the others stay hidden
            const int shown = h.B().Play().lngPreviewTile - 1;
            QStringList faces;
            for (int i = 1; i < h.TileCount(); ++i)
                if (h.Tag(i) == QStringLiteral("1") && Face(i) != Face(0) && (shown < 0 || Face(i) != Face(shown)))
                    faces << Face(i);
            Walk(Of(&h.A()), [&](QAccessibleInterface* iface, const QString& text) {
                for (const QString& face : faces)
                    EXPECT_FALSE(text.contains(face)) << "\"" << text.toStdString() << "\" of a "
                                                      << iface->role() << " tells the face " << face.toStdString();
            });
        }
    }
}

TEST_F(ScreenReader, TheChoicePanelsIconsAreButtonsNamedByTheirChoiceAndTheChosenOnesChecked) {
    struct Icon {
        const char* Control;
        const char* Name;
        bool Chosen; // with the design's choices: Pictures, Level One, sound on, Direct Match
    };
    const Icon icons[] = {
        {"imgImage(0)", "Alphabet", false},   {"imgImage(1)", "Math", false},
        {"imgImage(2)", "Patterns", false},   {"imgImage(3)", "Pictures", true},
        {"imgImage(4)", "Sounds", false},     {"imgLevel(0)", "Level One", true},
        {"imgLevel(1)", "Level Two", false},  {"imgSound(0)", "Sound on", true},
        {"imgSound(1)", "Sound off", false},  {"imgStrategy(0)", "Direct Match", true},
        {"imgStrategy(1)", "Type Match", false}, {"imgPreview(7)", "Preview tiles", false},
    };
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.Name);
        QWidget* w = h.Find<QWidget>(QString::fromLatin1(icon.Control));
        QAccessibleInterface* iface = Of(w);
        EXPECT_TRUE(iface->role() == QAccessible::RadioButton || iface->role() == QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(icon.Name));
        EXPECT_EQ(iface->state().checked, icon.Chosen);
        EXPECT_TRUE(iface->state().focusable);
    }
    Press(h.Find<QWidget>(QStringLiteral("imgStrategy(1)")));
    EXPECT_EQ(h.A().ThisGame.Strategy, 2);
    EXPECT_TRUE(Checked(h.Find<QWidget>(QStringLiteral("imgStrategy(1)"))));
    EXPECT_FALSE(Checked(h.Find<QWidget>(QStringLiteral("imgStrategy(0)"))));
    EXPECT_EQ(Name(h.Find<QWidget>(QStringLiteral("lblStrategy"))), QStringLiteral("Type"));
}

TEST_F(ScreenReader, AtGameOverTheVerdictAndScoresAreReadableAndTheDancingPictureIsPlayAgain) {
    h.A().MenuItem(22)->trigger();
    if (!h.A().ThisGame.ShowScore) h.A().MenuItem(32)->trigger(); // scoring on at Level Two
    ASSERT_TRUE(h.A().ThisGame.ShowScore);
    bool first = true;
    for (const auto& [a, b] : h.Pairs()) {
        Press(h.Tile(a));
        if (first) h.Clock += 10;
        first = false;
        Press(h.Tile(b));
    }
    ASSERT_EQ(h.A().ThisGame.Status, 0);
    QWidget* pears = h.A().FunPears();
    EXPECT_EQ(QApplication::focusWidget(), pears);
    EXPECT_EQ(Of(pears)->role(), QAccessible::Button);
    EXPECT_EQ(Name(pears), QStringLiteral("Play again"));
    const QString verdict = h.Label(QStringLiteral("lblWinner"))->Caption();
    EXPECT_EQ(Name(h.Find<QWidget>(QStringLiteral("lblWinner"))), verdict);
    EXPECT_EQ(Of(h.Find<QWidget>(QStringLiteral("lblWinner")))->role(), QAccessible::StaticText);
    EXPECT_EQ(Name(h.Find<QWidget>(QStringLiteral("lblScoreThis"))), h.Label(QStringLiteral("lblScoreThis"))->Caption());
    EXPECT_TRUE(Of(pears)->text(QAccessible::Description).startsWith(verdict));
    EXPECT_TRUE(Of(pears)->text(QAccessible::Description).contains(h.Label(QStringLiteral("lblScoreHigh"))->Caption()));
    Press(pears);
    EXPECT_EQ(h.A().ThisGame.Status, 1);
    EXPECT_EQ(QApplication::focusWidget(), h.Tile(0));
}

TEST_F(ScreenReader, TheSpeedBarIsASliderWhoseValueIsThePauseInMilliseconds) {
    QAccessibleInterface* bar = Of(h.A().SpeedControl());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::Slider);
    QAccessibleValueInterface* value = bar->valueInterface();
    ASSERT_NE(value, nullptr);
    h.A().SpeedControl()->SetValue(1700);
    EXPECT_EQ(value->currentValue().toInt(), 1700);
    EXPECT_EQ(value->minimumValue().toInt(), 100);
    EXPECT_EQ(value->maximumValue().toInt(), 1900);
    value->setCurrentValue(300);
    QCoreApplication::sendPostedEvents(); // the value is set just after the reader's call is answered
    EXPECT_EQ(h.A().ThisGame.Speed, 300);
    EXPECT_EQ(h.A().SpeedControl()->Value(), 300);
    value->setCurrentValue(5000);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(h.A().ThisGame.Speed, 1900);
}

TEST_F(ScreenReader, TheHelpPopUpsTextIsItsLabelsNameAndThePopUpTakesTheFocus) {
    h.A().MenuItem(51)->trigger();
    const frmHelp* popup = h.A().HelpWindow();
    ASSERT_TRUE(popup && popup->isVisible());
    QWidget* label = const_cast<LabelControl*>(popup->Label());
    EXPECT_EQ(Name(label), h.A().ThisGame.Help(51));
    EXPECT_EQ(Of(label)->role(), QAccessible::StaticText);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == popup; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), label);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(h.A().HelpWindow() && h.A().HelpWindow()->isVisible()) << "Escape left the pop-up up";
}

TEST_F(ScreenReader, TheStatusLabelsAreReadable) {
    for (const char* label : {"lblImage", "lblShowScore", "lblSound", "lblStrategy"}) {
        SCOPED_TRACE(label);
        QWidget* w = h.Find<QWidget>(QString::fromLatin1(label));
        EXPECT_EQ(Of(w)->role(), QAccessible::StaticText);
        EXPECT_EQ(Name(w), h.Label(QString::fromLatin1(label))->Caption());
    }
}

} // namespace
