#include "app/platform_start_guard.h"

#include "app/command_line.h"
#include "app/display_check.h"
#include "product_facts.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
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
};

GuardState& state() {
    static GuardState guard;
    return guard;
}

std::string textOf(const char* value) {
    return value != nullptr ? value : "";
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
    if (const std::optional<std::string> unanswered =
            unansweredDisplays(texts, guard.commandLine, guard.environment)) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", Product::executable,
                     unanswered->c_str());
    } else {
        // Qt says best what is wrong with its plugins; only the abort is left out. Printed
        // here in Qt's own manner, since Qt hands messages sent from within a handler on
        // without their category.
        guard.held.push_back({type, textOf(context.category), {}, {}, 0, text});
        for (const HeldMessage& message : guard.held) {
            const bool named = !message.category.empty() && message.category != "default";
            std::fprintf(stderr, "%s%s%s\n", named ? message.category.c_str() : "",
                         named ? ": " : "", message.text.toLocal8Bit().constData());
        }
    }
    std::fflush(stderr);
    // Not exit(): the QApplication is half built, and its statics must not be torn down.
    std::_Exit(exitNoDisplay);
}

} // namespace

PlatformStartGuard::PlatformStartGuard(int argc, const char* const* argv) {
    GuardState& guard = state();
    guard.commandLine = readCommandLine(std::vector<std::string_view>(argv, argv + argc));
    guard.environment = DisplayEnvironment::ofThisProcess();
    guard.previous = qInstallMessageHandler(holdMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    started();
}

void PlatformStartGuard::started() {
    if (!active_) {
        return;
    }
    active_ = false;
    passHeldMessagesOn();
}

} // namespace App
