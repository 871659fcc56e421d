#include "app/gui_module.h"

#include "product_facts.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

namespace App {

namespace {

constexpr const char* moduleName = "taloren-gui.so";

// Beside the program (the build tree), then in its private library folder, found from the
// program's own place so that an install under any prefix finds its module. Null, with why in
// loadError, when there is none to load.
void* openModule(std::string& loadError) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        loadError = "cannot find the program's own place: " + failed.message();
        return nullptr;
    }
    const std::filesystem::path here = program.parent_path();
    for (const std::filesystem::path& candidate :
         {here / moduleName, here / TALOREN_GUI_MODULE_DIR / moduleName}) {
        if (!std::filesystem::exists(candidate, failed)) {
            continue;
        }
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
        loadError = dlerror();
        return nullptr;
    }
    loadError = std::string(moduleName) + " is neither beside the program nor in " +
                (here / TALOREN_GUI_MODULE_DIR).lexically_normal().string();
    return nullptr;
}

} // namespace

int runGuiModule(int argc, char** argv) {
    std::string loadError;
    void* module = openModule(loadError);
    using Entry = int (*)(int, char**);
    const auto entry =
        module != nullptr ? reinterpret_cast<Entry>(dlsym(module, "taloren_gui_main")) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: cannot load the window: %s\n", Product::executable,
                     module != nullptr ? dlerror() : loadError.c_str());
        return 1;
    }
    return entry(argc, argv);
}

} // namespace App
