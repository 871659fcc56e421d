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
    void displayOptionKeepsItsValue();
    void preferredPlatform_data();
    void preferredPlatform();
    void unansweredDisplays_data();
    void unansweredDisplays();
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
                                         waylandDisplay.toStdString(), waylandSocket,
                                         "/run/user/0"};
    const std::optional<std::string> found =
        App::missingDisplay(readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), missing);
}

void TestCommandLine::displayOptionKeepsItsValue() {
    const CommandLine read = readArguments({"-display", "lab:1", "-display", "host:2.0"});
    QVERIFY(read.displayGiven);
    QCOMPARE(QString::fromStdString(read.display), "host:2.0");
}

void TestCommandLine::preferredPlatform_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("preferred"); // empty: Qt's own choice

    // Qt alone would take Wayland here, where the compositor places every window.
    QTest::newRow("Wayland session with X11 beside it") << QStringList{} << ""
                                                        << ":0"
                                                        << "wayland-0"
                                                        << "xcb";
    QTest::newRow("X session") << QStringList{} << ""
                               << ":0"
                               << ""
                               << "xcb";
    QTest::newRow("-display beside Wayland") << QStringList{"-display", ":2"} << ""
                                             << ""
                                             << "wayland-0"
                                             << "xcb";
    QTest::newRow("Wayland alone") << QStringList{} << ""
                                   << ""
                                   << "wayland-0"
                                   << "";
    QTest::newRow("nothing at all") << QStringList{} << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("QT_QPA_PLATFORM kept") << QStringList{} << "wayland"
                                          << ":0"
                                          << "wayland-0"
                                          << "";
    QTest::newRow("-platform kept") << QStringList{"-platform", "wayland"} << ""
                                    << ":0"
                                    << "wayland-0"
                                    << "";
    QTest::newRow("-platform offscreen kept") << QStringList{"-platform", "offscreen"} << ""
                                              << ":0"
                                              << ""
                                              << "";
}

void TestCommandLine::preferredPlatform() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, preferred);

    const DisplayEnvironment environment{qpaPlatform.toStdString(), display.toStdString(),
                                         waylandDisplay.toStdString(), false, "/run/user/0"};
    const std::optional<std::string> found =
        App::preferredPlatform(readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), preferred);
}

void TestCommandLine::unansweredDisplays_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("waylandSocket");
    QTest::addColumn<QStringList>("qtMessages");
    QTest::addColumn<QString>("unanswered"); // empty: Qt's own messages go out

    const QString xcbFailed =
        R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)";
    const QString waylandFailed =
        R"(Could not load the Qt platform plugin "wayland" in "" even though it was found.)";
    const QString fatal = "This application failed to start because no Qt platform plugin "
                          "could be initialized.";
    QTest::newRow("X server gone")
        << QStringList{} << ":4711"
        << "" << false << QStringList{"could not connect to display :4711", xcbFailed, fatal}
        << "DISPLAY ':4711' does not answer";
    // Qt opens the display of the option, not that of the environment.
    QTest::newRow("-display named")
        << QStringList{"-display", "BAD"} << ":0"
        << "" << false << QStringList{xcbFailed, fatal} << "-display 'BAD' does not answer";
    QTest::newRow("compositor gone")
        << QStringList{} << ":0"
        << "wl-gone" << false << QStringList{"Failed to create wl_display", waylandFailed, fatal}
        << "WAYLAND_DISPLAY 'wl-gone' does not answer";
    QTest::newRow("default Wayland socket gone")
        << QStringList{} << ""
        << "" << true << QStringList{waylandFailed, fatal}
        << "the Wayland socket '/run/user/0/wayland-0' does not answer";
    // Qt's own order for a Wayland session: Wayland, then X11 without a display of its own.
    QTest::newRow("Qt tried X11 after Wayland")
        << QStringList{} << ""
        << "wl-gone" << false << QStringList{waylandFailed, xcbFailed, fatal}
        << "WAYLAND_DISPLAY 'wl-gone' does not answer";
    QTest::newRow("both gone")
        << QStringList{} << ":9"
        << "wl-gone" << false << QStringList{waylandFailed, xcbFailed, fatal}
        << "WAYLAND_DISPLAY 'wl-gone' does not answer, nor does DISPLAY ':9'";
    QTest::newRow("plugin not installed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not find the Qt platform plugin "nosuchplugin" in "")", fatal}
        << "";
    QTest::newRow("not installed, then X11 failed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not find the Qt platform plugin "wayland" in "")", xcbFailed, fatal}
        << "";
    QTest::newRow("plugin of another kind failed")
        << QStringList{} << ":0"
        << "" << false
        << QStringList{R"(Could not load the Qt platform plugin "eglfs" in "" even though it )"
                       R"(was found.)",
                       fatal}
        << "";
    QTest::newRow("no plugin named") << QStringList{} << ":0"
                                     << "" << false << QStringList{fatal} << "";
}

void TestCommandLine::unansweredDisplays() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, waylandSocket);
    QFETCH(QStringList, qtMessages);
    QFETCH(QString, unanswered);

    const DisplayEnvironment environment{"", display.toStdString(), waylandDisplay.toStdString(),
                                         waylandSocket, "/run/user/0"};
    std::vector<std::string> messages;
    for (const QString& message : qtMessages)
        messages.push_back(message.toStdString());
    const std::optional<std::string> found =
        App::unansweredDisplays(messages, readArguments(arguments), environment);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), unanswered);
}

QTEST_APPLESS_MAIN(TestCommandLine)

#include "tst_command_line.moc"
