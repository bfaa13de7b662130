#pragma once

#include "seteditor/setdraft.h"
#include "sets/setsmodule.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

// The own-set editor: a set's name and cards, each card's spoken name and partner, a preview of
// every card at tile size as it shows face up, and Save, which says what is still missing. Made
// for a new set (no folder) or for the set in root/folder; Saved tells the set's folder.
class SetEditor : public QDialog, public OwnSetEditor {
    Q_OBJECT
public:
    explicit SetEditor(const QString& root, const QString& folder = {}, QWidget* parent = nullptr);

    QDialog* Dialog() override { return this; }
    void WhenSaved(std::function<void(const QString& folder)> saved) override;

    SetDraft& Draft() { return draft; }
    // Adds each file as a card: a picture as a Direct pair, a sound file as a sound card.
    void AddFiles(const QStringList& paths);
    void AddWord();
    void RemoveCard();
    void MoveCard(int steps);
    bool SaveSet(); // false, with the message shown, when the set cannot be saved yet

    QLineEdit* setNameEdit;
    QListWidget* cardList;
    QPushButton* addPicturesButton;
    QLineEdit* wordEdit;
    QPushButton* addWordButton;
    QLabel* wordPreview; // the typed word's tile
    QLabel* wordSmallNote; // shows while the typed word will be drawn small on its tile
    QPushButton* addSoundButton;
    QPushButton* recordButton;
    QPushButton* removeButton;
    QPushButton* upButton;
    QPushButton* downButton;
    QLineEdit* cardNameEdit;
    QComboBox* partnerBox;
    QLineEdit* descriptionEdit;
    QLabel* messageLabel;
    QPushButton* saveButton;
    QScrollArea* scrollSheet;

signals:
    void Saved(const QString& folder);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FitScreen(const QWidget* parent);
    int SelectedId() const;
    void Refill(int selectId);
    void Recaption();
    void ShowCard();
    void Tell(const QString& text);
    void Edited();
    void ShowWord();
    void ChoosePictures();
    void ChooseSound();
    void RecordSound();
    QLabel* wordFullNote = nullptr;
    SetDraft draft;
    OwnSet kept; // the set as last loaded or saved, to tell unsaved changes
    bool filling = false;
    bool saidSaved = false; // the message says the set is saved
};

// How the list of cards names a card for the eye and for a screen reader: its kind and name, and
// its partner's, e.g. "Word card: cat, paired with sound card: meow".
QString CardCaption(const SetDraft& draft, const DraftCard& card);
