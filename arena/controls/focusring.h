#pragma once

#include <QPointer>
#include <QWidget>

// The ring that shows which control has the keyboard focus, seen from across a room: a band Band
// pixels wide outside the control's edge and another inside it, drawn over the window without
// moving or resizing anything. Each of its pixels is black or white, whichever stands out more
// from the pixel it covers (at least 4.5 : 1 against any colour), so the whole ring shows on the
// yellow ground, the red band, a face-down tile, a cleared place and every face alike, whatever
// lies beside the control. It lets every mouse click through.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* parent);

    static constexpr int Band = 3;

    // Surrounds that control, a child of the ring's parent; nullptr hides the ring.
    void Surround(QWidget* control);
    QWidget* Target() const { return target.data(); }
    // The rectangle the ring's outer edge follows, in the parent's pixels.
    QRect RingRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> target;
};
