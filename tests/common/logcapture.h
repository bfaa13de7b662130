#pragma once
// Catches the lines the program logs while it lives, with their category.

#include <QLoggingCategory>
#include <QString>

#include <mutex>
#include <vector>

class LogCapture {
public:
    // With rules, switches categories on for as long as the capture lives (QT_LOGGING_RULES syntax).
    explicit LogCapture(const QString& rules = {}) {
        current = this;
        previous = qInstallMessageHandler(&LogCapture::Handle);
        if (!rules.isEmpty()) QLoggingCategory::setFilterRules(rules);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        current = nullptr;
    }
    std::vector<QString> Lines(const char* category) const {
        std::lock_guard lock(mutex);
        std::vector<QString> out;
        for (const auto& [cat, text] : lines)
            if (cat == QLatin1String(category)) out.push_back(text);
        return out;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (!current) return;
        std::lock_guard lock(current->mutex);
        current->lines.emplace_back(QString::fromLatin1(context.category ? context.category : ""), text);
    }
    static inline LogCapture* current = nullptr;
    QtMessageHandler previous = nullptr;
    mutable std::mutex mutex;
    std::vector<std::pair<QString, QString>> lines;
};
