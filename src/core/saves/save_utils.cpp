/*
 * Creates the main save file's object, SaveFileV5, when first asked.
 */
#include "core/saves/save_utils.h"

namespace pimlet {

SaveFile& SaveUtils::File() {
    static SaveFile s_file("SaveFileV" + std::to_string(SAVE_VERSION));
    return s_file;
}

} // namespace pimlet
