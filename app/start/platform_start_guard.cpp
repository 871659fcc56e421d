#include "app/start/platform_start_guard.h"

#include "app/answer/printable_text.h"
#include "app/start/command_line.h"
#include "app/start/display_answer.h"
#include "app/start/display_check.h"
#include "product_facts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace App {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

// The signals of a crash or an abort, which end the process with what is held unseen.
constexpr std::array fatalSignals{SIGABRT, SIGSEGV, SIGBUS, SIGILL};

// What the handler, a plain function, needs to know while the guard is up.
struct GuardState {
    QtMessageHandler previous = nullptr;
    CommandLine commandLine;
    DisplayEnvironment environment;
    std::string platform;                  // the platform asked for, as the user gave it
    std::vector<std::string> silentBefore; // displays that did not answer before Qt started
    std::optional<bool> xAnswered;         // whether the X server answered, where it was asked
    std::vector<HeldMessage> held;
    int realStderr = -1; // the program's stderr, while fd 2 writes into `captured`
    int captured = -1;   // an in-memory file: it never fills up and never blocks a writer
    // Qt's count of the warnings and criticals before the one it makes fatal (QT_FATAL_WARNINGS,
    // QT_FATAL_CRITICALS: the n-th is fatal, 0 none), kept alongside Qt's own.
    int warningsToFatal = 0;
    int criticalsToFatal = 0;
};

GuardState& state() {
    static GuardState guard;
    return guard;
}

// The same two descriptors for a signal handler, which may read only lock-free atomics, and the
// actions the guard's handler took the place of.
std::atomic<int> capturedForSignal{-1};
std::atomic<int> realStderrForSignal{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::array<struct sigaction, fatalSignals.size()> previousActions{};

std::string textOf(const char* value) {
    return value != nullptr ? value : "";
}

// From here on, what is written to fd 2 is held in memory.
void captureStderr() {
    GuardState& guard = state();
    std::fflush(stderr);
    guard.captured = memfd_create("taloren-start-messages", MFD_CLOEXEC);
    if (guard.captured == -1) {
        return;
    }
    guard.realStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (guard.realStderr == -1 || dup2(guard.captured, STDERR_FILENO) == -1) {
        close(guard.captured);
        guard.captured = -1;
        return;
    }
    realStderrForSignal = guard.realStderr;
    capturedForSignal = guard.captured;
}

// Puts the program's stderr back; what was written meanwhile.
std::string releaseStderr() {
    GuardState& guard = state();
    if (guard.captured == -1) {
        return {};
    }
    std::fflush(stderr);
    capturedForSignal = -1;
    dup2(guard.realStderr, STDERR_FILENO);
    close(guard.realStderr);
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t got; (got = pread(guard.captured, buffer, sizeof buffer, offset)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    close(guard.captured);
    guard.captured = -1;
    return text;
}

// A crash or an abort while stderr is held: what was written goes to the real stderr, which is
// put back, and the signal is raised again with the action that was there before. Only calls
// that are safe in a signal handler.
extern "C" void handOverHeldText(int signal) {
    const int captured = capturedForSignal.exchange(-1);
    const int realStderr = realStderrForSignal.load();
    if (captured != -1 && realStderr != -1) {
        char buffer[4096];
        off_t offset = 0;
        for (ssize_t got; (got = pread(captured, buffer, sizeof buffer, offset)) > 0;) {
            for (ssize_t sent = 0, wrote; sent < got; sent += wrote) {
                wrote = write(realStderr, buffer + sent, static_cast<std::size_t>(got - sent));
                if (wrote <= 0) {
                    break;
                }
            }
            offset += got;
        }
        dup2(realStderr, STDERR_FILENO);
    }
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        if (fatalSignals[i] == signal) {
            sigaction(signal, &previousActions[i], nullptr);
        }
    }
    // Blocked until the handler returns; then the action put back takes it.
    raise(signal);
}

void handFatalSignals() {
    struct sigaction action {};
    action.sa_handler = handOverHeldText;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    }
}

void restoreFatalSignals() {
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], &previousActions[i], nullptr);
    }
}

// Qt's reading of QT_FATAL_WARNINGS and QT_FATAL_CRITICALS: unset or empty is never, a number is
// the count, anything else the first.
int fatalCount(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) {
        return 0;
    }
    bool isNumber = false;
    const int count = value.toInt(&isNumber, 0);
    return isNumber ? count : 1;
}

// Whether Qt aborts after this message, counted as Qt counts.
bool qtMakesFatal(QtMsgType type) {
    GuardState& guard = state();
    int* count = type == QtWarningMsg    ? &guard.warningsToFatal
                 : type == QtCriticalMsg ? &guard.criticalsToFatal
                                         : nullptr;
    if (count == nullptr || *count == 0) {
        return false;
    }
    return (*count)-- == 1;
}

