#include "speaking/speakingroom.h"

#include "arena/roomhost.h"
#include "arena/frmhelp.h"
#include "arena/owndeck.h"
#include "arena/controls/labelcontrol.h"
#include "model/choices.h"
#include "model/ownset.h"
#include "services/settingkeys.h"
#include "services/speech.h"
#include "speaking/screenreaderwatch.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace {

constexpr int16_t ScoringCode = 32;
constexpr int16_t SoundCode = 33;
constexpr int16_t OwnSetShown = 10; // the image group's tens alone: an own set stands in its place

// The verdicts as they are said: the caption's words in a voice, not its capitals.
struct VerdictWords {
    Verdict verdict;
    const char* Said;
};
constexpr VerdictWords Verdicts[] = {{Verdict::BestYet, "Best yet!"},
                                     {Verdict::Wow, "Wow!"},
                                     {Verdict::GotEm, "Got 'em!"},
                                     {Verdict::GoodPlay, "Good play!"}};

// Say Texts Aloud: a file without it means on.
constexpr SettingKey SpeakingKeys[] = {{"SayTextsAloud", SettingType::Bool, "True", SettingsPart::Voice}};
constexpr const SettingKey& SayAloudKey = SpeakingKeys[0];

} // namespace

SpeakingRoom::SpeakingRoom(RoomHost* arena, SpeechService& speech) : QObject(arena), arena(arena), rSpeech(speech) {
    const Settings file(arena->SettingsPath());
    const std::optional<QString> stored = StoredText(file, SayAloudKey);

    QMenu* options = arena->MenuHolding(RoomHost::MenuPlace::Options);
    sayItem = new QAction(QStringLiteral("Say Texts Aloud"), options);
    arena->AddMenuItem(RoomHost::MenuPlace::Options, sayItem);
    sayItem->setObjectName(QStringLiteral("mnuOptSayAloud"));
    sayItem->setCheckable(true);
    sayItem->setChecked(ReadBool(file, SayAloudKey));
    connect(sayItem, &QAction::toggled, this, [this](bool checked) {
        if (!checked) rSpeech.Hush();
    });

    rSpeech.SetSoundOn(arena->GameInPlay().Sound);
    // A file that never had the key keeps its lines as they were while the voice stays on.
    keyStored = stored.has_value();
    arena->DeclareSettings(SpeakingKeys, this, [this](SettingsUpdate& save) {
        if (keyStored || !sayItem->isChecked()) save.Set(SayAloudKey, sayItem->isChecked());
    });
    connect(arena, &RoomHost::GameEnded, this, [this](const Judgement& result) { SayUnlessReadAlready(VerdictText(result)); });
    connect(arena, &RoomHost::ChoiceChanged, this, &SpeakingRoom::ChoiceShown);
    connect(arena, &RoomHost::HelpOpened, this, &SpeakingRoom::HelpShown);
    connect(arena, &RoomHost::Turned, this, &SpeakingRoom::CardTurned);
    // A new board silences what was said about the last one.
    connect(arena, &RoomHost::Dealt, this, [this] { rSpeech.Hush(); });
    // The speech engine starts once the window's first frame is drawn, so that the first text does
    // not wait for it and the window does not wait for the engine. So does the watch on the
    // desktop's screen reader: joining the session bus is no part of drawing the first frame.
    connect(arena, &RoomHost::FirstFrameShown, this, [this] {
        rSpeech.Prepare();
        if (!screenReader) screenReader = new ScreenReaderWatch(this);
    }, Qt::QueuedConnection);
}

bool SpeakingRoom::ScreenReaderRunning() const {
    if (screenReaderRunning) return screenReaderRunning();
    return screenReader && screenReader->Running();
}

bool SpeakingRoom::SayingAloud() const { return sayItem->isChecked() && arena->GameInPlay().Sound; }

void SpeakingRoom::Say(const QString& text) {
    if (SayingAloud()) rSpeech.Say(text);
}

void SpeakingRoom::SayTurn(const QString& text) { SayUnlessReadAlready(text); }

void SpeakingRoom::CardTurned(int32_t index) {
    const OwnDeck* deck = arena->OwnDeckInUse();
    if (!deck) return;
    const Tile* dealt = arena->GameInPlay().Tiles.Item(index + 1);
    const std::optional<OwnTile> own = dealt ? OwnTileOf(dealt->PictureName) : std::nullopt;
    const std::vector<OwnPair>& pairs = deck->Set().Pairs;
    if (!own || own->Pair < 0 || own->Pair >= int32_t(pairs.size())) return;
    const std::vector<OwnCard>& cards = pairs[size_t(own->Pair)].Cards;
    if (own->Card < 0 || own->Card >= int32_t(cards.size())) return;
    const OwnCard& card = cards[size_t(own->Card)];
    if (card.Kind == OwnCardKind::Word && !card.Text.isEmpty()) SayUnlessReadAlready(card.Text);
}

void SpeakingRoom::SayUnlessReadAlready(const QString& text) {
    if (!ScreenReaderRunning()) Say(text);
}

QString SpeakingRoom::VerdictText(const Judgement& result) {
    QString said;
    for (const VerdictWords& w : Verdicts)
        if (w.verdict == result.verdict) said = QString::fromLatin1(w.Said);
    if (result.blnScored) said += QStringLiteral(" %1.").arg(result.ThisScore);
    return said;
}

QString SpeakingRoom::FirstSentence(const QString& help) {
    const QString text = help.simplified();
    static const QRegularExpression end(QStringLiteral("[.!?](\\s|$)"));
    const QRegularExpressionMatch m = end.match(text);
    return m.hasMatch() ? text.left(m.capturedStart() + 1) : text;
}

QString SpeakingRoom::ChoiceName(int16_t code) const {
    if (code == ScoringCode) return QString::fromLatin1(ScoringChoice(arena->GameInPlay().ShowScore).Spoken);
    if (code == SoundCode) return QString::fromLatin1(SoundChoice(arena->GameInPlay().Sound).Spoken);
    const ChoiceRow* choice = ChoiceOfCode(code);
    return choice ? QString::fromLatin1(choice->Spoken) : QString();
}

// Only the first choice of an action is the player's: a level that turns scoring off shows both,
// and the name said is the level's.
void SpeakingRoom::ChoiceShown(int16_t code) {
    if (code == SoundCode) rSpeech.SetSoundOn(arena->GameInPlay().Sound);
    // An own set shown in the image set's place is the player's choice, whatever the game changed
    // to fit it: its name comes first.
    if (code == OwnSetShown) {
        if (const auto* label = arena->ShownLabel(RoomHost::Shown::ImageCaption); label && !label->Caption().isEmpty()) {
            choiceText = label->Caption();
            SayAtEndOfAction();
        }
        return;
    }
    const QString name = ChoiceName(code);
    if (name.isEmpty()) return;
    if (choiceText.isEmpty()) choiceText = name;
    SayAtEndOfAction();
}

void SpeakingRoom::HelpShown() {
    const frmHelp* help = arena->HelpWindow();
    if (!help) return;
    helpText = FirstSentence(help->Label()->Caption());
    if (queued) return; // said after the choice that opened it
    SayUnlessReadAlready(std::exchange(helpText, QString()));
}

void SpeakingRoom::SayAtEndOfAction() {
    if (std::exchange(queued, true)) return;
    QTimer::singleShot(0, this, [this] {
        queued = false;
        QStringList said;
        for (QString* part : {&choiceText, &helpText})
            if (!part->isEmpty()) said << std::exchange(*part, QString());
        SayUnlessReadAlready(said.join(QStringLiteral(". ")));
    });
}
