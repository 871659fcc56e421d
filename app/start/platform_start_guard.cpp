#include "app/start/platform_start_guard.h"

#include "app/answer/printable_text.h"
#include "app/start/command_line.h"
#include "app/start/display_check.h"
#include "product_facts.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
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

// What the handler, a plain function, needs to know while the guard is up.
struct GuardState {
    QtMessageHandler previous = nullptr;
    CommandLine commandLine;
    DisplayEnvironment environment;
    std::vector<HeldMessage> held;
    int realStderr = -1; // the program's stderr, while fd 2 writes into `captured`
    int captured = -1;   // an in-memory file: it never fills up and never blocks a writer
};

GuardState& state() {
    static GuardState guard;
    return guard;
}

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
    }
}

// Puts the program's stderr back; what was written meanwhile.
std::string releaseStderr() {
    GuardState& guard = state();
    if (guard.captured == -1) {
        return {};
    }
    std::fflush(stderr);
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

// The one line of a failed start, with what libraries wrote meanwhile after it; then out,
// without exit(): the QApplication may be half built, and its statics must not be torn down.
[[noreturn]] void failStart(const std::string& what, const std::string& written) {
    const std::string details = oneLine(written, "; ");
    std::fprintf(stderr, "%s: %s%s\n", Product::executable, what.c_str(),
                 details.empty() ? "" : (" (" + details + ")").c_str());
    std::fflush(stderr);
    std::_Exit(exitNoDisplay);
}

// The platform Qt was asked for, as "on the platform 'linuxfb'"; empty for Qt's own choice.
std::string askedPlatform() {
    const GuardState& guard = state();
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = !guard.commandLine.platform.empty() ? guard.commandLine.platform
                                 : chosen != nullptr                 ? std::string(chosen)
                                                                     : std::string();
    return platform.empty() ? std::string() : " on the platform '" + printableText(platform) + "'";
}

// Qt's words for a plugin that is not there, and for the list of those that are.
constexpr std::string_view notFound = "Could not find the Qt platform plugin \"";
constexpr std::string_view installed = "Available platform plugins are: ";

// Why no platform plugin started, in one line.
std::string whyNoPlugin(const std::vector<std::string>& texts, const std::string& fatal) {
    if (const std::optional<std::string> unanswered =
            unansweredDisplays(texts, state().commandLine, state().environment)) {
        return "cannot open a display: " + *unanswered;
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

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    GuardState& guard = state();
    if (type != QtFatalMsg) {
        guard.held.push_back({type, textOf(context.category), textOf(context.file),
                              textOf(context.function), context.line, text});
        return;
    }
    std::vector<std::string> texts;
    for (const HeldMessage& message : guard.held) {
        texts.push_back(message.text.toStdString());
    }
    const std::string written = releaseStderr();
    failStart(whyNoPlugin(texts, text.toStdString()), written);
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const CommandLine& commandLine) {
    GuardState& guard = state();
    guard.commandLine = commandLine;
    guard.environment = DisplayEnvironment::ofThisProcess();
    guard.previous = qInstallMessageHandler(holdMessage);
    captureStderr();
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
    std::fwrite(written.data(), 1, written.size(), stderr);
    passHeldMessagesOn();
}

} // namespace App
