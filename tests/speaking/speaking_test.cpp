// What the game says aloud and when, through the real window on the offscreen platform, heard by a
// speech service that writes down what it was asked to say.
#include "arena/frmhelp.h"
#include "arena/owndeck.h"
#include "players/playersroom.h"
#include "speaking/speakingroom.h"
#include "tests/common/arena_harness.h"
#include "tests/common/owndecks.h"

#include <QAction>
#include <QEnterEvent>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Scoring=True is what puts a score into the text said at game over. TypeMatch below leaves that
// key out, and its Strategy=2 gives the Type Match play that the tile descriptions need.
const QByteArray Level2Scored = "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=True\r\nSound=True\r\nStrategy=1\r\n";
const QByteArray TypeMatch = "[Game Settings]\r\nImage=4\r\nLevel=2\r\nSound=True\r\nStrategy=2\r\n";

class Speaking : public ::testing::Test {
protected:
    SpeakingRoom* Room() const { return h.A().findChild<SpeakingRoom*>(); }
    QAction* SayItem() const { return Room()->SayItem(); }
    QString LastSaid() const { return h.Speech.Said.empty() ? QString() : h.Speech.Said.back(); }
    // The said texts after the window's queued work has run.
    const std::vector<QString>& Said() const {
        QCoreApplication::processEvents();
        return h.Speech.Said;
    }
    // Opens the window and lets the start say what it says (what to do) once the first frame is
    // drawn, so that a case hears only what its own action says.
    void Open() {
        h.Open();
        StartSaid(h);
    }
    static void StartSaid(ArenaHarness& game) {
        EXPECT_TRUE(QTest::qWaitFor([&game] { return game.Speech.Prepares > 0; }, 5000)) << "the first frame was not drawn";
        QCoreApplication::processEvents();
        game.Speech.Said.clear();
    }
    ArenaHarness h;
};

TEST_F(Speaking, SayTextsAloudIsAnOptionsItemCheckedByDefault) {
    Open();
    ASSERT_NE(Room(), nullptr) << "no room says the texts";
    QAction* item = SayItem();
    EXPECT_EQ(item->text(), "Say Texts Aloud");
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    const QList<QAction*> options = h.A().Menu(30)->actions();
    ASSERT_TRUE(options.contains(item)) << "not in the Options menu";
    EXPECT_EQ(options.indexOf(item) + 1, options.indexOf(h.A().MenuItem(34))) << "not just before Switch Scanning";
}

