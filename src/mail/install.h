// House mail: letters between the owners of houses. See docs/mail.md.
#pragma once

namespace pimlet {

class Setup;

void InstallMail(Setup& setup);

} // namespace pimlet
