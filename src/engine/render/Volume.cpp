#include "engine/render/Volume.h"

#include <algorithm>

namespace engine {

Volume::~Volume() { OnDisable(); }

void Volume::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Volume::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

Volume* Volume::ActiveGlobal() {
    Volume* best = nullptr;
    for (Volume* v : _all)
        if (v->isGlobal && v->sharedProfile && v->weight > 0.f && v->IsActiveAndEnabled() &&
            (best == nullptr || v->priority > best->priority))
            best = v;
    return best;
}

}  // namespace engine
