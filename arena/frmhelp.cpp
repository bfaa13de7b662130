#include "frmhelp.h"

#include "catalogue.h"
#include "controls/fonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

frmHelp::frmHelp(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(4545), TwipsToPixels(1080));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColourFromBgr(0xC0C0C0));
    setPalette(pal);
    setFont(DefaultDesignFont());

    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTwips({0, 0, 975, 1080});
    Image1->SetPicture(LoadWindowPicture(QStringLiteral("frmHelpImage1")));

    lblHelp = new LabelControl(this, QStringLiteral("lblHelp"));
    lblHelp->setFont(DefaultDesignFont());
    lblHelp->SetTwips({990, 15, 3538, 1050});
    lblHelp->SetOpaque(false);
    lblHelp->SetForeColor(0x000000);
    lblHelp->SetAutoSize(true);
    // The text takes the focus when the pop-up opens, so that a screen reader reads it at once.
    lblHelp->setFocusPolicy(Qt::StrongFocus);
}

void frmHelp::ShowMsg(const QString& strMsg, int16_t intTop, int16_t intLeft) {
    move(TwipsToPixels(intLeft), TwipsToPixels(intTop));
    lblHelp->SetCaption(strMsg);
    show();
    raise();
    activateWindow();
    lblHelp->setFocus(Qt::OtherFocusReason);
}

void frmHelp::Form_Unload(int16_t) {
    if (blnUnloading) return;
    blnUnloading = true;
    close();
}

bool frmHelp::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) Form_Unload(0);
    // Without a mouse, Escape puts the pop-up away and the focus goes back to the board.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        Form_Unload(0);
        if (QWidget* owner = parentWidget()) owner->activateWindow();
        return true;
    }
    return QWidget::event(e);
}
