/*
 * Lets engine tests check which lifecycle hooks run and in what order. Recorders sharing one
 * journal append to it as they are called, so its order is the call order across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

// A behaviour that writes every hook it receives into a shared journal as "name:Hook".
class Recorder : public leap::Behaviour {
public:
    // The journal is borrowed and must outlive the recorder, OnDestroy included.
    explicit Recorder(std::vector<std::string>* journal) : m_journal(journal) {}

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void OnApplicationPause(bool paused) override { note(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { note("OnDestroy"); }

    void note(const std::string& what) { m_journal->push_back(gameObject().name() + ":" + what); }

private:
    std::vector<std::string>* m_journal;
};

// Keeps the lines whose hook matches in full. The colon check stops "Update" from matching
// "box:LateUpdate", where the character before the suffix is "e".
inline std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0 &&
            line[line.size() - hook.size() - 1] == ':')
            out.push_back(line);
    return out;
}
