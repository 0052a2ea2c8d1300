#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leap {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutMs = 4000;
    std::size_t maxBody = 64 * 1024;
};

struct HttpResponse {
    enum class Outcome { Ok, NetworkError, TooLarge, Stopped };
    Outcome outcome = Outcome::NetworkError;
    long status = 0;
    long retryAfterSeconds = -1;  // from a Retry-After header, when there is one
    std::string body;
    std::string error;  // what went wrong, without the address
};

// HTTP(S) that no frame waits for: over libcurl on one worker thread on the desktop, through
// the browser's fetch in a page (which has no threads). Answers come back on the main loop, in
// the order they finished, when it calls deliver(). Only http and https are spoken,
// certificates are always checked, and every request has a time limit.
class HttpWorker {
public:
    using Done = std::function<void(HttpResponse)>;

    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpRequest request, Done done);
    // Runs the callbacks of finished requests. With `settle`, first waits until every request
    // submitted so far has finished (each is bounded by its own time limit); a page cannot
    // wait, so there it hands over what has finished.
    void deliver(bool settle);
    bool idle() const;

    // The blocking transfer the worker runs; for tools and tests.
    static HttpResponse perform(const HttpRequest& request, const std::atomic<bool>* stop = nullptr);

private:
    struct Job {
        HttpRequest request;
        Done done;
    };
    struct Finished {
        HttpResponse response;
        Done done;
    };
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Job> m_jobs;
    std::deque<Finished> m_finished;
    int m_inFlight = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    struct PendingFetch;
    std::vector<PendingFetch*> m_fetches;  // in a page: the browser's transfers in flight
};

}  // namespace leap
