#include "app/platform_start_guard.h"

#include "app/command_line.h"
#include "app/printable_text.h"
#include "product_facts.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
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

std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> messages;
    return messages;
}

std::string textOf(const char* value) {
    return value != nullptr ? value : "";
}

std::string displayInUse() {
    const std::string x = textOf(std::getenv("DISPLAY"));
    const std::string wayland = textOf(std::getenv("WAYLAND_DISPLAY"));
    if (!x.empty()) {
        return "DISPLAY '" + printableText(x) + "'";
    }
    if (!wayland.empty()) {
        return "WAYLAND_DISPLAY '" + printableText(wayland) + "'";
    }
    return "the display";
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open a display: %s does not answer\n", Product::executable,
                     displayInUse().c_str());
        std::fflush(stderr);
        // Not exit(): the QApplication is half built, and its statics must not be torn down.
        std::_Exit(exitNoDisplay);
    }
    heldMessages().push_back({type, textOf(context.category), textOf(context.file),
                              textOf(context.function), context.line, text});
}

} // namespace

PlatformStartGuard::PlatformStartGuard() : previous_(qInstallMessageHandler(holdMessage)) {}

PlatformStartGuard::~PlatformStartGuard() {
    started();
}

void PlatformStartGuard::started() {
    if (!active_) {
        return;
    }
    active_ = false;
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : heldMessages()) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages().clear();
}

} // namespace App
