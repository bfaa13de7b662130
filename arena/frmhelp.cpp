#include "frmhelp.h"

#include "catalogue.h"
#include "controls/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

frmHelp::frmHelp(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QSize inner(TwipsToPixels(4545), TwipsToPixels(1080));
    setFixedSize(inner + QSize(2 * EdgeWidth, 2 * EdgeWidth));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColourFromBgr(0xC0C0C0));
    setPalette(pal);
    setFont(DefaultDesignFont());

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmHelpClient"));
    client->setGeometry(QRect(QPoint(EdgeWidth, EdgeWidth), inner));

    Image1 = new ImageControl(client, QStringLiteral("Image1"));
    Image1->SetTwips({0, 0, 975, 1080});
    Image1->SetPicture(LoadWindowPicture(QStringLiteral("frmHelpImage1")));

    lblHelp = new LabelControl(client, QStringLiteral("lblHelp"));
    lblHelp->setFont(DefaultDesignFont());
    lblHelp->SetTwips({990, 15, 3538, 1050});
    lblHelp->SetOpaque(false);
    lblHelp->SetForeColor(0x000000);
    lblHelp->SetAutoSize(true);
}

void frmHelp::ShowMsg(const QString& strMsg, int16_t intTop, int16_t intLeft) {
    move(TwipsToPixels(intLeft), TwipsToPixels(intTop));
    lblHelp->SetCaption(strMsg);
    SetAsked(true);
    show();
    raise();
    activateWindow();
}

void frmHelp::Form_Unload(int16_t) {
    if (blnUnloading) return;
    blnUnloading = true;
    SetAsked(false);
    close();
}

void frmHelp::SetAsked(bool on) {
    if (on == blnAsked) return;
    blnAsked = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool frmHelp::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        SetAsked(false);
    } else if (e->type() == QEvent::WindowDeactivate) {
        // The focus change of the press that asked for this text: take the focus back.
        if (blnAsked)
            activateWindow();
        else
            Form_Unload(0);
    }
    return QWidget::event(e);
}

// The next press or key after the request is a new use of the game: from then on a focus change
// closes the pop-up again.
bool frmHelp::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        SetAsked(false);
        break;
    default:
        break;
    }
    return false;
}

// A raised edge: light on the top and left, dark on the bottom and right, two pixels wide.
void frmHelp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const auto edge = [&p](const QRect& box, const QColor& light, const QColor& dark) {
        p.fillRect(box.left(), box.top(), box.width() - 1, 1, light);
        p.fillRect(box.left(), box.top(), 1, box.height() - 1, light);
        p.fillRect(box.left(), box.bottom(), box.width(), 1, dark);
        p.fillRect(box.right(), box.top(), 1, box.height(), dark);
    };
    edge(r, QColor(0xFF, 0xFF, 0xFF), QColor(0x40, 0x40, 0x40));
    edge(r.adjusted(1, 1, -1, -1), QColor(0xDF, 0xDF, 0xDF), QColor(0x80, 0x80, 0x80));
}
