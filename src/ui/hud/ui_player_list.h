// Everybody who is playing, shown while the list's key is held: oneself first, then the others by their points.
#pragma once

#include "engine/content/object_template.h"
#include "engine/scene/component.h"

namespace pimlet {

class GridLayout;
class Label;
class UILeaderboardEntry;
class Widget;

class UIPlayerList : public Component {
public:
    void Describe(Fields& fields) override;

    void Open();
    void Close();
    bool IsOpen() const { return m_isOpen; }

private:
    void OnUpdate() override;
    void CreatePlayerList();
    // Returns the height of a row.
    float UpdateLayout(int count);

    Ref<GridLayout> m_gridLayout;
    Ref<Widget> m_panel;
    Ref<Label> m_title;
    Ref<SceneObject> m_playerListParent;
    ObjectTemplate m_entryTemplate;

    std::vector<Ref<UILeaderboardEntry>> m_playerListItems;
    bool m_isOpen = false;
    int m_shownLocationsVersion = -1;
    int m_shownTextsVersion = -1; // of the language's texts
};

} // namespace pimlet
