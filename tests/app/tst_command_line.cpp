// The command line as the program reads it before Qt starts, and the display check that follows.
#include "app/command_line.h"
#include "app/display_check.h"

#include <QTest>
#include <string>
#include <vector>

using App::CommandLine;
using App::CommandLineRequest;
using App::DisplayEnvironment;
using App::Refusal;

Q_DECLARE_METATYPE(App::CommandLineRequest)
Q_DECLARE_METATYPE(App::Refusal)

namespace {

CommandLine readArguments(const QStringList& arguments) {
    std::vector<std::string> owned{"taloren"};
    for (const QString& argument : arguments)
        owned.push_back(argument.toStdString());
    return App::readCommandLine(std::vector<std::string_view>(owned.begin(), owned.end()));
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refusalNamesTheArgumentAndHintsAtHelp_data();
    void refusalNamesTheArgumentAndHintsAtHelp();
    void helpListsTheOptions();
    void missingDisplay_data();
    void missingDisplay();
};

void TestCommandLine::reads_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest>("request");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("offending");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("displayGiven");

    const auto start = CommandLineRequest::Start;
    const auto refuse = CommandLineRequest::Refuse;
    QTest::newRow("none") << QStringList{} << start << Refusal::None << ""
                          << "" << false;
    QTest::newRow("help") << QStringList{"--help"} << CommandLineRequest::ShowHelp << Refusal::None
                          << ""
                          << "" << false;
    QTest::newRow("version") << QStringList{"--version"} << CommandLineRequest::ShowVersion
                             << Refusal::None << ""
                             << "" << false;
    // The first answer wins, as GNU programs do with --help --version.
    QTest::newRow("version after a Qt option")
        << QStringList{"-platform", "offscreen", "--version"} << CommandLineRequest::ShowVersion
        << Refusal::None << ""
        << "" << false;
    QTest::newRow("unknown long") << QStringList{"--frobnicate"} << refuse << Refusal::UnknownOption
                                  << "--frobnicate"
                                  << "" << false;
    QTest::newRow("unknown short") << QStringList{"-x"} << refuse << Refusal::UnknownOption << "-x"
                                   << "" << false;
    // Only the whole word is ours; GNU-style abbreviations would clash with Qt's options.
    QTest::newRow("abbreviated") << QStringList{"--vers"} << refuse << Refusal::UnknownOption
                                 << "--vers"
                                 << "" << false;
    QTest::newRow("single dash help")
        << QStringList{"-help"} << refuse << Refusal::UnknownOption << "-help"
        << "" << false;
    QTest::newRow("unknown after a good one")
        << QStringList{"-reverse", "--bogus"} << refuse << Refusal::UnknownOption << "--bogus"
        << "" << false;
    QTest::newRow("operand") << QStringList{"recipe.txt"} << refuse << Refusal::UnexpectedArgument
                             << "recipe.txt"
                             << "" << false;
    QTest::newRow("lone dash") << QStringList{"-"} << refuse << Refusal::UnexpectedArgument << "-"
                               << "" << false;
    QTest::newRow("value missing")
        << QStringList{"-platform"} << refuse << Refusal::MissingValue << "-platform"
        << "" << false;
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"} << start << Refusal::None
                              << ""
                              << "offscreen" << false;
    QTest::newRow("platform with two dashes")
        << QStringList{"--platform", "minimal"} << start << Refusal::None << ""
        << "minimal" << false;
    QTest::newRow("last platform wins")
        << QStringList{"-platform", "xcb", "-platform", "offscreen"} << start << Refusal::None << ""
        << "offscreen" << false;
    // A value is taken as it is, even when it looks like an option.
    QTest::newRow("value like an option")
        << QStringList{"-qwindowtitle", "--version"} << start << Refusal::None << ""
        << "" << false;
    QTest::newRow("display") << QStringList{"-display", ":1"} << start << Refusal::None << ""
                             << "" << true;
    QTest::newRow("style joined") << QStringList{"-style=fusion", "-stylesheet=a.qss"} << start
                                  << Refusal::None << ""
                                  << "" << false;
    QTest::newRow("platform joined") << QStringList{"-platform=offscreen"} << refuse
                                     << Refusal::UnknownOption << "-platform=offscreen"
                                     << "" << false;
    QTest::newRow("flags") << QStringList{"-reverse", "-nograb", "-widgetcount"} << start
                           << Refusal::None << ""
                           << "" << false;
}

