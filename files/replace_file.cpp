#include "files/replace_file.h"

#include "files/failure_cause.h"
#include "files/name_removed_on_signal.h"
#include "files/stream_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace Files {

namespace {

// The access control list among the extended attributes.
constexpr std::string_view aclName = "system.posix_acl_access";

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

// The folder, open for reading where it may be read (its fsync then makes a rename durable),
// else only as a place to name files in.
int openFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The cause of a failure to open the folder or to make a file in it: a permission is the
// folder's, not the file's.
std::string folderCause(int error) {
    if (error == ENOENT) {
        return "its folder does not exist";
    }
    if (error == EACCES || error == EPERM) {
        return "its folder: " + causeOf(error);
    }
    return causeOf(error);
}

std::string hiddenName() {
    std::random_device randomness;
    char name[32];
    std::snprintf(name, sizeof name, ".taloren-%08x.part", static_cast<unsigned>(randomness()));
    return name;
}

// 0 when all of data is at offset, otherwise errno.
int writeWholeAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// The new document beside the target, without a name where the file system allows it.
class Copy {
public:
    Copy(int folder, mode_t mode) : folder_(folder) {
        fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            error_ = fd_ >= 0 ? 0 : errno;
            return;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = hiddenName();
            const TerminatingSignalsHeld held;
            fd_ = ::openat(folder, name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                guard_ = std::make_unique<NameRemovedOnSignal>(folder, name);
                name_ = std::move(name);
                error_ = 0;
                return;
            }
            error_ = errno;
            if (error_ != EEXIST) {
                return;
            }
        }
    }
    ~Copy() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!name_.empty()) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // 0 when the copy was made, otherwise errno.
    int error() const { return error_; }
    int fd() const { return fd_; }

    // 0 when the data is in the copy and on the disk, otherwise errno.
    int fill(std::string_view data) {
        if (const int error = writeWhole(fd_, data)) {
            return error;
        }
        if (::fsync(fd_) != 0) {
            return errno;
        }
        // A named copy is closed before its rename: some file systems (NFS) say only at the
        // close that the data did not fit. An unnamed one stays open for its link.
        if (!name_.empty()) {
            const int result = ::close(fd_);
            fd_ = -1;
            if (result != 0) {
                return errno;
            }
        }
        return 0;
    }

    // The complete copy under target's name; replacing says whether a file stands there. 0, or
    // errno with the copy still unnamed (or under its hidden name, which goes with the copy).
    int putInPlace(const std::string& target, bool replacing) {
        if (name_.empty()) {
            // An unnamed file gets a name by a link, which never replaces: a replacement goes
            // through a hidden name, guarded for the two calls it exists.
            if (!replacing) {
                return linkUnnamed(target);
            }
            std::string name = hiddenName();
            const TerminatingSignalsHeld held;
            if (const int error = linkUnnamed(name)) {
                return error;
            }
            guard_ = std::make_unique<NameRemovedOnSignal>(folder_, name);
            name_ = std::move(name);
        }
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
            return errno;
        }
        name_.clear();
        guard_.reset();
        return 0;
    }

private:
    int linkUnnamed(const std::string& name) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        const int error = errno;
        // Without /proc, as a process that may link any descriptor (CAP_DAC_READ_SEARCH).
        if (error == ENOENT && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        return error;
    }

    int folder_;
    int fd_ = -1;
    int error_ = 0;
    std::string name_;
    std::unique_ptr<NameRemovedOnSignal> guard_;
};

// The names of a file's extended attributes (the access control list among them); nothing
// where the file system keeps none. False when they cannot be read.
bool attributeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;
        }
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(list.data() + at);
            at += name.size() + 1;
            names.push_back(name);
        }
        return true;
    }
}

bool attributeValue(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

// Gives the copy everything the file has that a rename would otherwise lose. Empty when it
// has all of it; otherwise what it could not be given ("its access control list").
std::optional<std::string> giveCopyAllOf(int copy, int file, const struct stat& kept) {
    struct stat made {};
    if (::fstat(copy, &made) != 0) {
        return std::string("its owner");
    }
    if (made.st_uid != kept.st_uid && ::fchown(copy, kept.st_uid, static_cast<gid_t>(-1)) != 0) {
        return std::string("its owner");
    }
    if (made.st_gid != kept.st_gid && ::fchown(copy, static_cast<uid_t>(-1), kept.st_gid) != 0) {
        return std::string("its group");
    }
    // After the owner: changing it clears the set-user-ID and set-group-ID bits.
    if (::fchmod(copy, kept.st_mode & 07777) != 0) {
        return std::string("its mode");
    }
    std::vector<std::string> names;
    std::vector<std::string> madeNames;
    if (!attributeNames(file, names) || !attributeNames(copy, madeNames)) {
        return std::string("its extended attributes");
    }
    // The copy may have come with attributes of its own (a folder's default ACL).
    for (const std::string& name : madeNames) {
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(copy, name.c_str()) != 0) {
            return std::string(name == aclName ? "its access control list"
                                               : "its extended attributes");
        }
    }
    std::vector<char> value;
    for (const std::string& name : names) {
        const char* what = name == aclName ? "its access control list" : "its extended attributes";
        if (!attributeValue(file, name, value) ||
            ::fsetxattr(copy, name.c_str(), value.data(), value.size(), 0) != 0) {
            return std::string(what);
        }
    }
    // The ACL sets the group bits from its mask; they must still be the file's.
    if (::fstat(copy, &made) != 0 || (made.st_mode & 07777) != (kept.st_mode & 07777) ||
        made.st_uid != kept.st_uid || made.st_gid != kept.st_gid) {
        return std::string("its mode");
    }
    return std::nullopt;
}

