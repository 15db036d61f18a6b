#pragma once
// The sound clips by id. With an empty catalog every request is silent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"

namespace gv {

// Where a clip's sound comes from: a file under resources/. The audio service
// loads it when the clip is first played; a missing file stays silent.
struct AudioClipAsset {
    std::string assetPath;
};

using AudioClipRef = std::shared_ptr<const AudioClipAsset>;

struct AudioClipEntry {
    std::string id;
    std::string assetPath;
    AudioClipRef clip;
    float defaultVolume = 0.5f;
    bool isLoop = false;
    bool isBgm = false;
};

class AudioCatalogSO {
public:
    std::vector<std::shared_ptr<AudioClipEntry>> entries;

    void RebuildIndex();
    std::shared_ptr<AudioClipEntry> Get(std::string_view id) const;
    AudioClipRef GetClip(std::string_view id) const;

private:
    mutable CatalogIndex<AudioClipEntry> _index;
};

}  // namespace gv
