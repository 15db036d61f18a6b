#pragma once
// Reading catalog texts. A bad data file never stops the game: the reader
// reports one warning naming the resource and the caller keeps its fallback.
#include <exception>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace gv {

class CatalogJson {
public:
    static constexpr std::string_view LogTag = "BOOT";

    // Maps `text` onto `out`. False (one warning, `out` untouched) when the text
    // is empty, does not parse, its root is not an object, or a field has the
    // wrong type.
    template <class T>
    static bool Read(std::string_view text, std::string_view resourceName, std::string_view catalogName, T& out) {
        engine::Json root;
        if (!ParseObject(text, resourceName, catalogName, root)) return false;
        try {
            T parsed = out;
            root.get_to(parsed);
            out = std::move(parsed);
            return true;
        } catch (const std::exception& e) {
            WarnUnreadable(resourceName, catalogName, e.what());
            return false;
        }
    }

    static bool ParseObject(std::string_view text, std::string_view resourceName, std::string_view catalogName,
                            engine::Json& out);
    static void WarnUnreadable(std::string_view resourceName, std::string_view catalogName, std::string_view reason);
};

}  // namespace gv
