#include "services/schoolserver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// libpq's conninfo quotes a value in single quotes, with \ and ' escaped by a backslash.
QString ConninfoValue(const QString& value) {
    QString quoted = value;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

SchoolConnection OpenSchoolConnection(const QString& service, const QString& connectionName,
                                      std::chrono::seconds connectTimeout) {
    SchoolConnection connection;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        connection.error = QStringLiteral("Qt SQL's PostgreSQL driver is not installed (libqt6sql6-psql)");
        return connection;
    }
    connection.database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    // Qt hands these to libpq as they stand; the service names everything else.
    connection.database.setConnectOptions(QStringLiteral("service=%1;connect_timeout=%2;application_name=twindle")
                                              .arg(ConninfoValue(service))
                                              .arg(connectTimeout.count()));
    if (!connection.database.open()) {
        connection.error = connection.database.lastError().text();
        return connection;
    }
    QSqlQuery version(connection.database);
    if (!version.exec(QStringLiteral("SELECT version FROM twindle_schema")) || !version.next()) {
        connection.error = QStringLiteral("the server holds no Twindle record (%1)").arg(version.lastError().text());
    } else if (version.value(0).toInt() != SchoolSchemaVersion) {
        connection.error = QStringLiteral("the server's record is of version %1, and this Twindle reads version %2")
                               .arg(version.value(0).toInt())
                               .arg(SchoolSchemaVersion);
    }
    if (!connection.error.isEmpty()) connection.database.close();
    return connection;
}

void CloseSchoolConnection(const QString& connectionName) {
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        if (database.isValid()) database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
