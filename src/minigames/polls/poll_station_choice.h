// One answer of a poll: the player votes by using it, and then sees its share of the votes.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace pimlet {

class Label;
class MeshRenderer;
class PollStation;

class PollStationChoice : public Component, public IInteractable {
public:
    struct Result {
        int percent = 0;
        float barScale = 0;
        MeshPtr barMesh;
        bool isOwnVote = false;
    };

    void Describe(Fields& fields) override;

    bool CanInteract() const override;
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

    void ShowResult(const Result& result);
    void HideResult();

private:
    void OnCreate() override;

    Ref<PollStation> m_pollStation; // the one above, unless it is given
    Ref<SceneObject> m_promptAnchor, m_checkMark;
    Ref<SceneObject> m_percentageParent; // holds the bar too
    Ref<Label> m_percentageText;
    Ref<SceneObject> m_barParent;
    Ref<MeshRenderer> m_bar;
};

} // namespace pimlet
