/*
 * Holds animation corrections by key and decides which catalog is in force: a runtime override,
 * then one registered with the service locator, then a fallback loaded on first need. The override
 * and the fallback sit in function-local statics that share ownership of their catalogs.
 * ResolveActiveEntry joins the two halves by picking the catalog and then looking up the key in
 * it.
 */
#include "data/MonsterAnimCalibrationSO.h"

#include "core/ServiceLocator.h"
#include "data/CatalogJson.h"
#include "engine/platform/Resources.h"

namespace gv {

namespace {
const std::string& KeyOf(const MonsterAnimCalibrationEntry& e) { return e.animKey; }

// Returns a reference to the static pointer, so callers set or reset the slot through it.
std::shared_ptr<MonsterAnimCalibrationSO>& OverrideSlot() {
    static std::shared_ptr<MonsterAnimCalibrationSO> slot;
    return slot;
}

std::shared_ptr<MonsterAnimCalibrationSO>& FallbackSlot() {
    static std::shared_ptr<MonsterAnimCalibrationSO> slot;
    return slot;
}
}  // namespace

// Const so that a lookup can call it; the index and the count are mutable. Both are updated
// together because GetActiveEntry compares the count: 5 entries indexed and a sixth pushed means a
// rebuild on the next lookup. An edit that keeps the count needs RebuildIndex.
void MonsterAnimCalibrationSO::BuildIndex() const {
    _index.Rebuild(entries, KeyOf);
    _indexedCount = static_cast<int64_t>(entries.size());
}

void MonsterAnimCalibrationSO::RebuildIndex() { BuildIndex(); }

std::shared_ptr<MonsterAnimCalibrationEntry> MonsterAnimCalibrationSO::GetActiveEntry(
    std::string_view animKey) const {
    if (animKey.empty() || entries.empty()) return nullptr;
    if (!_index.IsBuilt() || _indexedCount != static_cast<int64_t>(entries.size())) BuildIndex();
    auto entry = _index.Find(animKey);
    return entry && entry->enabled ? entry : nullptr;
}

bool MonsterAnimCalibrationSO::LoadFromJson(std::string_view json, std::string_view resourceName) {
    entries.clear();
    MonsterAnimCalibrationJson parsed;
    const bool ok = CatalogJson::Read(json, resourceName, "MonsterAnimCalibrationSO", parsed);
    if (ok) entries = ToSharedRecords(std::move(parsed.entries));
    BuildIndex();
    return ok;
}

std::string MonsterAnimCalibrationSO::ToJson(bool prettyPrint) const {
    MonsterAnimCalibrationJson out;
    out.schemaVersion = 1;
    for (const auto& entry : entries) {
        // Null records are left out, while disabled entries are written too.
        if (entry) out.entries.push_back(*entry);
    }
    return engine::JsonToText(out, prettyPrint);
}

void MonsterAnimCalibrationSO::SetRuntimeOverride(std::shared_ptr<MonsterAnimCalibrationSO> catalog) {
    OverrideSlot() = std::move(catalog);
}

// Leaves a catalog registered with the service locator in place, and that one is then used before
// a new fallback is built.
void MonsterAnimCalibrationSO::ClearCache() {
    OverrideSlot().reset();
    FallbackSlot().reset();
}

void MonsterAnimCalibrationSO::ResetStaticCache() { ClearCache(); }

std::shared_ptr<MonsterAnimCalibrationSO> MonsterAnimCalibrationSO::CreateFromResourcesJson() {
    auto catalog = std::make_shared<MonsterAnimCalibrationSO>();
    std::string text;
    // Both branches leave the index built, even when the resource is missing and the catalog stays
    // empty.
    if (engine::Resources::LoadText(ResourcesJsonPath, text)) catalog->LoadFromJson(text);
    else catalog->RebuildIndex();
    return catalog;
}

// The caller does not own the returned pointer. Replacing the override or clearing the cache can
// destroy the catalog behind it, so resolve again instead of storing it.
MonsterAnimCalibrationSO* MonsterAnimCalibrationSO::ResolveActive() {
    if (OverrideSlot()) return OverrideSlot().get();
    if (auto* registered = ServiceLocator::TryGet<MonsterAnimCalibrationSO>()) return registered;
    if (!FallbackSlot()) FallbackSlot() = CreateFromResourcesJson();
    return FallbackSlot().get();
}

std::shared_ptr<MonsterAnimCalibrationEntry> MonsterAnimCalibrationSO::ResolveActiveEntry(std::string_view animKey) {
    if (animKey.empty()) return nullptr;
    // Needs no null check, as the last step of ResolveActive creates a catalog when there is no
    // other.
    return ResolveActive()->GetActiveEntry(animKey);
}

}  // namespace gv
