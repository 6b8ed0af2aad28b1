/*
 * Turns catalogue JSON into typed lists and answers questions about a level from tables keyed by
 * its place in play order. The readers throw FormatError at the first bad member, and Parse turns
 * that into a failed Result. Load and FromAsset then put the parsed lists through
 * CatalogueRules::Check. OnMapValue must run before the level queries: Load calls it itself, while
 * FromAsset leaves it to its caller. The tables point into the authored lists, which must not
 * change afterwards.
 */
#include "game/config/CollectionItemConfig.h"

#include "engine/base/Log.h"
#include "game/config/CatalogueRules.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A catalogue member that is missing or of the wrong type; caught at the parse boundary.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into `object`, so it is good only while that JSON value lives. A null
// member counts as present here.
const Json& Member(const Json& object, const std::string& where, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) {
        throw FormatError(where + " has no \"" + name + "\"");
    }
    return *it;
}

int IntMember(const Json& object, const std::string& where, const char* name) {
    const Json& v = Member(object, where, name);
    // The bounds are tested on 64-bit values before narrowing to int. The unsigned test is
    // separate because 18446744073709551615 read as int64_t becomes -1, which would pass the first
    // two tests. A number written as 3.0 is a float in this library and is refused.
    if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        v.get<std::int64_t>() > std::numeric_limits<int>::max() ||
        (v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<int>::max())) {
        throw FormatError(where + "." + name + " is not a whole number");
    }
    return v.get<int>();
}

std::string StringMember(const Json& object, const std::string& where, const char* name) {
    const Json& v = Member(object, where, name);
    if (!v.is_string()) {
        throw FormatError(where + "." + name + " is not a string");
    }
    return v.get<std::string>();
}

bool BoolMember(const Json& object, const std::string& where, const char* name) {
    const Json& v = Member(object, where, name);
    if (!v.is_boolean()) {
        throw FormatError(where + "." + name + " is not true or false");
    }
    return v.get<bool>();
}

std::vector<std::string> StringList(const Json& list, const std::string& where) {
    if (!list.is_array()) {
        throw FormatError(where + " is not a list");
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            throw FormatError(where + "[" + std::to_string(i) + "] is not a string");
        }
        out.push_back(list[i].get<std::string>());
    }
    return out;
}

// Calls read(entry, "name[i]") for each object of the list member `name`.
template <class Read> void ForEachEntry(const Json& root, const char* name, Read read) {
    const Json& list = Member(root, "the catalogue", name);
    if (!list.is_array()) {
        throw FormatError(std::string("\"") + name + "\" is not a list");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            throw FormatError(where + " is not an object");
        }
        read(list[i], where);
    }
}

// C++ does not fix the order in which these arguments are evaluated, so with two bad members
// either may be the one reported. Members not named here are ignored.
CollectionItemData ReadItem(const Json& o, const std::string& where) {
    return CollectionItemData(IntMember(o, where, "id"), StringMember(o, where, "name"),
                              StringMember(o, where, "desc"), StringMember(o, where, "icon"),
                              BoolMember(o, where, "legend"),
                              StringList(Member(o, where, "levels"), where + ".levels"));
}

LevelLegendaryData ReadLegendary(const Json& o, const std::string& where) {
    // "magics" may be absent, which gives an empty list, but a present value that is not a list,
    // null included, is still an error.
    auto magics = o.find("magics");
    return LevelLegendaryData(IntMember(o, where, "id"), IntMember(o, where, "totalTime"),
                              magics == o.end() ? std::vector<std::string>{}
                                                : StringList(*magics, where + ".magics"));
}

} // namespace

CollectionItemConfig::CollectionItemConfig(std::vector<CollectionItemData> collection,
                                           std::vector<ProgressHintRewardData> progressHint,
                                           std::vector<LevelLegendaryData> legendaryConfigs)
    : collection(std::move(collection)), progressHint(std::move(progressHint)),
      legendaryConfigs(std::move(legendaryConfigs)) {}