// Whether the user asked Qt for messages on its work, which the guard passes on.
bool diagnosticsAsked() {
    return qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") > 0 ||
           !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") ||
           fatalCount("QT_FATAL_WARNINGS") != 0 || fatalCount("QT_FATAL_CRITICALS") != 0;
}

// Each line of `text` printable, on a line of its own on stderr.
void writeLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line = printableText(text.substr(0, end)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// The held messages, as Qt would format them (QT_MESSAGE_PATTERN), printable.
void writeHeldMessages() {
    GuardState& guard = state();
    for (const HeldMessage& message : guard.held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        writeLines(qFormatLogMessage(message.type, context, message.text).toStdString());
    }
    guard.held.clear();
    std::fflush(stderr);
}

// Lines of text from Qt or a library, printable and joined into one.
std::string oneLine(std::string_view text, std::string_view separator) {
    std::string line;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view part = text.substr(0, end);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\r')) {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            line += (line.empty() ? "" : std::string(separator)) + printableText(part);
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return line;
}

// The one line of a failed start, with what libraries wrote meanwhile after it, and Qt's messages
// where the user asked for them; then out, without exit(): the QApplication may be half built,
// and its statics must not be torn down.
[[noreturn]] void failStart(const std::string& what, const std::string& written) {
    const std::string details = oneLine(written, "; ");
    std::fprintf(stderr, "%s: %s%s\n", Product::executable, what.c_str(),
                 details.empty() ? "" : (" (" + details + ")").c_str());
    if (diagnosticsAsked()) {
        writeHeldMessages();
    }
    std::fflush(stderr);
    std::_Exit(exitNoDisplay);
}

// The platform Qt was asked for, as "on the platform 'linuxfb'"; empty for Qt's own choice.
std::string askedPlatform() {
    const std::string& platform = state().platform;
    return platform.empty() ? std::string() : " on the platform '" + printableText(platform) + "'";
}

// Why the library of the platform plugin `plugin` cannot be loaded, in the loader's words
// (a library it needs cut short, say); empty where it loads, or no plugin has the name.
std::string loaderReason(const std::string& plugin) {
    const QString key = QString::fromStdString(plugin);
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        for (const QString& file : platforms.entryList(QDir::Files)) {
            const QString path = platforms.filePath(file);
            if (!QLibrary::isLibrary(path)) {
                continue;
            }
            // The keys are read from the file, as Qt found the plugin, without loading it.
            const QJsonArray keys = QPluginLoader(path)
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            if (!keys.contains(key)) {
                continue;
            }
            if (dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL) == nullptr) {
                const char* reason = dlerror();
                return reason != nullptr ? reason : "";
            }
            return {};
        }
    }
    return {};
}

// Qt's words for a plugin that is not there, and for the list of those that are.
constexpr std::string_view notFound = "Could not find the Qt platform plugin \"";
constexpr std::string_view installed = "Available platform plugins are: ";

// Whether the display of a plugin answered when asked by the program itself: the X server
// before Qt started (a server that could not be asked is not blamed), the Wayland compositor now.
bool displayAnswers(std::string_view plugin) {
    if (plugin == "xcb") {
        return state().xAnswered.value_or(true);
    }
    return waylandCompositorListens(state().environment);
}

// Why no platform plugin started, in one line.
std::string whyNoPlugin(const std::vector<std::string>& texts, const std::string& fatal) {
    const GuardState& guard = state();
    if (const std::optional<std::string> unanswered = unansweredDisplays(
            texts, guard.commandLine, guard.environment, displayAnswers, guard.silentBefore)) {
        return "cannot open a display: " + *unanswered;
    }
    if (const std::string plugin = pluginNotStarted(texts); !plugin.empty()) {
        const std::string reason = loaderReason(plugin);
        return "cannot start: the window system's plugin '" + printableText(plugin) +
               (reason.empty() ? "' could not be started"
                               : "' could not be loaded: " + printableText(reason));
    }
    std::vector<std::string> missing;
    for (const std::string& text : texts) {
        if (text.starts_with(notFound)) {
            const std::string_view rest = std::string_view(text).substr(notFound.size());
            // Appended piece by piece: GCC 12 takes "'" + a temporary for an overlapping copy.
            std::string name = "'";
            name += printableText(rest.substr(0, rest.find('"')));
            name += '\'';
            missing.push_back(std::move(name));
        }
    }
    if (missing.empty()) {
        // Qt's first paragraph says what went wrong; its advice on reinstalling is left out.
        return "cannot start" + askedPlatform() + ": " +
               oneLine(std::string_view(fatal).substr(0, fatal.find("\n\n")), " ");
    }
    std::string line = "cannot start: no platform plugin " + missing.front();
    for (std::size_t i = 1; i < missing.size(); ++i) {
        line += ", nor " + missing[i];
    }
    if (const std::size_t list = fatal.find(installed); list != std::string::npos) {
        std::string names = oneLine(std::string_view(fatal).substr(list + installed.size()), " ");
        if (!names.empty() && names.back() == '.') {
            names.pop_back();
        }
        line += "; installed: " + names;
    }
    return line;
}

