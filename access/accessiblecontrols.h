#pragma once

#include <QAccessibleWidget>

// The window's controls as a screen reader meets them: tiles and icons as buttons with names and
// checked states, labels as text, the speed bar as a slider whose value is the pause in ms.
// Every answer is asked afresh of the screen reader's view, so nothing is cached that play could change.
class AccessibleControl : public QAccessibleWidget {
public:
    explicit AccessibleControl(QWidget* w);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The speed bar: a slider from 100 to 1900 ms whose value is the pause before a pair is judged,
// not the scroll bar's position, which runs the other way.
class AccessibleSpeedBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSpeedBar(QWidget* w);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;
};

// Installs the window's accessible classes once; only works once the QApplication exists.
void InstallAccessibleControls();
