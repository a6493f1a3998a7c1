#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it answers every request with a
// small HTML page and records the request lines it received. It runs on a
// thread of its own from construction to destruction.

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class HttpServer {
public:
    // Listens on `port`, or on a port the system picks when it is 0.
    explicit HttpServer(unsigned short port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool listening() const { return listener_ != INVALID_SOCKET; }
    unsigned short port() const { return port_; }
    // "http://127.0.0.1:<port><path>"; `path` begins with '/'.
    std::string Url(const std::string& path) const;

    // The request lines ("GET /path HTTP/1.1") received so far, in order.
    std::vector<std::string> RequestLines() const;
    std::size_t RequestCount() const;
    // Handles this thread's messages until `count` requests have been
    // received or `milliseconds` have passed; true when they have.
    bool WaitForRequests(std::size_t count, DWORD milliseconds) const;

private:
    void Serve();
    void Answer(SOCKET client);

    bool winsockStarted_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

}  // namespace testing_support
