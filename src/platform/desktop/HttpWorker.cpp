/*
 * Runs HTTP transfers one after another on a background thread and hands the results back to
 * whichever thread calls deliver(). submit() queues a job and starts the thread on first use;
 * run() performs it with the lock released, then moves the response and its callback to the
 * finished queue. The mutex guards both queues and the in-flight count, while the stop flag is
 * atomic because a transfer polls it without the lock.
 */
#include "platform/desktop/HttpWorker.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace leap {

namespace {

// Passed to the curl callbacks as their user pointer. It owns nothing, so the response and the
// stop flag must outlive the transfer; stop may be null.
struct Transfer {
    HttpResponse* response;
    std::size_t maxBody;
    const std::atomic<bool>* stop;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: 65000 bytes held plus 1000
    // more exceeds 65536. The outcome is set here because curl itself would only report a write
    // error.
    if (t->response->body.size() + n > t->maxBody) {
        t->response->outcome = HttpResponse::Outcome::TooLarge;
        return 0;  // ends the transfer
    }
    t->response->body.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // The header data is not null-terminated, so it is copied before strtol reads it.
    std::string line(data, n);
    constexpr std::string_view kRetry = "retry-after:";
    if (line.size() > kRetry.size()) {
        std::string head = line.substr(0, kRetry.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kRetry) {
            char* end = nullptr;
            long v = std::strtol(line.c_str() + kRetry.size(), &end, 10);
            // Only a count of seconds is taken: "Retry-After: 120" stores 120, while the date form
            // starts with a letter, parses no digits and leaves -1.
            if (end != line.c_str() + kRetry.size() && v >= 0) t->response->retryAfterSeconds = v;
        }
    }
    return n;
}

// A non-zero return makes curl abort the transfer, which perform() reports as Stopped.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stop && *t->stop ? 1 : 0;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpWorker::HttpWorker() {
    globalInit();
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep. Callbacks not yet delivered are dropped without being run.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void HttpWorker::submit(HttpRequest request, Done done) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(request), std::move(done)});
        // Counts queued and running jobs alike, which is what a settling deliver() waits on.
        ++m_inFlight;
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

bool HttpWorker::idle() const {
    std::lock_guard lock(m_mutex);
    return m_inFlight == 0 && m_finished.empty();
}

void HttpWorker::deliver(bool settle) {
    std::deque<Finished> ready;
    {
        std::unique_lock lock(m_mutex);
        if (settle) m_settled.wait(lock, [this] { return m_inFlight == 0; });
        // The callbacks run after the lock is released, so one of them may call submit() without
        // deadlocking.
        ready.swap(m_finished);
    }
    for (auto& f : ready)
        if (f.done) f.done(std::move(f.response));
}

void HttpWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // A stop ends the loop only once the queue is empty; jobs still waiting are taken
            // first, with the stop flag already set for their transfers.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        HttpResponse response = perform(job.request, &m_stop);
        {
            std::lock_guard lock(m_mutex);
            // The result is stored and the count lowered under one lock, so a waiter that sees
            // zero also finds every response in the queue.
            m_finished.push_back({std::move(response), std::move(job.done)});
            --m_inFlight;
        }
        m_settled.notify_all();
    }
}

HttpResponse HttpWorker::perform(const HttpRequest& request, const std::atomic<bool>* stop) {
    globalInit();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no HTTP client";
        return response;
    }
    Transfer transfer{&response, request.maxBody, stop};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure address never lets a redirect fall back to plain http.
    const bool secure = request.url.rfind("https://", 0) == 0 || request.url.rfind("HTTPS://", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress reports are off by default; without this onProgress would not be called and a stop
    // would have to wait for the time limit.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_slist* headers = nullptr;
    // curl keeps using this list during the transfer, so it is freed only after
    // curl_easy_perform().
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl does not copy the body; the request must stay alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        // Ok means that an answer arrived, whatever its status: a 404 is Ok too, so callers check
        // the status themselves.
        response.outcome = HttpResponse::Outcome::Ok;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (response.outcome == HttpResponse::Outcome::TooLarge) {
        response.error = "the answer is larger than " + std::to_string(request.maxBody) + " bytes";
        response.body.clear();
    } else {
        response.outcome = code == CURLE_ABORTED_BY_CALLBACK ? HttpResponse::Outcome::Stopped
                                                             : HttpResponse::Outcome::NetworkError;
        response.error = curl_easy_strerror(code);
        response.body.clear();
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace leap