TEST_F(Speaking, GameOverSaysTheVerdictAndThisGamesScoreWhenScored) {
    const struct {
        const char* what;
        QByteArray settings;
        const char* said; // a pattern, the score's digits as shown
    } cases[] = {
        {"a first scored game", Level2Scored, "^Best yet! %1\\.$"},
        {"an unscored game", "[Game Settings]\r\nImage=4\r\nLevel=2\r\nScoring=False\r\nSound=True\r\n",
         "^(Good play|Got 'em|Wow|Best yet)!$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaHarness game;
        game.WriteSettings(c.settings);
        game.Open();
        StartSaid(game);
        game.PlayToTheEnd(30);
        QCoreApplication::processEvents();
        ASSERT_FALSE(game.Speech.Said.empty()) << "nothing was said at game over";
        const QString score = game.Label("lblScoreThis")->Caption().section(' ', -1);
        QString pattern = QString::fromLatin1(c.said);
        if (pattern.contains("%1")) pattern = pattern.arg(score);
        EXPECT_TRUE(QRegularExpression(pattern).match(game.Speech.Said.back()).hasMatch())
            << game.Speech.Said.back().toStdString() << " does not match " << pattern.toStdString();
        EXPECT_EQ(game.Speech.Said.size(), 1u) << "more than the verdict was said";
    }
}

TEST_F(Speaking, AShiftClickInTypeMatchSaysTheTypeDescription) {
    h.WriteSettings(TypeMatch);
    Open();
    h.Press(0, Qt::LeftButton, Qt::ShiftModifier);
    h.Release(0, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_NE(h.A().HelpWindow(), nullptr) << "no pop-up opened";
    const QString shown = h.A().HelpWindow()->Label()->Caption().simplified();
    ASSERT_TRUE(shown.startsWith("I")) << shown.toStdString();
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(LastSaid(), shown);
}

TEST_F(Speaking, AHelpTopicSaysItsFirstSentence) {
    Open();
    const struct {
        int16_t topic;
        const char* said;
    } cases[] = {
        {51, "Welcome to Twindle."},
        {53, "Twindle has three levels."},
        {54, "There are two ways to Twindle: Direct Match where you find the same image under two tiles, or Type "
             "Match where you match two related images."},
        {57, "When playing a Type Match game, you can Shift-Click on a tile to see a description of its type."},
        {58, "Twindle 1.0, a memory game for children and grown-ups."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("help topic " + std::to_string(c.topic));
        h.Speech.Said.clear();
        h.A().mnuHelp_Click(c.topic);
        ASSERT_EQ(Said().size(), 1u);
        EXPECT_EQ(LastSaid(), c.said);
    }
}

TEST_F(Speaking, AChoiceClickedOrPressedSaysItsName) {
    h.WriteSettings(Level2Scored);
    Open();
    const struct {
        const char* icon;
        const char* said;
    } cases[] = {
        {"imgImage(0)", "Alphabet"}, {"imgImage(1)", "Math"},         {"imgLevel(1)", "Level Two"},
        {"imgStrategy(1)", "Type Match"}, {"imgStrategy(0)", "Direct Match"}, {"imgSound(1)", nullptr},
        {"imgSound(0)", "Sound On"},
        // Level One turns scoring off as well: the name said is the one the player chose.
        {"imgLevel(0)", "Level One"}, {"imgPreview(7)", "Preview tiles"},
    };
    for (bool byKey : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byKey ? "pressing " : "clicking ") + c.icon);
            QWidget* icon = h.Find<QWidget>(QString::fromLatin1(c.icon));
            ASSERT_NE(icon, nullptr);
            h.Speech.Said.clear();
            if (byKey) {
                icon->setFocus(Qt::TabFocusReason);
                // Reaching the icon says its name; pressing it says the name of what is chosen.
                QCoreApplication::processEvents();
                h.Speech.Said.clear();
                QTest::keyClick(icon, Qt::Key_Space);
            } else {
                h.ClickControl(icon);
            }
            if (!c.said) {
                EXPECT_TRUE(Said().empty()) << "said " << LastSaid().toStdString() << " with sound turned off";
                continue;
            }
            ASSERT_EQ(Said().size(), 1u) << "said " << LastSaid().toStdString();
            EXPECT_EQ(LastSaid(), c.said);
        }
        h.A().imgLevel_Click(1);
        QCoreApplication::processEvents();
    }
}

// An own set of six word pairs, drawn as blank faces.
class WordDeck final : public BlankFacedDeck {
public:
    WordDeck() : BlankFacedDeck(Words()) {}

private:
    static OwnSet Words() {
        OwnSet set;
        set.Name = QStringLiteral("Our Family");
        for (const char* word : {"mum", "dad", "nan", "cat", "dog", "sun"})
            set.Pairs.push_back({{{OwnCardKind::Word, QString::fromLatin1(word), QString::fromLatin1(word)}}, QString()});
        return set;
    }
};

TEST_F(Speaking, AnOwnSetChosenSaysItsNameBeforeWhatTheGameChangedToFitIt) {
    // Type Match at Level Three: the set of single cards is played Direct, at Level One.
    h.WriteSettings("[Game Settings]\r\nImage=4\r\nLevel=3\r\nSound=True\r\nStrategy=2\r\n");
    Open();
    h.A().UseOwnDeck(std::make_shared<WordDeck>());
    ASSERT_FALSE(Said().empty()) << "nothing was said";
    EXPECT_TRUE(LastSaid().startsWith("Our Family")) << LastSaid().toStdString();
    EXPECT_EQ(Said().size(), 1u);
}

