#pragma once
// The strict JSON reader behind StrictJsonValue::Parse: one pass over the text as
// UTF-16 code units, so every position in an error message is a UTF-16 index.

#include <string>
#include <string_view>

#include "engine/platform/JsonLimits.h"
#include "sdk/StrictJsonValue.h"

namespace gv {

class StrictJsonParser {
public:
    static constexpr int MaxDepth = engine::JsonMaxNesting;

    static StrictJsonPtr Parse(std::string_view json);

private:
    explicit StrictJsonParser(std::u16string text) : _text(std::move(text)) {}

    StrictJsonPtr ParseValue(int depth);
    StrictJsonPtr ParseObject(int depth);
    StrictJsonPtr ParseArray(int depth);
    StrictJsonPtr ParseLiteral();
    StrictJsonPtr ParseNumber();
    std::u16string ParseString();

    void SkipWhiteSpace();
    bool AtEnd() const { return _pos >= _text.size(); }
    // The character at a position, for messages (a surrogate pair as one).
    std::string CharacterAt(size_t pos) const;

    std::u16string _text;
    size_t _pos = 0;
};

}  // namespace gv
