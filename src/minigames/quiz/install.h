// Registers the quiz and its show.
#pragma once

namespace pimlet {

class Setup;

void InstallQuiz(Setup& setup);

} // namespace pimlet
