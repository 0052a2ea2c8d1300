/*
 * Keeps the game's remote settings, first from the last saved values, then from fetched ones.
 * Control runs from Start through the dependency check to InitializeRemoteConfig, which loads the
 * saved fields, gives them to the service as defaults and starts a fetch. FetchComplete activates
 * a successful result, and RefrectProperties copies it into the fields and saves it for the next
 * start. The service's callbacks hold a weak pointer to m_alive, so one that arrives after the
 * object is gone does nothing.
 */
#include "services/RemoteConfigControl.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "platform/Engine.h"

RemoteConfigControl* RemoteConfigControl::instance = nullptr;

namespace {

// A remote number, truncated toward zero and kept inside an int.
int truncated(double v) {
    // NaN and infinity become 0; 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT_MAX. The limits are
    // tested before the cast because casting a double outside int's range is undefined.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Second 0 gives "1970-01-01 00:00:00 UTC", 23 characters, which fits the buffer.
std::string utcTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buffer;
}

}  // namespace

RemoteConfigControl::~RemoteConfigControl() {
    *m_alive = false;
    // A newer controller may have taken instance over in Start, so it is cleared only by its
    // current owner.
    if (instance == this) instance = nullptr;
}

leap::RemoteConfigService* RemoteConfigControl::service() const {
    return engine().services().remoteConfig.get();
}

const char* RemoteConfigControl::statusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached for a value outside the named statuses, so the caller still gets a printable name.
    return "UnavailableOther";
}

void RemoteConfigControl::Start() {
    instance = this;
    std::weak_ptr<bool> alive = m_alive;
    auto continuation = [this, alive](DependencyStatus status) {
        if (alive.expired()) return;
        dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            InitializeRemoteConfig();
            return;
        }
        engine().log().error(std::string("Could not resolve all remote configuration dependencies: ") +
                             statusName(status));
    };
    // With no service the continuation runs at once with UnavailableMissing, so it does not enter
    // the code that uses service() unchecked.
    if (auto* s = service())
        s->checkAndFixDependencies(continuation);
    else
        continuation(DependencyStatus::UnavailableMissing);
}

void RemoteConfigControl::InitializeRemoteConfig() {
    // Loading comes first because the defaults below are built from these fields, not from
    // constants.
    LoadData();
    using Value = leap::RemoteConfigService::Value;
    // A default carries both forms: 3 becomes 3.0 and "3", while a text has the number 0.
    auto number = [](int v) { return Value{static_cast<double>(v), std::to_string(v)}; };
    auto text = [](const std::string& v) { return Value{0.0, v}; };
    service()->setDefaults({{"ads_bt", number(ads_bt)},
                            {"banner", number(_banner)},
                            {"icon_moregame_1", text(_iconURL)},
                            {"pkn_moregame_1", text(_pknURL)},
                            {"icon_moregame_2", text(_iconURL1)},
                            {"pkn_moregame_2", text(_pknURL1)}});
    engine().log().info("RemoteConfig configured and ready!");
    isServiceInitialized = true;
    FetchDataAsync();
}

// The store's names differ from some remote ones, as with "remote_banner" for "banner", and must
// match those in SaveData. On a first run ads_bt is 1 and the rest are 0 or empty.
void RemoteConfigControl::LoadData() {
    leap::PreferenceStore& prefs = engine().prefs();
    ads_bt = prefs.getInt("ads_bt", 1);
    _banner = prefs.getInt("remote_banner", 0);
    _iconURL = prefs.getString("iconMoregame1", "");
    _pknURL = prefs.getString("pknMoregame1", "");
    _iconURL1 = prefs.getString("iconMoregame2", "");
    _pknURL1 = prefs.getString("pknMoregame2", "");
    ios = prefs.getInt("ios", 0);
}

void RemoteConfigControl::FetchDataAsync() {
    engine().log().info("Fetching data...");
    std::weak_ptr<bool> alive = m_alive;
    service()->fetch(0.0, [this, alive](TaskResult result) {
        if (!alive.expired()) FetchComplete(result);
    });
}

void RemoteConfigControl::FetchComplete(TaskResult fetchTask) {
    leap::Log& log = engine().log();
    // This result is just logged; the service's own fetch status below decides whether the values
    // are taken.
    if (fetchTask == TaskResult::Canceled)
        log.info("Fetch canceled.");
    else if (fetchTask == TaskResult::Faulted)
        log.info("Fetch encountered an error.");
    else
        log.info("Fetch completed successfully!");

    using Status = leap::RemoteConfigService::FetchStatus;
    using Reason = leap::RemoteConfigService::FailureReason;
    leap::RemoteConfigService::FetchInfo info = service()->fetchInfo();
    switch (info.lastFetchStatus) {
        case Status::Success:
            // Activation comes before RefrectProperties, which reads the values through getValue.
            service()->activateFetched();
            log.info("Remote data loaded and ready (last fetch time " + utcTime(info.lastFetchTime) + ").");
            RefrectProperties();
            break;
        case Status::Failure:
            if (info.failureReason == Reason::Throttled)
                log.info("Fetch throttled until " + utcTime(info.throttledEndTime));
            else if (info.failureReason == Reason::Error)
                log.info("Fetch failed for unknown reason");
            break;
        case Status::Pending:
            log.info("Latest Fetch call still pending.");
            break;
    }
    // Called after a failed or pending fetch too, so a listener must not take it as a sign of new
    // values.
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
    leap::RemoteConfigService& s = *service();
    ads_bt = truncated(s.getValue("ads_bt").number);
    _banner = truncated(s.getValue("banner").number);
    _iconURL = s.getValue("icon_moregame_1").text;
    _pknURL = s.getValue("pkn_moregame_1").text;
    _iconURL1 = s.getValue("icon_moregame_2").text;
    _pknURL1 = s.getValue("pkn_moregame_2").text;
    ios = truncated(s.getValue("ios").number);
    SaveData();
    // Set last, once the fields are filled and stored.
    isDataFetched = true;
}

void RemoteConfigControl::SaveData() {
    leap::PreferenceStore& prefs = engine().prefs();
    prefs.setInt("ads_bt", ads_bt);
    prefs.setInt("remote_banner", _banner);
    prefs.setString("iconMoregame1", _iconURL);
    prefs.setString("pknMoregame1", _pknURL);
    prefs.setString("iconMoregame2", _iconURL1);
    prefs.setString("pknMoregame2", _pknURL1);
    prefs.setInt("ios", ios);
}
