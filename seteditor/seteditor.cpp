#include "seteditor/seteditor.h"

#include "assets/catalogue.h"
#include "seteditor/recorddialog.h"
#include "seteditor/textfield.h"
#include "sets/cards.h"
#include "sets/limits.h"
#include "sets/wordtile.h"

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
#include <QVBoxLayout>

namespace {

constexpr int TileSize = OwnTileSizes[0];
const QStringList PictureSuffixes{"png", "jpg", "jpeg", "webp", "bmp", "gif", "svg"};
const QStringList SoundSuffixes{"wav", "flac", "ogg", "oga", "mp3"};

QString KindCaption(OwnCardKind kind) {
    switch (kind) {
    case OwnCardKind::Picture: return QStringLiteral("Picture card");
    case OwnCardKind::Word: return QStringLiteral("Word card");
    case OwnCardKind::Sound: return QStringLiteral("Sound card");
    }
    return {};
}

// The card face up at the window's smallest tile size: its picture, its word, or the sound tile.
QImage FaceAt(const DraftCard& card, int size) {
    QImage img;
    if (card.Kind == OwnCardKind::Word) img = DrawWordTile(card.Word, size);
    else if (card.Kind == OwnCardKind::Sound && card.Problem.isEmpty()) img = LoadAssetPicture(QStringLiteral("Sound"));
    else if (card.Problem.isEmpty()) img = QImage(card.Folder + QLatin1Char('/') + PictureFileName(card.Stem, size));
    if (img.isNull()) {
        // A card whose file could not be read shows a grey tile with a cross until it is removed.
        img = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::lightGray);
        QPainter p(&img);
        p.setPen(QPen(Qt::darkRed, size / 18.0));
        p.drawLine(size / 6, size / 6, size - size / 6, size - size / 6);
        p.drawLine(size - size / 6, size / 6, size / 6, size - size / 6);
    }
    return img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The card face up at the tile's size, drawn from the stored picture for a screen at scale 1 and 2.
QIcon Face(const DraftCard& card) {
    QIcon icon;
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
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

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

    txtSetName = new QLineEdit(this);
    LimitTextField(txtSetName, OwnSetLimits::SetNameLimit);
    txtSetName->setAccessibleName(QStringLiteral("Set name"));
    auto* setNameLabel = new QLabel(QStringLiteral("Set &name:"), this);
    setNameLabel->setBuddy(txtSetName);
    setNameLabel->setFont(GameFont(12, true));

    lstCards = new QListWidget(this);
    lstCards->setIconSize(QSize(TileSize, TileSize));
    lstCards->setSpacing(2);
    lstCards->setMinimumSize(420, 330);
    lstCards->setAccessibleName(QStringLiteral("Cards"));
    lstCards->setAccessibleDescription(
        QStringLiteral("Each card as it shows face up. Delete removes a card, Ctrl+Up and Ctrl+Down move it."));
    auto* cardsLabel = new QLabel(QStringLiteral("&Cards:"), this);
    cardsLabel->setBuddy(lstCards);
    cardsLabel->setFont(GameFont(12, true));

    btnAddPictures = new QPushButton(QStringLiteral("Add &Pictures…"), this);
    btnAddPictures->setAccessibleDescription(QStringLiteral("Each picture becomes a pair of its own; you can also drop files here"));
    txtWord = new QLineEdit(this);
    LimitTextField(txtWord, OwnSetLimits::WordLimit);
    txtWord->setAccessibleName(QStringLiteral("Word"));
    txtWord->setAccessibleDescription(QStringLiteral("A word or short phrase of up to 24 characters"));
    auto* wordLabel = new QLabel(QStringLiteral("&Word:"), this);
    wordLabel->setBuddy(txtWord);
    btnAddWord = new QPushButton(QStringLiteral("&Add Word"), this);
    btnAddSound = new QPushButton(QStringLiteral("Add Sound &File…"), this);
    btnAddSound->setAccessibleDescription(QStringLiteral("A WAV, FLAC, Ogg Vorbis or MP3 file"));
    btnRecord = new QPushButton(QStringLiteral("&Record Sound…"), this);
    btnRecord->setAccessibleDescription(QStringLiteral("Records up to 3 seconds from the microphone"));
    btnRemove = new QPushButton(QStringLiteral("Remo&ve"), this);
    btnUp = new QPushButton(QStringLiteral("Move &Up"), this);
    btnDown = new QPushButton(QStringLiteral("Move &Down"), this);

    txtCardName = new QLineEdit(this);
    LimitTextField(txtCardName, OwnSetLimits::SpokenNameLimit);
    txtCardName->setAccessibleName(QStringLiteral("Spoken name"));
    txtCardName->setAccessibleDescription(QStringLiteral("What the screen reader says for the chosen card"));
    cboPartner = new QComboBox(this);
    cboPartner->setAccessibleName(QStringLiteral("Pair with"));
    cboPartner->setAccessibleDescription(QStringLiteral("Another card that belongs with this one, for Type Match"));
    txtDescription = new QLineEdit(this);
    LimitTextField(txtDescription, OwnSetLimits::DescriptionLimit);
    txtDescription->setAccessibleName(QStringLiteral("Pair's description"));
    txtDescription->setAccessibleDescription(QStringLiteral("What Shift-click tells about the pair, up to 150 characters"));
    auto* cardBox = new QGroupBox(QStringLiteral("Chosen card"), this);
    auto* cardForm = new QFormLayout(cardBox);
    auto buddy = [this](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, this);
        l->setBuddy(w);
        return l;
    };
    cardForm->addRow(buddy(QStringLiteral("Spoken na&me:"), txtCardName), txtCardName);
    cardForm->addRow(buddy(QStringLiteral("Pair wi&th:"), cboPartner), cboPartner);
    cardForm->addRow(buddy(QStringLiteral("D&escription:"), txtDescription), txtDescription);

    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(GameFont(11, true));
    lblMessage->setMinimumHeight(40);
    auto* buttons = new QDialogButtonBox(this);
    btnSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);

    auto* tools = new QVBoxLayout;
    tools->addWidget(btnAddPictures);
    auto* wordRow = new QHBoxLayout;
    wordRow->addWidget(wordLabel);
    wordRow->addWidget(txtWord, 1);
    tools->addLayout(wordRow);
    tools->addWidget(btnAddWord);
    tools->addWidget(btnAddSound);
    tools->addWidget(btnRecord);
    tools->addSpacing(12);
    tools->addWidget(btnRemove);
    tools->addWidget(btnUp);
    tools->addWidget(btnDown);
    tools->addStretch(1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(setNameLabel);
    nameRow->addWidget(txtSetName, 1);
    auto* middle = new QGridLayout;
    middle->addWidget(cardsLabel, 0, 0);
    middle->addWidget(lstCards, 1, 0);
    middle->addLayout(tools, 1, 1);
    middle->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(middle, 1);
    layout->addWidget(cardBox);
    layout->addWidget(lblMessage);
    layout->addWidget(buttons);

    const QWidget* order[]{txtSetName, lstCards,  btnAddPictures, txtWord,     btnAddWord, btnAddSound,   btnRecord,
                           btnRemove,  btnUp,     btnDown,        txtCardName, cboPartner, txtDescription, btnSave};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    // Enter adds the word typed; it never also presses Save, the button box's default button.
    txtWord->installEventFilter(this);
    // Delete and Ctrl+Up/Down act on the chosen card while the list has the focus.
    lstCards->installEventFilter(this);

    connect(btnAddPictures, &QPushButton::clicked, this, &SetEditor::ChoosePictures);
    connect(btnAddWord, &QPushButton::clicked, this, &SetEditor::AddWord);
    connect(btnAddSound, &QPushButton::clicked, this, &SetEditor::ChooseSound);
    connect(btnRecord, &QPushButton::clicked, this, &SetEditor::RecordSound);
    connect(btnRemove, &QPushButton::clicked, this, &SetEditor::RemoveCard);
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveCard(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveCard(1); });
    connect(btnSave, &QPushButton::clicked, this, &SetEditor::SaveSet);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(txtSetName, &QLineEdit::textEdited, this, [this](const QString& text) { draft.Name = text; });
    connect(lstCards, &QListWidget::currentRowChanged, this, &SetEditor::ShowCard);
    connect(txtCardName, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft.SetName(SelectedId(), text);
        Recaption();
    });
    connect(txtDescription, &QLineEdit::textEdited, this, [this](const QString& text) { draft.SetDescription(SelectedId(), text); });
    connect(cboPartner, &QComboBox::activated, this, [this](int index) {
        draft.SetPartner(SelectedId(), cboPartner->itemData(index).toInt());
        Refill(SelectedId());
    });

    if (!folder.isEmpty()) {
        if (QString why = draft.Load(folder); !why.isEmpty()) Tell(QStringLiteral("This set cannot be edited: %1").arg(why));
        setWindowTitle(QStringLiteral("Edit Set: %1").arg(draft.Name));
    } else {
        Tell(QStringLiteral("Add pictures, words and sounds: each becomes a pair. Pair two cards for Type Match."));
    }
    txtSetName->setText(draft.Name);
    kept = draft.Pairs();
    Refill(0);
}