// A word card is said as it turns face up; a picture card, which a child can see, is not.
TEST_F(Speaking, AnOwnSetsWordCardIsSaidWhenTurnedFaceUp) {
    h.WriteSettings("[Game Settings]\r\nImage=4\r\nLevel=1\r\nSound=True\r\nStrategy=1\r\n");
    Open();
    auto deck = std::make_shared<WordDeck>();
    h.A().UseOwnDeck(deck);
    ASSERT_NE(h.A().OwnDeckInUse(), nullptr);
    for (bool screenReader : {false, true}) {
        SCOPED_TRACE(screenReader ? "with a screen reader running" : "without a screen reader");
        Room()->SetScreenReaderRunning([screenReader] { return screenReader; });
        h.A().NewGame();
        QCoreApplication::processEvents();
        const std::optional<OwnTile> dealt = OwnTileOf(h.A().ThisGame.Tiles.Item(1)->PictureName);
        ASSERT_TRUE(dealt.has_value()) << "the own set was not dealt";
        const QString said = deck->Set().Pairs[size_t(dealt->Pair)].Cards[size_t(dealt->Card)].Text;
        h.Speech.Said.clear();
        h.ClickTile(0);
        if (screenReader) {
            EXPECT_TRUE(Said().empty()) << "said " << LastSaid().toStdString() << " over the screen reader";
        } else {
            ASSERT_EQ(Said().size(), 1u) << "said " << LastSaid().toStdString();
            EXPECT_EQ(LastSaid(), said);
        }
    }
}

TEST_F(Speaking, WhoseTurnItIsIsSaidUnlessAScreenReaderReadsIt) {
    for (bool screenReader : {false, true}) {
        SCOPED_TRACE(screenReader ? "with a screen reader running" : "without a screen reader");
        ArenaHarness game;
        game.WriteSettings(Level2Scored);
        game.Open();
        StartSaid(game);
        game.A().findChild<SpeakingRoom*>()->SetScreenReaderRunning([screenReader] { return screenReader; });
        PlayersRoom* players = PlayersRoom::Of(&game.A());
        ASSERT_NE(players, nullptr);
        std::vector<Player> list{Players::DefaultPlayer(0), Players::DefaultPlayer(1)};
        list[0].Name = QStringLiteral("Maya");
        players->SetPlayers(*Players::Make(list));
        QCoreApplication::processEvents();
        // The new board's texts come first: what to do, then whose turn begins.
        const bool told = std::any_of(game.Speech.Said.begin(), game.Speech.Said.end(),
                                      [](const QString& s) { return s.endsWith(QStringLiteral("Maya's turn")); });
        EXPECT_EQ(told, !screenReader) << (game.Speech.Said.empty() ? std::string("nothing said")
                                                                     : "last said " + game.Speech.Said.back().toStdString());
    }
}

// The start says what to do, once the first frame is drawn, and not the settings it shows.
TEST_F(Speaking, AtStartOnlyWhatToDoIsSaidNotTheSettingsShown) {
    h.WriteSettings("[Game Settings]\r\nImage=1\r\nLevel=3\r\nScoring=False\r\nSound=True\r\nStrategy=2\r\n");
    h.Open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return h.Speech.Prepares > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(Said(), std::vector<QString>{SpeakingRoom::Instruction()});
}