void TestCommandLine::reads() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest, request);
    QFETCH(Refusal, refusal);
    QFETCH(QString, offending);
    QFETCH(QString, platform);
    QFETCH(bool, displayGiven);

    const CommandLine read = readArguments(arguments);
    QCOMPARE(read.request, request);
    QCOMPARE(read.refusal, refusal);
    QCOMPARE(QString::fromStdString(read.offending), offending);
    QCOMPARE(QString::fromStdString(read.platform), platform);
    QCOMPARE(read.displayGiven, displayGiven);
}

void TestCommandLine::refusalNamesTheArgumentAndHintsAtHelp_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("unknown") << "--frobnicate"
                             << "taloren: unknown option '--frobnicate'";
    QTest::newRow("missing value") << "-style"
                                   << "taloren: option '-style' requires a value";
    QTest::newRow("operand") << "file"
                             << "taloren: unexpected argument 'file'";
}

void TestCommandLine::refusalNamesTheArgumentAndHintsAtHelp() {
    QFETCH(QString, argument);
    QFETCH(QString, firstLine);

    const QString text = QString::fromStdString(App::refusalText(readArguments({argument})));
    QCOMPARE(text, firstLine + "\nTry 'taloren --help' for more information.\n");
}

void TestCommandLine::helpListsTheOptions() {
    const QString help = QString::fromStdString(App::helpText());
    QVERIFY(help.startsWith("Usage: taloren [OPTION]...\n"));
    for (const char* option : {"--help", "--version", "-platform NAME", "-display DISPLAY"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.endsWith('\n'));
}

void TestCommandLine::missingDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QString>("missing"); // empty: Qt may start

    const QString neither = "DISPLAY and WAYLAND_DISPLAY are not set";
    QTest::newRow("nothing at all") << QStringList{} << ""
                                    << ""
                                    << "" << false << neither;
    QTest::newRow("X session") << QStringList{} << ""
                               << ":0"
                               << "" << false << "";
    QTest::newRow("Wayland session") << QStringList{} << ""
                                     << ""
                                     << "wayland-1" << false << "";
    QTest::newRow("Wayland default socket") << QStringList{} << ""
                                            << ""
                                            << "" << true << "";
    QTest::newRow("display option") << QStringList{"-display", ":3"} << ""
                                    << ""
                                    << "" << false << "";
    QTest::newRow("offscreen option") << QStringList{"-platform", "offscreen"} << ""
                                      << ""
                                      << "" << false << "";
    QTest::newRow("offscreen environment") << QStringList{} << "offscreen"
                                           << ""
                                           << "" << false << "";
    // The option overrides the environment, as in Qt.
    QTest::newRow("option over environment") << QStringList{"-platform", "xcb"} << "offscreen"
                                             << ""
                                             << "" << false << "DISPLAY is not set";
    QTest::newRow("xcb without DISPLAY") << QStringList{} << "xcb"
                                         << ""
                                         << "wayland-0" << true << "DISPLAY is not set";
    QTest::newRow("xcb with plugin options") << QStringList{} << "xcb:nograb"
                                             << ":0"
                                             << "" << false << "";
    QTest::newRow("wayland without a socket") << QStringList{} << "wayland"
                                              << ":0"
                                              << "" << false << "WAYLAND_DISPLAY is not set";
    QTest::newRow("wayland-egl") << QStringList{} << "wayland-egl"
                                 << ""
                                 << "w" << false << "";
    QTest::newRow("list, second has its display") << QStringList{} << "wayland;xcb"
                                                  << ":0"
                                                  << "" << false << "";
    QTest::newRow("list, neither") << QStringList{} << "wayland;xcb"
                                   << ""
                                   << "" << false << neither;
    QTest::newRow("list ending in offscreen") << QStringList{} << "xcb;offscreen"
                                              << ""
                                              << "" << false << "";
}

void TestCommandLine::missingDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, waylandSocket);
    QFETCH(QString, missing);

    const DisplayEnvironment environment{qpaPlatform.toStdString(), display.toStdString(),
                                         waylandDisplay.toStdString(), waylandSocket};
    const std::optional<std::string> found =
        App::missingDisplay(readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), missing);
}

QTEST_APPLESS_MAIN(TestCommandLine)

#include "tst_command_line.moc"
