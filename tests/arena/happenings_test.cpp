// What the window tells the rest of the program of a game, in the order it happens: the deal, each
// tile turned, the pause and the judgement of each pair, the end, the choices, the help pop-up.
#include "tests/common/arena_harness.h"

#include "assets/catalogue.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Happenings : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        frmArena* a = &h.A();
        QObject::connect(a, &frmArena::Dealt, a, [this] { Heard.push_back("dealt"); });
        QObject::connect(a, &frmArena::Turned, a, [this](int32_t i) { Heard.push_back("turned " + std::to_string(i)); });
        QObject::connect(a, &frmArena::Judged, a, [this](JudgeOutcome o, int32_t first, int32_t second) {
            const char* said = o == JudgeOutcome::Match ? "match" : o == JudgeOutcome::Mismatch ? "mismatch"
                             : o == JudgeOutcome::GameOver ? "last match" : "other";
            Heard.push_back(std::string(said) + " " + std::to_string(first) + " " + std::to_string(second));
        });
        QObject::connect(a, &frmArena::GameEnded, a, [this](const Judgement& j) {
            Heard.push_back("ended");
            Result = j;
        });
        QObject::connect(a, &frmArena::ChoiceChanged, a, [this](int16_t code) { Heard.push_back("choice " + std::to_string(code)); });
        QObject::connect(a, &frmArena::HelpOpened, a, [this] { Heard.push_back("help opened"); });
        QObject::connect(a, &frmArena::HelpClosed, a, [this] { Heard.push_back("help closed"); });
        QObject::connect(a, &frmArena::PauseBegan, a, [this] { Heard.push_back("pause"); });
        QObject::connect(a, &frmArena::PauseEnded, a, [this] { Heard.push_back("pause over"); });
    }
    static std::string N(int i) { return std::to_string(i); }
    ArenaHarness h;
    std::vector<std::string> Heard;
    Judgement Result;
};

TEST_F(Happenings, AGameIsToldFromItsDealToItsEnd) {
    h.A().MenuItem(11)->trigger(); // Alphabet: a choice shown, then a new deal
    EXPECT_EQ(Heard, (std::vector<std::string>{"choice 11", "dealt"}));
    Heard.clear();
    const auto [x, y] = h.Mismatch();
    h.ClickTile(x);
    h.ClickTile(y);
    EXPECT_EQ(Heard, (std::vector<std::string>{"turned " + N(x), "turned " + N(y), "pause", "pause over",
                                               "mismatch " + N(x) + " " + N(y)}));
    Heard.clear();
    h.PlayToTheEnd();
    std::vector<std::string> expected;
    const auto pairs = h.Pairs();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto [a, b] = pairs[i];
        const bool last = i + 1 == pairs.size();
        for (const std::string& e : {"turned " + N(a), "turned " + N(b), std::string("pause"), std::string("pause over")})
            expected.push_back(e);
        expected.push_back((last ? "last match " : "match ") + N(a) + " " + N(b));
        if (last) expected.push_back("ended");
    }
    EXPECT_EQ(Heard, expected);
    // The end carries the verdict and the scores the game-over screen shows.
    EXPECT_EQ(QString::fromLatin1(StyleOf(Result.verdict).Caption), h.Label(QStringLiteral("lblWinner"))->Caption());
    ASSERT_TRUE(Result.blnScored);
    EXPECT_EQ(h.Label(QStringLiteral("lblScoreThis"))->Caption(), QStringLiteral("This Score ...  %1").arg(Result.ThisScore));
}

TEST_F(Happenings, TheHelpPopUpAndTheSpeedAreTold) {
    h.A().MenuItem(51)->trigger();
    ASSERT_TRUE(h.A().HelpWindow());
    EXPECT_EQ(Heard, std::vector<std::string>{"help opened"});
    h.A().HelpWindow()->Form_Unload(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Heard, (std::vector<std::string>{"help opened", "help closed"}));
    Heard.clear();
    h.A().SpeedControl()->SetValue(900);
    EXPECT_EQ(Heard, std::vector<std::string>{"choice 0"});
}

// Settling comes before the focus moves for a deal or a judgement, and Dealt or Judged after:
// a part of the program that names the focused tile can forget the last outcome first.
TEST_F(Happenings, SettlingIsToldBeforeTheFocusMovesAndTheDealOrJudgementAfter) {
    frmArena* a = &h.A();
    std::vector<std::string> focus;
    const auto focused = [a] {
        for (int i = 0; i < a->ThisBoard().TileCount(); ++i)
            if (a->focusWidget() == a->TileImage(i)) return std::to_string(i);
        return std::string("none");
    };
    QObject::connect(a, &frmArena::Settling, a, [&] { focus.push_back("settling on " + focused()); });
    QObject::connect(a, &frmArena::Judged, a, [&](JudgeOutcome, int32_t, int32_t) { focus.push_back("judged on " + focused()); });
    QObject::connect(a, &frmArena::Dealt, a, [&] { focus.push_back("dealt on " + focused()); });
    a->mnuOptScan_Click();
    const auto [x, y] = h.Mismatch();
    a->ActOn(h.Tile(x));
    a->ActOn(h.Tile(y));
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0], "settling on " + N(y));
    EXPECT_NE(focus[1], "judged on " + N(y)) << "the scan did not move on before the judgement was told";
    const std::string movedTo = focus[1].substr(std::string("judged on ").size());
    focus.clear();
    a->mnuGameNew_Click();
    EXPECT_EQ(focus, (std::vector<std::string>{"settling on " + movedTo, "dealt on 0"}));
}

// Each step of the preview sweep tells the tile whose face it shows, and none once it is over.
TEST_F(Happenings, ThePreviewTellsTheTileItShows) {
    frmArena* a = &h.A();
    std::vector<int32_t> told;
    QObject::connect(a, &frmArena::PreviewShown, a, [&told](int32_t i) { told.push_back(i); });
    a->mnuOptPreview_Click();
    const int n = a->ThisGame.Tiles.Count(a->ThisGame.Level);
    for (int k = 0; k <= n; ++k) {
        SCOPED_TRACE(k);
        a->tmrPreview_Timer();
        ASSERT_EQ(told.size(), size_t(k + 1));
        if (k < n) {
            EXPECT_EQ(told.back(), k);
            EXPECT_EQ(h.Tile(k)->Picture(), LoadAssetPicture(a->ThisGame.Tiles.Item(k + 1)->PictureName));
        } else {
            EXPECT_EQ(told.back(), -1);
        }
    }
}

} // namespace

// A key declared once every room is there goes into the same update, in the place its part has
// in the file, not after the keys of the rooms that came before it.
TEST_F(Happenings, AKeyDeclaredLateGoesIntoTheSameUpdateInItsPartsPlace) {
    frmArena* a = &h.A();
    static constexpr SettingKey Later[] = {{"Later", SettingType::Text, "", SettingsPart::Choices}};
    a->DeclareSettings(Later, a, [](SettingsUpdate& save) { save.Set(Later[0], QStringLiteral("Yes")); });
    a->close();
    const QString text = QString::fromLatin1(h.ReadSettingsFile());
    const qsizetype sound = text.indexOf(QStringLiteral("Sound="));
    const qsizetype later = text.indexOf(QStringLiteral("Later=Yes"));
    const qsizetype scanning = text.indexOf(QStringLiteral("Scanning="));
    ASSERT_GE(sound, 0) << text.toStdString();
    EXPECT_GT(later, sound) << text.toStdString();
    EXPECT_LT(later, scanning) << "after the keys of a room attached before it: " << text.toStdString();
}