TEST_F(Speaking, NothingIsSaidWithSoundOffOrSayTextsAloudOff) {
    const struct {
        const char* what;
        QByteArray settings;
    } cases[] = {
        {"sound off", "[Game Settings]\r\nImage=4\r\nLevel=2\r\nSound=False\r\nStrategy=2\r\n"},
        {"Say Texts Aloud off", "[Game Settings]\r\nImage=4\r\nLevel=2\r\nSound=True\r\nStrategy=2\r\nSayTextsAloud=False\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaHarness game;
        game.WriteSettings(c.settings);
        game.Open();
        // One action for each source of speech follows: a tile's description, a help topic, a
        // choice's name, a direct Say() and the verdict at game over.
        game.Press(0, Qt::LeftButton, Qt::ShiftModifier);
        game.Release(0, Qt::LeftButton, Qt::ShiftModifier);
        game.A().mnuHelp_Click(51);
        game.ClickControl(game.Find<QWidget>("imgImage(0)"));
        game.A().findChild<SpeakingRoom*>()->Say("Player two");
        game.PlayToTheEnd(30);
        QCoreApplication::processEvents();
        std::vector<QString> heard;
        for (const QString& s : game.Speech.Said)
            if (!s.startsWith("(silent)")) heard.push_back(s);
        // The message takes heard.front(), which is sound because it is evaluated only when the
        // check fails and the list therefore has an entry.
        EXPECT_TRUE(heard.empty()) << "said " << heard.front().toStdString();
    }
}

TEST_F(Speaking, TurningSayTextsAloudOffHushesWhatIsBeingSaid) {
    Open();
    h.A().mnuHelp_Click(51);
    const long hushes = h.Speech.Hushes;
    SayItem()->trigger();
    EXPECT_FALSE(SayItem()->isChecked());
    EXPECT_GT(h.Speech.Hushes, hushes);
    h.Speech.Said.clear();
    h.A().mnuHelp_Click(52);
    EXPECT_TRUE(Said().empty());
}

TEST_F(Speaking, TheVoiceFollowsTheSoundChoice) {
    Open();
    EXPECT_TRUE(h.Speech.SoundOn);
    h.A().mnuOptSound_Click();
    EXPECT_FALSE(h.Speech.SoundOn) << "the voice would speak with sound off";
    h.A().mnuOptSound_Click();
    EXPECT_TRUE(h.Speech.SoundOn);
}

TEST_F(Speaking, WithAScreenReaderRunningTheGameLeavesItsTextsToIt) {
    h.WriteSettings(TypeMatch);
    Open();
    Room()->SetScreenReaderRunning([] { return true; });
    h.A().mnuHelp_Click(51);
    h.ClickControl(h.Find<QWidget>("imgImage(0)"));
    h.A().mnuStratDirect_Click();
    h.PlayToTheEnd(30);
    EXPECT_TRUE(Said().empty()) << "said " << LastSaid().toStdString() << " over the screen reader";
    EXPECT_TRUE(SayItem()->isEnabled() && SayItem()->isChecked()) << "Say Texts Aloud is not available";
    // What the screen reader does not read, such as whose turn it is, is still said.
    Room()->Say("Player two");
    EXPECT_EQ(LastSaid(), "Player two");
}

TEST_F(Speaking, ANewBoardHushesWhatWasSaidAboutTheLastOne) {
    Open();
    h.A().mnuHelp_Click(51);
    const long hushes = h.Speech.Hushes;
    h.A().NewGame();
    EXPECT_GT(h.Speech.Hushes, hushes);
}

TEST_F(Speaking, TheEngineStartsOnceAfterTheFirstFrame) {
    h.Open();
    // The start comes from the event loop, not from Open() itself, hence the wait. The new game,
    // repaint and short wait below then give it a chance to happen twice, and the count must stay
    // at one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return h.Speech.Prepares > 0; }, 5000)) << "the engine was not started";
    h.A().NewGame();
    h.A().repaint();
    QTest::qWait(20);
    EXPECT_EQ(h.Speech.Prepares, 1);
}

TEST_F(Speaking, SayTextsAloudIsSavedAndRestoredAndMissingMeansOn) {
    const struct {
        const char* what;
        QByteArray stored; // the key's line, empty for none
        bool checked;
    } cases[] = {
        {"stored on", "SayTextsAloud=True\r\n", true},
        {"stored off", "SayTextsAloud=False\r\n", false},
        {"missing", "", true},
        {"unreadable", "SayTextsAloud=perhaps\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool toggle : {false, true}) {
            ArenaHarness game;
            game.WriteSettings("[Game Settings]\r\nImage=4\r\nLevel=2\r\n" + c.stored);
            game.Open();
            QAction* item = game.A().findChild<SpeakingRoom*>()->SayItem();
            EXPECT_EQ(item->isChecked(), c.checked) << "as read";
            if (toggle) item->trigger();
            // Toggling inverts the value read: on and toggled is saved as off, off and toggled as
            // on, and untouched stays as it was.
            const bool saved = c.checked != toggle;
            game.A().close();
            const QByteArray file = game.ReadSettingsFile();
            // A file that never had the key stays as it was while the voice is on.
            const bool written = !c.stored.isEmpty() || !saved;
            // With the key missing and the item untouched the count is 0; missing and toggled, one
            // False line is added. An unreadable value left untouched is replaced by True. A count
            // of exactly 1 also rules out a second line beside the old one.
            EXPECT_EQ(file.count("SayTextsAloud="), written ? 1 : 0) << file.toStdString();
            if (written) {
                EXPECT_TRUE(file.contains(QByteArray("SayTextsAloud=") + (saved ? "True" : "False")))
                    << (toggle ? "after toggling: " : "untouched: ") << file.toStdString();
            }

            ArenaHarness again;
            // The second window starts from the very bytes the first one left, so writing and
            // reading are checked against each other.
            again.WriteSettings(file);
            again.Open();
            EXPECT_EQ(again.A().findChild<SpeakingRoom*>()->SayItem()->isChecked(), saved) << "restored";
        }
    }
}

// Two players at the table, Maya first, in a window whose start has been said.
class SpeakingToTwo : public Speaking {
protected:
    void SetUp() override {
        h.WriteSettings(Level2Scored);
        Open();
        std::vector<Player> list{Players::DefaultPlayer(0), Players::DefaultPlayer(1)};
        list[0].Name = QStringLiteral("Maya");
        list[1].Name = QStringLiteral("Tom");
        PlayersRoom::Of(&h.A())->SetPlayers(*Players::Make(list));
        QCoreApplication::processEvents();
    }
    // What the voice is left saying: the last text, unless a hush came after it.
    QString StillHeard() const {
        QCoreApplication::processEvents();
        return h.Speech.Heard.empty() || h.Speech.Heard.back() == RecordingSpeech::HushMark ? QString() : h.Speech.Heard.back();
    }
};

TEST_F(SpeakingToTwo, WhoBeginsIsHeardAfterTheNewBoardsTexts) {
    const struct {
        const char* what;
        std::function<void(ArenaHarness&)> deal;
        const char* heard;
    } cases[] = {
        {"New Game", [](ArenaHarness& g) { g.A().NewGame(); }, "^Find the pairs! (Maya|Tom)'s turn$"},
        {"a level chosen", [](ArenaHarness& g) { g.ClickControl(g.Find<QWidget>("imgLevel(0)")); }, "^Level One\\. (Maya|Tom)'s turn$"},
        {"an image set chosen", [](ArenaHarness& g) { g.ClickControl(g.Find<QWidget>("imgImage(1)")); }, "^Math\\. (Maya|Tom)'s turn$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.deal(h);
        const QString heard = StillHeard();
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.heard)).match(heard).hasMatch())
            << "the voice is left saying \"" << heard.toStdString() << "\"";
    }
}

