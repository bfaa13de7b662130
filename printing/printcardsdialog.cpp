#include "printing/printcardsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

PrintCardsDialog::PrintCardsDialog(const QString& setName, int cards, const PrintChoices& initial, QWidget* parent)
    : QDialog(parent), cardCount(cards) {
    setObjectName(QStringLiteral("dlgPrintCards"));
    setWindowTitle(QStringLiteral("Print Cards"));

    auto* heading = new QLabel(QStringLiteral("The cards of \"%1\": both cards of every pair, %2 cards.").arg(setName).arg(cards), this);
    heading->setWordWrap(true);

    size = new QComboBox(this);
    size->setObjectName(QStringLiteral("cboCardSize"));
    for (const int cm : PrintedCardSizes) size->addItem(QStringLiteral("%1 cm").arg(cm), cm);
    size->setCurrentIndex(std::max(0, size->findData(initial.Sheet.CardCm)));
    size->setAccessibleName(QStringLiteral("Card size"));
    auto* sizeLabel = new QLabel(QStringLiteral("Card &size:"), this);
    sizeLabel->setBuddy(size);

    backs = new QCheckBox(QStringLiteral("Print the &backs too, a page after each page of cards"), this);
    backs->setObjectName(QStringLiteral("chkBacks"));
    backs->setAccessibleName(QStringLiteral("Print the backs too"));
    backs->setChecked(initial.Sheet.Backs);

    printer = new QRadioButton(QStringLiteral("&Printer"), this);
    printer->setObjectName(QStringLiteral("optPrinter"));
    printer->setAccessibleName(QStringLiteral("Print on a printer"));
    pdf = new QRadioButton(QStringLiteral("PDF &file:"), this);
    pdf->setObjectName(QStringLiteral("optPdf"));
    pdf->setAccessibleName(QStringLiteral("Save as a PDF file"));
    (initial.ToPdf ? pdf : printer)->setChecked(true);
    path = new QLineEdit(initial.PdfPath, this);
    path->setObjectName(QStringLiteral("txtPdfPath"));
    path->setAccessibleName(QStringLiteral("PDF file name"));
    choose = new QPushButton(QStringLiteral("&Choose…"), this);
    choose->setObjectName(QStringLiteral("cmdChoosePdf"));
    choose->setAccessibleName(QStringLiteral("Choose the PDF file"));
    choose->setAutoDefault(false);

    pages = new QLabel(this);
    pages->setObjectName(QStringLiteral("lblPages"));

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Print"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(sizeLabel, size);
    form->addRow(backs);
    auto* file = new QHBoxLayout;
    file->addWidget(pdf);
    file->addWidget(path, 1);
    file->addWidget(choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Print to:"), this));
    layout->addWidget(printer);
    layout->addLayout(file);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    connect(size, &QComboBox::currentIndexChanged, this, &PrintCardsDialog::ShowPages);
    connect(backs, &QCheckBox::toggled, this, &PrintCardsDialog::ShowPages);
    connect(pdf, &QRadioButton::toggled, this, &PrintCardsDialog::ShowDestination);
    connect(path, &QLineEdit::textChanged, this, &PrintCardsDialog::ShowDestination);
    connect(choose, &QPushButton::clicked, this, &PrintCardsDialog::ChooseFile);
    ShowPages();
    ShowDestination();

    // Never wider or taller than the screen it opens on.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() * 0.9;
        setMaximumSize(room);
        resize(sizeHint().boundedTo(room));
    }
    size->setFocus();
}

PrintChoices PrintCardsDialog::Choices() const {
    PrintChoices c;
    c.Sheet.CardCm = size->currentData().toInt();
    c.Sheet.Backs = backs->isChecked();
    c.ToPdf = pdf->isChecked();
    c.PdfPath = path->text().trimmed();
    return c;
}

int PrintCardsDialog::PagesFor(int cards, const CardSheetChoices& sheet) {
    // The sheet laid out on an A4 page as the PDF has it; a printer's paper may differ a little.
    return PdfSheetLayout(sheet.CardCm).Pages(cards) * (sheet.Backs ? 2 : 1);
}

// Over the window, but moved wholly onto the screen where the window reaches past its edge.
void PrintCardsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

void PrintCardsDialog::ShowPages() {
    const int n = PagesFor(cardCount, Choices().Sheet);
    pages->setText(n == 1 ? QStringLiteral("1 page of A4") : QStringLiteral("%1 pages of A4").arg(n));
    // A screen reader hears the count with the button that prints them.
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(pages->text());
}

void PrintCardsDialog::ShowDestination() {
    path->setEnabled(pdf->isChecked());
    choose->setEnabled(pdf->isChecked());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!pdf->isChecked() || !path->text().trimmed().isEmpty());
}

void PrintCardsDialog::ChooseFile() {
    const QString suggested = path->text().trimmed();
    const QString picked = AskPdfFile ? AskPdfFile(suggested)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Save the Cards as PDF"), suggested,
                                                                     QStringLiteral("PDF files (*.pdf)"));
    if (picked.isEmpty()) return;
    path->setText(picked.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? picked : picked + QStringLiteral(".pdf"));
    pdf->setChecked(true);
}
