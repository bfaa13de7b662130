#pragma once

#include <QSqlDatabase>
#include <QString>

#include <chrono>

// A connection to the school's PostgreSQL server through Qt SQL's driver, named by a libpq
// service: host, database, user, TLS and the rest come from pg_service.conf (PGSERVICEFILE,
// ~/.pg_service.conf, the system's) and the password, where one is needed, from ~/.pgpass.
// Each thread that talks to the server opens a connection of its own under its own name.
struct SchoolConnection {
    QSqlDatabase database;  // open when `error` is empty
    QString error;          // why the server could not be used, in the server's or driver's words
};

// The layout's version share/twindle-school.sql makes, which this program reads and writes.
inline constexpr int SchoolSchemaVersion = 1;
// How long a connection attempt may take before the server counts as down.
inline constexpr std::chrono::seconds SchoolConnectTimeout{5};

// Opens `connectionName` on `service` and checks the layout's version; a server whose version is
// not SchoolSchemaVersion is refused. The connection is closed and removed again by
// CloseSchoolConnection.
SchoolConnection OpenSchoolConnection(const QString& service, const QString& connectionName,
                                      std::chrono::seconds connectTimeout = SchoolConnectTimeout);
void CloseSchoolConnection(const QString& connectionName);
