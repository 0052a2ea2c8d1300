/*
 * Answers HTTP requests on the loopback address from one background thread, records each parsed
 * request and lets a handler choose the reply. The constructor binds, listens and starts the
 * thread; serve accepts a connection, handle reads, records and answers it, and the socket is
 * closed before the next is accepted. The mutex guards the stop and release flags and the recorded
 * requests, which the test's thread and the server's share.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 at a port the system picks, for tests. One connection
// at a time; every wait is bounded, and it stops by itself after a minute at most.
class LocalHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
    };
    struct Reply {
        Reply(int s = 200, std::string b = {}, std::vector<std::string> h = {}, bool st = false)
            : status(s), body(std::move(b)), headers(std::move(h)), stall(st) {}
        int status;
        std::string body;
        // Whole lines such as "Name: value", without the line ending, which handle adds.
        std::vector<std::string> headers;
        bool stall;  // answer only once released (or stopped)
    };
    using Handler = std::function<Reply(const Received&)>;

    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        // On failure the port stays 0 and no thread starts; the destructor copes with both.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 8) != 0)
            return;
        // Port 0 in the bind let the system choose, so the real number has to be read back before
        // url can be built.
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        {
            // Set under the lock, so that a stalled reply cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_released.notify_all();
        // The thread polls and accepts on m_listen, so it must end before the socket is closed.
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) ::close(m_listen);
    }

    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Lasting: the flag is never reset, so later stalled replies go out without waiting.
    void release() {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }
    std::vector<Received> received() const {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    static constexpr auto kLifetime = std::chrono::seconds(60);
    static constexpr auto kStallCap = std::chrono::seconds(15);
    static constexpr int kPollMs = 20;
    static constexpr int kReadMs = 2000;

    bool stopping() {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

    void serve() {
        const auto end = std::chrono::steady_clock::now() + kLifetime;
        while (!stopping() && std::chrono::steady_clock::now() < end) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            handle(fd);
            ::close(fd);
        }
    }

    // Appends what one receive yields; false on a timeout, an error or a connection closed by the
    // client.
    bool readSome(int fd, std::string& into) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kReadMs) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void handle(int fd) {
        std::string data;
        std::size_t headerEnd;
        // The blank line may arrive split over several reads, so the whole text is searched each
        // time. Giving up here drops the connection unrecorded and unanswered.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (data.size() > 65536 || !readSome(fd, data)) return;
        Received r;
        std::string head = data.substr(0, headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // The path lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3
        // and 6, which leaves 2 characters, "/a". A line with a single space is refused.
        std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        if (sp1 == std::string::npos || sp2 <= sp1) return;
        r.method = first.substr(0, sp1);
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // Points at the line break before a header, hence the + 2 to reach its text. Without
        // headers it is npos and the loop is skipped.
        std::size_t at = lineEnd;
        while (at != std::string::npos && at < head.size()) {
            std::size_t next = head.find("\r\n", at + 2);
            std::string line =
                head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            if (std::size_t colon = line.find(':'); colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                r.headers[name] = value;
            }
            at = next;
        }
        std::size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        // Part of the body may have come along with the headers; only the rest is read. A body cut
        // short is still recorded.
        r.body = data.substr(headerEnd + 4);
        while (r.body.size() < length && r.body.size() < (1u << 20))
            if (!readSome(fd, r.body)) break;
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(r);
        }
        // Called without the lock, so the handler may itself call received or release.
        Reply reply = m_handler(r);
        if (reply.stall) {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping, so a release that came earlier counts too.
            // The wait gives up the lock, which release and the destructor need.
            m_released.wait_for(lock, kStallCap, [this] { return m_stop || m_release; });
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                          " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                          "\r\nConnection: close\r\n";
        for (const auto& h : reply.headers) out += h + "\r\n";
        out += "\r\n" + reply.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            // One send may take only part of the data. MSG_NOSIGNAL turns a client that hung up
            // into an error here instead of a signal that would end the test process.
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stop = false;
    bool m_release = false;
    std::vector<Received> m_received;
    std::thread m_thread;
};