int SetEditor::SelectedId() const {
    const QListWidgetItem* item = lstCards->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void SetEditor::Refill(int selectId) {
    blnFilling = true;
    lstCards->clear();
    for (const DraftCard& card : draft.Cards()) {
        auto* item = new QListWidgetItem(Face(card), CardCaption(draft, card), lstCards);
        item->setData(Qt::UserRole, card.Id);
        item->setData(Qt::AccessibleTextRole, CardCaption(draft, card));
        if (card.Id == selectId) lstCards->setCurrentItem(item);
    }
    if (!lstCards->currentItem() && lstCards->count() > 0) lstCards->setCurrentRow(lstCards->count() - 1);
    blnFilling = false;
    ShowCard();
}

void SetEditor::Recaption() {
    for (int i = 0; i < lstCards->count(); ++i) {
        QListWidgetItem* item = lstCards->item(i);
        if (const DraftCard* card = draft.Card(item->data(Qt::UserRole).toInt())) {
            item->setText(CardCaption(draft, *card));
            item->setData(Qt::AccessibleTextRole, item->text());
        }
    }
}

void SetEditor::reject() {
    // Closing with cards not yet saved asks first, so that nothing is lost by a stray Escape.
    draft.Name = txtSetName->text();
    if (draft.Pairs() != kept && !draft.Cards().empty()) {
        const auto answer = QMessageBox::question(this, windowTitle(), QStringLiteral("Close without saving? The changes to this set are not saved."),
                                                  QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Discard) return;
    }
    QDialog::reject();
}

void SetEditor::ShowCard() {
    if (blnFilling) return;
    const DraftCard* card = draft.Card(SelectedId());
    for (QWidget* w : std::initializer_list<QWidget*>{txtCardName, cboPartner, txtDescription, btnRemove, btnUp, btnDown})
        w->setEnabled(card != nullptr);
    cboPartner->clear();
    if (!card) {
        txtCardName->clear();
        txtDescription->clear();
        return;
    }
    // A word is spoken as itself.
    txtCardName->setEnabled(card->Kind != OwnCardKind::Word);
    if (txtCardName->text() != card->Name) txtCardName->setText(card->Name);
    if (txtDescription->text() != card->Description) txtDescription->setText(card->Description);
    cboPartner->addItem(QStringLiteral("None: a pair of its own (Direct Match)"), 0);
    for (const DraftCard& other : draft.Cards()) {
        if (other.Id == card->Id || (other.Partner != 0 && other.Partner != card->Id)) continue;
        cboPartner->addItem(QStringLiteral("%1: %2").arg(KindCaption(other.Kind), other.Name), other.Id);
        if (other.Id == card->Partner) cboPartner->setCurrentIndex(cboPartner->count() - 1);
    }
}

void SetEditor::Tell(const QString& text) {
    lblMessage->setText(text);
    // Save keeps the focus when it refuses: its description carries what is missing to the reader.
    btnSave->setAccessibleDescription(text);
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
        txtCardName->setFocus();
        txtCardName->selectAll();
    }
}

