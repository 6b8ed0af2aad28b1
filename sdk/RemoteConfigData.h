#pragma once

#include <optional>
#include <string>

namespace sdk {

// One declared tunable: its key (with the remote-config service and in the preference store),
// how it is fetched and stored, and its default as text.
struct RemoteConfigData {
    enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    std::string DefaultValue;
    // For NUMBER: the range a fetched value must lie in to be stored; a value outside it is
    // refused with a warning, so a broken console entry cannot switch a timer off.
    std::optional<int> Min;
    std::optional<int> Max;
};

} // namespace sdk
