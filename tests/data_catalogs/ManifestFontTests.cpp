// Font names of the manifest stand for installed families.
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "data/AssetManifestLoader.h"
#include "engine/text/Font.h"

namespace gv {
namespace {

// Needs DejaVu Sans, regular and bold, and a font with Chinese glyphs installed on the machine
// that runs it.
TEST(ManifestFontTest, NamesMapToInstalledFacesWithTheBoldOneAsPrimary) {
    // Registered fonts are static state, so they are reset before the test and again at its end.
    engine::Font::ResetForTests();
    test::LogCapture log;
    AssetManifestJson manifest;
    manifest.fonts = {{"TMV_Font_Regular", "", "", "system:DejaVu Sans", ""},
                      {"TMV_Font_Bold", "", "", "system:DejaVu Sans:bold", ""},
                      {"Missing_Family", "", "", "system:No Such Family Anywhere", ""},
                      {"File_Font", "", "", "Fonts/file.ttf", ""}};
    // Two of four: one family is not installed, and "Fonts/file.ttf" lacks the "system:" prefix.
    EXPECT_EQ(AssetManifestLoader::RegisterFonts(manifest), 2);
    auto regular = engine::Font::Find("TMV_Font_Regular");
    auto bold = engine::Font::Find("TMV_Font_Bold");
    auto dejavu = engine::Font::Find("DejaVu Sans");
    ASSERT_TRUE(regular && bold && dejavu);
    EXPECT_EQ(regular->Primary(false), dejavu->Primary(false));
    // The ":bold" suffix makes the bold face the primary one even when bold is not asked for.
    EXPECT_EQ(bold->Primary(false), dejavu->Primary(true));
    EXPECT_NE(bold->Primary(false), regular->Primary(false));
    EXPECT_EQ(engine::Font::Find("Missing_Family"), nullptr);
    // Chinese text still falls back to the CJK face.
    EXPECT_NE(bold->FaceFor(U'\u4E2D', false), bold->Primary(false));
    engine::Font::ResetForTests();
}

}  // namespace
}  // namespace gv
