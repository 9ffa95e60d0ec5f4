// The dock's row of cards, which scrolls sideways by wheel, by drag and by the arrows at its two ends.
#pragma once

#include "engine/canvas/controls/scroll_view.h"

namespace pimlet {

class Image;

// A row that scrolls sideways inside the widget.
ScrollView& AddScrollingRow(Widget& widget, float spacing);

class CardStrip {
public:
    static constexpr float CARD_WIDTH = 150, CARD_SPACING = 8;

    // It takes the dock less the margin.
    CardStrip(SceneObject& dock, Insets margin);

    SceneObject& Content() const { return m_scroll->content->Object(); }
    void ClearCatalog();
    void SetScrollable(bool scrollable) { m_scroll->SetEnabled(scrollable); }
    void UpdateCatalogScroll();

private:
    Image& CreateCatalogArrow(SceneObject& dock, Insets margin, int direction);
    void ScrollCatalogBy(int direction);

    Ref<ScrollView> m_scroll;
    Ref<Image> m_leftArrow, m_rightArrow;
    std::optional<float> m_catalogScrollTarget; // 0 to 1, while an arrow's scroll runs
};

} // namespace pimlet
