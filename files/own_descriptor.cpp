#include "files/own_descriptor.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

// N of a name "<folder>N" whose N is a plain decimal number.
std::optional<int> numberAfter(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) {
        return std::nullopt;
    }
    const std::string_view digits = path.substr(folder.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        digits[0] == '+' || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    return number;
}

std::optional<int> descriptorOfName(std::string_view path) {
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (const auto number = numberAfter(path, folder)) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ownDescriptorNamed(const std::string& path) {
    std::string name = path;
    // The kernel's own bound on links followed in one name.
    for (int links = 0; links <= 40; ++links) {
        if (const auto descriptor = descriptorOfName(name)) {
            return descriptor;
        }
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return std::nullopt;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
            return std::nullopt;
        }
        std::string next(target, static_cast<std::size_t>(length));
        if (next[0] != '/') {
            const std::size_t slash = name.rfind('/');
            next = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + next;
        }
        name = std::move(next);
    }
    return std::nullopt;
}

} // namespace Files
