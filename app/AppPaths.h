#pragma once

#include <filesystem>

namespace game {

// Where the app finds its content: $CATSEEK_CONTENT_DIR when set, else the content folder
// beside the executable, else the build tree's content folder it was built with.
std::filesystem::path ResolveContentDir();

} // namespace game
