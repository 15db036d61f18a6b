#pragma once
// Clears every engine-core static (scenes, objects, queues, registries) for test fixtures.
namespace engine {
void ResetEngineForTests();
}
