/*
 * Turns a template's JSON into a LevelLayout with one depth-first walk that carries the parent's
 * transform and a slash-separated path for messages. Each node's transform is composed first, then
 * the node is filed as a cat, the map or an overlay, and then its children are walked. Errors go
 * to the caller's problem list and the walk carries on, so one call can gather many, and the
 * layout may be partial when it has.
 */
#include "game/config/LevelTemplateLayout.h"

#include "game/config/LevelTemplate.h"
#include "game/main/CatObject.h"

#include <algorithm>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Pixels per unit and pivot of a sprite given only by its texture path.
constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

// Holds references to the caller's size lookup and problem list, so it must not outlive them.
class Reader {
public:
    Reader(const LevelTemplateLayout::PictureSizes& sizes, AssetProblems& problems)
        : sizes(sizes), problems(problems) {}

    // The role a node has by its position: only the root's child 0 is Map, and a first child
    // deeper down is Other.
    enum class Place { Root, Map, Other };
    void Walk(const Json& node, const engine::Affine2D& parent, const std::string& path,
              LevelLayout& layout, Place place);

private:
    bool ReadVec(const Json& node, const char* name, engine::Vec3& out, const std::string& where);
    engine::Affine2D LocalToWorld(const Json& node, const engine::Affine2D& parent,
                                  const std::string& where);
    struct Sprite {
        engine::Bounds bounds;
        PictureRef picture;
    };
    std::optional<Sprite> SpriteBounds(const Json& renderer, const std::string& where);
    void ReadCat(const Json& node, const engine::Affine2D& toWorld, const std::string& where,
                 LevelLayout& layout);

    const LevelTemplateLayout::PictureSizes& sizes;
    AssetProblems& problems;
};

// Leaves `out` at the caller's default when the member is missing, which is no error, or
// malformed, which is reported. The callers rely on that and ignore the result.
bool Reader::ReadVec(const Json& node, const char* name, engine::Vec3& out,
                     const std::string& where) {
    auto it = node.find(name);
    if (it == node.end()) {
        return true;
    }
    if (!it->is_array() || it->size() < 2 || it->size() > 3 ||
        !std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); })) {
        problems.push_back(
            {where, std::string("\"") + name + "\" is not a list of 2 or 3 numbers"});
        return false;
    }
    // Two numbers keep the z already in `out`: a scale of [2, 3] over the default {1, 1, 1}
    // becomes {2, 3, 1}.
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(),
           it->size() == 3 ? (*it)[2].get<float>() : out.z};
    return true;
}

engine::Affine2D Reader::LocalToWorld(const Json& node, const engine::Affine2D& parent,
                                      const std::string& where) {
    engine::Vec3 position, scale{1, 1, 1};
    ReadVec(node, "position", position, where);
    ReadVec(node, "scale", scale, where);
    float rotation = 0;
    auto r = node.find("rotation");
    if (r != node.end()) {
        if (r->is_number()) {
            rotation = r->get<float>();
        } else {
            problems.push_back({where, "\"rotation\" is not a number"});
        }
    }
    // The parent is on the left, so a point goes through the node's own transform first and then
    // through its ancestors'.
    return parent * engine::Affine2D::FromTRS(position, rotation, scale);
}

// The sprite's local bounds around its pivot, or none (with a problem) when it cannot be sized.
std::optional<Reader::Sprite> Reader::SpriteBounds(const Json& renderer, const std::string& where) {
    auto sprite = renderer.find("sprite");
    // A renderer with no sprite set gives no bounds and adds no problem.
    if (sprite == renderer.end() || sprite->is_null()) {
        return std::nullopt;
    }
    // A sprite is either a bare texture path or an object with a "texture" member; only the object
    // form can carry rect, pixelsPerUnit and pivot.
    const Json* texture = sprite->is_string() ? &*sprite : nullptr;
    if (sprite->is_object() && sprite->contains("texture")) {
        texture = &(*sprite)["texture"];
    }
    if (!texture || !texture->is_string()) {
        problems.push_back({where, "the sprite names no texture"});
        return std::nullopt;
    }
    std::string path = texture->get<std::string>();
    std::optional<LevelTemplateLayout::PictureSize> size = sizes(path);
    if (!size) {
        problems.push_back({where, "missing picture \"" + path + "\""});
        return std::nullopt;
    }
    float w = static_cast<float>(size->width), h = static_cast<float>(size->height);
    Sprite out;
    out.picture.texture = path;
    out.picture.rectW = size->width;
    out.picture.rectH = size->height;
    auto order = renderer.find("sortingOrder");
    out.picture.sortingOrder =
        order != renderer.end() && order->is_number_integer() ? order->get<int>() : 0;
    auto material = renderer.find("material");
    out.picture.grey = material != renderer.end() && *material == "grey";
    float ppu = DEFAULT_PIXELS_PER_UNIT;
    engine::Vec3 pivot{0.5f, 0.5f, 0};
    if (sprite->is_object()) {
        engine::Vec3 rect{0, 0, 0};
        auto r = sprite->find("rect");
        if (r != sprite->end()) {
            if (!r->is_array() || r->size() != 4 ||
                !std::all_of(r->begin(), r->end(), [](const Json& v) { return v.is_number(); })) {
                problems.push_back({where, "the sprite's \"rect\" is not 4 numbers"});
                return std::nullopt;
            }
            float x = (*r)[0].get<float>(), y = (*r)[1].get<float>();
            float rw = (*r)[2].get<float>(), rh = (*r)[3].get<float>();
            // A rect may touch the picture's edge: x 1500 with width 500 fits a picture 2000 wide,
            // x 1501 does not.
            if (x < 0 || y < 0 || rw <= 0 || rh <= 0 || x + rw > w || y + rh > h) {
                problems.push_back({where, "the sprite's rect lies outside \"" + path + "\""});
                return std::nullopt;
            }
            // From here w and h are the rect's size, so the bounds below measure the cut-out and
            // not the whole picture.
            w = rw;
            h = rh;
            out.picture.rectX = static_cast<int>(x);
            out.picture.rectY = static_cast<int>(y);
            out.picture.rectW = static_cast<int>(rw);
            out.picture.rectH = static_cast<int>(rh);
        }
        auto p = sprite->find("pixelsPerUnit");
        // The value divides below, so zero or a negative one is passed over and the default of 100
        // stays.
        if (p != sprite->end() && p->is_number() && p->get<float>() > 0) {
            ppu = p->get<float>();
        }
        ReadVec(*sprite, "pivot", pivot, where);
    }
    engine::Vec2 units{w / ppu, h / ppu};
    // Bounds are a centre and half sizes, measured from the pivot. A 300 by 200 rect at 100 pixels
    // per unit is 3 by 2 units: a pivot of (0.5, 0.5) puts its centre on the origin, while (0, 0)
    // puts it at (1.5, 1).
    out.bounds = {{(0.5f - pivot.x) * units.x, (0.5f - pivot.y) * units.y, 0},
                  {units.x / 2, units.y / 2, 0}};
    return out;
}

