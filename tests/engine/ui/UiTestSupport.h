#pragma once
// Shared set-up of the UI tests: a fresh engine, a chosen screen size and a canvas.
#include <gtest/gtest.h>

#include "engine/core/EngineReset.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

    // A child with a fixed size whose lower-left corner sits at (x, y) of the parent's lower-left.
inline RectTransform* Box(RectTransform* parent, float x, float y, float w, float h, const char* name = "Box") {
    RectTransform* rt = CreateUiObject(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}
inline Image* Solid(RectTransform* rt, Color c) {
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->color = c;
    return img;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTests(); }
    void TearDown() override {
        ResetEngineForTests();
        Screen::ResetForTests();
    }
    // A canvas with canvas units = screen pixels.
    Canvas* PixelCanvas(int w, int h) {
        Screen::SetSize(w, h);
        Canvas* c = CreateCanvas("Canvas");
        c->GetComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        c->UpdateLayout(w, h);
        return c;
    }
};

}  // namespace engine::test
