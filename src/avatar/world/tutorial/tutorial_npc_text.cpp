/*
 * Shows a sign's text with each action in braces replaced by the keys bound to it. Refresh picks
 * the phone's or the ordinary text, passes it through FillInKeys, which asks GetKeyName about each
 * token, and writes the result on the label. It runs on enabling, on a change of language, and
 * when OnUpdate sees the player move between gamepad and keyboard.
 */
#include "avatar/world/tutorial/tutorial_npc_text.h"

#include "core/mobile_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/inline_sprite.h"
#include "engine/content/fields.h"
#include "engine/input/glyph_name.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

struct PreferredKey {
    std::string_view action;
    std::string_view element;
    size_t keysShown;
};

constexpr PreferredKey PREFERRED_KEYS[] = {{"Crouch", "Left Control", 2}, {"EmoteWheel", "Q", 1}};
constexpr std::string_view WORD_CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// The signs are written for the keyboard and the mouse; these are their pictures that a gamepad has instead.
constexpr std::pair<std::string_view, std::string_view> PAD_PICTURES[] = {
    {"<sprite name=w><sprite name=a><sprite name=s><sprite name=d>", "<sprite name=pad_ls>"},
    {"<sprite name=mouse_move>", "<sprite name=pad_rs>"},
    {"<sprite name=1>… <sprite name=6>", "<sprite name=pad_dpad>"},
};

bool IsOnGamepad() {
    return !MobileManager::IsMobilePlatform() && Input::LastActiveController() == ControllerType::Joystick;
}

std::vector<InputElement> KeysToShow(std::string_view action, bool onGamepad) {
    std::vector<InputElement> keys =
        Input::Bindings(action, onGamepad ? ControllerType::Joystick : ControllerType::Keyboard);
    // Asked before the axes are dropped, so an action that has only an axis on the keyboard does
    // not fall back on the mouse.
    if (keys.empty() && !onGamepad) keys = Input::Bindings(action, ControllerType::Mouse);
    std::erase_if(keys, [](InputElement element) { return element.isAxis; });

    size_t limit = TutorialNPCText::MAX_KEYS_PER_ACTION;
    // "Crouch" bound to C, Left Control and X gives Left Control and C: the preferred key is
    // swapped to the front, then the list is cut to two. If the player has unbound that key, the
    // order and the limit stay as they were.
    for (const PreferredKey& preferred : PREFERRED_KEYS) {
        const auto key = std::ranges::find(keys, preferred.element, &InputElement::Name);
        if (preferred.action != action || key == keys.end()) continue;
        std::iter_swap(key, keys.begin());
        limit = preferred.keysShown;
    }
    keys.erase(keys.begin() + std::min(limit, keys.size()), keys.end());
    return keys;
}

} // namespace

std::optional<std::string> InputGlyphs::GetSpriteTag(std::string_view elementName) {
    const std::optional<std::string> name = ToSpriteName(elementName);
    if (!name || !InlineSprite::IsInputGlyph(*name)) return {};
    return fmt::format("<sprite name=\"{}\">", *name);
}

std::string TutorialNPCText::GetKeyName(std::string_view action, bool onGamepad) {
    std::string text;
    for (InputElement key : KeysToShow(action, onGamepad)) {
        if (!text.empty()) text += L10n::Get(L10n::UI, "input.or", " or ");
        text +=
            InputGlyphs::GetSpriteTag(key.Name()).value_or(L10n::Format(L10n::UI, "input.key", ToUpper(key.Name())));
    }
    return text.empty() ? std::string(action) : text;
}

std::string TutorialNPCText::FillInKeys(std::string_view text, bool onGamepad) {
    std::string filled;
    while (!text.empty()) {
        // In "{Jump}!" the first non-word character is at 5 and is a closing brace, so "Jump" is
        // looked up and 6 characters are consumed. "{}" (end is 1), "{a b}" and an unclosed brace
        // are copied as they stand.
        const size_t end = text.front() == '{' ? text.find_first_not_of(WORD_CHARACTERS, 1) : text.npos;
        const bool isToken = end != text.npos && end > 1 && text[end] == '}';
        filled += isToken ? GetKeyName(text.substr(1, end - 1), onGamepad) : std::string(1, text.front());
        text.remove_prefix(isToken ? end + 1 : 1);
    }
    // GetSpriteTag puts quotes round its names and the table has none, so this swaps the pictures
    // written in the text, not the tags that GetSpriteTag has just filled in.
    if (onGamepad) {
        for (const auto& [keys, pad] : PAD_PICTURES) filled = ReplaceAll(filled, keys, pad);
    }
    return filled;
}

void TutorialNPCText::Describe(Fields& fields) {
    fields("label", m_label)("text", m_text)("mobileText", m_mobileText);
    fields("localizedText", m_localizedText)("localizedMobileText", m_localizedMobileText);
}

// A sign stays enabled, so it must hear of a new language.
void TutorialNPCText::OnCreate() {
    if (!m_label) m_label = Object().Get<Label>();
    L10n::LocaleChanged().Connect(this, &TutorialNPCText::Refresh);
}

// The signs follow the controller in hand, as the prompts do.
void TutorialNPCText::OnUpdate() {
    if (IsOnGamepad() != m_showsGamepad) Refresh();
}

void TutorialNPCText::Refresh() {
    m_showsGamepad = IsOnGamepad();
    // A phone for which no text of its own was written gets the ordinary one.
    const bool forPhone =
        MobileManager::IsMobilePlatform() && (!m_mobileText.empty() || !m_localizedMobileText.IsEmpty());
    const std::string text =
        forPhone ? L10n::Get(m_localizedMobileText, m_mobileText) : L10n::Get(m_localizedText, m_text);
    if (m_label) m_label->SetText(FillInKeys(text, m_showsGamepad));
}

} // namespace pimlet
