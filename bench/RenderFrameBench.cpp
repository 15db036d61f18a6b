// CPU side of drawing a 1000-sprite frame: walking the scene, building sprite
// geometry, sorting and batching. No GL: the GPU side is the driver's.
#include <benchmark/benchmark.h>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void BM_ThousandSpriteFrameCpu(benchmark::State& state) {
    engine::ResetEngineForTests();
    std::shared_ptr<engine::Sprite> kinds[4];
    for (int k = 0; k < 4; ++k) {
        auto texture = std::make_shared<engine::Texture>(32, 32);
        kinds[k] = engine::Sprite::FromTexture(texture);
    }
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Creep");
        // Spreads the sprites without two sharing a position: i = 500 lands at (20, 300), while i
        // = 20, with the same x, lands at y = 140.
        go->GetTransform()->SetPosition({static_cast<float>(i % 480), static_cast<float>((i * 7) % 800), 0.f});
        go->GetTransform()->SetLocalRotation(static_cast<float>(i % 360));
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        // Sprite and sorting order both follow i % 4, so each order holds 250 sprites with one
        // texture.
        sr->sprite = kinds[i % 4];
        sr->SetSortingLayerName("Entities");
        sr->sortingOrder = i % 4;
    }
    engine::DrawList list;
    size_t batches = 0;
    for (auto _ : state) {
        // The list is reused across frames, and the renderers are collected again inside the loop
        // so that the scene walk is part of the measured time.
        list.Clear();
        for (engine::Renderer* r : engine::SceneRenderer::CollectRenderers()) r->Submit(list);
        list.Build();
        batches = list.Batches().size();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    // Taken from the last frame; the scene never changes between iterations.
    state.counters["batches"] = static_cast<double>(batches);
    engine::ResetEngineForTests();
}
BENCHMARK(BM_ThousandSpriteFrameCpu)->Unit(benchmark::kMicrosecond);

}  // namespace
