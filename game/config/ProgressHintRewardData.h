#pragma once

namespace game {

// A progress reward of the lobby: reward `id` needs `level` won levels and gives `hint` hints.
class ProgressHintRewardData {
public:
    ProgressHintRewardData() = default;
    ProgressHintRewardData(int id, int level, int hint) : id(id), level(level), hint(hint) {}

    int Id() const { return id; }
    int Level() const { return level; }
    int Hint() const { return hint; }

private:
    int id = 0;
    int level = 0;
    int hint = 0;
};

} // namespace game
