#include "RenderTestSupport.h"

#include <epoxy/gl.h>

#include "engine/render/ShaderIncludes.h"

namespace engine::test {

void PixelTest::Clear(float r, float g, float b, float a) {
    target->Bind();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::shared_ptr<Shader> TestShader(const std::string& name, const std::string& source) {
    std::string expanded, error;
    EXPECT_TRUE(ExpandShaderIncludes(source, std::string(), expanded, error)) << name << ": " << error;
    return Shader::FromSource(name, expanded);
}

}  // namespace engine::test
