#include "seteditor/textfield.h"

#include "sets/manifest.h"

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

void LimitTextField(QLineEdit* field, const OwnSetLimits::TextLimit& limit) {
    // Code units before anything is counted: no code point takes more than two.
    field->setMaxLength(2 * limit.CodePoints);
    field->setValidator(new TextLimitValidator(limit, field));
}
