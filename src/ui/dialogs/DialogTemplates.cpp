/*
 * Ties dialog ids to the functions that build their trees. One table drives name lookup,
 * registration and binding, and the latter two both take their names from TemplateName, so a stack
 * asks for exactly the name that was registered.
 */
#include "ui/dialogs/DialogTemplates.h"

#include <utility>

#include "core/EnumNames.h"
#include "engine/core/Templates.h"
#include "ui/ModalStackManager.h"
#include "ui/dialogs/GiftCodeDialogTemplate.h"

namespace gv {
namespace {

using Builder = void (*)(engine::GameObject&);

// A dialog added here is registered and bound without further changes; an id absent from the table
// gets an empty name.
const std::pair<DialogId, Builder> Builders[] = {
    {DialogId::Ok, DialogTemplates::BuildOk},
    {DialogId::OkCancel, DialogTemplates::BuildOkCancel},
    {DialogId::NotEnoughOrbs, DialogTemplates::BuildNotEnoughOrbs},
    {DialogId::Credits, DialogTemplates::BuildCredits},
    {DialogId::LockedLevel, DialogTemplates::BuildLockedLevel},
    {DialogId::LocationDetails, DialogTemplates::BuildLocationDetails},
    {DialogId::ChallengeDetails, DialogTemplates::BuildChallengeDetails},
    {DialogId::Summary, DialogTemplates::BuildSummary},
    {DialogId::ChallengeSummary, DialogTemplates::BuildChallengeSummary},
    {DialogId::HelpTopic, DialogTemplates::BuildHelpTopic},
    {DialogId::HelpTopicsList, DialogTemplates::BuildHelpTopicsList},
    {DialogId::Skills, DialogTemplates::BuildSkills},
};

}  // namespace

std::string DialogTemplates::TemplateName(DialogId id) {
    for (const auto& [dialogId, builder] : Builders)
        if (dialogId == id) return std::string(Prefix) + EnumName(id);
    return {};
}

void DialogTemplates::RegisterAll() {
    for (const auto& [dialogId, builder] : Builders) engine::Templates::Register(TemplateName(dialogId), builder);
    engine::Templates::Register(HelpTopicRowTemplate, BuildHelpTopicRow);
    GiftCodeDialogTemplate::Register();  // opened by its own static opener, not by the stack
}

// Appends one binding per table entry on each call, so a second call on the same stack would
// double them.
void DialogTemplates::BindAll(ModalStackManager& stack) {
    for (const auto& [dialogId, builder] : Builders)
        stack.dialogBindings.push_back({dialogId, {}, TemplateName(dialogId)});
}

}  // namespace gv
