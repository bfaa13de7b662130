#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

// Opens path for reading only if it is a regular file: a link is not followed, and a pipe or a
// device is never waited on, since the open does not block and fstat() is asked before any read.
// Returns the descriptor (close-on-exec), with status filled in; -1 with errno set otherwise
// (ELOOP for a link, EINVAL for a file that is not regular).
int OpenRegularFile(const QString& path, struct stat& status);

// A regular file's first bytes, read through the descriptor that was checked.
struct RegularFileRead {
    enum class Problem { None, Missing, Link, NotRegular, TooLarge, Unreadable };
    Problem Why = Problem::None;
    QByteArray Bytes; // the whole file when Why is None
    QString Detail;   // the system's words for an open or read that failed
    bool Ok() const { return Why == Problem::None; }
    // The reason for the player, naming the file; TooLarge is worded by each caller.
    QString Reason(const QString& name) const;
};

// The whole of a regular file of at most maxBytes; TooLarge beyond that, read no further.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes);
