#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string_view>
#include <vector>

namespace sdk {

// The ad gate: no advert service starts before the first remote-config result has arrived, the
// consent flow has let the game go on, and "hien_qc" says adverts are on. Then the advert
// starters run in order (app-open, then mediation; the advert layer registers them with
// AddAdStarter) and OnConfigFetched is raised. Runs once per run of the app.
class CheckQC : public engine::Component {
public:
    static CheckQC* Instance;

    // The value "hien_qc" is seeded with on the very first run.
    bool _isEnableQC = true;
    bool _isAndroidPlatform = false;
    engine::Event<CheckQC> OnConfigFetched;

    // Called in registration order when the gate opens.
    void AddAdStarter(std::function<void()> starter) { adStarters.push_back(std::move(starter)); }

    bool CheckCondition() const;
    static bool CheckUniqueKey(std::string_view name);
    static void SetUniqueKey(std::string_view name);
    static int BoolToInt(bool b) { return b ? 1 : 0; }
    static bool IntToBool(int n) { return n == 1; }

    enum class State { WaitingForRemote, Consent, Open, Closed };
    State GetState() const { return state; }

    ~CheckQC() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnRemoteResult(bool success);
    void OnConsentDone();

    State state = State::WaitingForRemote;
    std::vector<std::function<void()>> adStarters;
    engine::Connection remoteConnection;
};

} // namespace sdk
