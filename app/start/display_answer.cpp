#include "app/start/display_answer.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace App {

namespace {

// The answer of a connection that may never come: the asking thread may outlive the wait.
struct PendingAnswer {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<bool> answered;
};

} // namespace

std::optional<bool> xServerAnswers(const std::string& name, std::chrono::milliseconds bound) {
    // Kept loaded: a thread left waiting for a silent server still runs in it.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) {
        return std::nullopt;
    }
    const auto connect = reinterpret_cast<decltype(&xcb_connect)>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(
        dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect =
        reinterpret_cast<decltype(&xcb_disconnect)>(dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) {
        return std::nullopt;
    }
    // xcb_connect() returns once the server has answered the connection's setup, or the
    // connection failed; it has no time limit of its own.
    const auto pending = std::make_shared<PendingAnswer>();
    std::thread([pending, name, connect, hasError, disconnect] {
        xcb_connection_t* connection = connect(name.empty() ? nullptr : name.c_str(), nullptr);
        const bool answered = hasError(connection) == 0;
        disconnect(connection);
        const std::lock_guard lock(pending->mutex);
        pending->answered = answered;
        pending->arrived.notify_one();
    }).detach();
    std::unique_lock lock(pending->mutex);
    if (!pending->arrived.wait_for(lock, bound, [&] { return pending->answered.has_value(); })) {
        return false;
    }
    return *pending->answered;
}

bool waylandCompositorListens(const DisplayEnvironment& environment) {
    std::string path =
        environment.waylandDisplay.empty() ? std::string("wayland-0") : environment.waylandDisplay;
    if (!path.starts_with('/')) {
        if (environment.runtimeDir.empty()) {
            return false;
        }
        path = environment.runtimeDir + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket == -1) {
        return false;
    }
    // A listener with a full queue (EAGAIN) is there all the same.
    const bool listens =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN;
    ::close(socket);
    return listens;
}

} // namespace App
