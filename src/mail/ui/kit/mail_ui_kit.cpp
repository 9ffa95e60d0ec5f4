/*
 * Builds the mail widgets in layers. Node, Box and Paragraph create the objects, Icon, Dot,
 * Caption and Line refine them, and the buttons, wells, headers, scrollers and fields are composed
 * of those. Size, FillWidth and Fill write the minimum, preferred and flex sizes by which rows and
 * columns share out their room. The kit itself keeps no state: what it makes lives on the scene's
 * objects, and callers go on adjusting it through the returned reference.
 */
#include "mail/ui/kit/mail_ui_kit.h"

#include "core/localization/localized_text.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "ui/shapes/ui_procedural_sprites.h"

namespace pimlet {
namespace {

namespace Colors = MailColors;
using Kit = MailUiKit;

constexpr float TITLE_SIZE = 45, TITLE_MIN_SIZE = 32;
constexpr float PAPER_SCROLLBAR_WIDTH = 8, PAPER_SCROLLBAR_HIT_WIDTH = 26, PAPER_SCROLLBAR_EDGE = 19;
constexpr float LIST_SCROLLBAR_OFFSET = 9;

Widget& WidgetOf(const Component& part) {
    return Widget::Of(part.Object());
}

// Holds a label's widget to the width of its text, whatever that becomes.
class PinnedWidth : public Component {
    // Measured again at each late update, so a text that was set or translated during the frame's
    // updates is already counted. It needs a Label on the same object.
    void OnLateUpdate() override { WidgetOf(*this).minSize.x = Object().Get<Label>()->PreferredSize().x + 1; }
};

// The pointer's area is wider than the bar, whose middle lies `offset` to the right of the parent.
Scrollbar& SlimScrollbar(const Component& parent, float offset, Color color) {
    // Anchored along the parent's right edge over its full height, so the width comes from size.x
    // alone.
    Widget& area = Kit::Node("Scrollbar", parent).Stretch({}, {1, 0}, {1, 1});
    area.size.x = PAPER_SCROLLBAR_HIT_WIDTH;
    area.position.x = offset;
    area.ignoreLayout = true;

    Image& track = Kit::Box("Track", area, color.WithAlpha(0.11f), Image::ROUND);
    // Both anchors lie on the middle of the area, which centres the 8-unit track in the 26 units
    // that take the pointer, with 9 to spare on either side.
    track.GetWidget().Stretch({}, {0.5f, 0}, {0.5f, 1}).size.x = PAPER_SCROLLBAR_WIDTH;
    // White, so that the bar's tints alone decide the colour of the handle.
    Image& handle = Kit::Box("Handle", track, Color::White(), Image::ROUND);

    auto& bar = area.Object().Add<Scrollbar>();
    bar.handle = &handle.GetWidget();
    bar.target = &handle;
    bar.tints = {.normal = color.WithAlpha(0.5f),
                 .hovered = color.WithAlpha(0.75f),
                 .pressed = Colors::Accent,
                 .selected = color.WithAlpha(0.5f),
                 .disabled = track.color};
    handle.tint = bar.tints.normal;
    // Starts hidden, so whatever uses the bar has to activate it before it can be seen.
    bar.Object().SetActive(false);
    return bar;
}

} // namespace

Widget& MailUiKit::Node(std::string name, const Component& parent) {
    return Widget::Create(parent.Object(), std::move(name));
}

// The page's rounded shapes are the interface's drawn sprites, which stretch by their slices. A pill that follows its
// length keeps the box's own round ends.
Image& MailUiKit::Box(std::string name, const Component& parent, Color color, float radius) {
    Image& box = Image::Create(parent.Object(), std::move(name), color, radius);
    // A radius of 9 takes the sliced sprite and clears the box's own radius, so that the corners
    // are not rounded twice. A radius of 0 and Image::ROUND both skip this and leave the sprite
    // unset, which Outline relies on.
    if (radius > 0 && radius < Image::ROUND) {
        box.sprite = UIProceduralSprites::RoundedRect(radius);
        box.radius = 0;
    }
    return box;
}

Image& MailUiKit::Outline(const Component& parent, Color color, float radius, float stroke) {
    Image& outline = Box("Outline", parent, color, radius);
    // Where Box chose a sprite, the filled one is swapped for a hollow one of the same radius; a
    // plain box or a pill draws the line as its border.
    if (outline.sprite) {
        outline.sprite = UIProceduralSprites::RoundedRect(radius, stroke);
    } else {
        outline.border = stroke;
    }
    // The outline lies over its parent, so it must neither catch the pointer in the parent's place
    // nor take a slot in the parent's layout.
    outline.blocksPointer = false;
    outline.GetWidget().ignoreLayout = true;
    return outline;
}

Image& MailUiKit::Icon(std::string name, const Component& parent, MailIcon icon, Color color, float size) {
    Image& image = Box(std::move(name), parent, color, 0);
    image.sprite = SpriteOf(icon);
    image.keepAspect = true;
    image.blocksPointer = false;
    Size(image, size, size);
    return image;
}

Image& MailUiKit::Dot(const Component& parent, Color color, float size) {
    Image& dot = Box("Dot", parent, color, 0);
    dot.sprite = UIProceduralSprites::Circle();
    Size(dot, size, size);
    return dot;
}

Label& MailUiKit::Paragraph(std::string name, const Component& parent, const Lettering& lettering) {
    // Starts empty: the text comes later, from Localize or from the caller's SetText.
    Label& label = Label::Create(parent.Object(), std::move(name), "",
                                 {.size = lettering.size,
                                  .align = lettering.align,
                                  .bold = lettering.face == Face::Bold,
                                  .italic = lettering.face == Face::Italic,
                                  .rich = false});
    label.color = lettering.color;
    return label;
}

Label& MailUiKit::Caption(std::string name, const Component& parent, const Lettering& lettering) {
    Label& label = Paragraph(std::move(name), parent, lettering);
    label.style.wrap = false;
    // Raises the minimum width to that of the text, which is what keeps a row from squeezing the
    // caption.
    label.Object().Add<PinnedWidth>();
    return label;
}

Label& MailUiKit::Line(std::string name, const Component& parent, const Lettering& lettering) {
    Label& label = Paragraph(std::move(name), parent, lettering);
    label.style.wrap = false;
    label.style.overflow = TextOverflow::Ellipsis;
    return label;
}

void MailUiKit::Localize(const Component& label, std::string key) {
    // Reuses a component that is already there, so localizing a label again replaces its key.
    label.Object().GetOrAdd<LocalizedText>().SetReference({std::string(L10n::UI), std::move(key)});
}

// Minimum and preferred size are set together, so a layout cannot go below the given size. 0
// counts as a size: (0, Widget::UNSET) clears the width and leaves the height alone.
void MailUiKit::Size(const Component& part, float width, float height) {
    Widget& widget = WidgetOf(part);
    if (width >= 0) widget.minSize.x = widget.preferredSize.x = width;
    if (height >= 0) widget.minSize.y = widget.preferredSize.y = height;
}

void MailUiKit::FillWidth(const Component& part) {
    // With minimum and preferred width at 0, the content no longer counts, and flex alone decides
    // the share.
    Size(part, 0, Widget::UNSET);
    WidgetOf(part).flex.x = 1;
}

void MailUiKit::Fill(const Component& part) {
    Size(part, 0, 0);
    WidgetOf(part).flex = {1, 1};
}

// One common box height brings the baselines of different letter sizes onto one line. Call it once
// for a label: whatever is not exactly Align::Right becomes left-aligned, and that includes the
// BaselineRight set by an earlier call.
void MailUiKit::OnBaseline(float boxHeight, std::initializer_list<Label*> labels) {
    for (Label* label : labels) {
        label->style.align = label->style.align == Align::Right ? Align::BaselineRight : Align::BaselineLeft;
        Size(*label, Widget::UNSET, boxHeight);
    }
}

StackLayout& MailUiKit::Row(const Component& part, float spacing, Insets insets) {
    return StackLayout::AddRow(part.Object(), spacing, insets);
}

StackLayout& MailUiKit::Column(const Component& part, float spacing, Insets insets) {
    return StackLayout::AddColumn(part.Object(), spacing, insets);
}

MailButtonColors MailUiKit::ColorsOf(ButtonStyle style) {
    using namespace MailColors;
    if (style == ButtonStyle::Primary) return {Accent, AccentHover, AccentPressed};
    // Danger and secondary fills have no opacity at rest, so until the pointer comes only their
    // content and the outline from TextButton show.
    if (style == ButtonStyle::Danger) return {Danger.WithAlpha(0), Danger.WithAlpha(0.12f), Danger.WithAlpha(0.2f)};
    return {WhiteTint(0), WhiteTint(0.1f), WhiteTint(0.16f)};
}

Button& MailUiKit::AddButton(Image& background, const MailButtonColors& colors, MailButtonFeedback::Manner manner) {
    auto& button = background.Object().Add<Button>();
    // The feedback shows every state but the disabled one.
    const Color none = Color::White();
    // A white tint changes nothing, so the button's own tinting is seen only while it is disabled.
    button.tints = {none, none, none, none, {0.6f, 0.6f, 0.6f, 0.5f}, 0.08f};
    button.hoverScale = button.pressScale = 1;
    // Takes over the colours of the fill, so a caller that wants other ones has to pass them in
    // here.
    background.Object().Add<MailButtonFeedback>().Setup(button, background, colors, manner);
    return button;
}

Button& MailUiKit::TextButton(std::string name, const Component& parent, const ButtonLook& look) {
    const bool primary = look.style == ButtonStyle::Primary, danger = look.style == ButtonStyle::Danger;
    const Color content = primary ? Colors::OnAccent : danger ? Colors::Danger : Colors::Text;
    Image& fill = Box(std::move(name), parent, Color::Clear(), BUTTON_RADIUS);
    Row(fill, 12, {30, 30}).align = Align::Center;
    Size(fill, look.width > 0 ? look.width : Widget::UNSET, look.height);

    if (!primary) Outline(fill, danger ? content.WithAlpha(0.9f) : Colors::WhiteTint(0.95f), BUTTON_RADIUS, 3);
    if (look.icon) Icon("Icon", fill, *look.icon, content, 26);
    const Lettering lettering{24, content, Face::Bold, Align::Center};
    // With a fixed width, the text shrinks from 24 down to 16 and then ends in an ellipsis. With a
    // width of 0, the caption sets the width of the button, so a longer translation makes a wider
    // button.
    if (look.width > 0) {
        Line("Label", fill, lettering).style.minSize = 16;
    } else {
        Caption("Label", fill, lettering);
    }
    return AddButton(fill, ColorsOf(look.style));
}

Button& MailUiKit::CloseButton(const Component& parent) {
    Image& fill = Box("Close", parent, Colors::DarkButton, BUTTON_RADIUS);
    // A square with the header's height as its side, so it fits a Header row exactly. What a click
    // does is left to the caller.
    Size(fill, HEADER_HEIGHT, HEADER_HEIGHT);
    Row(fill, 0).align = Align::Center;
    Icon("Icon", fill, MailIcon::Cross, Color::White(), HEADER_HEIGHT * 0.42f);
    return AddButton(fill, {Colors::DarkButton, Colors::DarkButtonHover, Colors::DarkButtonPressed});
}

Image& MailUiKit::Well(const Component& parent, float spacing) {
    Image& well = Box("Well", parent, Colors::Well, WELL_RADIUS);
    Fill(well);
    // The layout sits on the well's own object, where a caller can fetch it to change the padding.
    Column(well, spacing, Insets::All(WELL_PADDING));
    return well;
}

Label& MailUiKit::Title(const Component& parent, std::string key) {
    Label& title = Line("Title", parent, {TITLE_SIZE, Color::White(), Face::Bold});
    title.style.letterSpacing = 1;
    title.style.minSize = TITLE_MIN_SIZE; // beside the header's buttons on a narrow screen
    // Taking the free width pushes whatever is added to the header after the title to its right
    // end.
    FillWidth(title);
    Localize(title, std::move(key));
    return title;
}

Widget& MailUiKit::Header(const Component& parent, std::string titleKey) {
    Widget& header = Node("Header", parent);
    Size(header, Widget::UNSET, HEADER_HEIGHT);
    Row(header, 18);
    Icon("Icon", header, MailIcon::Envelope, Colors::Accent, TITLE_SIZE);
    Title(header, std::move(titleKey));
    return header;
}

ScrollView& MailUiKit::Scroller(std::string name, const Component& parent, float spacing, Insets insets) {
    Widget& root = Node(std::move(name), parent);
    Fill(root);
    Widget& viewport = Node("Viewport", root);
    viewport.clip = true;
    // Anchored and pivoted at the top of the viewport, so content that gets taller grows downwards
    // and its first item stays in place.
    Widget& content = Node("Content", viewport).Stretch({}, {0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.fitHeight = true;
    Column(content, spacing, insets);

    auto& view = root.Object().Add<ScrollView>();
    view.content = &content;
    return view;
}

InputField& MailUiKit::Field(std::string name, const Component& parent, const Lettering& lettering,
                             std::string placeholderKey, Color placeholderColor) {
    Widget& root = Node(std::move(name), parent);
    Fill(root);
    Widget& area = Node("TextArea", root).Stretch({-2, -2}); // with room for the caret at either end
    area.clip = true;

    auto& field = root.Object().Add<InputField>();
    // Shares size, alignment and padding with the text, so typing begins where the placeholder
    // began.
    field.placeholder =
        &Paragraph("Placeholder", area, {lettering.size, placeholderColor, Face::Italic, lettering.align});
    Localize(*field.placeholder, std::move(placeholderKey));
    field.label = &Paragraph("Text", area, lettering);
    // Undoes the 2 units by which the area reaches past the field, so the text still lines up with
    // the field's edges.
    field.label->padding = field.placeholder->padding = {2, 2};
    field.caretColor = lettering.color;
    field.selectionColor = Colors::AccentTint(0.45f);
    return field;
}

Scrollbar& MailUiKit::BuildPaperScrollbar(const Component& parent) {
    // 45 - 19 - 4 puts the bar's middle 22 units to the right of the parent. For a parent that
    // fills the paper's padded width, the bar's outer edge then lies 19 units inside the paper.
    return SlimScrollbar(parent, PAPER_PADDING - PAPER_SCROLLBAR_EDGE - PAPER_SCROLLBAR_WIDTH / 2, Colors::PaperMuted);
}

Scrollbar& MailUiKit::BuildListScrollbar(const Component& parent) {
    return SlimScrollbar(parent, LIST_SCROLLBAR_OFFSET, Colors::TextMuted);
}

} // namespace pimlet
