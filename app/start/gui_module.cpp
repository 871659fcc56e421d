#include "app/start/gui_module.h"

#include "app/answer/printable_text.h"
#include "app/start/command_line.h"
#include "app/start/module_file.h"
#include "product_facts.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace App {

namespace {

constexpr const char* moduleName = "taloren-gui.so";

// What the module is loaded for, as the messages name it.
struct Purpose {
    const char* failure;  // "cannot load the window"
    const char* moduleIs; // "the window's module"
};

Purpose purposeOf(const CommandLine& commandLine) {
    if (commandLine.request == CommandLineRequest::AnswerRecipe) {
        return {"cannot write the PDF", "the module that writes the PDF"};
    }
    return {"cannot load the window", "the window's module"};
}

// Beside the program (the build tree), then in its private library folder, found from the
// program's own place so that an install under any prefix finds its module. Empty, with why in
// loadError, when there is none.
std::filesystem::path findModule(std::string& loadError) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        loadError = "cannot find the program's own place: " + failed.message();
        return {};
    }
    const std::filesystem::path here = program.parent_path();
    for (const std::filesystem::path& candidate :
         {here / moduleName, here / TALOREN_GUI_MODULE_DIR / moduleName}) {
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, failed))) {
            return candidate;
        }
    }
    loadError = std::string(moduleName) + " is neither beside the program nor in " +
                printableText((here / TALOREN_GUI_MODULE_DIR).lexically_normal().string());
    return {};
}

// The module's mark is the program's own.
bool isOfThisVersion(void* module) {
    const auto* mark = static_cast<const char* const*>(dlsym(module, "taloren_gui_version"));
    return mark != nullptr && *mark != nullptr && std::strcmp(*mark, Product::guiModuleMark) == 0;
}

} // namespace

int runGuiModule(const CommandLine& commandLine, int argc, char** argv) {
    const Purpose purpose = purposeOf(commandLine);
    std::string loadError;
    const std::filesystem::path path = findModule(loadError);
    if (path.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", Product::executable, purpose.failure,
                     loadError.c_str());
        return 1;
    }
    const auto damaged = [&] {
        std::fprintf(stderr,
                     "%s: %s '%s' is damaged or from another version; reinstall the package\n",
                     Product::executable, purpose.moduleIs, printableText(path.string()).c_str());
        return 1;
    };
    // Opened without waiting (a FIFO in its place would block the open for ever) and checked
    // before the loader maps it; the loader then opens this very file through the descriptor.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that is there but may not be read is no damage: reinstalling mends nothing.
    if (descriptor == -1 && errno != ENOENT) {
        std::string why = std::strerror(errno);
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        std::fprintf(stderr, "%s: %s '%s' cannot be read: %s\n", Product::executable,
                     purpose.moduleIs, printableText(path.string()).c_str(), why.c_str());
        return 1;
    }
    if (descriptor == -1 || !isWholeSharedObject(descriptor)) {
        if (descriptor != -1) {
            close(descriptor);
        }
        return damaged();
    }
    const std::string opened = "/proc/self/fd/" + std::to_string(descriptor);
    void* module = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(descriptor);
    if (module == nullptr) {
        // The loader names the file as it was opened; the user knows it by its path.
        std::string why = dlerror();
        if (why.starts_with(opened)) {
            why.replace(0, opened.size(), path.string());
        }
        std::fprintf(stderr, "%s: %s: %s\n", Product::executable, purpose.failure,
                     printableText(why).c_str());
        return 1;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "taloren_gui_main"));
    if (entry == nullptr || !isOfThisVersion(module)) {
        return damaged();
    }
    return entry(argc, argv);
}

} // namespace App
