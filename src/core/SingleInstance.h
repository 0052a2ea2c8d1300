#pragma once

#include "platform/Behaviour.h"
#include "platform/Engine.h"

// The first object of a kind lives across scene loads; a copy that a later scene brings
// removes itself. Returns the instance in force. T keeps it in its `instance` field.
template <class T>
T* claimSingleInstance(T& self) {
    for (T* other : self.scene().template findObjectsOfType<T>()) {
        if (other != &self && other->instance == other) {
            self.scene().destroy(self.gameObject());
            return other;
        }
    }
    self.engine().keepAcrossLoads(self.gameObject());
    return &self;
}
