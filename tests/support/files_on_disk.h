#pragma once

// Files in a test's temporary folders: what a file holds, a file written, which file a name is,
// and every name a folder holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <sys/stat.h>

namespace TestSupport {

// The file's bytes, or "(unreadable)", which no file of a test holds.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Writes the file whole; a failure fails the test.
inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The inode the name leads to (through links), or 0 where there is none: whether a file was
// replaced or written in place.
inline ino_t inodeOf(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Every name in the folder: hidden ones, FIFOs, sockets and broken links too.
inline QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace TestSupport