engine::Result<std::unique_ptr<CollectionItemConfig>>
CollectionItemConfig::Parse(const std::string& text) {
    // With exceptions turned off by the last argument, bad syntax comes back as a discarded value.
    // Empty text takes the same route and only gets its own message.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return engine::Result<std::unique_ptr<CollectionItemConfig>>::Fail(
            text.empty() ? "the catalogue is empty" : "the catalogue is not valid JSON");
    }
    return Parse(root);
}

engine::Result<std::unique_ptr<CollectionItemConfig>>
CollectionItemConfig::Parse(const Json& root) {
    if (!root.is_object()) {
        return engine::Result<std::unique_ptr<CollectionItemConfig>>::Fail(
            "the catalogue is not a JSON object");
    }
    std::vector<CollectionItemData> items;
    std::vector<ProgressHintRewardData> rewards;
    std::vector<LevelLegendaryData> timings;
    // Entries keep their file order, which sets the play order and pairs timings with legendary
    // levels. The first FormatError abandons the whole catalogue.
    try {
        ForEachEntry(root, "collection", [&](const Json& o, const std::string& where) {
            items.push_back(ReadItem(o, where));
        });
        ForEachEntry(root, "progressHint", [&](const Json& o, const std::string& where) {
            rewards.emplace_back(IntMember(o, where, "id"), IntMember(o, where, "level"),
                                 IntMember(o, where, "hint"));
        });
        ForEachEntry(root, "legendaryConfigs", [&](const Json& o, const std::string& where) {
            timings.push_back(ReadLegendary(o, where));
        });
    } catch (const FormatError& e) {
        return engine::Result<std::unique_ptr<CollectionItemConfig>>::Fail(e.what());
    }
    return std::make_unique<CollectionItemConfig>(std::move(items), std::move(rewards),
                                                  std::move(timings));
}

void CollectionItemConfig::LogWarnings(const CollectionItemConfig& config) {
    AssetProblems warnings = CatalogueRules::Warnings(config);
    if (!warnings.empty()) {
        engine::Log::Warning(DescribeProblems(RESOURCE_NAME, warnings));
    }
}

engine::Result<std::unique_ptr<CollectionItemConfig>>
CollectionItemConfig::Load(const std::string& text) {
    auto parsed = Parse(text);
    if (!parsed) {
        return parsed;
    }
    AssetProblems problems = CatalogueRules::Check(**parsed);
    if (!problems.empty()) {
        return engine::Result<std::unique_ptr<CollectionItemConfig>>::Fail(
            DescribeProblems(RESOURCE_NAME, problems));
    }
    LogWarnings(**parsed);
    (*parsed)->OnMapValue();
    // Returning moves the unique_ptr, not the catalogue, so the addresses stored by OnMapValue
    // stay good.
    return parsed;
}

engine::Result<std::shared_ptr<kit::KitBaseConfig>>
CollectionItemConfig::FromAsset(const nlohmann::json& json) {
    using Out = engine::Result<std::shared_ptr<kit::KitBaseConfig>>;
    auto parsed = Parse(Json(json));
    // An empty text means accepted, so this relies on DescribeProblems giving an empty string for
    // an empty list. A failed parse gives at least the resource name, so `parsed` is not
    // dereferenced below in that case.
    std::string error = parsed ? DescribeProblems(RESOURCE_NAME, CatalogueRules::Check(**parsed))
                               : std::string(RESOURCE_NAME) + ": " + parsed.Error();
    if (!error.empty()) {
        engine::Log::Error("The catalogue is rejected:\n" + error);
        return Out::Fail(error);
    }
    LogWarnings(**parsed);
    return Out(std::shared_ptr<kit::KitBaseConfig>(std::move(*parsed)));
}

