#pragma once
// The dialogs' object trees, built in code and registered as engine templates named
// "UI/Dialogs/" + the dialog id's name. A scene binds them to its modal stack, which
// makes each dialog on its first opening.
#include <string>

#include "core/Enums.h"
#include "engine/core/GameObject.h"

namespace gv {

class ModalStackManager;

class DialogTemplates {
public:
    static constexpr const char* Prefix = "UI/Dialogs/";

    // One row of the guide's index, made by the list for each topic.
    static constexpr const char* HelpTopicRowTemplate = "UI/Dialogs/HelpTopicsList/Row";

    // Empty for ids without a dialog of their own (None, Pause).
    static std::string TemplateName(DialogId id);
    static void RegisterAll();
    // Adds a template binding for every dialog; call before the stack's object first wakes.
    static void BindAll(ModalStackManager& stack);

    // One builder per dialog, each filling a template root.
    static void BuildOk(engine::GameObject& root);
    static void BuildOkCancel(engine::GameObject& root);
    static void BuildNotEnoughOrbs(engine::GameObject& root);
    static void BuildCredits(engine::GameObject& root);
    static void BuildLockedLevel(engine::GameObject& root);
    static void BuildLocationDetails(engine::GameObject& root);
    static void BuildChallengeDetails(engine::GameObject& root);
    static void BuildSummary(engine::GameObject& root);
    static void BuildChallengeSummary(engine::GameObject& root);
    static void BuildHelpTopic(engine::GameObject& root);
    static void BuildHelpTopicsList(engine::GameObject& root);
    static void BuildHelpTopicRow(engine::GameObject& root);
    static void BuildSkills(engine::GameObject& root);
};

}  // namespace gv
