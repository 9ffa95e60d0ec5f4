// What the game asks of the desktop around its window. Without a real window nothing leaves the process.
#pragma once

#include <string>
#include <vector>

namespace pimlet::Desktop {

std::string ClipboardText();
void SetClipboardText(const std::string& text);

// The user's languages, best first, as "fr" or "pt-BR".
std::vector<std::string> PreferredLocales();

int MemoryMb();
int ProcessorCount();

// Opens an http or https address in the browser, and refuses anything else.
bool OpenLink(const std::string& address);

} // namespace pimlet::Desktop
