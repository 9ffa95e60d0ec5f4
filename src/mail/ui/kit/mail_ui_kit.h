// The builders that the mail interface is put together from. Each adds a child to the object of `parent`, and gives
// what it made. Sizes are in canvas units, and every text is shown literally.
#pragma once

#include "engine/canvas/controls/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/stack_layout.h"
#include "mail/ui/kit/mail_button_feedback.h"
#include "mail/ui/kit/mail_colors.h"
#include "mail/ui/kit/mail_icons.h"

namespace pimlet {

class InputField;
class Scrollbar;
class ScrollView;

class MailUiKit {
public:
    static constexpr float PANEL_RADIUS = 21;
    static constexpr float WELL_RADIUS = 15;
    static constexpr float ROW_RADIUS = 12;
    static constexpr float BUTTON_RADIUS = 9;
    static constexpr float HEADER_HEIGHT = 66;
    static constexpr float ACTION_HEIGHT = 72;
    static constexpr float WELL_PADDING = 27;
    static constexpr float PAPER_PADDING = 45;

    enum class ButtonStyle { Primary, Secondary, Danger };
    enum class Face { Regular, Bold, Italic };

    struct Lettering {
        float size;
        Color color;
        Face face = Face::Regular;
        Align align = Align::Left;
    };

    struct ButtonLook {
        ButtonStyle style;
        float height;
        std::optional<MailIcon> icon;
        float width = 0; // above 0, the text shrinks to fit it
    };

    // Shapes
    static Widget& Node(std::string name, const Component& parent);
    static Image& Box(std::string name, const Component& parent, Color color, float radius);
    // A line round the parent's edge.
    static Image& Outline(const Component& parent, Color color, float radius, float stroke);
    static Image& Icon(std::string name, const Component& parent, MailIcon icon, Color color, float size);
    static Image& Dot(const Component& parent, Color color, float size);

    // Texts. A caption never gives up any of its width, a line ends in an ellipsis, and a paragraph wraps.
    static Label& Caption(std::string name, const Component& parent, const Lettering& lettering);
    static Label& Line(std::string name, const Component& parent, const Lettering& lettering);
    static Label& Paragraph(std::string name, const Component& parent, const Lettering& lettering);
    // Keeps the label, or the first one below the object, in the player's language.
    static void Localize(const Component& label, std::string key);

    // Layout. A negative size leaves that axis alone.
    static void Size(const Component& part, float width, float height);
    // Takes whatever room is left over, however large its content is.
    static void FillWidth(const Component& part);
    static void Fill(const Component& part);
    static void OnBaseline(float boxHeight, std::initializer_list<Label*> labels);
    static StackLayout& Row(const Component& part, float spacing, Insets insets = {});
    static StackLayout& Column(const Component& part, float spacing, Insets insets = {});

    // Buttons
    static MailButtonColors ColorsOf(ButtonStyle style);
    static Button& AddButton(Image& background, const MailButtonColors& colors, MailButtonFeedback::Manner manner = {});
    static Button& TextButton(std::string name, const Component& parent, const ButtonLook& look);
    static Button& CloseButton(const Component& parent);

    // Larger pieces
    static Image& Well(const Component& parent, float spacing);
    static Label& Title(const Component& parent, std::string key);
    // An envelope and a title in a row, for the caller to add to.
    static Widget& Header(const Component& parent, std::string titleKey);
    // Its content is a column, as high as what is put into it.
    static ScrollView& Scroller(std::string name, const Component& parent, float spacing, Insets insets = {});
    static InputField& Field(std::string name, const Component& parent, const Lettering& lettering,
                             std::string placeholderKey, Color placeholderColor);
    // Slim bars in the margin to the right of the parent.
    static Scrollbar& BuildPaperScrollbar(const Component& parent);
    static Scrollbar& BuildListScrollbar(const Component& parent);
};

} // namespace pimlet
