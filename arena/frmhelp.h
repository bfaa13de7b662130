#pragma once

#include "controls/imagecontrol.h"
#include "controls/labelcontrol.h"

#include <QWidget>

#include <cstdint>

// The help pop-up: a grey frameless window with the pears and a wrapped text, near the top right
// of the main window. It closes itself as soon as it loses the focus.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* owner);

    // Shows the text with the pop-up's top left corner at that screen place, in twips.
    void ShowMsg(const QString& strMsg, int16_t intTop, int16_t intLeft);
    // Closes and destroys the pop-up; harmless when it is already going.
    void Form_Unload(int16_t Cancel);
    // Closed and waiting to be destroyed: a new text needs a fresh pop-up.
    bool Unloading() const { return blnUnloading; }

    const LabelControl* Label() const { return lblHelp; }
    const ImageControl* Picture() const { return Image1; }

protected:
    bool event(QEvent* e) override;

private:
    ImageControl* Image1;
    LabelControl* lblHelp;
    bool blnUnloading = false;
};
