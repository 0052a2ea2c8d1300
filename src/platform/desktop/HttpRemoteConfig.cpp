/*
 * Serves configuration values by key from a downloaded JSON document, with defaults behind them. A
 * fetch hands a request to the HTTP worker; when pump() delivers the response, finish() judges and
 * parses it. Only a usable document replaces the fetched set, and lookups see that set only after
 * activateFetched(). Outcomes known without the network wait in a queue that pump() runs before
 * the worker's answers, so callers get their callbacks from pump() and not from inside the call
 * that asked.
 */
#include "platform/desktop/HttpRemoteConfig.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/desktop/WallClock.h"

namespace leap {

namespace {

bool isWebAddress(const std::string& url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("https://") || starts("http://");
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::optional<std::string> url, long timeoutMs, Clock clock)
    : m_url(std::move(url)),
      m_timeoutMs(timeoutMs),
      m_clock(clock ? std::move(clock) : Clock(wallClockSeconds)) {}

void HttpRemoteConfig::attach(Engine& engine) {
    m_log = &engine.log();
}

void HttpRemoteConfig::warn(const std::string& line) {
    if (m_log) m_log->warning("remote configuration: " + line);
}

void HttpRemoteConfig::pump(bool settle) {
    // Swapped out before running, so a callback that starts another check or fetch can add to
    // m_due without disturbing this loop. What it adds is answered at the next pump.
    std::deque<std::function<void()>> due;
    due.swap(m_due);
    for (auto& f : due) f();
    m_worker->deliver(settle);
}

void HttpRemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (!m_url)
        status = DependencyStatus::UnavailableMissing;
    else if (!isWebAddress(*m_url))
        status = DependencyStatus::UnavailableInvalid;
    m_due.push_back([done = std::move(done), status] { done(status); });
}

void HttpRemoteConfig::fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) {
    (void)cacheExpirationSeconds;  // every fetch asks the server: nothing is cached here
    if (!m_url) {
        m_info.lastFetchStatus = FetchStatus::Failure;
        m_info.failureReason = FailureReason::Error;
        m_due.push_back([done = std::move(done)] { done(TaskResult::Faulted); });
        return;
    }
    m_info.lastFetchStatus = FetchStatus::Pending;
    m_info.failureReason = FailureReason::None;
    HttpRequest request;
    request.url = *m_url;
    request.timeoutMs = m_timeoutMs;
    request.headers = {"Accept: application/json"};
    m_worker->submit(std::move(request),
                     [this, done = std::move(done)](HttpResponse response) { finish(response, done); });
}

// Each path updates m_info before calling done, so a callback that reads fetchInfo() sees the
// final state. A failure leaves m_fetched untouched, and an earlier good document can still be
// activated.
void HttpRemoteConfig::finish(const HttpResponse& response, const std::function<void(TaskResult)>& done) {
    auto fail = [&](FailureReason reason, const std::string& why) {
        warn(why);
        m_info.lastFetchStatus = FetchStatus::Failure;
        m_info.failureReason = reason;
        done(TaskResult::Faulted);
    };
    // Tested before the general failure below, which would also match it: a stopped transfer is
    // reported as canceled, with no warning and no failure reason.
    if (response.outcome == HttpResponse::Outcome::Stopped) {
        m_info.lastFetchStatus = FetchStatus::Failure;
        m_info.failureReason = FailureReason::None;
        done(TaskResult::Canceled);
        return;
    }
    if (response.outcome != HttpResponse::Outcome::Ok) return fail(FailureReason::Error, response.error);
    if (response.status == 429 || response.status == 503) {
        // A server may ask for any wait; a day is the longest taken, so no sum overflows.
        constexpr long kLongestWaitSeconds = 24 * 60 * 60;
        // Without a Retry-After header the wait is -1, which the clamp turns into 0. With the
        // clock at 1000, a wait of 120 gives 1120, -1 gives 1000 and 200000 gives 87400.
        m_info.throttledEndTime = m_clock() + std::clamp(response.retryAfterSeconds, 0L, kLongestWaitSeconds);
        return fail(FailureReason::Throttled,
                    "the server asks to wait (HTTP " + std::to_string(response.status) + ")");
    }
    if (response.status < 200 || response.status > 299)
        return fail(FailureReason::Error, "the server answered HTTP " + std::to_string(response.status));
    std::string problem;
    auto values = parseDocument(response.body, problem);
    if (!values) return fail(FailureReason::Error, "the answer is not usable: " + problem);
    m_fetched = std::move(*values);
    m_hasFetched = true;
    m_info.lastFetchStatus = FetchStatus::Success;
    m_info.failureReason = FailureReason::None;
    m_info.lastFetchTime = m_clock();
    done(TaskResult::Completed);
}

void HttpRemoteConfig::activateFetched() {
    // The whole map is replaced, so a key missing from the new document falls back to its default
    // instead of keeping its older active value. Before the first successful fetch this changes
    // nothing.
    if (m_hasFetched) m_active = m_fetched;
}

RemoteConfigService::Value HttpRemoteConfig::getValue(std::string_view key) const {
    std::string k(key);
    if (auto it = m_active.find(k); it != m_active.end()) return it->second;
    if (auto it = m_defaults.find(k); it != m_defaults.end()) return it->second;
    return {};
}

std::optional<std::map<std::string, RemoteConfigService::Value>> HttpRemoteConfig::parseDocument(
    const std::string& body, std::string& problem) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    Json doc = Json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object of keys and values";
        return std::nullopt;
    }
    std::map<std::string, Value> values;
    // One unsupported value, such as null, an array or a nested object, rejects the whole
    // document, so a caller never gets part of one.
    for (const auto& [key, v] : doc.items()) {
        Value value;
        if (v.is_number()) {
            value.number = v.get<double>();
            value.text = v.dump();
        } else if (v.is_string()) {
            value.text = v.get<std::string>();
            const char* begin = value.text.c_str();
            char* end = nullptr;
            double d = std::strtod(begin, &end);
            // The text counts as a number only if strtod consumed all of it: "1.5" gives 1.5,
            // while "12abc" stops at the 'a' and gives 0. The text itself is kept either way.
            value.number = end != begin && *end == '\0' ? d : 0.0;
        } else if (v.is_boolean()) {
            value.number = v.get<bool>() ? 1.0 : 0.0;
            value.text = v.get<bool>() ? "true" : "false";
        } else {
            problem = "\"" + key + "\" is neither a number, a string nor a boolean";
            return std::nullopt;
        }
        values[key] = std::move(value);
    }
    return values;
}

}  // namespace leap
