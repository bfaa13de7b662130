#include "speaking/speakingroom.h"

#include "arena/roomhost.h"
#include "arena/frmhelp.h"
#include "arena/owndeck.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/labelcontrol.h"
#include "arena/controls/picturebox.h"
#include "model/choices.h"
#include "model/ownset.h"
#include "services/settingkeys.h"
#include "services/speech.h"
#include "speaking/screenreaderwatch.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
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
    sayAgainItem = new QAction(QStringLiteral("Say Again"), arena->MenuHolding(RoomHost::MenuPlace::HelpCommands));
    sayAgainItem->setObjectName(QStringLiteral("mnuHelpSayAgain"));
    arena->AddMenuItem(RoomHost::MenuPlace::HelpCommands, sayAgainItem);
    connect(sayAgainItem, &QAction::triggered, this, &SpeakingRoom::SayAgain);

    connect(arena, &RoomHost::GameEnded, this, [this](const Judgement& result) {
        verdictText = VerdictText(result);
        SayAtEndOfAction();
    });
    connect(arena, &RoomHost::ChoiceChanged, this, &SpeakingRoom::ChoiceShown);
    connect(arena, &RoomHost::HelpOpened, this, &SpeakingRoom::HelpShown);
    connect(arena, &RoomHost::HelpClosed, this, &SpeakingRoom::HelpGone);
    connect(arena, &RoomHost::Turned, this, &SpeakingRoom::CardTurned);
    connect(arena, &RoomHost::Dealt, this, &SpeakingRoom::NewBoard);
    // Play Again deals a new game as New Game does, and Preview starts the sweep: their names are
    // said as a choice's is.
    connect(arena, &RoomHost::PlayAgainAsked, this, [this] {
        choiceText = QStringLiteral("Play again");
        SayAtEndOfAction();
    });
    connect(arena, &RoomHost::PreviewAsked, this, [this] {
        choiceText = QStringLiteral("Preview tiles");
        SayAtEndOfAction();
    });
    // An icon's name is said when the pointer rests on it or the keyboard reaches it, so that a
    // child learns the icons by ear without dealing a new game each time.
    hoverTimer = new QTimer(this);
    hoverTimer->setSingleShot(true);
    hoverTimer->setInterval(HoverMilliseconds);
    connect(hoverTimer, &QTimer::timeout, this, [this] { SayIconName(hovered); });
    for (ImageControl* icon : arena->ChoiceIcons()) icon->installEventFilter(this);
    // The focus reaches an icon by Tab also when the control that had it was hidden or disabled
    // (the last tile cleared): only a move from a control still there is the keyboard's.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!tabbedTo || now != tabbedTo) return;
        tabbedTo = nullptr;
        if (old && old->isVisible() && old->isEnabled()) SayIconName(now);
    });
    // The speech engine starts once the window's first frame is drawn, so that the first text does
    // not wait for it and the window does not wait for the engine. So does the watch on the
    // desktop's screen reader: joining the session bus is no part of drawing the first frame.
    // What the start has to say (what to do, whose turn begins) is said then.
    connect(arena, &RoomHost::FirstFrameShown, this, [this] {
        rSpeech.Prepare();
        if (!screenReader) screenReader = new ScreenReaderWatch(this);
        started = true;
        dealtInAction = true;
        SayAtEndOfAction();
    }, Qt::QueuedConnection);
}

QString SpeakingRoom::Instruction() { return QStringLiteral("Find the pairs!"); }

// A new board silences what was said about the last one; what to do and whose turn it is follow
// the texts of the action that dealt it.
void SpeakingRoom::NewBoard() {
    rSpeech.Hush();
    helpBeingSaid = false;
    dealtInAction = true;
    SayAtEndOfAction();
}

