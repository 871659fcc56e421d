#pragma once

// Comma-separated values as a script reads them: Python's csv module, strict (a quoting fault is
// an error), with every record required to end in CR LF.

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace TestSupport {

// The records of a CSV answer, or a record holding "(unreadable)" and the reason.
inline QList<QStringList> csvRecords(const QByteArray& out) {
    QProcess reader;
    reader.start(QStandardPaths::findExecutable("python3"),
                 {"-c", "import csv, io, json, sys\n"
                        "lines = io.TextIOWrapper(sys.stdin.buffer, newline='')\n"
                        "json.dump(list(csv.reader(lines, strict=True)), sys.stdout)\n"});
    if (!reader.waitForStarted()) {
        return {{"(unreadable)", "no python3"}};
    }
    reader.write(out);
    reader.closeWriteChannel();
    reader.waitForFinished();
    if (reader.exitCode() != 0) {
        return {{"(unreadable)", QString::fromUtf8(reader.readAllStandardError())}};
    }
    QList<QStringList> records;
    for (const QJsonValue& record :
         QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
        records << record.toVariant().toStringList();
    }
    if (!out.endsWith("\r\n") || QByteArray(out).replace("\r\n", "").contains('\n') ||
        out.count("\r\n") != records.size()) {
        return {{"(unreadable)", "records not ended by CR LF"}};
    }
    return records;
}

} // namespace TestSupport
