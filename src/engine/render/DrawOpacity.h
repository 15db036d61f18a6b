#pragma once
// What the alpha of a draw is known to be before it is drawn, from its shader's `alpha = ...`
// line (Shader.h), its texture's pixels and its colours: batches whose every pixel comes out
// opaque draw the same without blending, and a first draw that covers the view opaquely
// leaves nothing of the clear under it to be seen.
#include "engine/render/DrawList.h"

namespace engine {

// The shader's alpha line holds for this draw: it has one, and no keyword it excepts is on
// (by the material, or by a property keyword's value in the block or the material).
bool AlphaRuleHolds(const Material& material, const MaterialPropertyBlock* block);

// Where the draw's main texture is clear (alpha 0 under the filter) the draw changes
// nothing: its alpha follows the texture and it blends by the source alpha.
bool ClearWhereTextureIsClear(const Material& material, const MaterialPropertyBlock* block);

// Every pixel the batch draws is opaque: the shader's alpha is the texture's times the vertex
// colour's times colour properties', all of them 1, and the blend mode then writes the
// shader's colour as it is (alpha or premultiplied).
bool DrawsOpaque(const DrawList& list, const DrawBatch& batch);

// The list's first batch draws opaquely and starts with a quad over the whole view (clip
// space -1..1 under viewProjection), unclipped: whatever the target held before is hidden.
bool CoversViewOpaquely(const DrawList& list, const Mat4& viewProjection);

}  // namespace engine
