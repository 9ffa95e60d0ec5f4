/*
 * Measures, arranges and paints a label's text, with one cache of shaped text behind it.
 * PreferredSize, ArrangedIn and PlainText reach the cache through Shaped, which builds it on first
 * use and again when the style differs. Paint takes the marks from ArrangedIn and adds the origin
 * from OriginIn, so moving or scrolling a label does not arrange its text again.
 */
#include "engine/canvas/label.h"

#include "engine/base/application.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/draw/painter.h"
#include "engine/canvas/text/text_layout.h"

namespace pimlet {
namespace {

// A dedicated server shows nothing, so it sets every text as an empty one and never opens a font.
std::string_view TextToSet(std::string_view text) {
    return Application::IsHeadless() ? std::string_view() : text;
}

} // namespace

// Layout asks the same questions in every frame, so the last answers are kept.
struct Label::Cache {
    Cache(std::string_view text, const TextStyle& style)
        : style(style), layout(TextToSet(text), style), unwrappedSize(layout.Measure()) {}

    TextStyle style;
    TextLayout layout;
    // Measured from the layout, so it must be declared after it: members are initialised in this
    // order.
    Vec2 unwrappedSize;
    std::optional<float> wrapWidth;
    Vec2 wrappedSize;
    std::optional<Vec2> box;
    ArrangedText arranged;
};

Label& Label::Create(SceneObject& parent, std::string name, std::string text, const TextStyle& style) {
    Label& label = Widget::Create(parent, std::move(name)).Object().Add<Label>();
    label.style = style;
    label.SetText(std::move(text));
    return label;
}

// Both are defined here because the unique_ptr needs the complete Cache type to destroy it.
Label::Label() = default;
Label::~Label() = default;

void Label::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("text", m_text)("font", style.font)("size", style.size)("minSize", style.minSize)("align", style.align);
    fields("bold", style.bold)("italic", style.italic)("upperCase", style.upperCase)("rich", style.rich);
    fields("wrap", style.wrap)("overflow", style.overflow)("maxLines", style.maxLines);
    fields("letterSpacing", style.letterSpacing)("lineSpacing", style.lineSpacing);
    fields("padding", padding)("outline", outline)("outlineColor", outlineColor);
}

void Label::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_cache.reset();
}

Label::Cache& Label::Shaped() const {
    // The style is a public field that can change without a call, so it is compared each time. For
    // a new text, SetText drops the cache.
    if (!m_cache || m_cache->style != style) m_cache = std::make_unique<Cache>(m_text, style);
    return *m_cache;
}

std::string Label::PlainText() const {
    return Shaped().layout.Plain();
}

Vec2 Label::PreferredSize(float width) const {
    Cache& cache = Shaped();
    if (!std::isfinite(width)) return cache.unwrappedSize + padding.Total();
    // With padding of 10 on each side, a width of 200 wraps the text at 180, and the 20 is added
    // back to the result.
    const float inner = width - padding.Total().x;
    if (cache.wrapWidth != inner) {
        cache.wrapWidth = inner;
        cache.wrappedSize = cache.layout.Measure(inner);
    }
    return cache.wrappedSize + padding.Total();
}

// Another text has no place in the cache, so each call lays it out afresh.
Vec2 Label::Measure(std::string_view text, float width) const {
    return TextLayout(TextToSet(text), style).Measure(width - padding.Total().x) + padding.Total();
}

// The reference points into the cache: a new text, style or inner size replaces what it refers to.
const ArrangedText& Label::ArrangedIn(const Rect& rect) const {
    Cache& cache = Shaped();
    const Vec2 box = rect.Size() - padding.Total();
    if (cache.box != box) {
        cache.box = box;
        cache.arranged = cache.layout.Arrange(box);
    }
    return cache.arranged;
}

int Label::LineCount() const {
    return static_cast<int>(ArrangedIn(GetWidget().LocalRect()).lines.size());
}

void Label::Paint(Painter& painter, const Rect& rect) {
    const Vec2 origin = OriginIn(rect);
    for (const Highlight& highlight : highlights) {
        painter.Box({highlight.rect.min + origin, highlight.rect.max + origin}, {.color = highlight.color});
    }

    const auto& marks = ArrangedIn(rect).marks;
    const Color ink = color * tint;
    const auto paintBehind = [&](Color behind, Vec2 offset) {
        // Scaled by the ink's alpha, so shadow and outline fade with the text.
        painter.Marks(marks, origin + offset, 1, {behind.WithAlpha(behind.a * ink.a), outline, true});
    };
    if (shadow) paintBehind(shadow->color, shadow->offset);
    // A pass of its own, or each letter's outline would cut into the letter before it.
    if (outline > 0) paintBehind(outlineColor, {});
    painter.Marks(marks, origin, 1, {ink});
}

} // namespace pimlet
