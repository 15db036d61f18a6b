#include "engine/render/Light2D.h"

#include <algorithm>

namespace engine {

Light2D::~Light2D() { OnDisable(); }

void Light2D::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Light2D::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace engine