// Clearing first lets the method run again without doubled or stale entries. Example: a normal
// item with 2 levels, then a legendary one with 3. The first takes keys 0 and 1 and unlocks at
// level 2; the second takes keys 2 to 4, uses timings 0 to 2 and unlocks at level 5.
void CollectionItemConfig::OnMapValue() {
    normalBaked.clear();
    legendBaked.clear();
    levelCached.clear();
    collectionCached.clear();
    legendaryLevelCached.clear();
    levelUnlockCatsDic.clear();
    int offset = 0;
    // Counts legendary levels across all items, since timings are matched by position and not by
    // their id. Reordering legendary items or their levels therefore means reordering
    // legendaryConfigs too.
    std::size_t legendCounter = 0;
    for (const CollectionItemData& item : collection) {
        (item.Legend() ? legendBaked : normalBaked).push_back(&item);
        // An item with no levels is still listed in its baked vector, but takes no level numbers
        // and gets no unlock entry.
        int count = static_cast<int>(item.Levels().size());
        for (int i = 0; i < count; ++i) {
            int index = offset + i;
            levelCached[index] = item.Levels()[static_cast<std::size_t>(i)];
            collectionCached[index] = &item;
            // A checked catalogue always has the entry; an unchecked one just has no timing.
            if (item.Legend() && legendCounter < legendaryConfigs.size()) {
                legendaryLevelCached[index] = &legendaryConfigs[legendCounter];
            }
            legendCounter += item.Legend() ? 1 : 0;
            // Only the last level of the run unlocks the cat. This table is keyed by the 1-based
            // level, unlike the three above, whose keys start at 0.
            if (i == count - 1) {
                levelUnlockCatsDic[index + 1] = item.ID();
            }
        }
        offset += count;
    }
}

// Level 1 is stored under key 0, hence the subtraction; level 0 looks for -1 and is not found. On
// false `levelPath` keeps what the caller had in it.
bool CollectionItemConfig::FindLevel(int level, std::string& levelPath) const {
    auto it = levelCached.find(level - 1);
    if (it == levelCached.end()) {
        return false;
    }
    levelPath = it->second;
    return true;
}

bool CollectionItemConfig::FindCollectionData(int level, const CollectionItemData*& data) const {
    auto it = collectionCached.find(level - 1);
    if (it == collectionCached.end()) {
        return false;
    }
    data = it->second;
    return true;
}

bool CollectionItemConfig::FindLegendaryData(int level, const LevelLegendaryData*& data) const {
    auto it = legendaryLevelCached.find(level - 1);
    if (it == legendaryLevelCached.end()) {
        return false;
    }
    data = it->second;
    return true;
}

// 0 stands for a level without a timing as well as for no such level. Check demands more than 0 s
// for legendary levels, so it does not clash with a real limit.
int CollectionItemConfig::GetLevelTotalTime(int level) const {
    const LevelLegendaryData* data = nullptr;
    return FindLegendaryData(level, data) ? data->TotalTime() : 0;
}

bool CollectionItemConfig::IsLegendMode(int level) const {
    const CollectionItemData* data = nullptr;
    return FindCollectionData(level, data) && data->Legend();
}

// Finds the position by comparing paths, not by counting, so a repeated path gives its first
// place: in the run a, b, a the third level yields 0, not 2.
std::pair<int, const CollectionItemData*>
CollectionItemConfig::GetProgressOfCollection(int level) const {
    const CollectionItemData* data = nullptr;
    std::string path;
    if (!FindCollectionData(level, data) || !FindLevel(level, path)) {
        return {-1, data};
    }
    const auto& levels = data->Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == path) {
            return {static_cast<int>(i), data};
        }
    }
    return {-1, data};
}

ProgressHintRewardData CollectionItemConfig::GetProgressWithId(int id) const {
    for (const ProgressHintRewardData& reward : progressHint) {
        if (reward.Id() == id) {
            return reward;
        }
    }
    return ProgressHintRewardData(999, 20, 0);
}

// With 5 levels, level 5 is still one to play and gives false; 6 gives true.
bool CollectionItemConfig::HasPassedAllLevel(int level) const {
    return level > LevelCount();
}

bool CollectionItemConfig::IsLevelUnlockCat(int level) const {
    return levelUnlockCatsDic.contains(level);
}

// Looks up the level without subtracting 1, since these keys are 1-based. -1 means that no run
// ends at this level.
int CollectionItemConfig::GetCatIdUnlock(int level) const {
    auto it = levelUnlockCatsDic.find(level);
    return it == levelUnlockCatsDic.end() ? -1 : it->second;
}

} // namespace game
