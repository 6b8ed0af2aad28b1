#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// One collectable cat and the run of levels that unlocks it, in play order.
class CollectionItemData {
public:
    CollectionItemData() = default;
    CollectionItemData(int id, std::string name, std::string desc, std::string icon, bool legend,
                       std::vector<std::string> levels)
        : id(id), name(std::move(name)), desc(std::move(desc)), icon(std::move(icon)),
          legend(legend), levels(std::move(levels)) {}

    int ID() const { return id; }
    const std::string& Name() const { return name; }
    const std::string& Desc() const { return desc; }
    // Resource path of the coloured sprite; the grey variant is this path with "_2" appended.
    const std::string& Icon() const { return icon; }
    bool Legend() const { return legend; }
    // Level template paths of the run, in play order.
    const std::vector<std::string>& Levels() const { return levels; }

private:
    int id = 0;
    std::string name;
    std::string desc;
    std::string icon;
    bool legend = false;
    std::vector<std::string> levels;
};

} // namespace game
