#pragma once

#include "arena/controls/designarea.h"
#include "arena/controls/imagecontrol.h"
#include "arena/controls/labelcontrol.h"

#include <QWidget>

#include <cstdint>

// The help pop-up: a grey window with the pears and a wrapped text, near the top right of the
// main window, inside a thin raised edge of its own (it has no title bar, and the window manager
// draws no frame round a window without one). It closes itself as soon as it loses the focus, and
// as soon as a press reaches the main window, whichever of the two the window system delivers first.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    // Drawn by the main window's map, so that a design scaled down to fit the screen has a pop-up
    // of the same scale.
    explicit frmHelp(QWidget* owner, const DesignMap& map = {});

    // The width of the raised edge round the client area, in pixels.
    static constexpr int EdgeWidth = 2;

    // Shows the text with the pop-up's top left corner at that screen place, in twips.
    void ShowMsg(const QString& strMsg, int16_t intTop, int16_t intLeft);
    // Closes and destroys the pop-up; harmless when it is already going.
    void Form_Unload(int16_t Cancel);
    // Closed and waiting to be destroyed: a new text needs a fresh pop-up.
    bool Unloading() const { return blnUnloading; }

    const QWidget* ClientArea() const { return client; }
    const LabelControl* Label() const { return lblHelp; }
    const ImageControl* Picture() const { return Image1; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    DesignArea* client;
    ImageControl* Image1;
    LabelControl* lblHelp;
    bool blnUnloading = false;
};
