#pragma once
// A real file system whose atomic replace fails when told to, counting the writes.

#include <functional>
#include <string>

#include "engine/platform/FileSystem.h"

namespace gv::test {

class FailingReplaceFileSystem : public engine::FileSystem {
public:
    std::function<bool(const std::string& path)> FailReplace;
    int Replaces = 0;

    bool AtomicReplace(const std::string& path, const std::string& text) override {
        ++Replaces;
        if (FailReplace && FailReplace(path)) return false;
        return engine::FileSystem::AtomicReplace(path, text);
    }
};

}  // namespace gv::test
