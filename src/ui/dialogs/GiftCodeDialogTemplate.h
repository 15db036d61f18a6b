#pragma once
// The gift-code dialog's object tree, registered as the template
// "UI/Dialogs/VelkorSdkGiftCode": a full-screen root with the dim mask "Block" and the
// panel under "ScaleWrapper"/"OpenAnim" (background, tip, code input, claim and close).

namespace engine {
class GameObject;
}

namespace gv {

class GiftCodeDialogTemplate {
public:
    static void Register();
    static void Build(engine::GameObject& root);
};

}  // namespace gv
