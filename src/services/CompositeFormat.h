#pragma once
// Fills "{0}", "{1,-6}" style placeholders with arguments. "{{" and "}}" are
// literal braces. Format strings after a colon are accepted and ignored: the
// arguments arrive already in text form.
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatArg.h"

namespace gv {

class CompositeFormat {
public:
    // False (out untouched) for a stray brace, a malformed placeholder or an
    // index beyond the arguments.
    static bool TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out);
};

}  // namespace gv
