#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>

namespace pimlet {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "pimlet-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Read(std::string_view file) const {
    std::ifstream stream(m_path / file, std::ios::binary);
    return {std::istreambuf_iterator(stream), {}};
}

void TempFolder::Write(std::string_view file, std::string_view text) const {
    std::ofstream(m_path / file, std::ios::binary) << text;
}

} // namespace pimlet
