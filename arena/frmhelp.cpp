#include "arena/frmhelp.h"

#include "assets/catalogue.h"
#include "arena/controls/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

frmHelp::frmHelp(QWidget* owner, const DesignMap& map) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QSize inner = map.ToPixels(QSize(TwipsToPixels(4545), TwipsToPixels(1080)));
    setFixedSize(inner + QSize(2 * EdgeWidth, 2 * EdgeWidth));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColourFromBgr(0xC0C0C0));
    setPalette(pal);
    setFont(DefaultDesignFont());

    client = new DesignArea(this);
    client->SetMap(map);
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
    // The text takes the focus when the pop-up opens, so that a screen reader reads it at once.
    lblHelp->setFocusPolicy(Qt::StrongFocus);

    qApp->installEventFilter(this);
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
    qApp->removeEventFilter(this);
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

// A press on the main window uses it, and closes the pop-up before the press is handled: a press
// that asks for a new text then gets a fresh pop-up, even when the focus change of the same click
// reaches the game after the press.
bool frmHelp::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() != this) Form_Unload(0);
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
