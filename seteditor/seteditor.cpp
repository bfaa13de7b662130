#include "seteditor/seteditor.h"

#include "assets/catalogue.h"
#include "seteditor/recorddialog.h"
#include "seteditor/textfield.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/wordtile.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int TileSize = OwnTileSizes[0];
constexpr char WordDescription[] = "A word or short phrase of up to 24 characters";
const QStringList PictureSuffixes{"png", "jpg", "jpeg", "heic", "heif", "webp", "bmp", "gif", "svg"};
const QStringList SoundSuffixes{"wav", "flac", "ogg", "oga", "mp3"};

QString KindCaption(OwnCardKind kind) {
    switch (kind) {
    case OwnCardKind::Picture: return QStringLiteral("Picture card");
    case OwnCardKind::Word: return QStringLiteral("Word card");
    case OwnCardKind::Sound: return QStringLiteral("Sound card");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return {};
}

// The card face up at the window's smallest tile size: its picture, its word, or the sound tile.
QImage FaceAt(const DraftCard& card, int size) {
    // Stays null when the card has a Problem or its picture cannot be loaded, which sends it to
    // the cross below. A word card needs no file, so it is drawn whatever its Problem says.
    QImage img;
    if (card.Kind == OwnCardKind::Word) img = DrawWordTile(card.Word, size);
    else if (card.Kind == OwnCardKind::Sound && card.Problem.isEmpty()) img = LoadAssetPicture(QStringLiteral("Sound"));
    else if (card.Problem.isEmpty()) img = QImage(card.Folder + QLatin1Char('/') + PictureFileName(card.Stem, size));
    if (img.isNull()) {
        // A card whose file could not be read shows a grey tile with a cross until it is removed.
        img = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so it has to be filled before the cross is
        // drawn on it.
        img.fill(Qt::lightGray);
        QPainter p(&img);
        // The pen and margins follow the size: at 72 the pen is 4 wide and the strokes run between
        // 12 and 60.
        p.setPen(QPen(Qt::darkRed, size / 18.0));
        p.drawLine(size / 6, size / 6, size - size / 6, size - size / 6);
        p.drawLine(size - size / 6, size / 6, size / 6, size - size / 6);
    }
    // The sound picture is loaded without asking for a size, so this brings each face to the same
    // square. The aspect ratio is ignored, so a picture that is not square would be stretched.
    return img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The card face up at the tile's size, drawn from the stored picture for a screen at scale 1 and 2.
QIcon Face(const DraftCard& card) {
    QIcon icon;
    // With both sizes in the icon, Qt can take the larger one for a dense screen instead of
    // blowing up the small one.
    for (const int size : {OwnTileSizes.front(), OwnTileSizes.back()}) {
        const QPixmap face = QPixmap::fromImage(FaceAt(card, size));
        // The chosen card keeps its true face: the list marks it beside the picture, not over it.
        icon.addPixmap(face, QIcon::Normal);
        icon.addPixmap(face, QIcon::Selected);
    }
    return icon;
}

QFont GameFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    // The hint lets Qt pick another sans serif font where the named family is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A scroll area that asks for room for the whole of what it holds, so that the editor opens at its
// full size where the screen has room, and scrolls only where it has not.
class WholeScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return widget() ? widget()->sizeHint() + QSize(frame + bar, frame) : QScrollArea::sizeHint();
    }
};

} // namespace

// Builds the text for both the visible row and its accessible text. It counts on draft.Card giving
// null for Partner 0, which leaves out the pairing. Only the partner's kind is put in lower case;
// its name keeps its capitals.
QString CardCaption(const SetDraft& draft, const DraftCard& card) {
    QString text = QStringLiteral("%1: %2").arg(KindCaption(card.Kind), card.Name);
    if (!card.Problem.isEmpty()) text += QStringLiteral(" (could not be read)");
    if (const DraftCard* partner = draft.Card(card.Partner))
        text += QStringLiteral(", paired with %1: %2").arg(KindCaption(partner->Kind).toLower(), partner->Name);
    return text;
}

