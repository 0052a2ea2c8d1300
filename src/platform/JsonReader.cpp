#include "platform/JsonReader.h"

#include <algorithm>

namespace leap {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first place where the text breaks a limit, or nothing. A linear scan that only follows
// strings and brackets; the parser proper judges everything else.
std::optional<JsonReadResult> breaksLimits(std::string_view text, const JsonLimits& limits) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i;
            bool escaped = false;
            for (++i; i < text.size(); ++i) {
                // The character after a backslash is passed over, so in a\"b the quote does not
                // end the string.
                if (escaped)
                    escaped = false;
                else if (text[i] == '\\')
                    escaped = true;
                else if (text[i] == '"')
                    break;
            }
            if (i >= text.size()) return std::nullopt;  // unterminated: the parser says so
            const std::size_t length = i - start - 1;
            std::size_t next = i + 1;
            while (next < text.size() && isSpace(text[next])) ++next;
            // Only a colon after the closing quote, whitespace aside, tells a field name from a
            // string value.
            const bool isName = next < text.size() && text[next] == ':';
            if (isName && length > limits.maxNameLength)
                return JsonReadResult{std::nullopt, textPosition(text, start),
                                      "a field name of " + std::to_string(length) + " bytes (at most " +
                                          std::to_string(limits.maxNameLength) + ")"};
            if (!isName && length > limits.maxStringLength)
                return JsonReadResult{std::nullopt, textPosition(text, start),
                                      "a string of " + std::to_string(length) + " bytes (at most " +
                                          std::to_string(limits.maxStringLength) + ")"};
        } else if (c == '[' || c == '{') {
            // With maxDepth 32 the 32nd open bracket passes and the 33rd is refused.
            if (++depth > limits.maxDepth)
                return JsonReadResult{
                    std::nullopt, textPosition(text, i),
                    "arrays and objects nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
        } else if (c == ']' || c == '}') {
            // Held at zero, as a stray closing bracket would otherwise buy later ones an extra
            // level.
            depth = std::max(0, depth - 1);
        }
    }
    return std::nullopt;
}

// The parser's own explanation without its exception prefix ("[json.exception...] ").
std::string reasonOf(const std::exception& e) {
    std::string reason = e.what();
    // A parse error puts its own line and column before the first ": ", so cutting there drops
    // them too; textPosition() supplies the place instead.
    if (const auto colon = reason.find(": ");
        reason.starts_with("[json.exception.parse_error") && colon != std::string::npos)
        return reason.substr(colon + 2);
    if (const auto bracket = reason.find("] "); reason.starts_with("[json.") && bracket != std::string::npos)
        return reason.substr(bracket + 2);
    return reason;
}

// The parser's own document builder, keeping where the text went wrong: a number too large for
// a double is refused as out of range rather than as a parse error, and only this hook learns
// where it stands.
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DocumentBuilder(Json& root) : json_sax_dom_parser(root, false) {}

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // `position` counts the bytes read, the rejected token's last among them.
        const bool wholeToken = dynamic_cast<const Json::out_of_range*>(&e) != nullptr;
        const std::size_t back = wholeToken ? token.size() : 1;
        offset = position >= back ? position - back : 0;
        error = "not valid JSON: " + reasonOf(e);
        return false;
    }

    std::size_t offset = 0;
    std::string error;
};

}  // namespace

std::string textPosition(std::string_view text, std::size_t offset) {
    int line = 1;
    int col = 1;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + " col " + std::to_string(col);
}

JsonReadResult JsonReader::read(std::string_view text, const JsonLimits& limits) {
    if (auto broken = breaksLimits(text, limits)) return std::move(*broken);
    try {
        Json root;
        DocumentBuilder builder(root);
        if (!Json::sax_parse(text, &builder))
            return {std::nullopt, textPosition(text, builder.offset), builder.error};
        return {std::move(root), {}, {}};
    } catch (const std::exception& e) {
        return {std::nullopt, {}, "not valid JSON: " + reasonOf(e)};
    }
}

}  // namespace leap
