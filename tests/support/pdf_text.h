#pragma once

// A PDF's text as pdftotext (poppler-utils) reads it in its layout: the lines in order, the
// blanks between words evened out, empty lines left out. Nothing when pdftotext does not finish
// within 30 seconds.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace TestSupport {

inline QStringList pdfTextLines(const QString& pdf) {
    QProcess process;
    process.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    QStringList lines;
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        line = line.simplified();
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

} // namespace TestSupport
