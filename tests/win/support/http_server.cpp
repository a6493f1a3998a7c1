/*
 * Serves one small page per connection on the loopback address and records what was asked for. The
 * constructor binds and listens on the caller's thread, then starts Serve on a second thread,
 * which accepts one client at a time and passes it to Answer. The recorded lines are shared
 * between both threads under the mutex, and the atomic stop flag is polled so that the destructor
 * can end the loop.
 */
#include "http_server.h"

#include <ws2tcpip.h>

#include "windows_probe.h"

namespace testing_support {
namespace {

constexpr long kPollMicroseconds = 50'000;    // how often the server looks whether it should stop
constexpr DWORD kRequestTimeoutMs = 2'000;    // how long it waits for a client's request head

// Waits up to `microseconds` for `s` to become readable.
bool Readable(SOCKET s, long microseconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{0, microseconds};
    // With one socket in the set, select gives 1 when it is readable, 0 on timeout and a negative
    // value on error, so both of the latter count as not readable.
    return select(0, &set, nullptr, nullptr, &wait) == 1;
}

// A page whose title is the requested path.
std::string Response(const std::string& path) {
    const std::string body = "<html><head><title>" + path + "</title></head><body>" + path + "</body></html>";
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

HttpServer::HttpServer(unsigned short port) {
    WSADATA data{};
    winsockStarted_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    if (!winsockStarted_) return;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener_ == INVALID_SOCKET) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    int length = sizeof address;
    // A fixed port that an earlier run served is left in TIME_WAIT for a while; take it anyway.
    const BOOL reuse = TRUE;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    // getsockname overwrites the address with the bound one, which is how port 0 turns into the
    // real port number.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(listener_);
        listener_ = INVALID_SOCKET;
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, because Serve reads listener_ without a lock and so needs it to be final by
    // now.
    thread_ = std::thread([this] { Serve(); });
}

HttpServer::~HttpServer() {
    stopping_ = true;
    // The join comes before the socket is closed, so Serve does not use a closed listener. An idle
    // server sees the flag within one poll of 50 ms.
    if (thread_.joinable()) thread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    if (winsockStarted_) WSACleanup();
}

std::string HttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> HttpServer::RequestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
}

std::size_t HttpServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_.size();
}

bool HttpServer::WaitForRequests(std::size_t count, DWORD milliseconds) const {
    return PumpUntil([&] { return RequestCount() >= count; }, milliseconds);
}

void HttpServer::Serve() {
    while (!stopping_) {
        if (!Readable(listener_, kPollMicroseconds)) continue;
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        Answer(client);
        closesocket(client);
    }
}

// Reads the request head (up to the empty line), records its first line and
// sends the page.
void HttpServer::Answer(SOCKET client) {
    std::string head;
    const ULONGLONG deadline = GetTickCount64() + kRequestTimeoutMs;
    // A head may arrive in several pieces, so the whole text is searched again after each one. The
    // short polls let the stop flag and the deadline end the wait for a silent client.
    while (head.find("\r\n\r\n") == std::string::npos && !stopping_ && GetTickCount64() < deadline) {
        if (!Readable(client, kPollMicroseconds)) continue;
        char buffer[1024];
        const int received = recv(client, buffer, sizeof buffer, 0);
        if (received <= 0) break;
        head.append(buffer, static_cast<std::size_t>(received));
    }
    const std::size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string::npos) return;
    const std::string line = head.substr(0, lineEnd);
    {
        // Recorded before the page is sent, so a client that has its answer is already counted.
        // The block releases the lock before the network calls.
        std::lock_guard<std::mutex> lock(mutex_);
        requestLines_.push_back(line);
    }
    const std::size_t pathStart = line.find(' ');
    const std::size_t pathEnd = line.find(' ', pathStart + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so substr(4, 2) gives "/a". Without a
    // second space the length is huge and substr stops at the end of the line.
    const std::string path =
        pathStart == std::string::npos ? "/" : line.substr(pathStart + 1, pathEnd - pathStart - 1);
    const std::string response = Response(path);
    send(client, response.data(), static_cast<int>(response.size()), 0);
    shutdown(client, SD_SEND);
}

}  // namespace testing_support
