#pragma once
// A system library opened by name while the program runs instead of linked with it, and its
// entry points looked up one by one. Never closed: what it gave out stays valid until exit.

#include <string>

namespace engine {

class SharedLibrary {
public:
    // Logs (as a warning) when the library cannot be opened.
    explicit SharedLibrary(std::string fileName);

    bool IsOpen() const { return _handle != nullptr; }

    // Sets `entry` to the named function; false (logged) when the library lacks it.
    template <class Function>
    bool Resolve(Function*& entry, const char* name) {
        entry = reinterpret_cast<Function*>(Find(name));
        return entry != nullptr;
    }

private:
    void* Find(const char* name);

    std::string _fileName;
    void* _handle = nullptr;
};

} // namespace engine
