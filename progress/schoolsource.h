#pragma once

#include "progress/progresssource.h"
#include "services/schoolsettings.h"

#include <memory>

// The Progress window's source on a teacher's machine: a class's questions go to the school's
// server, this machine's to its own record. The server is reached on a thread of the source's own,
// so that neither the window's thread nor the record's ever waits on the network; each answer comes
// later on the window's thread. The connection is made at the first question and made again after
// a failure.
class SchoolSource : public ProgressSource {
public:
    SchoolSource(std::unique_ptr<ProgressSource> local, SchoolSettings school);
    // Returns at once: a question still waiting on the server is left to end on its own.
    ~SchoolSource() override;
    SchoolSource(const SchoolSource&) = delete;
    SchoolSource& operator=(const SchoolSource&) = delete;

    void State(QObject* context, Answer<RecordState> answer) override;
    void Classes(QObject* context, Answer<SchoolClasses> answer) override;
    void Players(const QString& className, QObject* context, Answer<QStringList> answer) override;
    void ImageSets(const QString& className, const QString& player, QObject* context,
                   Answer<std::vector<ImageSetKey>> answer) override;
    void Games(const QString& className, const QString& player, const std::optional<ImageSetKey>& set, QObject* context,
               Answer<std::vector<GameRecord>> answer) override;
    void Overview(const QString& className, const QDateTime& weekStart, QObject* context,
                  Answer<std::vector<PupilWeek>> answer) override;
    // On the server first; then on this machine, so that the player is gone from both.
    void Forget(const QString& className, const QString& player, QObject* context, Answer<bool> answer) override;

    // What the server's thread keeps; its jobs hold it, so that it outlives the source.
    struct Server;

private:
    std::unique_ptr<ProgressSource> local;
    SchoolSettings school;
    std::shared_ptr<Server> server;
};
