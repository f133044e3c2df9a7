// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace pelorin {

// Opens a file another program may have put in the folder for reading. A named pipe, a
// device, a socket or a folder in the file's place is refused at once, never waited on
// (the file is opened without blocking and checked after opening, so that a file swapped
// between a check and the opening cannot slip through). Every failure throws FileError
// naming the file.
class PlainFileReader {
public:
    // failure words every failure: %1 stands for the file, %2 for the reason.
    explicit PlainFileReader(const QString &path, const QString &failure = DefaultFailure);
    // Opens name in the open folder folder (a descriptor), without following a symbolic
    // link in its place, which is refused; path names the file in messages.
    PlainFileReader(int folder, const QString &name, const QString &path);
    ~PlainFileReader();
    PlainFileReader(const PlainFileReader &) = delete;
    PlainFileReader &operator=(const PlainFileReader &) = delete;

    // The open descriptor, blocking again; the reader closes it.
    int descriptor() const { return m_fd; }
    // What fstat said of the file when it was opened.
    const struct stat &status() const { return m_status; }

    // Reads from the current position to the end; a file larger than maxBytes, also one
    // that grows past it while it is read, is refused with tooLarge as the reason.
    QByteArray readAll(qint64 maxBytes, const QString &tooLarge);
    // Reads from the current position until the end or maxBytes, whichever comes first:
    // the head of a file that may be of any length.
    QByteArray readUpTo(qint64 maxBytes);

    // Opens and reads path whole: the common case.
    static QByteArray read(const QString &path, qint64 maxBytes, const QString &tooLarge);

    static inline const QString DefaultFailure = QStringLiteral("Не удалось прочитать файл %1: %2");
    // "Не удалось прочитать файл PATH: REASON".
    [[noreturn]] static void fail(const QString &path, const QString &reason);

private:
    void open(int folder, const QString &name, int openFlags);
    [[noreturn]] void refuse(const QString &reason) const;

    QString m_path;
    QString m_failure;
    int m_fd = -1;
    struct stat m_status {};
};

} // namespace pelorin
