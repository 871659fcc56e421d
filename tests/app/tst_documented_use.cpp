// What the manual page, --help and the README say of the command line holds for the built
// program: their examples run as shown, --help and --version answer whatever follows them and
// what stands before them is refused, every option --help lists is in the manual page, and so
// is every JSON key and CSV column the answers hold.
#include "tests/support/program_run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    static const QRegularExpression command(R"(^\s+taloren (--(?:ph|list)\b.*)$)",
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
    void manualPageNamesEveryJsonKeyAndCsvColumn_data();
    void manualPageNamesEveryJsonKeyAndCsvColumn();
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
    // Four examples: the recipe as text, the printed page as PDF, every entry's recipe as CSV,
    // the table.
    QCOMPARE(commands.size(), 4);
    QStringList kinds;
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
            kinds << "pdf";
            QVERIFY(QFile(arguments[pdf + 1]).size() > 0);
        } else if (arguments.contains("--list")) {
            kinds << "table";
            QVERIFY2(run.out.startsWith(" 1  Maleate ") && run.out.count('\n') == 34,
                     run.out.constData());
        } else if (arguments.contains("--csv")) {
            kinds << "csv";
            QVERIFY2(run.out.startsWith("pH,concentration_mM,volume_ml,position,name,") &&
                         run.out.count("\r\n") > 2,
                     run.out.constData());
        } else {
            kinds << "text";
            QVERIFY2(run.out.contains("\nRecipe for MES buffer:\nTo obtain 100 ml of 50 mM MES"),
                     run.out.constData());
        }
    }
    QCOMPARE(kinds, (QStringList{"text", "pdf", "csv", "table"}));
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
    // GNU's rules for long options, in all three.
    const QString readme =
        readText(QStringLiteral(TALOREN_SOURCE_DIR "/README.md")).replace('\n', ' ');
    const QString help = helpText().replace('\n', ' ');
    QVERIFY(page.contains("shortened to any prefix that names it alone"));
    QVERIFY(help.contains("shortened to a prefix that names it alone (--conc)"));
    QVERIFY(readme.contains("`--conc` is `--concentration`"));
    QVERIFY(page.contains(".B \\-\\- ends the options"));
    QVERIFY(help.contains("\"--\" ends the options"));
    QVERIFY(readme.contains("`--` ends the options"));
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

void TestDocumentedUse::manualPageNamesEveryJsonKeyAndCsvColumn_data() {
    QTest::addColumn<QStringList>("arguments");

    const QStringList recipe{"--ph", "6.5", "--concentration", "50", "--volume", "100"};
    QTest::newRow("recipe as JSON") << recipe + QStringList{"--json"};
    QTest::newRow("every recipe as JSON") << recipe + QStringList{"--all", "--json"};
    QTest::newRow("recipe as CSV") << recipe + QStringList{"--csv"};
    const QStringList warm{"--temperature", "37"};
    QTest::newRow("every recipe at 37 °C as JSON")
        << recipe + warm + QStringList{"--all", "--json"};
    QTest::newRow("recipe at 37 °C as CSV") << recipe + warm + QStringList{"--csv"};
    QTest::newRow("table as JSON") << QStringList{"--list", "--json"};
    QTest::newRow("table as CSV") << QStringList{"--list", "--csv"};
    // PLATE stands for a file of questions, one of them refused.
    QTest::newRow("batch as JSON") << QStringList{"--batch", "PLATE", "--json"};
    QTest::newRow("batch of every entry as JSON")
        << QStringList{"--batch", "PLATE", "--json", "--all"};
    QTest::newRow("batch as CSV") << QStringList{"--batch", "PLATE", "--csv"};
}

// What a script reads is described where a scientist looks it up: every key of the JSON, at
// every depth, and every column of the CSV, in bold in the manual page.
void TestDocumentedUse::manualPageNamesEveryJsonKeyAndCsvColumn() {
    QFETCH(QStringList, arguments);

    QTemporaryDir folder;
    const QString plate = folder.filePath("plate.csv");
    if (arguments.contains("PLATE")) {
        QFile file(plate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pH,concentration_mM,volume_ml,entry\n6.5,50,100,3\n14,50,100,\n");
        file.close();
        arguments.replaceInStrings("PLATE", plate);
    }
    const ProgramRun run = runProgram(arguments);
    QCOMPARE(run.exitCode, arguments.contains(plate) ? 1 : 0);
    QStringList names;
    if (arguments.contains("--csv")) {
        names = QString::fromUtf8(run.out).section("\r\n", 0, 0).split(',');
    } else {
        QList<QJsonValue> pending{QJsonDocument::fromJson(run.out).isArray()
                                      ? QJsonValue(QJsonDocument::fromJson(run.out).array())
                                      : QJsonValue(QJsonDocument::fromJson(run.out).object())};
        while (!pending.isEmpty()) {
            const QJsonValue value = pending.takeFirst();
            if (value.isArray()) {
                for (const QJsonValue& element : value.toArray()) {
                    pending << element;
                }
            } else if (value.isObject()) {
                const QJsonObject object = value.toObject();
                for (auto it = object.begin(); it != object.end(); ++it) {
                    names << it.key();
                    pending << it.value();
                }
            }
        }
    }
    QVERIFY(names.size() >= 5);
    const QString page = manualPage();
    for (const QString& name : names) {
        // ".B mass_g", ".BR mass_g ," or "\fBmass_g\fR" in roff.
        const QRegularExpression bold("(^\\.BR? |\\\\fB)" + QRegularExpression::escape(name) +
                                          "([ ,.;)]|\\\\f|$)",
                                      QRegularExpression::MultilineOption);
        QVERIFY2(page.contains(bold), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestDocumentedUse)

#include "tst_documented_use.moc"
