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

// The same for arguments as raw bytes, which need not be UTF-8.
CommandLine readBytes(const QByteArray& argument) {
    const std::string bytes = argument.toStdString();
    return App::readCommandLine({"taloren", bytes});
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refusalNamesTheArgumentAndHintsAtHelp_data();
    void refusalNamesTheArgumentAndHintsAtHelp();
    void refusalShowsOnlyPrintableText_data();
    void refusalShowsOnlyPrintableText();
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

// Bytes a terminal would act on or could not show are written as \xNN, each byte of a
// character on its own; printable UTF-8 is shown as it was given.
void TestCommandLine::refusalShowsOnlyPrintableText_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("firstLine");

    QTest::newRow("escape sequence in an option")
        << QByteArray("--\x1b[31mred") << QByteArray("taloren: unknown option '--\\x1b[31mred'");
    QTest::newRow("screen clearing operand")
        << QByteArray("\x1b[2J\x1b[H")
        << QByteArray("taloren: unexpected argument '\\x1b[2J\\x1b[H'");
    QTest::newRow("window title sequence in a joined value")
        << QByteArray("-platform=\x1b]0;owned\x07")
        << QByteArray("taloren: unknown option '-platform=\\x1b]0;owned\\x07'");
    QTest::newRow("tab, line feed, carriage return, DEL")
        << QByteArray("--a\tb\nc\rd\x7f")
        << QByteArray("taloren: unknown option '--a\\x09b\\x0ac\\x0dd\\x7f'");
    QTest::newRow("C1 control sequence introducer in UTF-8")
        << QByteArray("--\xc2\x9bJ") << QByteArray("taloren: unknown option '--\\xc2\\x9bJ'");
    QTest::newRow("right-to-left override")
        << QByteArray("--\xe2\x80\xaetxt.exe")
        << QByteArray("taloren: unknown option '--\\xe2\\x80\\xaetxt.exe'");
    QTest::newRow("zero-width space")
        << QByteArray("--hel\xe2\x80\x8bp")
        << QByteArray("taloren: unknown option '--hel\\xe2\\x80\\x8bp'");
    QTest::newRow("Latin-1, not UTF-8")
        << QByteArray("--Ma\xdf") << QByteArray("taloren: unknown option '--Ma\\xdf'");
    QTest::newRow("bytes that never start UTF-8")
        << QByteArray("--\xff\xfe\x80")
        << QByteArray("taloren: unknown option '--\\xff\\xfe\\x80'");
    QTest::newRow("overlong slash")
        << QByteArray("--\xc0\xaf") << QByteArray("taloren: unknown option '--\\xc0\\xaf'");
    QTest::newRow("surrogate") << QByteArray("--\xed\xa0\x80")
                               << QByteArray("taloren: unknown option '--\\xed\\xa0\\x80'");
    QTest::newRow("above U+10FFFF")
        << QByteArray("--\xf4\x90\x80\x80")
        << QByteArray("taloren: unknown option '--\\xf4\\x90\\x80\\x80'");
    QTest::newRow("sequence cut off by the end")
        << QByteArray("--x\xe2\x82") << QByteArray("taloren: unknown option '--x\\xe2\\x82'");
    QTest::newRow("sequence cut off by a letter")
        << QByteArray("--\xe2\x82x") << QByteArray("taloren: unknown option '--\\xe2\\x82x'");
    QTest::newRow("printable UTF-8 as given")
        << QByteArray("--Ma\xc3\x9f=\xe2\x82\xac\xf0\x9f\xa7\xaa")
        << QByteArray("taloren: unknown option '--Ma\xc3\x9f=\xe2\x82\xac\xf0\x9f\xa7\xaa'");
    QTest::newRow("backslash and quote as given")
        << QByteArray("--a\\x1b'") << QByteArray("taloren: unknown option '--a\\x1b''");
}

void TestCommandLine::refusalShowsOnlyPrintableText() {
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, firstLine);

    const std::string text = App::refusalText(readBytes(argument));
    QCOMPARE(QByteArray::fromStdString(text),
             firstLine + "\nTry 'taloren --help' for more information.\n");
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