SetEditor::SetEditor(const QString& root, const QString& folder, QWidget* parent) : QDialog(parent), draft(root) {
    setWindowTitle(folder.isEmpty() ? QStringLiteral("Make a Set") : QStringLiteral("Edit Set"));
    setAcceptDrops(true);
    // The game's yellow ground, with white fields and lists to read from.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(GameFont(10));

    setNameEdit = new QLineEdit(this);
    QLabel* setNameFull = LimitTextField(setNameEdit, OwnSetLimits::SetNameLimit);
    setNameEdit->setAccessibleName(QStringLiteral("Set name"));
    auto* setNameLabel = new QLabel(QStringLiteral("Set &name:"), this);
    setNameLabel->setBuddy(setNameEdit);
    setNameLabel->setFont(GameFont(12, true));

    cardList = new QListWidget(this);
    cardList->setIconSize(QSize(TileSize, TileSize));
    cardList->setSpacing(2);
    // Two rows of cards at least; the list takes what room the screen gives beyond that.
    cardList->setMinimumSize(220, 2 * (TileSize + 8));
    cardList->setAccessibleName(QStringLiteral("Cards"));
    cardList->setAccessibleDescription(
        QStringLiteral("Each card as it shows face up. Delete removes a card, Ctrl+Up and Ctrl+Down move it."));
    auto* cardsLabel = new QLabel(QStringLiteral("&Cards:"), this);
    cardsLabel->setBuddy(cardList);
    cardsLabel->setFont(GameFont(12, true));

    addPicturesButton = new QPushButton(QStringLiteral("Add &Pictures…"), this);
    addPicturesButton->setAccessibleDescription(QStringLiteral("Each picture becomes a pair of its own; you can also drop files here"));
    wordEdit = new QLineEdit(this);
    QLabel* wordFull = LimitTextField(wordEdit, OwnSetLimits::WordLimit);
    wordFullNote = wordFull;
    wordEdit->setAccessibleName(QStringLiteral("Word"));
    wordEdit->setAccessibleDescription(QString::fromLatin1(WordDescription));
    wordSmallNote = new QLabel(QStringLiteral("This word will be small on its tile: a shorter word reads better."), this);
    wordSmallNote->setWordWrap(true);
    wordSmallNote->setFont(wordFull->font());
    wordSmallNote->hide();
    auto* wordLabel = new QLabel(QStringLiteral("&Word:"), this);
    wordLabel->setBuddy(wordEdit);
    addWordButton = new QPushButton(QStringLiteral("&Add Word"), this);
    wordPreview = new QLabel(this);
    wordPreview->setFixedSize(TileSize, TileSize);
    wordPreview->setAccessibleName(QStringLiteral("The word's tile as it will show face up"));
    addSoundButton = new QPushButton(QStringLiteral("Add Sound &File…"), this);
    addSoundButton->setAccessibleDescription(QStringLiteral("A WAV, FLAC, Ogg Vorbis or MP3 file"));
    recordButton = new QPushButton(QStringLiteral("&Record Sound…"), this);
    recordButton->setAccessibleDescription(QStringLiteral("Records up to 3 seconds from the microphone"));
    removeButton = new QPushButton(QStringLiteral("Remo&ve"), this);
    upButton = new QPushButton(QStringLiteral("Move &Up"), this);
    downButton = new QPushButton(QStringLiteral("Move &Down"), this);

    cardNameEdit = new QLineEdit(this);
    QLabel* cardNameFull = LimitTextField(cardNameEdit, OwnSetLimits::SpokenNameLimit);
    cardNameEdit->setAccessibleName(QStringLiteral("Spoken name"));
    cardNameEdit->setAccessibleDescription(QStringLiteral("What the screen reader says for the chosen card"));
    partnerBox = new QComboBox(this);
    // A long caption of a card is cut in the closed box rather than widening the editor.
    partnerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    partnerBox->setMinimumContentsLength(16);
    partnerBox->setAccessibleName(QStringLiteral("Pair with"));
    partnerBox->setAccessibleDescription(QStringLiteral("Another card that belongs with this one, for Type Match"));
    descriptionEdit = new QLineEdit(this);
    QLabel* descriptionFull = LimitTextField(descriptionEdit, OwnSetLimits::DescriptionLimit);
    descriptionEdit->setAccessibleName(QStringLiteral("Pair's description"));
    descriptionEdit->setAccessibleDescription(QStringLiteral("What Shift-click tells about the pair, up to 150 characters"));
    auto* cardBox = new QGroupBox(QStringLiteral("Chosen card"), this);
    auto* cardForm = new QFormLayout(cardBox);
    auto buddy = [this](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, this);
        l->setBuddy(w);
        return l;
    };
    // A field with its note under it, which shows when its text is as long as it can be.
    auto withNote = [](QWidget* field, QLabel* note) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addWidget(field);
        column->addWidget(note);
        return column;
    };
    cardForm->addRow(buddy(QStringLiteral("Spoken na&me:"), cardNameEdit), withNote(cardNameEdit, cardNameFull));
    cardForm->addRow(buddy(QStringLiteral("Pair wi&th:"), partnerBox), partnerBox);
    cardForm->addRow(buddy(QStringLiteral("D&escription:"), descriptionEdit), withNote(descriptionEdit, descriptionFull));

    messageLabel = new QLabel(this);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(GameFont(11, true));
    messageLabel->setMinimumHeight(40);
    auto* buttons = new QDialogButtonBox(this);
    saveButton = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);

    auto* tools = new QVBoxLayout;
    tools->addWidget(addPicturesButton);
    auto* wordRow = new QHBoxLayout;
    wordRow->addWidget(wordLabel);
    wordRow->addWidget(wordEdit, 1);
    tools->addLayout(wordRow);
    tools->addWidget(wordFull);
    tools->addWidget(wordSmallNote);
    auto* wordAdd = new QHBoxLayout;
    wordAdd->addWidget(wordPreview);
    wordAdd->addWidget(addWordButton, 1, Qt::AlignVCenter);
    tools->addLayout(wordAdd);
    tools->addWidget(addSoundButton);
    tools->addWidget(recordButton);
    tools->addSpacing(12);
    tools->addWidget(removeButton);
    tools->addWidget(upButton);
    tools->addWidget(downButton);
    tools->addStretch(1);
    auto* nameRow = new QGridLayout;
    nameRow->setVerticalSpacing(1);
    nameRow->addWidget(setNameLabel, 0, 0);
    nameRow->addWidget(setNameEdit, 0, 1);
    nameRow->addWidget(setNameFull, 1, 1);
    nameRow->setColumnStretch(1, 1);
    auto* middle = new QGridLayout;
    middle->addWidget(cardsLabel, 0, 0);
    middle->addWidget(cardList, 1, 0);
    middle->addLayout(tools, 1, 1);
    middle->setColumnStretch(0, 1);
    // The name, the cards and the chosen card scroll together where the screen is small; what Save
    // says and the buttons stay in sight below them.
    auto* sheet = new QWidget;
    sheet->setAutoFillBackground(false);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addLayout(nameRow);
    sheetLayout->addLayout(middle, 1);
    sheetLayout->addWidget(cardBox);
    scrollSheet = new WholeScrollArea(this);
    scrollSheet->setWidget(sheet);
    scrollSheet->setWidgetResizable(true);
    scrollSheet->setFrameShape(QFrame::NoFrame);
    scrollSheet->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollSheet, 1);
    layout->addWidget(messageLabel);
    layout->addWidget(buttons);
    // A field reached by its mnemonic or by Tab is scrolled into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && scrollSheet->widget()->isAncestorOf(now)) scrollSheet->ensureWidgetVisible(now, 8, 8);
    });

    const QWidget* order[]{setNameEdit,    cardList,     addPicturesButton, wordEdit,   addWordButton,
                           addSoundButton, recordButton, removeButton,      upButton,   downButton,
                           cardNameEdit,   partnerBox,   descriptionEdit,   saveButton};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    // Enter adds the word typed; it never also presses Save, the button box's default button.
    wordEdit->installEventFilter(this);
    // Delete and Ctrl+Up/Down act on the chosen card while the list has the focus.
    cardList->installEventFilter(this);

    connect(addPicturesButton, &QPushButton::clicked, this, &SetEditor::ChoosePictures);
    connect(addWordButton, &QPushButton::clicked, this, &SetEditor::AddWord);
    connect(addSoundButton, &QPushButton::clicked, this, &SetEditor::ChooseSound);
    connect(recordButton, &QPushButton::clicked, this, &SetEditor::RecordSound);
    connect(removeButton, &QPushButton::clicked, this, &SetEditor::RemoveCard);
    connect(upButton, &QPushButton::clicked, this, [this] { MoveCard(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { MoveCard(1); });
    connect(saveButton, &QPushButton::clicked, this, &SetEditor::SaveSet);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(wordEdit, &QLineEdit::textChanged, this, &SetEditor::ShowWord);
    connect(setNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft.Name = text;
        Edited();
    });
    connect(cardList, &QListWidget::currentRowChanged, this, &SetEditor::ShowCard);
    connect(cardNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft.SetName(SelectedId(), text);
        Recaption();
        Edited();
    });
    connect(descriptionEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft.SetDescription(SelectedId(), text);
        Edited();
    });
    connect(partnerBox, &QComboBox::activated, this, [this](int index) {
        draft.SetPartner(SelectedId(), partnerBox->itemData(index).toInt());
        Refill(SelectedId());
        Edited();
    });

    if (!folder.isEmpty()) {
        if (QString why = draft.Load(folder); !why.isEmpty()) Tell(QStringLiteral("This set cannot be edited: %1").arg(why));
        setWindowTitle(QStringLiteral("Edit Set: %1").arg(draft.Name));
    } else {
        Tell(QStringLiteral("Add pictures, words and sounds: each becomes a pair. Pair two cards for Type Match."));
    }
    setNameEdit->setText(draft.Name);
    kept = draft.Pairs();
    Refill(0);
    ShowWord();
    FitScreen(parent);
}

