/*
 * Keeps each resource under its path and type, and reads its file at the first request.
 */
#include "engine/content/resources.h"

#include <cctype>
#include <typeindex>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>>> s_loaded;

std::string FileOf(std::string_view path) {
    std::string file = "catalogues/";
    for (size_t i = 0; i < path.size(); ++i) {
        // Only a capital after a small letter starts a new word, so "UIColors" becomes "uicolors".
        if (i > 0 && std::isupper(path[i]) && std::islower(path[i - 1])) file += '_';
        file += static_cast<char>(std::tolower(path[i]));
    }
    return file + ".yaml";
}

} // namespace

const void* Resources::Load(std::string_view path, const std::type_info& type, Reader read) {
    // For a missing file the entry stays null, and the next call looks again.
    auto& resource = (*s_loaded)[{std::string(path), type}];
    if (!resource && Node::FileExists(FileOf(path))) resource = read(Node::Load(FileOf(path)));
    return resource.get();
}

} // namespace pimlet
