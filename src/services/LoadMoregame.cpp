/*
 * Turns JSON text into a list of promoted games, all or nothing: the first wrong entry stops the
 * parse and problem names its place. A missing field is allowed and stays empty.
 */
#include "services/LoadMoregame.h"

#include "platform/Json.h"

std::optional<LoadMoregame> LoadMoregame::parse(std::string_view text, std::string& problem) {
    // The last argument turns exceptions off, so bad text gives a discarded document to test.
    leap::Json doc = leap::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("apps") || !doc["apps"].is_array()) {
        problem = "no \"apps\" array";
        return std::nullopt;
    }
    LoadMoregame list;
    const leap::Json& apps = doc["apps"];
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const leap::Json& app = apps[i];
        const std::string where = "apps[" + std::to_string(i) + "]";
        if (!app.is_object()) {
            problem = where + " is not an object";
            return std::nullopt;
        }
        Moregame game;
        for (auto [name, field] : {std::pair{"Pkn", &game.Pkn}, std::pair{"Icon", &game.Icon}}) {
            if (!app.contains(name)) continue;
            // With {"apps":[{"Pkn":"a"},{"Icon":5}]} the problem reads "apps[1].Icon is not a
            // string".
            if (!app[name].is_string()) {
                problem = where + "." + name + " is not a string";
                return std::nullopt;
            }
            *field = app[name].get<std::string>();
        }
        list.apps.push_back(std::move(game));
    }
    return list;
}
