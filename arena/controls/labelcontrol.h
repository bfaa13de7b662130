#pragma once

#include "arena/controls/control.h"

#include <QColor>
#include <QFont>

// A label: a caption on an opaque or transparent background, wrapped at word boundaries within
// the label's width; a carriage return in the caption starts a new line.
class LabelControl : public Control {
    Q_OBJECT
public:
    using Control::Control;

    const QString& Caption() const { return strCaption; }
    void SetCaption(const QString& caption);
    uint32_t ForeColor() const { return lngForeColor; }
    void SetForeColor(uint32_t bgr);
    uint32_t BackColor() const { return lngBackColor; }
    void SetBackColor(uint32_t bgr);
    bool Opaque() const { return blnOpaque; }
    void SetOpaque(bool on);
    bool Centred() const { return blnCentred; }
    void SetCentred(bool on);
    // The font in points at 96 dots per inch; FontSize gives the points as they were set.
    void SetDesignFont(const QString& face, double points, bool bold = false);
    double FontSize() const { return dblFontSize; }
    void SetFontSize(double points);
    // Automatic sizing with word wrap: the label keeps its width and takes the height its text needs.
    void SetAutoSize(bool on);
    // A one-line caption slightly wider than the label is drawn whole, centred over the label,
    // instead of being broken into lines that the label's height would cut off. The widening is
    // measured while the label is on screen, and again whenever it comes back.
    void SetKeepOneLine(bool on);
    // A name on one line: drawn whole where it fits, else cut with "…" at its end (the whole
    // caption stays the label's text, and its tool tip).
    void SetElided(bool on);

    // The caption as drawn: carriage returns as line breaks.
    QString DrawnText() const;
    // What the label shows of it: the elided name where it is cut.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    QRect PixelGeometry() const override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int TextFlags() const;
    void Refit();

    QString strCaption;
    uint32_t lngForeColor = 0x000000;
    uint32_t lngBackColor = 0xFFFFFF;
    bool blnOpaque = true;
    bool blnCentred = false;
    bool blnAutoSize = false;
    bool blnKeepOneLine = false;
    bool blnElided = false;
    double dblFontSize = 8.0;
    QString strFace = QStringLiteral("MS Sans Serif");
    bool blnBold = false;
};
