#pragma once
// A handle sliding in its track: value 0..1 is the handle's place, size 0..1 its length.
#include "engine/core/Multicast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"  // SliderDirection

namespace engine {

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::BottomToTop;
    Multicast<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return _size; }
    void SetSize(float s);

    void OnEnable() override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float _value = 0.f;
    float _size = 0.2f;
    float _grabOffset = 0.f;  // pointer to handle centre, along the track, in track units
};

}  // namespace engine
