/*
 * Keeps a process-wide list of catalog builds running on worker threads, each identified by its
 * builder and the resources root it was begun under. Beginning a load adds an entry unless the
 * same pair is listed, taking it removes the entry, and Reset discards what remains. One mutex
 * guards the list, and waiting for a result happens after it is released.
 */
#include "services/BootCatalogLoads.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/AssetManifestLoader.h"
#include "data/CatalogBuilder.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextureCache.h"
#include "services/BootCatalogBuilders.h"

namespace gv {

namespace {

struct Load {
    // The builder's address cast to one common type. It is only compared; the typed pointer makes
    // the call.
    void (*key)() = nullptr;
    std::string root;  // a load made for another resources root is not used
    std::shared_future<std::shared_ptr<void>> result;
};

std::mutex& LoadsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold LoadsMutex while using the returned reference.
std::vector<Load>& Loads() {
    static std::vector<Load> loads;
    return loads;
}

}  // namespace

void BootCatalogLoads::BeginAll() {
    // The asset manifest is only parsed there: the boot's thread fills its catalogs and
    // registers its fonts with the engine.
    Begin(&AssetManifestLoader::ParseFromResources);
    Begin(&CatalogBuilder::BuildLevelDatabase);
    Begin(&CatalogBuilder::BuildSpellDatabase);
    Begin(&BootCatalogBuilders::BuildHelpTopicDatabase);
    Begin(&CatalogBuilder::BuildWorldMapDatabase);
    Begin(&BootCatalogBuilders::BuildLocalizationDatabase);
    Begin(&BootCatalogBuilders::BuildRealSizeDatabase);
    Begin(&CatalogBuilder::BuildGestureLibrary);
    Begin(&CatalogBuilder::BuildWaveConfigDatabase);
    Begin(&CatalogBuilder::BuildLevelMapRegistry);
    Begin(&MonsterAnimCalibrationSO::CreateFromResourcesJson);
}

void BootCatalogLoads::BeginErased(void (*key)(), std::function<std::shared_ptr<void>()> build) {
    std::string root = engine::Resources::Root();
    // Held from the check to the push, so two callers cannot both start the same load.
    std::lock_guard<std::mutex> lock(LoadsMutex());
    auto& loads = Loads();
    for (const Load& l : loads)
        if (l.key == key && l.root == root) return;
    Load load;
    load.key = key;
    load.root = std::move(root);
    // The explicit async policy matters: the default one may put the build off until someone waits
    // for it.
    load.result = std::async(std::launch::async, std::move(build)).share();
    loads.push_back(std::move(load));
}

// Returns a copy and leaves the entry listed, so a later Take still finds the load.
std::shared_future<std::shared_ptr<void>> BootCatalogLoads::FindErased(void (*key)()) {
    const std::string root = engine::Resources::Root();
    std::lock_guard<std::mutex> lock(LoadsMutex());
    for (const Load& l : Loads())
        if (l.key == key && l.root == root) return l.result;
    return {};
}

void BootCatalogLoads::BeginSpritePicture(std::string spriteName) {
    const Builder<AssetManifestLoader::Parsed> manifestBuilder = &AssetManifestLoader::ParseFromResources;
    Begin(manifestBuilder);
    std::shared_future<std::shared_ptr<void>> manifest = FindErased(reinterpret_cast<void (*)()>(manifestBuilder));
    // Another thread may have taken the load between the two calls, which leaves nothing to wait
    // for.
    if (!manifest.valid()) return;
    std::thread([manifest = std::move(manifest), name = std::move(spriteName)] {
        // get() rethrows a builder's exception, and one leaving a detached thread's function would
        // end the program.
        try {
            const auto parsed = std::static_pointer_cast<AssetManifestLoader::Parsed>(manifest.get());
            if (SpriteImageRef image = AssetManifestLoader::FirstImageOf(parsed->manifest, name))
                engine::TextureCache::Get(image->assetPath, image->textureWidth, image->textureHeight);
        } catch (...) {
            // The screen that shows the picture reads it itself and meets the failure there.
        }
    }).detach();
}

// Removes the entry, so a later Begin for the same builder starts a fresh load. An invalid future
// tells Take to build the catalog itself.
std::shared_future<std::shared_ptr<void>> BootCatalogLoads::TakeErased(void (*key)()) {
    std::shared_future<std::shared_ptr<void>> taken;
    const std::string root = engine::Resources::Root();
    std::lock_guard<std::mutex> lock(LoadsMutex());
    auto& loads = Loads();
    for (auto it = loads.begin(); it != loads.end(); ++it) {
        if (it->key != key || it->root != root) continue;
        taken = std::move(it->result);
        loads.erase(it);
        break;
    }
    return taken;
}

void BootCatalogLoads::Reset() {
    std::vector<Load> dropped;
    {
        std::lock_guard<std::mutex> lock(LoadsMutex());
        dropped.swap(Loads());
    }
    // Each future waits for its worker as it is destroyed, outside the lock.
}

}  // namespace gv