TEST_F(SpeakingToTwo, TheWinnersAreHeardAfterTheVerdict) {
    h.PlayToTheEnd(30);
    const QString heard = StillHeard();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(Best yet|Wow|Got 'em|Good play)! .*(Maya wins|Tom wins|Maya and Tom share the win)!$"))
                    .match(heard)
                    .hasMatch())
        << "the voice is left saying \"" << heard.toStdString() << "\"";
}

// A parent's description of a pair is what the child hears, whole, full stops and all.
class DescribedDeck final : public BlankFacedDeck {
public:
    DescribedDeck() : BlankFacedDeck(Pets()) {}

private:
    static OwnSet Pets() {
        OwnSet set;
        set.Name = QStringLiteral("Pets");
        for (const char* word : {"cat", "dog", "hen", "cow", "pig", "fox"})
            set.Pairs.push_back({{{OwnCardKind::Word, QString::fromLatin1(word), QString::fromLatin1(word)},
                                  {OwnCardKind::Word, QString::fromLatin1(word).toUpper(), QString::fromLatin1(word)}},
                                 QStringLiteral("Mr. Brown has both. Two pets, both with four legs.")});
        return set;
    }
};

TEST_F(Speaking, AnOwnSetsDescriptionIsSaidWhole) {
    h.WriteSettings(TypeMatch);
    Open();
    h.A().UseOwnDeck(std::make_shared<DescribedDeck>());
    QCoreApplication::processEvents();
    h.Speech.Said.clear();
    h.Press(0, Qt::LeftButton, Qt::ShiftModifier);
    h.Release(0, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_FALSE(Said().empty()) << "the description was not said";
    EXPECT_EQ(LastSaid(), "Mr. Brown has both. Two pets, both with four legs.");
}

TEST_F(Speaking, PuttingTheHelpPopUpAwayStopsTheVoiceReadingIt) {
    Open();
    h.A().mnuHelp_Click(51);
    ASSERT_FALSE(Said().empty());
    ASSERT_NE(h.A().HelpWindow(), nullptr);
    const long hushes = h.Speech.Hushes;
    QTest::keyClick(const_cast<frmHelp*>(h.A().HelpWindow()), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return h.A().HelpWindow() == nullptr; }, 2000)) << "Escape left the pop-up";
    QCoreApplication::processEvents();
    EXPECT_GT(h.Speech.Hushes, hushes) << "the voice reads on after the pop-up has gone";
}

