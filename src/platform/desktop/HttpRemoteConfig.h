#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Services.h"
#include "platform/desktop/HttpWorker.h"

namespace leap {

class Log;

// Remote configuration fetched over HTTP(S): the address answers with one JSON object that
// maps keys to numbers, strings or booleans, at most 64 KiB. Without an address (or with one
// that is not http or https) the service reports itself unavailable. Every answer reaches the
// game on the main loop.
class HttpRemoteConfig : public RemoteConfigService {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch

    // `urlSetting` names the setting the address comes from, for the line that says it is unset.
    explicit HttpRemoteConfig(std::optional<std::string> url, std::string urlSetting = {}, long timeoutMs = 4000,
                              Clock clock = {});

    void attach(Engine& engine) override;
    void pump(bool settle) override;

    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void setDefaults(const std::map<std::string, Value>& defaults) override { m_defaults = defaults; }
    void fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) override;
    FetchInfo fetchInfo() const override { return m_info; }
    void activateFetched() override;
    Value getValue(std::string_view key) const override;

    // The document's values, or nothing with `problem` naming what is wrong.
    static std::optional<std::map<std::string, Value>> parseDocument(const std::string& body,
                                                                     std::string& problem);

private:
    void finish(const HttpResponse& response, const std::function<void(TaskResult)>& done);
    void warn(const std::string& line);

    std::optional<std::string> m_url;
    std::string m_urlSetting;
    std::unique_ptr<HttpWorker> m_worker = std::make_unique<HttpWorker>();
    long m_timeoutMs;
    Clock m_clock;
    Log* m_log = nullptr;
    std::deque<std::function<void()>> m_due;
    std::map<std::string, Value> m_defaults;
    std::map<std::string, Value> m_fetched;
    std::map<std::string, Value> m_active;
    bool m_hasFetched = false;
    FetchInfo m_info;
};

}  // namespace leap
