#include "services/schoolsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcSchool, "twindle.school")

namespace {
// What an administrator may write for Teacher=; no value at all is a pupil's machine.
const QStringList TrueWords{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("1")};
const QStringList FalseWords{QString(), QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("0")};
}  // namespace

QStringList SystemConfigFolders() {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder)) folders << QDir::cleanPath(folder);
    if (folders.isEmpty()) folders << QStringLiteral("/etc/xdg");
    return folders;
}

std::optional<SchoolSettings> ReadSchoolSettings(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path = folder + QStringLiteral("/twindle/Twindle.ini");
        if (!QFileInfo(path).isFile()) continue;
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("School"));
        if (file.childKeys().isEmpty()) continue;
        SchoolSettings school;
        school.service = file.value(QStringLiteral("Service")).toString().trimmed();
        school.className = file.value(QStringLiteral("Class")).toString().trimmed();
        const QString teacher = file.value(QStringLiteral("Teacher")).toString().trimmed().toLower();
        school.teacher = TrueWords.contains(teacher);
        if (!school.teacher && !FalseWords.contains(teacher))
            qCWarning(lcSchool).noquote() << path << "says Teacher=" + teacher
                                          << "in its [School] section, which is neither true nor false: this is a pupil's machine";
        school.file = path;
        if (school.service.isEmpty() || school.className.isEmpty()) {
            qCWarning(lcSchool).noquote() << path << "names" << (school.service.isEmpty() ? "no Service" : "no Class")
                                          << "in its [School] section: games stay on this machine";
            return std::nullopt;
        }
        return school;
    }
    return std::nullopt;
}
