/*
 * Exercises shader include expansion twice: directly, as text in and text or error out, and
 * through the shader library that loads whole shaders. A fixture builds a temporary shader folder
 * for each test, and both paths read their pieces from it, apart from engine pieces, which come
 * from built-in text. The library keeps static state across tests, so it is reset around each one,
 * and a test must set the search root before it looks up a shader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderIncludes.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class ShaderIncludesTest : public ::testing::Test {
protected:
    // Tests in one process share this path because it varies only by process id, so they cannot
    // run at the same time. Clearing it first removes what an aborted run with the same id may
    // have left.
    void SetUp() override {
        _base = fs::temp_directory_path() / ("glv_shader_includes_" + std::to_string(::getpid()));
        fs::remove_all(_base);
        fs::create_directories(Folder() / "Common");
        fs::create_directories(Folder() / "Engine");
        fs::create_directories(Folder() / "Test");
        Write("Common/Outer.glsl", "uniform float _Outer; // = 2\n#include \"Common/Inner.glsl\"\n");
        Write("Common/Inner.glsl", "uniform vec4 _Inner; // = 0 1 0 1\n");
        Write("Common/Loop.glsl", "#include \"Common/Loop.glsl\"\n");
        // Lookalikes an include must never reach.
        Write("Engine/OnDisk.glsl", "uniform float _FromDisk;\n");
        // Sits one level above Folder(), so "../Secret.glsl" names a file that exists and its
        // refusal cannot be mistaken for a missing file.
        std::ofstream(_base / "Secret.glsl") << "uniform float _Secret;\n";
        Shader::ResetLibraryForTests();
    }
    // Runs after a failed ASSERT too, so the next test does not inherit cached shaders or a search
    // root that points at a deleted folder.
    void TearDown() override {
        Shader::ResetLibraryForTests();
        fs::remove_all(_base);
    }
    fs::path Folder() const { return _base / "Shaders"; }
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once. It creates no folders and reports no failure: name must lie in one that SetUp made.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Folder() / name) << text; }
    bool Expand(const std::string& source, std::string& out, std::string& error) const {
        return ExpandShaderIncludes(source, Folder().string(), out, error);
    }

    fs::path _base;
};

TEST_F(ShaderIncludesTest, IncludesAreReplacedByTheirTextNestedAndEngineOwnPieces) {
    std::string out, error;
    // Blanks around the directive vanish, and the piece's last newline stands in for the
    // directive's own, so no empty line appears before main.
    ASSERT_TRUE(Expand("// top\n  #include \"Common/Outer.glsl\"  \nvoid main() {}", out, error)) << error;
    EXPECT_EQ(out, "// top\nuniform float _Outer; // = 2\nuniform vec4 _Inner; // = 0 1 0 1\nvoid main() {}");

    // The fixture writes no SpriteVertex.glsl to disk, so this text can only come from the
    // built-in copy.
    ASSERT_TRUE(Expand("#include \"Engine/SpriteVertex.glsl\"\n#ifdef FRAGMENT\n", out, error)) << error;
    EXPECT_EQ(out, std::string(BuiltinShaders::SpriteVertex) + "#ifdef FRAGMENT\n");

    // A source without includes passes through unchanged, comments naming one included.
    const std::string plain = "// #include \"Common/Outer.glsl\" is how pieces are shared\nvoid main() {}\n";
    ASSERT_TRUE(Expand(plain, out, error));
    EXPECT_EQ(out, plain);
}

// Engine/OnDisk.glsl exists in the folder yet counts as not found, since disk files never answer
// for Engine/ names. Loop.glsl includes itself and is stopped by the nesting limit.
TEST_F(ShaderIncludesTest, IncludesOutsideTheFolderMissingOrCyclicAreRefusedByName) {
    struct Case {
        const char* line;
        const char* errorNames;
    };
    const Case cases[] = {
        {"#include \"../Secret.glsl\"", "../Secret.glsl"},
        {"#include \"/etc/hosts.glsl\"", "/etc/hosts.glsl"},
        {"#include \"Common\\\\Outer.glsl\"", "Common\\\\Outer.glsl"},
        {"#include \"Common//Outer.glsl\"", "Common//Outer.glsl"},
        {"#include \"Common/Outer.txt\"", "Common/Outer.txt"},
        {"#include \"Common/Outer\"", "Common/Outer"},
        {"#include Common/Outer.glsl", "malformed include"},
        {"#include \"Common/Outer.glsl", "malformed include"},
        {"#include \"Common/Missing.glsl\"", "'Common/Missing.glsl' not found"},
        {"#include \"Engine/OnDisk.glsl\"", "'Engine/OnDisk.glsl' not found"},
        {"#include \"Common/Loop.glsl\"", "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out, error;
        EXPECT_FALSE(Expand(std::string("void a() {}\n") + c.line + "\n", out, error));
        EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
        // Checked although expansion failed, because out may hold partial text by then.
        EXPECT_EQ(out.find("_Secret"), std::string::npos);
        EXPECT_EQ(out.find("_FromDisk"), std::string::npos);
    }
}

TEST_F(ShaderIncludesTest, FoundShadersTakePropertiesFromTheirPiecesAndABrokenIncludeFallsBackOnce) {
    Write("Test/Pieces.glsl", "#include \"Engine/SpriteVertex.glsl\"\n#ifdef FRAGMENT\n#include \"Common/Outer.glsl\"\n"
                              "out vec4 fragColor;\nvoid main() { fragColor = _Inner * _Outer; }\n#endif\n");
    Write("Test/Broken.glsl", "#include \"Common/Missing.glsl\"\n");
    Shader::SetSearchRoot(Folder().string());
    EngineLogCapture log;

    auto shader = Shader::Find("Test/Pieces");
    ASSERT_TRUE(shader);
    // Properties follow the order of the expanded text, so _Outer precedes the nested _Inner.
    // Defaults come from the trailing comments: "= 2" gives r = 2, and "= 0 1 0 1" gives g = 1.
    ASSERT_EQ(shader->Properties().size(), 2u);
    EXPECT_EQ(Shader::PropertyName(shader->Properties()[0].id), "_Outer");
    EXPECT_FLOAT_EQ(shader->Properties()[0].defaultValue.r, 2.f);
    EXPECT_EQ(Shader::PropertyName(shader->Properties()[1].id), "_Inner");
    EXPECT_FLOAT_EQ(shader->Properties()[1].defaultValue.g, 1.f);
    // Support is checked only where a graphics device could be had; the property checks above run
    // without one.
    if (SharedDevice() != nullptr) {
        EXPECT_TRUE(shader->IsSupported());
    }

    EXPECT_EQ(Shader::Find("Test/Broken"), nullptr);
    EXPECT_EQ(Shader::FindOrDefault("Test/Broken"), Shader::Default());
    EXPECT_EQ(Shader::FindOrDefault("Test/Broken"), Shader::Default());
    // Three lookups of the broken shader leave one warning, which names both the shader and the
    // piece it lacks.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("Test/Broken"), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("Common/Missing.glsl"), std::string::npos) << log.warnings[0];
}

}  // namespace
}  // namespace engine::test
