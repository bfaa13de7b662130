// The Progress window's report and its spreadsheet of every child: the Report... button, the
// question whom it covers, and a progress bar while the games are read and the pages written.
#include "progress/progressreport.h"
#include "progress/progresswindow.h"
#include "services/progresscsv.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>

void ProgressWindow::AddReportButton(QDialogButtonBox* buttons) {
    reportButton = buttons->addButton(QStringLiteral("&Report..."), QDialogButtonBox::ActionRole);
    reportButton->setAutoDefault(false);
    connect(reportButton, &QPushButton::clicked, this, &ProgressWindow::MakeReport);
    ChooseEveryone = [this](const QString& what) -> std::optional<bool> {
        QMessageBox ask(QMessageBox::Question, what, QStringLiteral("Whose games?"), QMessageBox::NoButton, this);
        const QString one = Player().isEmpty() ? QStringLiteral("The whole class together") : QStringLiteral("Only %1").arg(Player());
        QPushButton* shown = ask.addButton(one, QMessageBox::AcceptRole);
        QPushButton* all = ask.addButton(ClassName().isEmpty() ? QStringLiteral("Every child")
                                                               : QStringLiteral("Each pupil of %1").arg(ClassName()),
                                         QMessageBox::AcceptRole);
        ask.addButton(QMessageBox::Cancel);
        ask.setDefaultButton(shown);
        ask.exec();
        if (ask.clickedButton() == shown) return false;
        if (ask.clickedButton() == all) return true;
        return std::nullopt;
    };
    ChooseReportFile = [this] {
        const QString name = Player().isEmpty() ? ClassName() : Player();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Report"),
                                            QStringLiteral("%1 progress.pdf").arg(name.isEmpty() ? QStringLiteral("Twindle") : name),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
}

// Two children or more: the pupils of a class, or the players of this computer.
bool ProgressWindow::SeveralChildren() const {
    const int whole = ClassName().isEmpty() ? 0 : 1;
    return players->count() - whole >= 2;
}

void ProgressWindow::MakeReport() {
    if (reporting) return;
    const std::optional<bool> everyone = SeveralChildren() ? ChooseEveryone(QStringLiteral("Report")) : false;
    if (!everyone) return;
    const QString path = ChooseReportFile();
    if (!path.isEmpty()) ReportTo(path, *everyone);
}

std::function<bool(int, int)> ProgressWindow::ShowProgress(const QString& doing) {
    if (!progress) {
        progress = new QProgressDialog(this);
        progress->setWindowTitle(QStringLiteral("Report"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(400);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    progress->reset();
    progress->setLabelText(doing);
    return [this](int done, int total) {
        progress->setMaximum(std::max(total, 1));
        progress->setValue(std::min(done, std::max(total, 1)));
        return !progress->wasCanceled();
    };
}

void ProgressWindow::EndProgress() {
    if (progress) progress->reset();
    reporting = false;
    reportButton->setEnabled(true);
}

void ProgressWindow::Everyone(const QString& doing, std::function<void(std::vector<ReportSection>)> then) {
    reporting = true;
    reportButton->setEnabled(false);
    GatherEveryone(record, ClassName(), this, ShowProgress(doing),
                   [this, then = std::move(then)](std::optional<std::vector<ReportSection>> sections) {
                       if (!sections) return EndProgress();
                       then(std::move(*sections));
                   });
}

void ProgressWindow::ReportTo(const QString& path, bool everyone, std::function<void(bool)> done) {
    const auto write = [this, path, done](std::vector<ReportSection> sections) {
        reporting = true;
        const ReportLayout written =
            WriteReport(path, sections, Dates(), Now(), ShowProgress(QStringLiteral("Writing the report\u2026")));
        EndProgress();
        // A parent who cancelled is told nothing more.
        if (!written.error.isEmpty() && written.error != StoppedReport)
            QMessageBox::warning(this, QStringLiteral("Report"), QStringLiteral("The report was not written. %1").arg(written.error));
        if (done) done(written.error.isEmpty());
    };
    if (everyone) return Everyone(QStringLiteral("Reading every child's games\u2026"), write);
    // On this computer the child's name leads, as in a report of every child.
    const QString title = ClassName().isEmpty() ? QStringLiteral("%1, %2").arg(Player(), ShownName()) : ShownName();
    write({ReportSection{Player(), title, everyGame}});
}

void ProgressWindow::ExportEveryoneTo(const QString& path, std::function<void(bool)> done) {
    Everyone(QStringLiteral("Reading every child's games\u2026"), [this, path, done](std::vector<ReportSection> sections) {
        EndProgress();
        QSaveFile file(path);
        const QByteArray csv = EveryoneCsv(sections, Dates(), Now(), ClassName());
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(csv) >= 0 && file.commit();
        if (!ok)
            QMessageBox::warning(this, QStringLiteral("Export to CSV"),
                                 QStringLiteral("The games could not be written to %1: %2").arg(path, file.errorString()));
        if (done) done(ok);
    });
}