// Needs a node with a CatObject, whose lookup is dereferenced unchecked. The cat is added even
// when its id or picture could not be read, so the layout has an entry for each cat walked.
void Reader::ReadCat(const Json& node, const engine::Affine2D& toWorld, const std::string& where,
                     LevelLayout& layout) {
    const Json& component = *LevelTemplate::FindComponent(node, "CatObject");
    CatLayout cat;
    cat.name = node.value("name", std::string());
    auto id = component.find("id");
    if (id == component.end() || !id->is_number_integer()) {
        problems.push_back({where, "the cat has no whole-number id"});
    } else {
        cat.id = id->get<int>();
    }
    const Json* renderer = LevelTemplate::FindComponent(node, "SpriteRenderer");
    std::optional<Sprite> local;
    if (!renderer) {
        problems.push_back({where, "the cat has no SpriteRenderer"});
    } else {
        local = SpriteBounds(*renderer, where);
    }
    engine::Bounds sprite = local ? local->bounds : engine::Bounds{};
    if (local) {
        cat.picture = local->picture;
    }
    engine::Vec2 box = CatObject::BoxSizeFor(sprite.Size().XY());
    cat.sprite = WorldBox(toWorld, sprite);
    // The hit box shares the sprite's centre, not its pivot, so an off-centre pivot moves both
    // together.
    cat.hitBox = WorldBox(toWorld, {sprite.center, {box.x / 2, box.y / 2, 0}});
    layout.cats.push_back(std::move(cat));
}

void Reader::Walk(const Json& node, const engine::Affine2D& parent, const std::string& path,
                  LevelLayout& layout, Place place) {
    bool isMap = place == Place::Map;
    // value() throws on anything but an object, so Read checks the root and the loop below checks
    // each child before coming here.
    std::string where = path + "/" + node.value("name", std::string("?"));
    engine::Affine2D toWorld = LocalToWorld(node, parent, where);
    // CatObject is tested first, so a cat's own SpriteRenderer is not also listed as an overlay.
    if (LevelTemplate::FindComponent(node, "CatObject")) {
        ReadCat(node, toWorld, where, layout);
    } else if (const Json* renderer = LevelTemplate::FindComponent(node, "SpriteRenderer")) {
        // Pictures other than cats (the map, its overlay, props) must exist too.
        std::optional<Sprite> local = SpriteBounds(*renderer, where);
        if (isMap && local) {
            layout.map = WorldBox(toWorld, local->bounds);
            layout.mapPicture = local->picture;
        } else if (local) {
            layout.overlays.push_back({WorldBox(toWorld, local->bounds), local->picture});
        }
    } else if (isMap) {
        problems.push_back({where, "the map picture has no SpriteRenderer"});
    }
    auto children = node.find("children");
    if (children == node.end()) {
        return;
    }
    if (!children->is_array()) {
        problems.push_back({where, "\"children\" is not a list"});
        return;
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& child = (*children)[i];
        if (!child.is_object()) {
            problems.push_back({where, "child " + std::to_string(i) + " is not an object"});
            continue;
        }
        // The index counts skipped entries too: when entry 0 is not an object, entry 1 does not
        // become the map.
        bool map = place == Place::Root && i == 0;
        Walk(child, toWorld, where, layout, map ? Place::Map : Place::Other);
    }
}

} // namespace

LevelLayout LevelTemplateLayout::Read(const Json& root, const PictureSizes& sizes,
                                      AssetProblems& problems) {
    LevelLayout layout;
    if (!root.is_object()) {
        problems.push_back({"root", "the template is not a JSON object"});
        return layout;
    }
    // A missing Level or map picture is reported without stopping the walk, so problems in the
    // cats still come out in the same run.
    if (!LevelTemplate::FindComponent(root, "Level")) {
        problems.push_back({"root", "the root object has no Level component"});
    }
    const Json* map = LevelTemplate::MapPicture(root);
    if (!map) {
        problems.push_back({"root", "the template has no map picture (its first child)"});
    }
    Reader reader(sizes, problems);
    reader.Walk(root, engine::Affine2D{}, "", layout, Reader::Place::Root);
    return layout;
}

} // namespace game
