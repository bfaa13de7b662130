#include "services/regularfile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const QString& path, struct stat& status) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int error = ::fstat(fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}

QString RegularFileRead::Reason(const QString& name) const {
    switch (Why) {
    case Problem::None: return {};
    case Problem::Missing: return QStringLiteral("%1 is missing").arg(name);
    case Problem::Link: return QStringLiteral("%1 is a link, which a set may not hold").arg(name);
    case Problem::NotRegular: return QStringLiteral("%1 is not a regular file (a pipe, a device or a folder)").arg(name);
    case Problem::TooLarge: return QStringLiteral("%1 is too large").arg(name);
    case Problem::Unreadable: return QStringLiteral("%1 could not be read (%2)").arg(name, Detail);
    }
    return {};
}

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    RegularFileRead result;
    struct stat status {};
    const int fd = OpenRegularFile(path, status);
    if (fd < 0) {
        const int error = errno;
        result.Detail = QString::fromLocal8Bit(std::strerror(error));
        result.Why = error == ENOENT || error == ENOTDIR ? RegularFileRead::Problem::Missing
                     : error == ELOOP                    ? RegularFileRead::Problem::Link
                     : error == EINVAL                   ? RegularFileRead::Problem::NotRegular
                                                         : RegularFileRead::Problem::Unreadable;
        return result;
    }
    if (status.st_size > maxBytes) {
        ::close(fd);
        result.Why = RegularFileRead::Problem::TooLarge;
        return result;
    }
    // The size may change under the read; no more than one byte past the bound is ever read.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) break;
            bytes.resize(std::min<qint64>(maxBytes + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.Why = RegularFileRead::Problem::Unreadable;
            result.Detail = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    if (got > maxBytes) {
        result.Why = RegularFileRead::Problem::TooLarge;
        return result;
    }
    result.Bytes = std::move(bytes);
    return result;
}