void SetEditor::ShowWord() {
    // Drawn for the screen's pixels, as the board draws it at this scale.
    const double ratio = devicePixelRatioF();
    QPixmap face = QPixmap::fromImage(DrawWordTile(wordEdit->text().trimmed(), qRound(TileSize * ratio)));
    face.setDevicePixelRatio(ratio);
    wordPreview->setPixmap(face);

    // A word drawn below the reading size on the smallest tile is small wherever it is dealt.
    const QString word = wordEdit->text().trimmed();
    const bool small = !word.isEmpty() && LayOutWordTile(word, OwnTileSizes.front()).pixelSize < WordTileReadingSize(OwnTileSizes.front());
    wordSmallNote->setVisible(small);
    // What the field says of itself: what it takes, then each note that shows under it.
    QString described = QString::fromLatin1(WordDescription);
    if (!wordFullNote->isHidden()) described += QLatin1Char(' ') + wordFullNote->text();
    if (small) described += QLatin1Char(' ') + wordSmallNote->text();
    if (described == wordEdit->accessibleDescription()) return;
    wordEdit->setAccessibleDescription(described);
    QAccessibleEvent changed(wordEdit, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void SetEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placed over the game's window, then moved in as far as it takes to stand wholly on the screen.
    const QRect room = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const QPoint at(std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
                    std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    if (at != outer.topLeft()) move(at);
}

void SetEditor::FitScreen(const QWidget* parent) {
    // Its full size where the screen has room, or the screen's room less the frame that the game's
    // window has on this desktop, which the editor's will have too.
    const QScreen* on = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!on) return;
    const QSize frame = parent ? parent->frameGeometry().size() - parent->size() : QSize(0, 0);
    const QSize room = on->availableGeometry().size() - frame;
    resize(sizeHint().expandedTo(QSize(640, 640)).boundedTo(room));
}

int SetEditor::SelectedId() const {
    const QListWidgetItem* item = cardList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void SetEditor::Refill(int selectId) {
    filling = true;
    cardList->clear();
    for (const DraftCard& card : draft.Cards()) {
        auto* item = new QListWidgetItem(Face(card), CardCaption(draft, card), cardList);
        item->setData(Qt::UserRole, card.Id);
        item->setData(Qt::AccessibleTextRole, CardCaption(draft, card));
        if (card.Id == selectId) cardList->setCurrentItem(item);
    }
    if (!cardList->currentItem() && cardList->count() > 0) cardList->setCurrentRow(cardList->count() - 1);
    filling = false;
    ShowCard();
}

void SetEditor::Recaption() {
    for (int i = 0; i < cardList->count(); ++i) {
        QListWidgetItem* item = cardList->item(i);
        if (const DraftCard* card = draft.Card(item->data(Qt::UserRole).toInt())) {
            item->setText(CardCaption(draft, *card));
            item->setData(Qt::AccessibleTextRole, item->text());
        }
    }
}

void SetEditor::reject() {
    // Closing with cards not yet saved asks first, so that nothing is lost by a stray Escape.
    draft.Name = setNameEdit->text();
    if (draft.Pairs() != kept && !draft.Cards().empty()) {
        const auto answer = QMessageBox::question(this, windowTitle(), QStringLiteral("Close without saving? The changes to this set are not saved."),
                                                  QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Discard) return;
    }
    QDialog::reject();
}

void SetEditor::ShowCard() {
    if (filling) return;
    const DraftCard* card = draft.Card(SelectedId());
    for (QWidget* w : std::initializer_list<QWidget*>{cardNameEdit, partnerBox, descriptionEdit, removeButton, upButton, downButton})
        w->setEnabled(card != nullptr);
    partnerBox->clear();
    if (!card) {
        cardNameEdit->clear();
        descriptionEdit->clear();
        return;
    }
    // A word is spoken as itself.
    cardNameEdit->setEnabled(card->Kind != OwnCardKind::Word);
    if (cardNameEdit->text() != card->Name) cardNameEdit->setText(card->Name);
    if (descriptionEdit->text() != card->Description) descriptionEdit->setText(card->Description);
    partnerBox->addItem(QStringLiteral("None: a pair of its own (Direct Match)"), 0);
    for (const DraftCard& other : draft.Cards()) {
        if (other.Id == card->Id || (other.Partner != 0 && other.Partner != card->Id)) continue;
        partnerBox->addItem(QStringLiteral("%1: %2").arg(KindCaption(other.Kind), other.Name), other.Id);
        if (other.Id == card->Partner) partnerBox->setCurrentIndex(partnerBox->count() - 1);
    }
}

void SetEditor::Edited() {
    // "Saved" stands only while the set is as it was saved.
    if (!saidSaved || draft.Pairs() == kept) return;
    Tell(QStringLiteral("Changed since the last save."));
}

void SetEditor::Tell(const QString& text) {
    saidSaved = false;
    messageLabel->setText(text);
    // Save keeps the focus when it refuses: its description carries what is missing to the reader.
    saveButton->setAccessibleDescription(text);
}

void SetEditor::AddFiles(const QStringList& paths) {
    int last = 0;
    QStringList problems;
    // Large photos take a moment each to decode and scale: the pointer says so meanwhile.
    if (!paths.isEmpty()) QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const QString& path : paths) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (SoundSuffixes.contains(suffix)) last = draft.AddSoundFile(path);
        else if (PictureSuffixes.contains(suffix)) last = draft.AddPicture(path);
        else {
            problems << QStringLiteral("%1 is neither a picture nor a sound").arg(QFileInfo(path).fileName());
            continue;
        }
        if (const DraftCard* c = draft.Card(last); c && !c->Problem.isEmpty()) problems << c->Problem;
    }
    if (!paths.isEmpty()) QApplication::restoreOverrideCursor();
    Refill(last);
    if (!problems.isEmpty()) {
        Tell(problems.join(QLatin1Char('\n')));
    } else if (last != 0) {
        // The spoken name is asked for at once, with the file's name ready to keep or type over.
        Tell(QStringLiteral("Type what the screen reader should say for it, or keep the name from the file."));
        cardNameEdit->setFocus();
        cardNameEdit->selectAll();
    }
}

