#include "seteditor/textfield.h"

#include "sets/manifest.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

class TextLimitValidator final : public QValidator {
public:
    TextLimitValidator(const OwnSetLimits::TextLimit& limit, QObject* parent) : QValidator(parent), limit(limit) {}
    State validate(QString& text, int&) const override { return FitsTextLimit(text, limit) ? Acceptable : Invalid; }

private:
    OwnSetLimits::TextLimit limit;
};

} // namespace

QLabel* LimitTextField(QLineEdit* field, const OwnSetLimits::TextLimit& limit) {
    // Code units before anything is counted: no code point takes more than two.
    field->setMaxLength(2 * limit.CodePoints);
    field->setValidator(new TextLimitValidator(limit, field));

    auto* note = new QLabel(QStringLiteral("%1 characters at most: that is all this can hold.").arg(limit.Characters),
                            field->parentWidget());
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    note->setFont(small);
    note->hide();
    // The note is added to what the field says of itself while it shows.
    auto show = [field, note](bool at) {
        if (note->isHidden() != at) return;
        note->setVisible(at);
        const char* own = "descriptionWithoutLimit";
        if (at) {
            const QString described = field->accessibleDescription();
            field->setProperty(own, described);
            field->setAccessibleDescription(described.isEmpty() ? note->text() : described + QLatin1Char(' ') + note->text());
        } else {
            field->setAccessibleDescription(field->property(own).toString());
        }
        QAccessibleEvent changed(field, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    };
    // As the limit is reached: one more character would not fit.
    QObject::connect(field, &QLineEdit::textChanged, note, [limit, show](const QString& text) {
        show(!FitsTextLimit(text + QLatin1Char('a'), limit));
    });
    QObject::connect(field, &QLineEdit::inputRejected, note, [show] { show(true); });
    return note;
}
