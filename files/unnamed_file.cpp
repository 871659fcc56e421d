#include "files/unnamed_file.h"

#include "files/failure_cause.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace Files {

namespace {

// The folder's own causes in words about the folder; the rest as every writer words them.
std::string folderCauseOf(int error) {
    switch (error) {
    case ENOENT:
        return "it does not exist";
    case ENOTDIR:
        return "it is not a folder";
    case EMFILE:
    case ENFILE:
        return "too many files are open";
    default:
        return Files::causeOf(error);
    }
}

// errno of an O_TMPFILE open on a file system (or kernel) that cannot make unnamed files.
bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Made under a fresh name and unlinked at once. The name is unlinked only while it still
// leads to this file: one swapped meanwhile in a folder others may write is theirs.
int createThenRemoveName(const std::string& folder) {
    std::string name = folder + "/taloren-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat made {};
    struct stat named {};
    if (::fstat(fd, &made) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        made.st_dev == named.st_dev && made.st_ino == named.st_ino) {
        ::unlink(name.c_str());
    }
    return fd;
}

} // namespace

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

UnnamedFile UnnamedFile::create(const std::string& folder, Way way) {
    UnnamedFile file;
    int fd = -1;
    if (way == Way::best) {
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    }
    if (fd < 0 && (way == Way::removedName || unnamedUnsupported(errno))) {
        fd = createThenRemoveName(folder);
    }
    if (fd < 0) {
        file.problem_ = folderCauseOf(errno);
        return file;
    }
    file.descriptor_ = fd;
    return file;
}

UnnamedFile::~UnnamedFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

UnnamedFile::UnnamedFile(UnnamedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), problem_(std::move(other.problem_)) {}

UnnamedFile& UnnamedFile::operator=(UnnamedFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

std::string UnnamedFile::ownPath() const {
    return "/proc/self/fd/" + std::to_string(descriptor_);
}

std::optional<std::string> UnnamedFile::contents() const {
    std::string data;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(descriptor_, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return data;
        }
        data.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

std::string UnnamedFile::causeOfShortWrite() const {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return "no space left on the device";
    }
    // The file reached the limit; or, since a library that failed once may write nothing more
    // into a later file, the file system still has room for a page or more.
    struct stat status {};
    struct statvfs space {};
    constexpr unsigned long long pageRoom = 64 * 1024;
    const bool reached =
        ::fstat(descriptor_, &status) == 0 && static_cast<rlim_t>(status.st_size) >= limit.rlim_cur;
    const bool roomLeft =
        ::fstatvfs(descriptor_, &space) == 0 &&
        static_cast<unsigned long long>(space.f_bavail) * space.f_frsize >= pageRoom;
    return reached || roomLeft ? "the file would grow beyond the size allowed"
                               : "no space left on the device";
}

} // namespace Files
