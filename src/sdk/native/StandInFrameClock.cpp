#include "sdk/native/StandInFrameClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdk/native/VelkorNativeStandIn.h"

namespace gv {

void StandInFrameClock::EnsureExists() {
    if (engine::FindObjectOfType<StandInFrameClock>(true) != nullptr) return;
    engine::GameObject* go = engine::GameObject::Create(ObjectName);
    engine::DontDestroyOnLoad(go);
    go->AddComponent<StandInFrameClock>();
}

void StandInFrameClock::Update() {
    auto standIn = VelkorNativeStandIn::LastCreated();
    if (standIn && standIn->Scheduler().GetMode() == StandInScheduler::Mode::Inline)
        standIn->Scheduler().AdvanceTime(engine::Time::UnscaledDeltaTime());
}

}  // namespace gv
