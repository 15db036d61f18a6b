#pragma once
// A real file system whose atomic replace and delete fail when told to; counts the writes.

#include <functional>
#include <string>

#include "engine/platform/FileSystem.h"

namespace gv::test {

class FailingReplaceFileSystem : public engine::FileSystem {
public:
    std::function<bool(const std::string& path)> FailReplace;
    std::function<bool(const std::string& path)> FailDelete;
    int Replaces = 0;

    bool AtomicReplace(const std::string& path, const std::string& text) override {
        ++Replaces;
        if (FailReplace && FailReplace(path)) return false;
        return engine::FileSystem::AtomicReplace(path, text);
    }
    bool Delete(const std::string& path) override {
        if (FailDelete && FailDelete(path)) return false;
        return engine::FileSystem::Delete(path);
    }
};

}  // namespace gv::test