void SetEditor::AddWord() {
    const QString word = txtWord->text().trimmed();
    if (word.isEmpty()) {
        Tell(QStringLiteral("Type the word first"));
        txtWord->setFocus();
        return;
    }
    Refill(draft.AddWord(word));
    txtWord->clear();
    Tell(QStringLiteral("%1 pairs so far.").arg(draft.PairCount()));
}

void SetEditor::RemoveCard() {
    const int row = lstCards->currentRow();
    if (row < 0) return;
    draft.Remove(SelectedId());
    const auto& cards = draft.Cards();
    Refill(cards.empty() ? 0 : cards[static_cast<size_t>(std::min<int>(row, static_cast<int>(cards.size()) - 1))].Id);
}

void SetEditor::MoveCard(int steps) {
    const int id = SelectedId();
    draft.Move(id, steps);
    Refill(id);
}

bool SetEditor::SaveSet() {
    draft.Name = txtSetName->text();
    const DraftSave saved = draft.Save();
    if (!saved.Error.isEmpty()) {
        Tell(saved.Error);
        return false;
    }
    kept = draft.Pairs();
    Tell(QStringLiteral("Saved \"%1\".").arg(draft.Name));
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
        this, QStringLiteral("Add Pictures"), {}, QStringLiteral("Pictures (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.svg)"));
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
}

bool SetEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtWord && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
        AddWord();
        return true;
    }
    if (watched == lstCards && event->type() == QEvent::KeyPress) {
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
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void SetEditor::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    AddFiles(files);
}
