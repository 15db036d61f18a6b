#include "RenderTestSupport.h"

#include <epoxy/gl.h>

namespace engine::test {

void PixelTest::Clear(float r, float g, float b, float a) {
    target->Bind();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace engine::test
