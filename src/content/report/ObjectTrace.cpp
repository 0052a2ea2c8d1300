/*
 * Collects the scene's live placed objects into one JSON array, adds the ghost at its end and
 * stores the array on the trace line.
 */
#include "content/report/ObjectTrace.h"

#include "content/levels/PlacedObject.h"
#include "content/report/TraceNumber.h"
#include "level/LevelRunClock.h"

void addObjectTraceFields(leap::Engine& engine, leap::OrderedJson& line) {
    leap::OrderedJson objects = leap::OrderedJson::array();
    engine.scene().forEachObject([&](leap::GameObject& object) {
        // An object that is switched off, itself or through a parent, drops out of the trace until
        // it is active again.
        if (object.isDestroyed() || !object.activeInHierarchy()) return;
        const auto* placed = object.getComponent<PlacedObject>();
        if (!placed) return;
        const leap::Vec3 p = object.position();
        leap::OrderedJson entry;
        entry["type"] = placed->type;
        entry["x"] = traceNumber(p.x);
        entry["y"] = traceNumber(p.y);
        entry["layer"] = placed->layer();
        // Runs after the common fields are set, so a type's hook can add to them or overwrite
        // them.
        if (placed->traceState) placed->traceState(entry);
        objects.push_back(std::move(entry));
    });
    // The best run's ghost, while it is shown: it is no placed object, and nothing meets it.
    if (auto* clock = engine.scene().findObjectOfType<LevelRunClock>()) {
        if (leap::GameObject* ghost = clock->ghost(); ghost && ghost->activeInHierarchy()) {
            leap::OrderedJson entry;
            // This entry has no "layer", so a reader of the array cannot count on that field.
            entry["type"] = "Ghost";
            entry["x"] = traceNumber(ghost->position().x);
            entry["y"] = traceNumber(ghost->position().y);
            objects.push_back(std::move(entry));
        }
    }
    line["objects"] = std::move(objects);
}
