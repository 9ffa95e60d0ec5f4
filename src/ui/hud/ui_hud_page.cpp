#include "ui/hud/ui_hud_page.h"

#include "chat/ui_chat_input_field.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "engine/content/fields.h"

namespace pimlet {

bool UiHudPage::IsChatFocused() {
    const UIChatInputField* field = UIChatInputField::Instance();
    return field && field->IsFocused();
}

void UiHudPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields("chatLog", m_chatLog);
}

void UiHudPage::Initialize(PageId id) {
    UIPage::Initialize(id);
    if (m_chatLog) m_chatLog->Initialize();
}

void UiHudPage::OnActivated() {
    if (GameManager* game = GameManager::Instance()) game->AddCursorLock(true, this);
}

} // namespace pimlet
