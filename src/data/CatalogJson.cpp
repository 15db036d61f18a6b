/*
 * Parses a catalog text down to its root object and reports each failure as one warning. The
 * checks run from blank text to syntax to root type and stop at the first failure, so a bad text
 * is not reported twice.
 */
#include "data/CatalogJson.h"

#include "core/DiagLogger.h"

namespace gv {

namespace {
// These four characters are JSON's whitespace; an empty text also counts as blank.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}
}  // namespace

bool CatalogJson::ParseObject(std::string_view text, std::string_view resourceName, std::string_view catalogName,
                              engine::Json& out) {
    if (IsBlank(text)) {
        WarnUnreadable(resourceName, catalogName, "the text is empty");
        return false;
    }
    std::string error;
    // Parsing into a local keeps the caller's value untouched until all checks have passed.
    engine::Json parsed;
    if (!engine::JsonTryParse(text, parsed, &error)) {
        WarnUnreadable(resourceName, catalogName, error.empty() ? "not valid JSON" : error);
        return false;
    }
    if (!parsed.is_object()) {
        WarnUnreadable(resourceName, catalogName, "the root is not an object");
        return false;
    }
    out = std::move(parsed);
    return true;
}

void CatalogJson::WarnUnreadable(std::string_view resourceName, std::string_view catalogName,
                                 std::string_view reason) {
    std::string msg = "Data resource '";
    msg.append(resourceName).append("' could not be read into ").append(catalogName).append(" (");
    // Keeping the fallback is left to the caller; this method only logs.
    msg.append(reason).append("); keeping its fallback.");
    DiagLogger::Warn(std::string(LogTag), msg);
}

}  // namespace gv
