/*
 * Loads and saves the id list as JSON text in the preference store. GetInstance returns a separate
 * copy, so a caller's changes are stored only when it calls SaveInstance.
 */
#include "services/NotificationData.h"

#include "platform/Engine.h"
#include "platform/Json.h"

NotificationData NotificationData::GetInstance(leap::Engine& engine) {
    NotificationData data;
    const std::string text = engine.prefs().getString(kKey, "");
    if (text.empty()) return data;
    leap::Json doc = leap::Json::parse(text, nullptr, false);
    bool readable = !doc.is_discarded() && doc.is_object() && doc.contains("notificationID") &&
                    doc["notificationID"].is_array();
    if (readable)
        for (const leap::Json& id : doc["notificationID"]) {
            if (!id.is_number_integer()) {
                // One bad entry rejects the whole list: [4, "x", 9] comes back empty, not as 4
                // alone.
                readable = false;
                break;
            }
            data.notificationID.push_back(id.get<int>());
        }
    if (!readable) {
        engine.log().warning(std::string("stored \"") + kKey +
                             "\" is not a list of notification ids; kept as \"" + kDamagedKey +
                             "\" and read as empty");
        // The text is copied aside because the next SaveInstance overwrites kKey.
        engine.prefs().setString(kDamagedKey, text);
        return {};
    }
    return data;
}

void NotificationData::SaveInstance(leap::Engine& engine) const {
    engine.prefs().setString(kKey, ToJson());
}

std::string NotificationData::ToJson() const {
    leap::Json doc;
    doc["notificationID"] = notificationID;
    return doc.dump();
}
