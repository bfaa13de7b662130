#include "access/accessiblecontrols.h"

#include "access/screenreaderview.h"

#include "arena/controls/imagecontrol.h"
#include "arena/controls/labelcontrol.h"
#include "arena/controls/picturebox.h"
#include "arena/controls/speedbar.h"
#include "arena/roomhost.h"

namespace {

const RoomHost* ArenaOf(const QWidget* w) { return qobject_cast<const RoomHost*>(w->window()); }

using Facts = ScreenReaderView::Facts;

// What a control outside the main window (the help pop-up's label and picture) tells: a label
// its caption, anything else nothing at all.
Facts FactsOf(const QWidget* w) {
    if (const ScreenReaderView* view = ScreenReaderView::Of(w)) return view->FactsOf(w);
    Facts facts;
    if (const auto* label = qobject_cast<const LabelControl*>(w)) {
        facts.Role = QAccessible::StaticText;
        facts.Name = label->DrawnText();
    }
    return facts;
}

// Qt offers the names of the object's class and then of its base classes in turn, so null for an
// unknown name lets the search go on to a base class or to Qt's own interfaces.
QAccessibleInterface* Factory(const QString& classname, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (classname == QLatin1String("SpeedBar")) return new AccessibleSpeedBar(w);
    if (classname == QLatin1String("ImageControl") || classname == QLatin1String("LabelControl") ||
        classname == QLatin1String("PictureBox") || classname == QLatin1String("ShapeControl"))
        return new AccessibleControl(w);
    return nullptr;
}

} // namespace

AccessibleControl::AccessibleControl(QWidget* w) : QAccessibleWidget(w) {}

// Only the name and the description speak; nothing else (help, value, tooltip) says anything, so
// nothing of a face-down tile's face can leak through another property.
QString AccessibleControl::text(QAccessible::Text t) const {
    const Facts facts = FactsOf(widget());
    switch (t) {
    case QAccessible::Name: return facts.Name;
    case QAccessible::Description: return facts.Description;
    default: return {};
    }
}

QAccessible::Role AccessibleControl::role() const { return FactsOf(widget()).Role; }

QAccessible::State AccessibleControl::state() const {
    // Starting from the base's state keeps flags such as focused, invisible and disabled; only the
    // two check flags are replaced.
    QAccessible::State s = QAccessibleWidget::state();
    const Facts facts = FactsOf(widget());
    s.checkable = facts.Checkable;
    s.checked = facts.Checked;
    return s;
}

QStringList AccessibleControl::actionNames() const {
    if (!FactsOf(widget()).Pressable) return {};
    return {pressAction()};
}

void AccessibleControl::doAction(const QString& actionName) {
    // Pressable is asked again here because the control may have changed since the reader fetched
    // the action names.
    if (actionName != pressAction() || !FactsOf(widget()).Pressable) return;
    if (ScreenReaderView* view = ScreenReaderView::Of(widget())) view->Press(widget());
}

AccessibleSpeedBar::AccessibleSpeedBar(QWidget* w) : QAccessibleWidget(w, QAccessible::Slider) {}

void* AccessibleSpeedBar::interface_cast(QAccessible::InterfaceType t) {
    // The cast must come before the pointer turns into void*, since the value interface is a
    // second base and lies at another address than the object's start.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleSpeedBar::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Speed");
    if (t == QAccessible::Value) return QStringLiteral("%1 ms").arg(currentValue().toInt());
    return {};
}

QVariant AccessibleSpeedBar::currentValue() const {
    if (const RoomHost* arena = ArenaOf(widget())) return int(arena->GameInPlay().Speed);
    return int(static_cast<const SpeedBar*>(widget())->Value());
}

void AccessibleSpeedBar::setCurrentValue(const QVariant& value) {
    if (ScreenReaderView* view = ScreenReaderView::Of(widget())) {
        // The view queues the speed and clamps it when its turn comes, so currentValue can still
        // give the old speed right after this call.
        view->SetSpeed(value.toInt());
        return;
    }
    auto* bar = static_cast<SpeedBar*>(widget());
    // The bar's ends may stand either way round, and std::clamp needs the lower one first. With
    // ends 1900 and 100, a request for 2500 sets 1900. Clamping before the cast also keeps a large
    // request from wrapping in int16_t.
    const int lo = std::min<int>(bar->Min(), bar->Max()), hi = std::max<int>(bar->Min(), bar->Max());
    bar->SetValue(static_cast<int16_t>(std::clamp(value.toInt(), lo, hi)));
}

QVariant AccessibleSpeedBar::maximumValue() const {
    const auto* bar = static_cast<const SpeedBar*>(widget());
    return std::max<int>(bar->Min(), bar->Max());
}

QVariant AccessibleSpeedBar::minimumValue() const {
    const auto* bar = static_cast<const SpeedBar*>(widget());
    return std::min<int>(bar->Min(), bar->Max());
}

QVariant AccessibleSpeedBar::minimumStepSize() const { return static_cast<const SpeedBar*>(widget())->SmallChange(); }

void InstallAccessibleControls() {
    // The static's initializer runs on the first call only, so later calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
