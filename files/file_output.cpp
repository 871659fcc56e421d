#include "files/file_output.h"

#include "files/failure_cause.h"
#include "files/file_size_signal.h"
#include "files/own_descriptor.h"
#include "files/replace_file.h"
#include "files/stream_output.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

// A device or a FIFO takes the data as a stream, in place; a FIFO waits for its reader.
std::optional<std::string> writeThrough(const std::string& path, std::string_view data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return causeOf(errno);
    }
    struct stat opened {};
    std::optional<std::string> failure;
    if (::fstat(fd, &opened) != 0) {
        failure = causeOf(errno);
    } else if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
        failure = "it changed into another kind of file while it was opened";
    } else if (const int error = writeWhole(fd, data)) {
        failure = causeOf(error);
    }
    if (::close(fd) != 0 && !failure) {
        failure = causeOf(errno);
    }
    return failure;
}

// The file a symbolic link leads to, so that the link stays and its target is replaced.
std::optional<std::string> linkTarget(const std::string& path, std::string& target) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return causeOf(errno);
    }
    if (!S_ISLNK(link.st_mode)) {
        target = path;
        return std::nullopt;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return causeOf(errno);
    }
    target = resolved.get();
    return std::nullopt;
}

std::optional<std::string> writeToPath(const std::string& path, std::string_view data) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) {
        const int error = errno;
        if (struct stat link{}; error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            return std::string("it is a symbolic link to a file that does not exist");
        }
        if (error != ENOENT) {
            return causeOf(error);
        }
        return replaceFile(path, data);
    }
    if (S_ISREG(existing.st_mode)) {
        std::string target;
        if (auto failure = linkTarget(path, target)) {
            return failure;
        }
        return replaceFile(target, data);
    }
    if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        return writeThrough(path, data);
    }
    if (S_ISDIR(existing.st_mode)) {
        return std::string("it is a folder");
    }
    if (S_ISBLK(existing.st_mode)) {
        return std::string("it is a block device, which is left alone");
    }
    return std::string("it is a socket or another kind of file that is left alone");
}

} // namespace

NamedOutput::NamedOutput(std::string path)
    : path_(std::move(path)), descriptor_(ownDescriptorNamed(path_)) {
    if (descriptor_) {
        held_ = ::fcntl(*descriptor_, F_DUPFD_CLOEXEC, 3);
    }
}

NamedOutput::~NamedOutput() {
    if (held_ >= 0) {
        ::close(held_);
    }
}

std::optional<std::string> NamedOutput::write(std::string_view data) const {
    if (path_.empty()) {
        return std::string("the name is empty");
    }
    const FileSizeSignalIgnored ignored;
    if (descriptor_) {
        if (held_ < 0) {
            return "it names descriptor " + std::to_string(*descriptor_) + ", which is not open";
        }
        return writeThroughDescriptor(held_, data);
    }
    return writeToPath(path_, data);
}

std::optional<std::string> writeToStandardOutput(std::string_view data) {
    const FileSizeSignalIgnored ignored;
    return writeThroughDescriptor(STDOUT_FILENO, data);
}

} // namespace Files