void SetEditor::AddWord() {
    const QString word = wordEdit->text().trimmed();
    if (word.isEmpty()) {
        Tell(QStringLiteral("Type the word first"));
        wordEdit->setFocus();
        return;
    }
    Refill(draft.AddWord(word));
    wordEdit->clear();
    Tell(QStringLiteral("%1 pairs so far.").arg(draft.PairCount()));
}

void SetEditor::RemoveCard() {
    const int row = cardList->currentRow();
    if (row < 0) return;
    draft.Remove(SelectedId());
    const auto& cards = draft.Cards();
    Refill(cards.empty() ? 0 : cards[static_cast<size_t>(std::min<int>(row, static_cast<int>(cards.size()) - 1))].Id);
    Edited();
}

void SetEditor::MoveCard(int steps) {
    const int id = SelectedId();
    draft.Move(id, steps);
    Refill(id);
    Edited();
}

bool SetEditor::SaveSet() {
    draft.Name = setNameEdit->text();
    const DraftSave saved = draft.Save();
    if (!saved.Error.isEmpty()) {
        Tell(saved.Error);
        return false;
    }
    kept = draft.Pairs();
    Tell(QStringLiteral("Saved \"%1\".").arg(draft.Name));
    saidSaved = true;
    setWindowTitle(QStringLiteral("Edit Set: %1").arg(draft.Name));
    Refill(SelectedId());
    emit Saved(saved.Folder);
    return true;
}

