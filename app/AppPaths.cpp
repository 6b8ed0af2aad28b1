#include "app/AppPaths.h"

#include <cstdlib>
#include <system_error>

namespace game {

std::filesystem::path ResolveContentDir() {
    if (const char* env = std::getenv("CATSEEK_CONTENT_DIR"); env && *env) {
        return env;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / "content";
        if (std::filesystem::is_directory(beside, ec)) {
            return beside;
        }
    }
    return CATSEEK_CONTENT_DIR;
}

} // namespace game
