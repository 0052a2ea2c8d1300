// HttpWorker in a page: the browser runs each transfer, and its answer is kept until the main
// loop's deliver(). Without a browser (the headless runner under Node) no request goes out.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/HttpWorker.h"

namespace leap {

// One transfer in flight, listed in its owner's m_fetches. The fetch attributes hold raw pointers
// to the body and the headers, so the strings live here and not in submit()'s frame, which is gone
// before the browser is done.
struct HttpWorker::PendingFetch {
    HttpWorker* owner = nullptr;
    Done done;
    std::size_t maxBody = 0;
    std::string method;
    std::string body;
    std::vector<std::string> headerParts;  // name, value, name, value ...
    std::vector<const char*> headerList;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

bool inBrowser() {
    return EM_ASM_INT({ return typeof window == "object" && typeof XMLHttpRequest == "function"; }) != 0;
}

// Gives the seconds the server asks to wait, or -1. "Retry-After: 120" gives 120; a missing
// header, a negative number or the date form, where strtol finds no digits, gives -1.
long retryAfter(emscripten_fetch_t* fetch) {
    std::size_t n = emscripten_fetch_get_response_headers_length(fetch);
    if (n == 0) return -1;
    std::string text(n + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    // Header names may come in any case. The cast to unsigned char matters because tolower is
    // undefined for negative values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view kRetry = "retry-after:";
    std::size_t at = text.find(kRetry);
    // The name must open a header line; a match inside x-retry-after: gives -1.
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return -1;
    const char* start = text.c_str() + at + kRetry.size();
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    return end != start && v >= 0 ? v : -1;
}

}  // namespace

HttpWorker::HttpWorker() = default;

HttpWorker::~HttpWorker() {
    // Closing a transfer in flight aborts it; its callbacks do not run.
    for (PendingFetch* p : m_fetches) {
        if (p->fetch) emscripten_fetch_close(p->fetch);
        delete p;
    }
}

void HttpWorker::submit(HttpRequest request, Done done) {
    const std::string& url = request.url;
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || !inBrowser()) {
        HttpResponse response;
        response.outcome = HttpResponse::Outcome::NetworkError;
        response.error = web ? "no network outside a browser" : "only http and https are spoken";
        // The failure is queued and not reported here, so done runs from deliver() and not inside
        // submit(), just as for a real transfer.
        m_finished.push_back({std::move(response), std::move(done)});
        return;
    }
    auto* p = new PendingFetch;
    p->owner = this;
    p->done = std::move(done);
    p->maxBody = request.maxBody;
    p->method = request.method;
    p->body = std::move(request.body);
    for (const auto& h : request.headers) {
        // "Accept: text/html" becomes the pair "Accept" and "text/html". An entry without a colon
        // is dropped, and a blank value becomes an empty string so that names and values stay
        // paired.
        std::size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::size_t value = h.find_first_not_of(' ', colon + 1);
        p->headerParts.push_back(h.substr(0, colon));
        p->headerParts.push_back(value == std::string::npos ? std::string() : h.substr(value));
    }
    // The pointers are taken only now that headerParts is complete: a push_back that made it grow
    // would move the strings and leave earlier pointers dangling. The null after them ends the
    // list.
    for (const auto& part : p->headerParts) p->headerList.push_back(part.c_str());
    p->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The attributes were zeroed just above, so copying one byte less than the array holds leaves
    // a terminating null.
    std::strncpy(attr.requestMethod, p->method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    // At least 1 ms: a timeout of 0 would mean no limit to the browser, and a negative one would
    // turn into a huge unsigned value.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, request.timeoutMs));
    attr.requestHeaders = p->headerList.data();
    if (!p->body.empty()) {
        attr.requestData = p->body.data();
        attr.requestDataSize = p->body.size();
    }
    attr.userData = p;
    // Serves success and error alike, because Emscripten also reports statuses such as 404 through
    // onerror. The outcome is therefore chosen from the status, and a 404 with a small body
    // arrives as Ok with status 404.
    auto finish = [](emscripten_fetch_t* fetch) {
        auto* pending = static_cast<PendingFetch*>(fetch->userData);
        HttpWorker* owner = pending->owner;
        HttpResponse response;
        // A status of 0 is a transfer the browser refused or could not make.
        if (fetch->status == 0) {
            response.outcome = HttpResponse::Outcome::NetworkError;
            response.error = "the browser could not make the request";
        } else if (fetch->numBytes > pending->maxBody) {
            // The whole body is already in memory here; the limit just keeps it out of the
            // response. A body of exactly maxBody bytes still passes.
            response.outcome = HttpResponse::Outcome::TooLarge;
            response.error = "the answer is larger than " + std::to_string(pending->maxBody) + " bytes";
        } else {
            response.outcome = HttpResponse::Outcome::Ok;
            response.status = fetch->status;
            response.retryAfterSeconds = retryAfter(fetch);
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        owner->m_finished.push_back({std::move(response), std::move(pending->done)});
        auto& list = owner->m_fetches;
        // The record leaves the list before it is deleted, so m_fetches does not keep a dangling
        // pointer.
        list.erase(std::remove(list.begin(), list.end(), pending), list.end());
        emscripten_fetch_close(fetch);
        delete pending;
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    m_fetches.push_back(p);
    p->fetch = emscripten_fetch(&attr, url.c_str());
}

// A finished answer still counts as work until deliver() has taken it.
bool HttpWorker::idle() const { return m_fetches.empty() && m_finished.empty(); }

void HttpWorker::deliver(bool settle) {
    (void)settle;  // nothing can be waited for on the page's only thread
    // Swapping first lets a callback call submit() again: an answer queued meanwhile lands in the
    // new m_finished and waits for the next deliver(), leaving the loop's deque untouched.
    std::deque<Finished> ready;
    ready.swap(m_finished);
    for (auto& f : ready)
        if (f.done) f.done(std::move(f.response));
}

HttpResponse HttpWorker::perform(const HttpRequest& request, const std::atomic<bool>* stop) {
    (void)request;
    (void)stop;
    HttpResponse response;
    response.outcome = HttpResponse::Outcome::NetworkError;
    response.error = "a page cannot wait for a transfer";
    return response;
}

// There is no loop to run: submit() starts the transfers and the browser's callbacks finish them.
void HttpWorker::run() {}

}  // namespace leap
