#include "settings.h"

#include <QCoreApplication>

// Stand-in until the settings file lands: nothing is stored.
Settings::Settings(QString path) : strPath(std::move(path)) {}
std::optional<QString> Settings::ReadSetting(const QString&) const { return std::nullopt; }
void Settings::WriteSetting(const QString&, const QString&) const {}
QString Settings::DefaultPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Twindle.ini"); }
std::optional<int16_t> SettingToInt16(const QString&) { return std::nullopt; }
std::optional<bool> SettingToBool(const QString&) { return std::nullopt; }
