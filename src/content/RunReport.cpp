#include "content/RunReport.h"

void addTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    (void)engine;
    (void)line;
}

RunOutcome runOutcome(leap::Engine& engine) {
    RunOutcome outcome;
    if (engine.quitRequested()) outcome.result = "quit";
    return outcome;
}
