// A text in a widget's rectangle. engine/canvas/text/rich_text.h lists the tags.
#pragma once

#include <memory>

#include "engine/canvas/graphic.h"

namespace pimlet {

struct ArrangedText;
class TextLayout;

class Label : public Graphic {
public:
    // A box drawn with the text and moving with it: a selection, a caret.
    struct Highlight {
        Rect rect;
        Color color;
    };

    // On a new child that fills its parent.
    static Label& Create(SceneObject& parent, std::string name, std::string text, const TextStyle& style = {});

    Label();
    ~Label() override;

    void Describe(Fields& fields) override;
    void Paint(Painter& painter, const Rect& rect) override;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    // As a reader sees it, without tags.
    std::string PlainText() const;

    // The room that the text needs, padding included, when it may be so wide. The label need not be showing.
    // On a dedicated server every text measures nothing.
    Vec2 PreferredSize(float width = std::numeric_limits<float>::infinity()) const;
    // The same for another text in this label's style.
    Vec2 Measure(std::string_view text, float width = std::numeric_limits<float>::infinity()) const;

    // The text as it is set in a rectangle, and where the arrangement's origin lies in that rectangle's space.
    const ArrangedText& ArrangedIn(const Rect& rect) const;
    Vec2 OriginIn(const Rect& rect) const { return padding.Shrink(rect).min + scroll; }
    int LineCount() const;

    TextStyle style;
    Insets padding;
    float outline = 0; // as a share of the size, up to 0.12
    Color outlineColor = Color::Black();

    Vec2 scroll;
    std::vector<Highlight> highlights;

private:
    struct Cache;

    Cache& Shaped() const;

    std::string m_text;
    mutable std::unique_ptr<Cache> m_cache;
};

} // namespace pimlet