void SetEditor::WhenSaved(std::function<void(const QString& folder)> saved) {
    connect(this, &SetEditor::Saved, this, std::move(saved));
}

void SetEditor::ChoosePictures() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Add Pictures"), {}, QStringLiteral("Pictures (*.png *.jpg *.jpeg *.heic *.heif *.webp *.bmp *.gif *.svg)"));
    if (!files.isEmpty()) AddFiles(files);
}

void SetEditor::ChooseSound() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Add a Sound File"), {},
                                                      QStringLiteral("Sounds (*.wav *.flac *.ogg *.oga *.mp3)"));
    if (!file.isEmpty()) AddFiles({file});
}

void SetEditor::RecordSound() {
    RecordSoundDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.Recorder().Samples().empty()) return;
    Refill(draft.AddRecording(dialog.Recorder().Samples(), dialog.Recorder().Rate(), dialog.SpokenName()));
    Edited();
}

bool SetEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == wordEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
        AddWord();
        return true;
    }
    if (watched == cardList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) RemoveCard();
        else if (ctrl && key->key() == Qt::Key_Up) MoveCard(-1);
        else if (ctrl && key->key() == Qt::Key_Down) MoveCard(1);
        else return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SetEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends the drop only if the drag was accepted here. Whether the addresses are local files
    // is looked at in dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void SetEditor::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    // A drop of nothing but web addresses is left unaccepted and adds no card.
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    AddFiles(files);
}