// Hands the held messages to the handler that was there before, and puts it back.
void passHeldMessagesOn() {
    GuardState& guard = state();
    qInstallMessageHandler(guard.previous);
    for (const HeldMessage& message : guard.held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    guard.held.clear();
}

// Qt aborts after this message, at the user's asking (QT_FATAL_WARNINGS): what is held goes out
// before it, printable, and the guard stands down.
void passOnBeforeAbort() {
    GuardState& guard = state();
    const std::string written = releaseStderr();
    restoreFatalSignals();
    qInstallMessageHandler(guard.previous);
    writeHeldMessages();
    writeLines(written);
    std::fflush(stderr);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    GuardState& guard = state();
    if (type != QtFatalMsg) {
        guard.held.push_back({type, textOf(context.category), textOf(context.file),
                              textOf(context.function), context.line, text});
        if (qtMakesFatal(type)) {
            passOnBeforeAbort();
        }
        return;
    }
    std::vector<std::string> texts;
    for (const HeldMessage& message : guard.held) {
        texts.push_back(message.text.toStdString());
    }
    const std::string written = releaseStderr();
    failStart(whyNoPlugin(texts, text.toStdString()), written);
}

// The X server Qt is to open is asked first whether it answers: Qt itself would wait for ever.
// One that does not is left out of the platforms Qt tries where others remain in the list
// (the fallback to Wayland beside it), in the arguments or the environment, whichever Qt reads;
// otherwise the start fails here.
void leaveOutSilentXServer(char** argv) {
    GuardState& guard = state();
    const std::string name = displayName("xcb", guard.commandLine, guard.environment);
    const std::string platform = !guard.commandLine.platform.empty()
                                     ? guard.commandLine.platform
                                     : textOf(std::getenv("QT_QPA_PLATFORM"));
    if (name.empty() || !namesPlugin(platform, "xcb")) {
        return;
    }
    guard.xAnswered = xServerAnswers(
        guard.commandLine.displayGiven ? guard.commandLine.display : "", xServerAnswerBound);
    if (guard.xAnswered.value_or(true)) {
        return;
    }
    const std::string rest = withoutPlugin(platform, "xcb");
    if (rest.empty()) {
        failStart("cannot open a display: " + name + " does not answer", releaseStderr());
    }
    guard.silentBefore.push_back(name);
    if (guard.commandLine.platform.empty()) {
        setenv("QT_QPA_PLATFORM", rest.c_str(), 1);
        return;
    }
    // Qt keeps pointers into argv for as long as it runs.
    static std::string platformArgument;
    platformArgument = rest;
    argv[guard.commandLine.platformArgument] = platformArgument.data();
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const CommandLine& commandLine, char** argv) {
    GuardState& guard = state();
    guard.commandLine = commandLine;
    guard.environment = DisplayEnvironment::ofThisProcess();
    guard.platform = !commandLine.platform.empty() ? commandLine.platform
                                                   : textOf(std::getenv("QT_QPA_PLATFORM"));
    guard.warningsToFatal = fatalCount("QT_FATAL_WARNINGS");
    guard.criticalsToFatal = fatalCount("QT_FATAL_CRITICALS");
    guard.previous = qInstallMessageHandler(holdMessage);
    captureStderr();
    handFatalSignals();
    leaveOutSilentXServer(argv);
}

PlatformStartGuard::~PlatformStartGuard() {
    standDown();
}

void PlatformStartGuard::started() {
    if (!active_) {
        return;
    }
    // A platform without a screen (linuxfb with no framebuffer) starts, but Qt aborts at the
    // first window.
    if (QGuiApplication::primaryScreen() == nullptr) {
        failStart("cannot start" + askedPlatform() + ": no screens available", releaseStderr());
    }
    standDown();
}

void PlatformStartGuard::standDown() {
    if (!active_) {
        return;
    }
    active_ = false;
    const std::string written = releaseStderr();
    restoreFatalSignals();
    std::fwrite(written.data(), 1, written.size(), stderr);
    passHeldMessagesOn();
}

} // namespace App
