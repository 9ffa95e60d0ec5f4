// The object keys that stand for the canvas's components: rect, image, label, row and the rest of docs/interface.md.
#pragma once

namespace pimlet {

class Setup;

void RegisterCanvasShorthands(Setup& setup);

} // namespace pimlet
