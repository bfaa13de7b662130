#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A school's server as the machine's administrator names it in the system-wide settings: a
// [School] section of twindle/Twindle.ini in one of the desktop's configuration folders
// ($XDG_CONFIG_DIRS, /etc/xdg when unset), the first folder that has one winning. No password is
// ever kept here: libpq finds the login in its own service file, ~/.pgpass or the system's.
//
//     [School]
//     Service=twindle     ; a service of pg_service.conf
//     Class=2B            ; the class this machine's games are filed under
//     Teacher=false       ; a teacher's machine reads the classes' games too (true, yes, on, 1;
//                         ; false, no, off, 0; anything else is logged and counts as false)
struct SchoolSettings {
    QString service;
    QString className;
    bool teacher = false;
    QString file;  // where they were read, for the log

    bool operator==(const SchoolSettings&) const = default;
};

// The configuration folders in the desktop's order of preference.
QStringList SystemConfigFolders();
// The school's settings, or none when no folder names a service and a class. A section that
// names a service without a class, or the other way round, is told once in the log and not used.
std::optional<SchoolSettings> ReadSchoolSettings(const QStringList& folders = SystemConfigFolders());
