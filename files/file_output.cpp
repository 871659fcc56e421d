#include "files/file_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

// The causes a user can act on, in plain words; others as the C library words them.
std::string causeOf(int error) {
    switch (error) {
    case ENOSPC:
        return "no space left on the device";
    case EDQUOT:
        return "the disk quota is used up";
    case EFBIG:
        return "the file would grow beyond the size allowed";
    case EACCES:
        return "permission denied";
    case EPERM:
        return "operation not permitted";
    case EROFS:
        return "the file system is read-only";
    case ENOTDIR:
        return "a part of the name is not a folder";
    case ELOOP:
        return "its symbolic links go round in a loop";
    case ENAMETOOLONG:
        return "the name is too long";
    case EIO:
        return "input/output error";
    case EPIPE:
        return "the reading end of the pipe is closed";
    case EBADF:
        return "it is not open for writing";
    default:
        std::string text = std::strerror(error);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        }
        return text;
    }
}

// Beyond the file size limit (ulimit -f) a write kills the program, and into a pipe whose
// reader has gone as well; the copy beside the target would stay behind and no message would
// say why. Ignored, the write fails instead (EFBIG, EPIPE) and is handled as any other.
class WriteSignalsIgnored {
public:
    WriteSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &fileSize_);
        sigaction(SIGPIPE, &ignore, &pipe_);
    }
    ~WriteSignalsIgnored() {
        sigaction(SIGXFSZ, &fileSize_, nullptr);
        sigaction(SIGPIPE, &pipe_, nullptr);
    }
    WriteSignalsIgnored(const WriteSignalsIgnored&) = delete;
    WriteSignalsIgnored& operator=(const WriteSignalsIgnored&) = delete;

private:
    struct sigaction fileSize_ {};
    struct sigaction pipe_ {};
};

// 0 when all of the data was written, otherwise errno.
int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

struct Place {
    std::string folder;
    std::string name;
};

Place placeOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A new, empty file beside the target under a name of its own: the descriptor, or -1 with
// errno set.
int createCopy(const std::string& folder, mode_t mode, std::string& copyPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(randomness()));
        copyPath = folder + "/.taloren-" + suffix + ".part";
        const int fd =
            ::open(copyPath.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The copy takes the replaced file's owner, group and mode before it is renamed over it.
std::optional<std::string> keepOwnerAndMode(int fd, const struct stat& replaced) {
    struct stat copy {};
    if (::fstat(fd, &copy) != 0) {
        return causeOf(errno);
    }
    if ((copy.st_uid != replaced.st_uid || copy.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        return std::string("it belongs to another user or group, which a new copy cannot keep");
    }
    // After the owner: changing it clears the set-user-ID and set-group-ID bits.
    if (::fchmod(fd, replaced.st_mode & 07777) != 0) {
        return causeOf(errno);
    }
    return std::nullopt;
}

// The data in a complete copy beside target, renamed over it; replaced is the file there now,
// or null for a new one.
std::optional<std::string> replaceWhole(const std::string& target, const struct stat* replaced,
                                        std::string_view data) {
    const Place place = placeOf(target);
    if (place.name.empty()) {
        return std::string("the name ends in '/'");
    }
    std::string copyPath;
    // A new file gets the mode any new file gets here (the umask, a folder's default ACL).
    const int fd = createCopy(place.folder, replaced != nullptr ? 0600 : 0666, copyPath);
    if (fd < 0) {
        return errno == ENOENT ? std::string("its folder does not exist") : causeOf(errno);
    }
    std::optional<std::string> failure;
    if (replaced != nullptr) {
        failure = keepOwnerAndMode(fd, *replaced);
    }
    if (!failure) {
        if (const int error = writeAll(fd, data)) {
            failure = causeOf(error);
        } else if (::fsync(fd) != 0) {
            // Some file systems (NFS) only say at the flush that the data did not fit.
            failure = causeOf(errno);
        }
    }
    if (::close(fd) != 0 && !failure) {
        failure = causeOf(errno);
    }
    if (!failure && ::rename(copyPath.c_str(), target.c_str()) != 0) {
        failure = causeOf(errno);
    }
    if (failure) {
        ::unlink(copyPath.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the folder.
    if (const int folder = ::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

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
    } else if (const int error = writeAll(fd, data)) {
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

} // namespace

std::optional<std::string> writeToStandardOutput(std::string_view data) {
    const WriteSignalsIgnored ignored;
    if (const int error = writeAll(STDOUT_FILENO, data)) {
        return causeOf(error);
    }
    // Redirected to a file: some file systems only say at the flush that the data did not fit.
    if (struct stat out{};
        ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && ::fsync(STDOUT_FILENO) != 0) {
        return causeOf(errno);
    }
    return std::nullopt;
}

std::optional<std::string> writeToNamedFile(const std::string& path, std::string_view data) {
    if (path.empty()) {
        return std::string("the name is empty");
    }
    const WriteSignalsIgnored ignored;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0) {
        const int error = errno;
        if (struct stat link{}; error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            return std::string("it is a symbolic link to a file that does not exist");
        }
        if (error != ENOENT) {
            return causeOf(error);
        }
        return replaceWhole(path, nullptr, data);
    }
    if (S_ISREG(existing.st_mode)) {
        std::string target;
        if (auto failure = linkTarget(path, target)) {
            return failure;
        }
        return replaceWhole(target, &existing, data);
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

} // namespace Files