// An icon's name is heard when the pointer rests on it or the keyboard reaches it, and no game is
// dealt for it.
TEST_F(Speaking, AnIconsNameIsHeardWhenPointedAtOrReachedWithoutChoosingIt) {
    h.WriteSettings(Level2Scored);
    Open();
    const struct {
        const char* icon;
        const char* said;
    } cases[] = {{"imgImage(1)", "Math"}, {"imgImage(4)", "Sounds"}, {"imgLevel(0)", "Level One"},
                 {"imgStrategy(1)", "Type Match"}, {"imgSound(1)", "Sound off"}, {"imgPreview(7)", "Preview tiles"}};
    int deals = 0;
    QObject::connect(&h.A(), &RoomHost::Dealt, [&deals] { ++deals; });
    for (bool byKey : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byKey ? "reached by Tab: " : "pointed at: ") + c.icon);
            QWidget* icon = h.Find<QWidget>(QString::fromLatin1(c.icon));
            ASSERT_NE(icon, nullptr);
            h.Speech.Said.clear();
            if (byKey) {
                icon->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
            } else {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), icon->mapToGlobal(QPointF(5, 5)));
                QCoreApplication::sendEvent(icon, &enter);
                EXPECT_TRUE(Said().empty()) << "said at once, before the pointer rested";
                QTest::qWait(SpeakingRoom::HoverMilliseconds + 100);
            }
            ASSERT_EQ(Said().size(), 1u);
            EXPECT_EQ(LastSaid(), c.said);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(icon, &leave);
        }
    }
    EXPECT_EQ(deals, 0) << "a game was dealt for hearing an icon's name";
}

TEST_F(Speaking, WhatToDoIsSaidAfterNewGameAndPlayAgainButNotAfterAChoice) {
    h.WriteSettings(Level2Scored);
    Open();
    h.A().NewGame();
    EXPECT_EQ(Said(), std::vector<QString>{SpeakingRoom::Instruction()});
    h.Speech.Said.clear();
    h.ClickControl(h.Find<QWidget>("imgImage(1)"));
    EXPECT_EQ(Said(), std::vector<QString>{"Math"});
    h.PlayToTheEnd(30);
    QCoreApplication::processEvents();
    h.Speech.Said.clear();
    h.ClickControl(h.A().FunPears());
    EXPECT_EQ(Said(), std::vector<QString>{QStringLiteral("Play again. ") + SpeakingRoom::Instruction()});
}

TEST_F(Speaking, SayAgainRepeatsTheLastText) {
    Open();
    QAction* again = Room()->SayAgainItem();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Say Again");
    const QList<QAction*> help = h.A().Menu(50)->actions();
    EXPECT_EQ(help.indexOf(again) + 1, help.indexOf(h.A().MenuItem(58))) << "not just before About";
    h.A().mnuHelp_Click(53);
    ASSERT_FALSE(Said().empty());
    const QString first = LastSaid();
    h.Speech.Said.clear();
    again->trigger();
    EXPECT_EQ(Said(), std::vector<QString>{first});
}

} // namespace
