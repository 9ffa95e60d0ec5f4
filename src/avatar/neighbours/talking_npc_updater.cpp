/*
 * Takes turns through the neighbours, calling CustomUpdate on m_countPerFrame of them in each
 * frame. The list is the one set in the fields or, if that is empty, the one gathered at the
 * start.
 */
#include "avatar/neighbours/talking_npc_updater.h"

#include "avatar/neighbours/talking_npc.h"
#include "engine/content/fields.h"
#include "engine/scene/scene.h"

namespace pimlet {

void TalkingNPCUpdater::Describe(Fields& fields) {
    fields("talkingNpcs", m_talkingNpcs)("countPerFrame", m_countPerFrame);
}

void TalkingNPCUpdater::OnStart() {
    if (!m_talkingNpcs.empty()) return;
    // Inactive neighbours are taken in too, since the search is not repeated when one is activated
    // later.
    for (TalkingNPC* npc : Scene::FindAll<TalkingNPC>(Inactive::Include)) m_talkingNpcs.emplace_back(npc);
}

void TalkingNPCUpdater::OnUpdate() {
    if (m_talkingNpcs.empty()) return;
    for (int i = 0; i < m_countPerFrame; ++i) {
        if (TalkingNPC* npc = m_talkingNpcs[m_index].Get()) npc->CustomUpdate();
        // The index carries over between frames and wraps. With 3 neighbours and 2 per frame the
        // turns go 0 1, 2 0, 1 2. A gone neighbour still uses up its turn.
        m_index = (m_index + 1) % m_talkingNpcs.size();
    }
}

} // namespace pimlet
