// catseek_leveltool COMMAND TEMPLATE.json...
// Runs an authoring operation on level template files and writes them back in place:
//   GenerateId               map picture behind the cats, cats numbered 1..N in hierarchy order
//   SetMaterialCatLegendary  the unselected (grey) material on the map and every cat
//   SetMaterialCatDefault    the selected (default) material on the map and every cat
#include "game/config/LevelTemplate.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using Json = game::LevelTemplate::Json;

bool ReadTemplate(const std::string& path, Json& root) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        std::cerr << path << ": is not a JSON object\n";
        return false;
    }
    return true;
}

bool WriteTemplate(const std::string& path, const Json& root) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << root.dump(2) << '\n';
        if (!out.flush()) {
            std::cerr << path << ": cannot be written\n";
            return false;
        }
    }
    // Written beside and renamed, so an interrupted run never leaves half a template.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot be replaced\n";
        return false;
    }
    return true;
}

bool Run(const std::string& command, const std::string& path) {
    Json root;
    if (!ReadTemplate(path, root)) {
        return false;
    }
    if (command == "GenerateId") {
        std::vector<std::string> changed;
        std::string error;
        if (!game::LevelTemplate::GenerateId(root, changed, error)) {
            std::cerr << path << ": " << error << '\n';
            return false;
        }
        for (const std::string& line : changed) {
            std::cout << path << ": cat id " << line << '\n';
        }
    } else if (command == "SetMaterialCatLegendary") {
        game::LevelTemplate::SetMaterialCatLegendary(root);
    } else if (command == "SetMaterialCatDefault") {
        game::LevelTemplate::SetMaterialCatDefault(root);
    } else {
        std::cerr << "unknown command " << command << '\n';
        return false;
    }
    return WriteTemplate(path, root);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: catseek_leveltool GenerateId|SetMaterialCatLegendary|"
                     "SetMaterialCatDefault TEMPLATE.json...\n";
        return 2;
    }
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        ok = Run(argv[1], argv[i]) && ok;
    }
    return ok ? 0 : 1;
}
