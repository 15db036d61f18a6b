#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
    _positions.clear();
    _colors.clear();
    _uvs.clear();
    _triangles.clear();
}

}  // namespace engine
