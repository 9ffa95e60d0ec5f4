/*
 * Binds the face and outline colours of each rank to named content fields, and copies one such
 * pair onto a label.
 */
#include "avatar/presence/user_name_manager.h"

#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {

void NameMaterial::Describe(Fields& fields) {
    fields("face", face)("outline", outline);
}

void NameMaterial::ApplyTo(Label& label) const {
    label.color = face;
    label.outlineColor = outline;
}

void UserNameManager::Describe(Fields& fields) {
    fields("materialPerRank", m_materialPerRank);
}

} // namespace pimlet
