#pragma once

#include "printing/cardsheet.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the teacher chose: the card size, the backs, and the printer or a PDF file.
struct PrintChoices {
    CardSheetChoices Sheet;
    bool ToPdf = false;
    QString PdfPath;
};

// The few choices before the cards are printed, each reachable by Tab and by its underlined
// letter and named for a screen reader; it says how many pages each size takes.
class PrintCardsDialog : public QDialog {
    Q_OBJECT
public:
    PrintCardsDialog(const QString& setName, int cards, const PrintChoices& initial, QWidget* parent);
    PrintChoices Choices() const;

    // The save dialog that Choose… opens, replaceable for tests: the file picked, or empty for none.
    std::function<QString(const QString& suggested)> AskPdfFile;

    QComboBox* SizeBox() const { return size; }
    QCheckBox* BacksBox() const { return backs; }
    QRadioButton* PrinterButton() const { return printer; }
    QRadioButton* PdfButton() const { return pdf; }
    QLineEdit* PdfPathEdit() const { return path; }
    QDialogButtonBox* Buttons() const { return buttons; }

    // Pages of A4 that many cards take at that size, with or without their backs.
    static int PagesFor(int cards, const CardSheetChoices& sheet);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowPages();
    void ShowDestination();
    void ChooseFile();

    int cardCount;
    QLabel* pages;
    QComboBox* size;
    QCheckBox* backs;
    QRadioButton* printer;
    QRadioButton* pdf;
    QLineEdit* path;
    QPushButton* choose;
    QDialogButtonBox* buttons;
};
