#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The consent flow: updates the consent information, shows the consent form when it is
// required (with the game paused around it) and lets the game go on when the form reported an
// error or adverts may be requested. A refusal without error ends the flow there.
class UMPManager : public engine::Component {
public:
    static UMPManager* Instance;

    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;

    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                 std::function<void()> resumeFunc);
    void Init();
    void PauseGame();
    void ResumeGame();
    // Opens the form again (the settings popup's privacy button), paused around it; `done` is
    // called when it closes.
    void ShowPrivacyOptions(std::function<void()> done);
    bool CanRequestAds() const;

    ~UMPManager() override;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnInfoUpdated(std::optional<std::string> error);
    void OnFormDone(std::optional<std::string> error);

    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;
};

} // namespace sdk
