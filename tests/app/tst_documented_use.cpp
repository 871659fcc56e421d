// What the manual page, --help and the README say of the command line holds for the built
// program: their examples run as shown, --help and --version answer whatever follows them and
// what stands before them is refused, and every option --help lists is in the manual page.
#include "tests/support/program_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::ProgramRun;
using TestSupport::runProgram;

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return QString::fromUtf8(file.readAll());
}

QString manualPage() {
    return readText(QStringLiteral(TALOREN_MANUAL_PAGE));
}

QString helpText() {
    return QString::fromUtf8(runProgram({"--help"}).out);
}

// The command lines of the examples, as words, without the program's name.
QList<QStringList> examples(const QString& source) {
    QString text;
    QRegularExpression line;
    if (source == "manual page") {
        // The lines between .EX and .EE, with roff's "\-" as the dash it prints.
        static const QRegularExpression block(R"(\.EX\n(.*?)\n\.EE)",
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = block.globalMatch(manualPage()); it.hasNext();) {
            text += "  " + it.next().captured(1).replace("\\-", "-") + "\n";
        }
    } else if (source == "--help") {
        text = helpText().section("Examples:\n", 1).section("\n\n", 0, 0);
    } else {
        text = readText(QStringLiteral(TALOREN_SOURCE_DIR "/README.md"));
    }
    QList<QStringList> commands;
    static const QRegularExpression command(R"(^\s+taloren (--ph .*)$)",
                                            QRegularExpression::MultilineOption);
    for (auto it = command.globalMatch(text); it.hasNext();) {
        commands << it.next().captured(1).split(' ', Qt::SkipEmptyParts);
    }
    return commands;
}

} // namespace

class TestDocumentedUse : public QObject {
    Q_OBJECT

private slots:
    void examplesRunAsShown_data();
    void examplesRunAsShown();
    void helpAndVersionAnswerWhateverFollows_data();
    void helpAndVersionAnswerWhateverFollows();
    void manualPageSaysTheSame();
    void manualPageListsEveryOptionOfHelp();
};

void TestDocumentedUse::examplesRunAsShown_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("manual page") << "manual page";
    QTest::newRow("--help") << "--help";
    QTest::newRow("README") << "README";
}

void TestDocumentedUse::examplesRunAsShown() {
    QFETCH(QString, source);

    const QList<QStringList> commands = examples(source);
    // Two examples: the recipe as text, and the printed page as PDF.
    QCOMPARE(commands.size(), 2);
    for (QStringList arguments : commands) {
        QTemporaryDir folder;
        const int pdf = arguments.indexOf("--pdf");
        if (pdf >= 0) {
            arguments[pdf + 1] = folder.filePath(arguments[pdf + 1]);
        }
        const ProgramRun run = runProgram(arguments);
        QVERIFY2(run.finished, "no answer");
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        if (pdf >= 0) {
            QVERIFY(QFile(arguments[pdf + 1]).size() > 0);
        } else {
            QVERIFY2(run.out.contains("\nRecipe for MES buffer:\nTo obtain 100 ml of 50 mM MES"),
                     run.out.constData());
        }
    }
}

void TestDocumentedUse::helpAndVersionAnswerWhateverFollows_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outStart");

    QTest::newRow("--help extra") << QStringList{"--help", "extra"} << 0 << "Usage: taloren";
    QTest::newRow("--version --bogus") << QStringList{"--version", "--bogus"} << 0 << "taloren ";
    QTest::newRow("--help after a refused value")
        << QStringList{"--ph", "14", "--help"} << 0 << "Usage: taloren";
    QTest::newRow("extra --help") << QStringList{"extra", "--help"} << 2 << "";
    QTest::newRow("--bogus --version") << QStringList{"--bogus", "--version"} << 2 << "";
}

void TestDocumentedUse::helpAndVersionAnswerWhateverFollows() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outStart);

    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.finished, "no answer");
    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(outStart.isEmpty() ? out.isEmpty() : out.startsWith(outStart), qPrintable(out));
    QCOMPARE(run.err.isEmpty(), exitCode == 0);
}

void TestDocumentedUse::manualPageSaysTheSame() {
    // Roff's line breaks are spaces to the reader.
    const QString page = manualPage().replace('\n', ' ');
    QVERIFY(page.contains("answer whatever follows them on the command line"));
    QVERIFY(page.contains("an option without its value or an argument (before any \\-\\-help or "
                          "\\-\\-version)"));
    QVERIFY(helpText().contains("--help and --version answer whatever follows them."));
}

void TestDocumentedUse::manualPageListsEveryOptionOfHelp() {
    const QString page = manualPage();
    static const QRegularExpression option(R"(^ {6}(--[a-z]+))",
                                           QRegularExpression::MultilineOption);
    QStringList listed;
    for (auto it = option.globalMatch(helpText()); it.hasNext();) {
        listed << it.next().captured(1);
    }
    QVERIFY(listed.size() >= 9);
    for (const QString& name : listed) {
        // ".B \-\-json" or ".BI \-\-ph " pH"" in roff.
        const QString roff = QString(name).replace("-", "\\-");
        QVERIFY2(page.contains(
                     QRegularExpression("^\\.BI? " + QRegularExpression::escape(roff) + "( |$)",
                                        QRegularExpression::MultilineOption)),
                 qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestDocumentedUse)

#include "tst_documented_use.moc"