// The document written over the file open on fd, which holds kept.st_size bytes; why says
// why it is done in place ("a copy would lose its hard links").
std::optional<std::string> writeInPlace(int fd, const struct stat& kept, std::string_view data,
                                        const std::string& why) {
    const std::string way = "written in place, as " + why;
    // A terminating signal waits until the file is whole again or put back as it was, so it
    // never ends the program with the user's file half old and half new.
    const TerminatingSignalsHeld held;
    // Nothing of the old content has been written over yet; what was added beyond its end goes.
    const auto asItWas = [&](int error) {
        if (::ftruncate(fd, kept.st_size) != 0) {
            return causeOf(error) + " (" + way +
                   "; the file keeps its old content but could not be cut back to its length)";
        }
        return causeOf(error) + " (" + way + "; the file is left as it was)";
    };
    const auto size = static_cast<off_t>(data.size());
    if (size > 0 && ::fallocate(fd, 0, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) {
            return asItWas(errno);
        }
        // No reservation here: the blocks beyond the old end are the only new ones an
        // overwrite needs, so they are written first.
        if (size > kept.st_size) {
            if (const int error = writeWholeAt(
                    fd, data.substr(static_cast<std::size_t>(kept.st_size)), kept.st_size)) {
                return asItWas(error);
            }
            if (::fsync(fd) != 0) {
                return asItWas(errno);
            }
        }
    }
    const auto incomplete = [&](int error) {
        return causeOf(error) + " (" + way + "; the file is now incomplete)";
    };
    if (const int error = writeWholeAt(fd, data, 0)) {
        return incomplete(error);
    }
    if (kept.st_size > size && ::ftruncate(fd, size) != 0) {
        return incomplete(errno);
    }
    if (::fsync(fd) != 0) {
        return incomplete(errno);
    }
    return std::nullopt;
}

std::optional<std::string> makeNewFile(int folder, const std::string& name, std::string_view data) {
    // The mode any new file gets here (the umask, a folder's default ACL).
    Copy copy(folder, 0666);
    if (copy.error() != 0) {
        return folderCause(copy.error());
    }
    if (const int error = copy.fill(data)) {
        return causeOf(error);
    }
    if (const int error = copy.putInPlace(name, false)) {
        if (error == EEXIST) {
            return std::string("another file of that name was made while it was written");
        }
        return folderCause(error);
    }
    return std::nullopt;
}

void flushFolder(int folder) {
    // A folder opened only as a place (O_PATH) cannot be flushed; its rename then reaches
    // the disk with the file system's own next flush.
    ::fsync(folder);
}

} // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view data) {
    const Place place = placeOf(path);
    if (place.name.empty()) {
        return std::string("the name ends in '/'");
    }
    const Descriptor folder(openFolder(place.folder));
    if (folder.get() < 0) {
        return folderCause(errno);
    }
    struct stat kept {};
    if (::fstatat(folder.get(), place.name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            return causeOf(errno);
        }
        auto failure = makeNewFile(folder.get(), place.name, data);
        if (!failure) {
            flushFolder(folder.get());
        }
        return failure;
    }
    if (!S_ISREG(kept.st_mode)) {
        return std::string("it changed into another kind of file while it was opened");
    }
    // The user's own right to write the file decides, as it does for the shell's ">".
    Descriptor file(::openat(folder.get(), place.name.c_str(),
                             O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        return causeOf(errno);
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_ino != kept.st_ino || opened.st_dev != kept.st_dev) {
        return std::string("it changed into another kind of file while it was opened");
    }
    kept = opened;

    std::string why;
    if (kept.st_nlink != 1) {
        why = "a copy would lose its hard links";
    } else {
        Copy copy(folder.get(), 0600);
        std::optional<std::string> lost;
        if (copy.error() != 0) {
            why = "its folder takes no copy (" + causeOf(copy.error()) + ")";
        } else if ((lost = giveCopyAllOf(copy.fd(), file.get(), kept))) {
            why = "a copy would lose " + *lost;
        } else {
            if (const int error = copy.fill(data)) {
                return causeOf(error);
            }
            const int error = copy.putInPlace(place.name, true);
            if (error == 0) {
                flushFolder(folder.get());
                return std::nullopt;
            }
            if (error != EPERM && error != EACCES) {
                return causeOf(error);
            }
            // A sticky folder lets only the file's owner replace it.
            why = "its folder lets no copy replace it (" + causeOf(error) + ")";
        }
    }
    return writeInPlace(file.get(), kept, data, why);
}

} // namespace Files
