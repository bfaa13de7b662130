#pragma once

#include "seteditor/soundrecorder.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Records one sound card: Record (again), a level meter while it records, Play, and the spoken
// name; Add Sound hands it to the editor.
class RecordSoundDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordSoundDialog(QWidget* parent = nullptr);
    SoundRecorder& Recorder() { return recorder; }
    QString SpokenName() const;

    QPushButton* recordButton;
    QPushButton* playButton;
    QPushButton* addButton;
    QProgressBar* barLevel;
    QLabel* statusLabel;
    QLineEdit* nameEdit;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Record();
    void Ended();
    SoundRecorder recorder;
};
