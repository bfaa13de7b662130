#include "seteditor/recorddialog.h"

#include "seteditor/textfield.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

RecordSoundDialog::RecordSoundDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Record a Sound"));
    recordButton = new QPushButton(QStringLiteral("&Record"), this);
    recordButton->setAccessibleDescription(QStringLiteral("Records up to 3 seconds from the microphone"));
    playButton = new QPushButton(QStringLiteral("&Play"), this);
    playButton->setEnabled(false);
    barLevel = new QProgressBar(this);
    barLevel->setRange(0, 100);
    barLevel->setTextVisible(false);
    barLevel->setAccessibleName(QStringLiteral("Level"));
    statusLabel = new QLabel(QStringLiteral("Press Record and speak: up to 3 seconds."), this);
    statusLabel->setWordWrap(true);
    nameEdit = new QLineEdit(this);
    QLabel* nameFull = LimitTextField(nameEdit, OwnSetLimits::SpokenNameLimit);
    nameEdit->setAccessibleName(QStringLiteral("Spoken name"));
    nameEdit->setAccessibleDescription(QStringLiteral("What the screen reader says for this sound"));
    auto* buttons = new QDialogButtonBox(this);
    addButton = buttons->addButton(QStringLiteral("&Add Sound"), QDialogButtonBox::AcceptRole);
    addButton->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* row = new QHBoxLayout;
    row->addWidget(recordButton);
    row->addWidget(playButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Level:"), barLevel);
    auto* nameLabel = new QLabel(QStringLiteral("Spoken na&me:"), this);
    nameLabel->setBuddy(nameEdit);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(1);
    nameColumn->addWidget(nameEdit);
    nameColumn->addWidget(nameFull);
    form->addRow(nameLabel, nameColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(statusLabel);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(recordButton, &QPushButton::clicked, this, &RecordSoundDialog::Record);
    connect(playButton, &QPushButton::clicked, &recorder, &SoundRecorder::Play);
    connect(&recorder, &SoundRecorder::Level, this, [this](double peak) {
        barLevel->setValue(static_cast<int>(peak * 100));
        statusLabel->setText(QStringLiteral("Recording… %1 s").arg(recorder.Milliseconds() / 1000.0, 0, 'f', 1));
    });
    connect(&recorder, &SoundRecorder::Finished, this, &RecordSoundDialog::Ended);
    connect(&recorder, &SoundRecorder::Failed, statusLabel, &QLabel::setText);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RecordSoundDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The microphone is opened as the dialog opens, so that it is already delivering at the press.
    if (QString error; !recorder.Open(error)) statusLabel->setText(error);
}

void RecordSoundDialog::hideEvent(QHideEvent* event) {
    recorder.Stop();
    recorder.Close();
    QDialog::hideEvent(event);
}

QString RecordSoundDialog::SpokenName() const { return nameEdit->text().trimmed(); }

void RecordSoundDialog::Record() {
    if (recorder.Recording()) {
        recorder.Stop();
        return;
    }
    QString error;
    if (!recorder.Start(error)) {
        statusLabel->setText(error);
        return;
    }
    recordButton->setText(QStringLiteral("&Stop"));
    playButton->setEnabled(false);
    addButton->setEnabled(false);
    // "Recording" is said from the first block the microphone delivers for the take.
    statusLabel->setText(QStringLiteral("Starting the microphone…"));
}

void RecordSoundDialog::Ended() {
    barLevel->setValue(0);
    const bool took = !recorder.Samples().empty();
    recordButton->setText(took ? QStringLiteral("&Record Again") : QStringLiteral("&Record"));
    playButton->setEnabled(took);
    addButton->setEnabled(took);
    statusLabel->setText(took ? QStringLiteral("Recorded %1 s. Play it, record again, or add it.")
                                  .arg(recorder.Milliseconds() / 1000.0, 0, 'f', 1)
                            : QStringLiteral("Nothing was recorded."));
}
