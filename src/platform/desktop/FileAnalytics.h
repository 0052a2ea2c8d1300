#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/desktop/HttpWorker.h"

namespace leap {

class Log;

// An analytics client that records by itself: the session's start (and whether the last one
// ended without a clean stop), each screen shown and each trip to the background, as JSON
// lines in a file of the user's data folder. No personal data: a random id per session, the
// time, the event. The file is rotated at `maxBytes`, one older file kept. With an upload
// address, lines also go out in batches on a worker thread; the API key travels only in a
// request header and is never logged.
class FileAnalytics : public AnalyticsClient {
public:
    struct Config {
        std::optional<std::filesystem::path> dir;  // none: nothing is written
        bool enabled = true;
        std::optional<std::string> uploadUrl;
        std::uintmax_t maxBytes = 1024 * 1024;
        std::size_t batch = 20;
        long timeoutMs = 4000;
        std::function<std::int64_t()> clock;  // seconds since the epoch
    };
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.1.jsonl";
    static constexpr const char* kSessionMarker = "analytics.session";

    explicit FileAnalytics(Config config);
    ~FileAnalytics() override;

    void attach(Engine& engine) override;
    void pump(bool settle) override;
    void start(const Options& options, std::string_view apiKey) override;
    void logEvent(std::string_view name) override;

    bool started() const { return m_started; }
    std::size_t unsent() const { return m_unsent.size(); }

private:
    void record(const std::string& event,
                const std::vector<std::pair<std::string, std::string>>& fields = {});
    void append(const std::string& line);
    void upload();

    Config m_config;
    Engine* m_engine = nullptr;
    Log* m_log = nullptr;
    bool m_started = false;
    bool m_verbose = false;
    std::string m_apiKey;
    std::string m_session;
    std::uint64_t m_sequence = 0;
    std::string m_lastScene;
    bool m_lastPaused = false;
    bool m_writeFailed = false;
    std::vector<std::string> m_unsent;
    bool m_uploading = false;
    std::unique_ptr<HttpWorker> m_worker;
};

}  // namespace leap
