#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Services.h"

// Fetches seven values from the remote configuration service, keeps them on itself and
// mirrors them in the preference store, so the last known values are at hand on the next
// start without a network. One pass each time its object starts.
class RemoteConfigControl : public leap::Behaviour {
public:
    using DependencyStatus = leap::RemoteConfigService::DependencyStatus;
    using TaskResult = leap::RemoteConfigService::TaskResult;

    // The controller of the running menu; cleared when it goes, so nothing outlives its engine.
    static RemoteConfigControl* instance;
    std::function<void()> OnFetchDone;
    bool isDataFetched = false;
    int ads_bt = 1;
    std::string _iconURL;
    std::string _iconURL1;
    std::string _pknURL;
    std::string _pknURL1;
    int _banner = 0;
    int ios = 0;
    bool isServiceInitialized = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    ~RemoteConfigControl() override;
    void Start() override;

    void InitializeRemoteConfig();
    void LoadData();
    void FetchDataAsync();
    void FetchComplete(TaskResult fetchTask);
    void RefrectProperties();
    void SaveData();

    static const char* statusName(DependencyStatus status);

private:
    leap::RemoteConfigService* service() const;
    // Answers may come after this object is gone (its scene unloaded): they then do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
