#pragma once
// A system library opened by name while the program runs instead of linked with it, and its
// entry points looked up one by one. Never closed: what it gave out stays valid until exit.

#include <optional>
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

    // The table of one library's entry points, made on the first call for that table type
    // (from any thread; a caller meanwhile waits for it): the library opened by name and
    // `resolve` filling the table from it. Null, for good, when the library or one of the
    // entry points is missing.
    template <class Table>
    static const Table* LoadTable(const char* fileName, bool (*resolve)(SharedLibrary&, Table&)) {
        static const std::optional<Table> table = [&]() -> std::optional<Table> {
            static SharedLibrary library(fileName);
            Table entries{};
            if (!library.IsOpen() || !resolve(library, entries)) return std::nullopt;
            return entries;
        }();
        return table ? &*table : nullptr;
    }

private:
    void* Find(const char* name);

    std::string _fileName;
    void* _handle = nullptr;
};

} // namespace engine
