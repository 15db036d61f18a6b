#pragma once
// Shared set-up of the battle view tests: a clean engine with the view templates registered, and
// sprite catalogs made in code (images without files, so clips have their frame counts but draw
// nothing, as before the art lands).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "combat_view/CombatViewTemplates.h"
#include "combat_view/EntityViewBase.h"
#include "combat_view/SpriteImageCache.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "data/SpriteImageResolver.h"
#include "engine/platform/Resources.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "vfx/GlintvaneShaderIds.h"

namespace gv::test {

// A sprite of the given size in world units, drawn white.
inline std::shared_ptr<engine::Sprite> SizedSprite(float w, float h) {
    return engine::Sprite::Create(engine::Texture::White(), {0.f, 0.f, w, h}, {0.5f, 0.5f}, 1.f);
}

// A catalog record whose images name no file: frames count, nothing is drawn.
inline std::shared_ptr<SpriteEntry> AddEntry(SpriteRegistrySO& registry, const std::string& key, int frames,
                                             int damageSprites = 0) {
    auto entry = std::make_shared<SpriteEntry>();
    entry->name = key;
    for (int i = 0; i < frames; ++i) entry->frames.push_back(std::make_shared<SpriteImage>());
    if (frames == 0) entry->sprite = std::make_shared<SpriteImage>();
    for (int i = 0; i < damageSprites; ++i) entry->damageSprites.push_back(std::make_shared<SpriteImage>());
    registry.sprites.push_back(entry);
    registry.RebuildIndex();
    return entry;
}

inline float BlockFloat(const engine::Renderer* r, int id) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    return block.GetFloat(id, -1.f);
}

inline engine::Color BlockColor(const engine::Renderer* r, int id) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    return block.GetColor(id, engine::Color(-1, -1, -1, -1));
}

class CombatViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineForTests();
        engine::MaterialLibrary::ResetForTests();
        EntityViewBase::ClearSharedMaterialCacheForTests();
        CombatViewTemplates::RegisterAll();
        catalog = CombatViewTemplates::MakeCatalog();
    }
    void TearDown() override {
        engine::DestroyQueue::Flush();
        engine::ResetEngineForTests();
        engine::MaterialLibrary::ResetForTests();
        EntityViewBase::ClearSharedMaterialCacheForTests();
        SpriteImageCache::ResetForTests();
        SpriteImageResolver::Clear();
        engine::TextureCache::Clear();
        if (!standInRoot.empty()) {
            engine::Resources::SetRoot("");
            engine::Shader::ResetLibraryForTests();
            std::error_code ec;
            std::filesystem::remove_all(standInRoot, ec);
        }
    }

    // Catalog records whose picture files are plain white PNGs of a given size, written into a
    // resources folder of the test's own (the game's shaders stay found where they are).
    void UseStandInResources() {
        standInRoot = std::filesystem::temp_directory_path() / ("glv_combat_view_" + std::to_string(::getpid()));
        std::filesystem::create_directories(standInRoot / "standin");
        engine::Resources::SetRoot(standInRoot.string());
        engine::Shader::SetSearchRoot(std::string(GLV_RESOURCES_DIR) + "/Shaders");
    }
    std::shared_ptr<SpriteEntry> AddSizedEntry(const std::string& key, int w, int h) {
        const std::string name = "standin/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        const auto file = standInRoot / name;
        if (!std::filesystem::exists(file)) {
            std::vector<uint8_t> white(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
            engine::Screenshot::SavePNG(file.string(), white, w, h);
        }
        auto entry = std::make_shared<SpriteEntry>();
        entry->name = key;
        auto image = std::make_shared<SpriteImage>();
        image->assetPath = name;
        entry->sprite = image;
        registry.sprites.push_back(entry);
        registry.RebuildIndex();
        return entry;
    }

    template <typename T>
    T* Make(const std::string& templateName, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::Instantiate(templateName, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }

    CombatPrefabCatalogSO catalog;
    SpriteRegistrySO registry;
    std::filesystem::path standInRoot;
};

}  // namespace gv::test
