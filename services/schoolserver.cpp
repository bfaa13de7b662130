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
        connection.error = QStringLiteral("cannot reach the school's server of service \"%1\": %2")
                               .arg(service, connection.database.lastError().text().trimmed());
        return connection;
    }
    QSqlQuery version(connection.database);
    if (!version.exec(QStringLiteral("SELECT version FROM twindle_schema")) || !version.next()) {
        connection.error = QStringLiteral("the school's server of service \"%1\" answers, but its Twindle record cannot be read: %2")
                               .arg(service, version.lastError().text().trimmed());
    } else if (version.value(0).toInt() != SchoolSchemaVersion) {
        connection.error =
            QStringLiteral("the school's server of service \"%1\" holds Twindle's record of version %2, and this Twindle reads version %3")
                .arg(service)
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
