#include "chat/install.h"

#include "chat/face_camera.h"
#include "chat/ui_chat_bubble.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallChat(Setup& setup) {
    setup.Components<UIChatBubble, FaceCamera>();
}

} // namespace pimlet
