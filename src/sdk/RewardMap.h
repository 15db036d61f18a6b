#pragma once
// Item id to a positive count, in the order the ids were first added. Small (the
// catalog has one item), so a list searched from the front.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gv {

class RewardMap {
public:
    using Entry = std::pair<std::string, int32_t>;

    RewardMap() = default;
    RewardMap(std::initializer_list<Entry> entries) {
        for (const auto& [id, count] : entries) Set(id, count);
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    const int32_t* Find(std::string_view id) const {
        for (const auto& entry : _entries) {
            if (entry.first == id) return &entry.second;
        }
        return nullptr;
    }
    int32_t Get(std::string_view id) const {
        const int32_t* count = Find(id);
        return count ? *count : 0;
    }
    // Inserts, or replaces the count in place.
    void Set(std::string_view id, int32_t count) {
        for (auto& entry : _entries) {
            if (entry.first == id) {
                entry.second = count;
                return;
            }
        }
        _entries.emplace_back(std::string(id), count);
    }

    bool operator==(const RewardMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace gv
