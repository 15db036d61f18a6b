/*
 * Finds clips by id through an index rebuilt on demand from the public entry list.
 */
#include "data/AudioCatalogSO.h"

namespace gv {

namespace {
const std::string& KeyOf(const AudioClipEntry& e) { return e.id; }
}  // namespace

void AudioCatalogSO::RebuildIndex() { _index.Rebuild(entries, KeyOf); }

std::shared_ptr<AudioClipEntry> AudioCatalogSO::Get(std::string_view id) const {
    if (id.empty()) return nullptr;
    // Only a changed count is noticed here; after swapping or renaming records in place, call
    // RebuildIndex.
    if (_index.NeedsRebuild(entries.size())) _index.Rebuild(entries, KeyOf);
    return _index.Find(id);
}

AudioClipRef AudioCatalogSO::GetClip(std::string_view id) const {
    auto entry = Get(id);
    return entry ? entry->clip : nullptr;
}

}  // namespace gv
