/*
 * Passes the player's use of an answer to its poll and displays what the poll hands back.
 * CanInteract and Interact both defer to the PollStation, which calls ShowResult or HideResult
 * whenever it redraws. No vote is remembered here.
 */
#include "minigames/polls/poll_station_choice.h"

#include "core/localization/l10n.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/render/mesh_renderer.h"
#include "minigames/polls/poll_station.h"

namespace pimlet {

void PollStationChoice::Describe(Fields& fields) {
    fields("pollStation", m_pollStation)("promptAnchor", m_promptAnchor).Required("checkMark", m_checkMark);
    fields.Required("percentageParent", m_percentageParent).Required("percentageText", m_percentageText);
    fields.Required("barParent", m_barParent).Required("bar", m_bar);
}

void PollStationChoice::OnCreate() {
    // A poll set in the content wins over one among the parents. With neither, the answer cannot
    // be used.
    if (!m_pollStation) m_pollStation = Object().GetInParents<PollStation>();
}

bool PollStationChoice::CanInteract() const {
    return m_pollStation && m_pollStation->CanVote();
}

void PollStationChoice::Interact() {
    if (m_pollStation) m_pollStation->VoteForChoice(*this);
}

std::string PollStationChoice::InteractionPrompt() const {
    return L10n::Get(L10n::UI, "prompt.vote");
}

void PollStationChoice::ShowResult(const Result& result) {
    m_percentageParent->SetActive(true);
    m_percentageText->SetText(fmt::format("{}%", result.percent));
    // Only the height follows the share; width and depth keep their current scale.
    m_barParent->SetLocalScale({m_barParent->LocalScale().x, result.barScale, m_barParent->LocalScale().z});
    m_bar->SetMesh(result.barMesh);
    m_checkMark->SetActive(result.isOwnVote);
}

void PollStationChoice::HideResult() {
    m_percentageParent->SetActive(false);
    m_checkMark->SetActive(false);
}

} // namespace pimlet
