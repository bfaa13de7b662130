#pragma once

// Closes a start-up benchmark's window right after the first paint of the widget it watches, so
// that exec to exit measures exec to the first painted frame (and the program's own ending).
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : win(window) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, win, [w = win] { w->close(); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* win;
    bool seen = false;
};
