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
    btnRecord = new QPushButton(QStringLiteral("&Record"), this);
    btnRecord->setAccessibleDescription(QStringLiteral("Records up to 3 seconds from the microphone"));
    btnPlay = new QPushButton(QStringLiteral("&Play"), this);
    btnPlay->setEnabled(false);
    barLevel = new QProgressBar(this);
    barLevel->setRange(0, 100);
    barLevel->setTextVisible(false);
    barLevel->setAccessibleName(QStringLiteral("Level"));
    lblStatus = new QLabel(QStringLiteral("Press Record and speak: up to 3 seconds."), this);
    lblStatus->setWordWrap(true);
    txtName = new QLineEdit(this);
    LimitTextField(txtName, OwnSetLimits::SpokenNameLimit);
    txtName->setAccessibleName(QStringLiteral("Spoken name"));
    txtName->setAccessibleDescription(QStringLiteral("What the screen reader says for this sound"));
    auto* buttons = new QDialogButtonBox(this);
    btnAdd = buttons->addButton(QStringLiteral("&Add Sound"), QDialogButtonBox::AcceptRole);
    btnAdd->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* row = new QHBoxLayout;
    row->addWidget(btnRecord);
    row->addWidget(btnPlay);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Level:"), barLevel);
    auto* nameLabel = new QLabel(QStringLiteral("Spoken na&me:"), this);
    nameLabel->setBuddy(txtName);
    form->addRow(nameLabel, txtName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(lblStatus);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(btnRecord, &QPushButton::clicked, this, &RecordSoundDialog::Record);
    connect(btnPlay, &QPushButton::clicked, &recorder, &SoundRecorder::Play);
    connect(&recorder, &SoundRecorder::Level, this, [this](double peak) {
        barLevel->setValue(static_cast<int>(peak * 100));
        lblStatus->setText(QStringLiteral("Recording… %1 s").arg(recorder.Milliseconds() / 1000.0, 0, 'f', 1));
    });
    connect(&recorder, &SoundRecorder::Finished, this, &RecordSoundDialog::Ended);
    connect(&recorder, &SoundRecorder::Failed, lblStatus, &QLabel::setText);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString RecordSoundDialog::SpokenName() const { return txtName->text().trimmed(); }

void RecordSoundDialog::Record() {
    if (recorder.Recording()) {
        recorder.Stop();
        return;
    }
    QString error;
    if (!recorder.Start(error)) {
        lblStatus->setText(error);
        return;
    }
    btnRecord->setText(QStringLiteral("&Stop"));
    btnPlay->setEnabled(false);
    btnAdd->setEnabled(false);
    lblStatus->setText(QStringLiteral("Recording…"));
}

void RecordSoundDialog::Ended() {
    barLevel->setValue(0);
    const bool took = !recorder.Samples().empty();
    btnRecord->setText(took ? QStringLiteral("&Record Again") : QStringLiteral("&Record"));
    btnPlay->setEnabled(took);
    btnAdd->setEnabled(took);
    lblStatus->setText(took ? QStringLiteral("Recorded %1 s. Play it, record again, or add it.")
                                  .arg(recorder.Milliseconds() / 1000.0, 0, 'f', 1)
                            : QStringLiteral("Nothing was recorded."));
}
