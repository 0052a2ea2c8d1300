/*
 * Writes analytics events as JSON lines to a local file and, given an upload address, also posts
 * them in batches. start() opens the session, pump() notices scene and pause changes, and the
 * destructor closes it; all of them go through record(), which appends to the file and queues the
 * line in m_unsent. upload() empties that queue into one request at a time and puts the lines back
 * if it fails. A marker file that outlives its session tells the next start that the last one did
 * not end cleanly.
 */
#include "platform/desktop/FileAnalytics.h"

#include <chrono>
#include <fstream>
#include <random>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/TextFile.h"
#include "platform/desktop/WallClock.h"

namespace leap {

namespace {

// Bounds the memory used while uploads fail or are slow; the oldest lines go first.
constexpr std::size_t kMaxUnsent = 1000;

// Sixteen hex digits with leading zeros, plus the closing zero byte, fill the 17 bytes: 255
// becomes 00000000000000ff.
std::string randomSessionId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint64_t> d;
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(d(device)));
    return buffer;
}

}  // namespace

FileAnalytics::FileAnalytics(Config config) : m_config(std::move(config)) {
    if (!m_config.clock) m_config.clock = wallClockSeconds;
}

FileAnalytics::~FileAnalytics() {
    // A client that never started leaves the marker alone, so one from an earlier run is still
    // there for a later start to report.
    if (!m_started) return;
    record("session_end");
    // A clean stop: the next start finds no open session.
    std::error_code ec;
    if (m_config.dir) std::filesystem::remove(*m_config.dir / kSessionMarker, ec);
}

void FileAnalytics::attach(Engine& engine) {
    m_engine = &engine;
    m_log = &engine.log();
}

void FileAnalytics::start(const Options& options, std::string_view apiKey) {
    if (!m_config.enabled) return;
    if (m_started) return;  // the running session goes on
    m_started = true;
    m_verbose = options.logging && options.verbose;
    m_apiKey = apiKey;
    m_session = randomSessionId();
    bool crashed = false;
    if (m_config.dir && options.crashReporting) {
        std::error_code ec;
        const std::filesystem::path marker = *m_config.dir / kSessionMarker;
        // Must be looked up before the write below, which creates the marker for this session.
        // With crash reporting off the marker is neither read nor written.
        crashed = std::filesystem::exists(marker, ec);
        if (std::string why; !TextFile::write(marker, m_session + "\n", why) && m_log)
            m_log->warning("analytics: cannot write " + marker.string() + " (" + why + ")");
    }
    if (crashed) record("previous_session_ended_unexpectedly");
    record("session_start", {{"crash_reporting", options.crashReporting ? "on" : "off"},
                             {"messaging", options.messaging ? "on" : "off"}});
    if (m_engine) {
        // Remembered here so that the first pump() does not record the same screen again.
        m_lastScene = m_engine->sceneName();
        record("screen_view", {{"screen", m_lastScene}});
    }
}

void FileAnalytics::logEvent(std::string_view name) {
    if (m_started) record(std::string(name));
}

// Compares with the state at the last call, so a scene entered and left between two pumps leaves
// no line.
void FileAnalytics::pump(bool settle) {
    if (m_worker) m_worker->deliver(settle);
    if (!m_started || !m_engine) return;
    if (m_engine->sceneName() != m_lastScene) {
        m_lastScene = m_engine->sceneName();
        record("screen_view", {{"screen", m_lastScene}});
    }
    if (m_engine->isApplicationPaused() != m_lastPaused) {
        m_lastPaused = m_engine->isApplicationPaused();
        record(m_lastPaused ? "app_background" : "app_foreground");
    }
}

void FileAnalytics::record(const std::string& event,
                           const std::vector<std::pair<std::string, std::string>>& fields) {
    OrderedJson line;
    line["event"] = event;
    line["time"] = m_config.clock();
    line["session"] = m_session;
    // Counts from 0 across all events of this object, so a gap in uploaded lines shows that some
    // were dropped.
    line["seq"] = m_sequence++;
    for (const auto& [k, v] : fields) line[k] = v;
    std::string text = line.dump();
    if (m_verbose && m_log) m_log->debug("analytics: " + event);
    append(text);
    if (m_config.uploadUrl) {
        if (m_unsent.size() >= kMaxUnsent) m_unsent.erase(m_unsent.begin());
        m_unsent.push_back(text);
        // Not an exact match, because the queue may already be past the batch size after a failed
        // upload or while one is running.
        if (m_unsent.size() >= m_config.batch) upload();
    }
}

void FileAnalytics::append(const std::string& line) {
    if (!m_config.dir) return;
    const std::filesystem::path file = *m_config.dir / kFileName;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // The extra 1 is the newline. With a limit of 1048576, a file of 1048500 bytes and a line of
    // 80 make 1048581, so the file is renamed first, replacing the older one. If there is no file
    // yet, the size query sets the error and the rename is skipped.
    if (!ec && size + line.size() + 1 > m_config.maxBytes)
        std::filesystem::rename(file, *m_config.dir / kOlderFileName, ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // One warning for the object's lifetime, not one per event.
    if (!out && !m_writeFailed && m_log) {
        m_writeFailed = true;
        m_log->warning("analytics: cannot write " + file.string());
    }
}

void FileAnalytics::upload() {
    // One request at a time; lines recorded meanwhile collect in m_unsent until a later record()
    // starts the next batch.
    if (m_uploading || m_unsent.empty() || !m_config.uploadUrl) return;
    if (!m_worker) m_worker = std::make_unique<HttpWorker>();
    HttpRequest request;
    request.method = "POST";
    request.url = *m_config.uploadUrl;
    request.timeoutMs = m_config.timeoutMs;
    request.headers = {"Content-Type: application/x-ndjson"};
    if (!m_apiKey.empty()) request.headers.push_back("X-Api-Key: " + m_apiKey);
    std::vector<std::string> batch;
    // Leaves m_unsent empty for new events, while the callback keeps the batch in case it must go
    // back.
    batch.swap(m_unsent);
    for (const auto& l : batch) request.body += l + "\n";
    m_uploading = true;
    m_worker->submit(std::move(request), [this, batch = std::move(batch)](HttpResponse r) mutable {
        m_uploading = false;
        if (r.outcome == HttpResponse::Outcome::Ok && r.status >= 200 && r.status < 300) return;
        // Kept for the next batch; the file has them anyway.
        if (m_log)
            m_log->info("analytics: upload failed (" +
                        (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error) + ")");
        // The failed lines go in front of the newer ones to keep their order. If 990 come back and
        // 15 are new, the total of 1005 is cut to 1000 by dropping the 5 oldest.
        batch.insert(batch.end(), m_unsent.begin(), m_unsent.end());
        m_unsent = std::move(batch);
        if (m_unsent.size() > kMaxUnsent) m_unsent.erase(m_unsent.begin(), m_unsent.end() - kMaxUnsent);
    });
}

}  // namespace leap
