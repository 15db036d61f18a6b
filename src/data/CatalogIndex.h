#pragma once
// Key -> record index shared by the catalogs. Keys compare byte for byte; a
// later record with the same key replaces an earlier one. Records are held by
// shared_ptr so a looked-up record stays valid when the catalog list changes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gv {

struct OrdinalStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
class CatalogIndex {
public:
    bool IsBuilt() const { return _built; }
    std::size_t Count() const { return _map.size(); }

    // The catalog-wide rule: rebuild when never built or when the number of
    // keys differs from the number of records in the list.
    bool NeedsRebuild(std::size_t listCount) const { return !_built || _map.size() != listCount; }

    // Starts a new, empty index with room for `capacity` keys.
    void Reset(std::size_t capacity) {
        std::unordered_map<std::string, std::shared_ptr<T>, OrdinalStringHash, std::equal_to<>> fresh;
        fresh.reserve(capacity);
        _map.swap(fresh);
        _built = true;
    }

    void Put(std::string_view key, const std::shared_ptr<T>& record) {
        if (key.empty() || !record) return;
        auto it = _map.find(key);
        if (it != _map.end()) it->second = record;
        else _map.emplace(std::string(key), record);
    }

    // Rebuilds from a list: null records and empty keys are left out.
    template <class KeyOf>
    void Rebuild(const std::vector<std::shared_ptr<T>>& list, KeyOf keyOf) {
        Reset(list.size());
        for (const auto& record : list) {
            if (record) Put(keyOf(*record), record);
        }
    }

    std::shared_ptr<T> Find(std::string_view key) const {
        if (key.empty()) return nullptr;
        auto it = _map.find(key);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, std::shared_ptr<T>, OrdinalStringHash, std::equal_to<>> _map;
    bool _built = false;
};

// Wraps plain records read from JSON into the shared records a catalog holds.
template <class T>
std::vector<std::shared_ptr<T>> ToSharedRecords(std::vector<T>&& records) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(records.size());
    for (auto& r : records) out.push_back(std::make_shared<T>(std::move(r)));
    return out;
}

}  // namespace gv
