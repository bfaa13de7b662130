#pragma once

// A private PostgreSQL server for one test: tests/database-server.sh makes a cluster in a
// temporary folder (under $TWINDLE_DATABASE_FOLDER when the test runner gives one, so that the
// runner stops whatever a crashed test left), listening on a socket there and no TCP port. The
// school's setup file makes a database; a service file names it for the game's connections.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class PrivateDatabaseServer {
public:
    PrivateDatabaseServer()
        : folder(std::make_unique<QTemporaryDir>(Base() + QStringLiteral("/pg.XXXXXX"))) {}
    ~PrivateDatabaseServer() { Stop(); }
    PrivateDatabaseServer(const PrivateDatabaseServer&) = delete;
    PrivateDatabaseServer& operator=(const PrivateDatabaseServer&) = delete;

    // Starts the server (again, with what it held, after a Stop); empty on success, else why not.
    QString Start() {
        QProcess script;
        script.start(QStringLiteral("bash"), {Script(), QStringLiteral("start"), Folder()});
        script.waitForFinished(60000);
        if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
            return QString::fromUtf8(script.readAllStandardError());
        socket = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        return {};
    }
    // Stops the server by its pid; its data stay for a later Start.
    void Stop() {
        if (!folder || !folder->isValid()) return;
        QProcess script;
        script.start(QStringLiteral("bash"), {Script(), QStringLiteral("stop"), Folder()});
        script.waitForFinished(30000);
    }

    // Runs SQL as the server's superuser in `database`; empty on success, else psql's words.
    QString Sql(const QString& sql, const QString& database = QStringLiteral("postgres"), const QString& user = Admin) const {
        return Psql({QStringLiteral("-c"), sql}, database, user).error;
    }
    // The first column of each row `sql` gives, as psql prints it, or psql's words on failure.
    struct Answer { QStringList rows; QString error; };
    Answer Query(const QString& sql, const QString& database, const QString& user = Admin) const {
        return Psql({QStringLiteral("-tA"), QStringLiteral("-c"), sql}, database, user);
    }
    // Makes `database` and runs the school's setup file in it; empty on success.
    QString MakeSchoolDatabase(const QString& database = QStringLiteral("twindle")) const {
        if (QString error = Sql(QStringLiteral("CREATE DATABASE %1").arg(database)); !error.isEmpty()) return error;
        return RunSetupFile(database);
    }
    QString RunSetupFile(const QString& database = QStringLiteral("twindle")) const {
        return Psql({QStringLiteral("-f"), SetupFile()}, database, Admin).error;
    }
    // A login role of the pupils' or the teachers' group, and the classes a teacher sees.
    QString AddPupilLogin(const QString& role, const QString& database = QStringLiteral("twindle")) const {
        return Sql(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE twindle_pupil").arg(role), database);
    }
    QString AddTeacherLogin(const QString& role, const QStringList& classes, const QString& database = QStringLiteral("twindle")) const {
        QString sql = QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE twindle_teacher;").arg(role);
        for (const QString& c : classes)
            sql += QStringLiteral("INSERT INTO teacher_classes VALUES ('%1', '%2');").arg(role, c);
        return Sql(sql, database);
    }

    // Writes a pg_service.conf holding `service` for `user` on `database`, and returns its path:
    // put it in PGSERVICEFILE for the game's connections.
    QString WriteServiceFile(const QString& service, const QString& user,
                             const QString& database = QStringLiteral("twindle")) const {
        const QString path = folder->filePath(QStringLiteral("pg_service.conf"));
        QFile file(path);
        const bool fresh = !file.exists();
        if (!file.open(QIODevice::Append | QIODevice::Text)) return {};
        if (!fresh) file.write("\n");
        file.write(QStringLiteral("[%1]\nhost=%2\ndbname=%3\nuser=%4\n").arg(service, socket, database, user).toUtf8());
        return path;
    }

    const QString& Socket() const { return socket; }
    QString Folder() const { return folder->filePath(QStringLiteral("server")); }
    static QString SetupFile() { return QStringLiteral(TWINDLE_SOURCE_DIR "/share/twindle-school.sql"); }
    static inline const QString Admin = QStringLiteral("twindle_admin");

private:
    static QString Base() {
        const QString given = qEnvironmentVariable("TWINDLE_DATABASE_FOLDER");
        if (!given.isEmpty() && QDir().mkpath(given)) return given;
        return QDir::tempPath();
    }
    static QString Script() { return QStringLiteral(TWINDLE_SOURCE_DIR "/tests/database-server.sh"); }
    Answer Psql(QStringList arguments, const QString& database, const QString& user) const {
        QProcess psql;
        arguments = QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                QStringLiteral("-h"), socket, QStringLiteral("-U"), user, QStringLiteral("-d"), database} + arguments;
        psql.start(QStringLiteral("psql"), arguments);
        psql.waitForFinished(60000);
        Answer answer;
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
            answer.error = QString::fromUtf8(psql.readAllStandardError()).trimmed();
            if (answer.error.isEmpty()) answer.error = QStringLiteral("psql did not run");
            return answer;
        }
        answer.rows = QString::fromUtf8(psql.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return answer;
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString socket;
};