bool SpeakingRoom::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        hovered = watched;
        hoverTimer->start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
        if (hovered == watched) hoverTimer->stop();
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) tabbedTo = watched;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QString SpeakingRoom::IconName(const QObject* icon) const {
    const QList<ImageControl*> icons = arena->ChoiceIcons();
    const qsizetype at = icons.indexOf(const_cast<ImageControl*>(static_cast<const ImageControl*>(icon)));
    if (at < 0) return {};
    // In Tab order: the five image sets, Levels One and Two, Sound on and off, Direct and Type
    // Match, and Preview.
    if (at < 5) return QString::fromLatin1(ImageSetChoice(int16_t(at + 1))->Spoken);
    if (at < 7) return QString::fromLatin1(LevelChoice(int16_t(at - 4))->Spoken);
    if (at < 9) return QString::fromLatin1(SoundChoice(at == 7).Accessible);
    if (at < 11) return QString::fromLatin1(StrategyChoice(int16_t(at - 8))->Spoken);
    return QStringLiteral("Preview tiles");
}

void SpeakingRoom::SayIconName(const QObject* icon) {
    if (!icon) return;
    const QString name = IconName(icon);
    if (name.isEmpty()) return;
    helpBeingSaid = false;
    SayUnlessReadAlready(name);
}

bool SpeakingRoom::ScreenReaderRunning() const {
    if (screenReaderRunning) return screenReaderRunning();
    return screenReader && screenReader->Running();
}

bool SpeakingRoom::SayingAloud() const { return sayItem->isChecked() && arena->GameInPlay().Sound; }

void SpeakingRoom::Say(const QString& text) {
    if (text.isEmpty()) return;
    lastSaid = text;
    if (SayingAloud()) rSpeech.Say(text);
}

void SpeakingRoom::SayTurn(const QString& text) {
    turnText = text;
    SayAtEndOfAction();
}

void SpeakingRoom::SayWinners(const QString& text) {
    winnersText = text;
    SayAtEndOfAction();
}

void SpeakingRoom::SayAgain() {
    if (lastSaid.isEmpty()) return;
    helpBeingSaid = false;
    Say(lastSaid);
}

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
    if (card.Kind == OwnCardKind::Word && !card.Text.isEmpty()) {
        helpBeingSaid = false;
        SayUnlessReadAlready(card.Text);
    }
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
    choiceInAction = true;
    if (choiceText.isEmpty()) choiceText = name;
    SayAtEndOfAction();
}

// A help topic is said up to its first sentence; an own set's description, which the parent wrote
// for the child to hear, is said whole.
void SpeakingRoom::HelpShown() {
    const frmHelp* help = arena->HelpWindow();
    if (!help) return;
    const QString shown = help->Label()->Caption();
    bool description = false;
    if (const OwnDeck* deck = arena->OwnDeckInUse())
        for (const OwnPair& pair : deck->Set().Pairs)
            if (!pair.Description.isEmpty() && pair.Description.simplified() == shown.simplified()) description = true;
    helpText = description ? shown.simplified() : FirstSentence(shown);
    SayAtEndOfAction();
}

// Escape or a click puts the pop-up away: the voice stops reading it.
void SpeakingRoom::HelpGone() {
    if (std::exchange(helpBeingSaid, false)) rSpeech.Hush();
}

void SpeakingRoom::SayAtEndOfAction() {
    if (std::exchange(queued, true)) return;
    QTimer::singleShot(0, this, [this] {
        queued = false;
        // What to do, at the first start and after New Game or Play Again, once each game. Until
        // the first frame is drawn, neither it nor whose turn begins is said: the start says both
        // once the engine may start.
        QString instruction;
        if (std::exchange(dealtInAction, false) && !choiceInAction && started) instruction = Instruction();
        choiceInAction = false;
        if (!started) turnText.clear();
        QStringList said;
        const bool withHelp = !helpText.isEmpty();
        for (QString* part : {&choiceText, &helpText, &verdictText, &winnersText, &instruction, &turnText})
            if (!part->isEmpty()) said << std::exchange(*part, QString());
        if (said.isEmpty()) return;
        // Each part but the last ends as a sentence does, so that the voice pauses between them.
        for (qsizetype i = 0; i + 1 < said.size(); ++i)
            if (!said[i].endsWith(u'.') && !said[i].endsWith(u'!') && !said[i].endsWith(u'?')) said[i] += u'.';
        helpBeingSaid = withHelp;
        SayUnlessReadAlready(said.join(u' '));
    });
}
