/*
 * Simulates an advert network inside the game, serving interstitial, rewarded, banner and app-open
 * adverts from a list of creatives. The view's tick drives it: each tick delivers queued events,
 * then moves the loads forward on the network's own clock. A unit goes from idle through loading
 * to loaded and, for full-screen formats, to a card on the view. Results and view callbacks are
 * queued and reach the listener at a later delivery, so a view must be attached for anything to
 * progress. Handlers given to the outside hold weak pointers, as they may outlive the network.
 */
#include "sdk/services/ads/HouseAdNetwork.h"

#include "engine/base/Log.h"
#include "engine/device/AppEvents.h"
#include "engine/device/WorldControls.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sdk {

namespace {
constexpr double INIT_SECONDS = 0.2;
constexpr double APP_OPEN_CLOSE_SECONDS = 2;
constexpr double REWARDED_RETRY_CAP = 64;
} // namespace

// An app-open advert handed to the mobile-ads user; it asks the network to show it.
class HouseAdNetwork::HouseAppOpenAd : public AppOpenAd,
                                       public std::enable_shared_from_this<HouseAppOpenAd> {
public:
    HouseAppOpenAd(std::weak_ptr<HouseAdNetwork> network, Unit unit)
        : network(std::move(network)), unit(std::move(unit)) {}

    bool CanShowAd() const override {
        auto n = network.lock();
        // The age is measured on the network's clock, which moves only with ticks.
        return n && !shown && !destroyed &&
               n->clock - unit.loadedAt < HouseAdNetwork::APP_OPEN_SHELF_SECONDS;
    }
    void Show() override {
        auto n = network.lock();
        if (!n || destroyed) {
            return;
        }
        n->ShowAppOpen(shared_from_this());
    }
    // Only raises the flag; `CanShowAd`, `Show` and `Raise` read it, so events already queued for
    // this advert are dropped when their turn comes.
    void Destroy() override { destroyed = true; }
    AppOpenResponseInfo ResponseInfo() const override {
        const HouseAdCreative* c = Creative();
        return {c ? c->id : std::string(), HouseAdNetwork::NETWORK_NAME};
    }
    const HouseAdCreative* Creative() const {
        auto n = network.lock();
        // The pointer leads into the network's own list, so it must not be kept beyond the
        // network's life.
        return n && unit.creative >= 0 ? &n->creatives[unit.creative] : nullptr;
    }
    // Calls one of the advert's events unless it has been destroyed.
    template <class F, class... A> void Raise(const F& handler, A&&... args) {
        if (!destroyed && handler) {
            // The handler may replace or clear its own event while it runs; the copy keeps the
            // running function alive.
            auto copy = handler;
            copy(std::forward<A>(args)...);
        }
    }

    std::weak_ptr<HouseAdNetwork> network;
    Unit unit;
    bool shown = false;
    bool destroyed = false;
};

// The network must be owned by a shared pointer, because `AttachView`, `Guard` and `TickAppOpen`
// take weak pointers from it.
std::shared_ptr<HouseAdNetwork> HouseAdNetwork::Create(AdNetworkSettings settings,
                                                       std::vector<HouseAdCreative> creatives,
                                                       unsigned seed) {
    return std::shared_ptr<HouseAdNetwork>(
        new HouseAdNetwork(std::move(settings), std::move(creatives), seed));
}

HouseAdNetwork::HouseAdNetwork(AdNetworkSettings settings, std::vector<HouseAdCreative> list,
                               unsigned seed)
    : settings(settings), creatives(std::move(list)), unusable(creatives.size(), false), rng(seed) {
}

HouseAdNetwork::~HouseAdNetwork() {
    if (HouseAdView* v = view.Get()) {
        v->onTick = nullptr;
    }
}

void HouseAdNetwork::AttachView(HouseAdView& target) {
    view = &target;
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    target.onTick = [weak](double dt) {
        if (auto self = weak.lock()) {
            self->Tick(dt);
        }
    };
    // Old connections are let go first, so attaching again does not add a second pair of
    // subscriptions.
    appConnections.clear();
    engine::AppEvents& app = engine::AppEvents::Current();
    appConnections.push_back(app.onPause.Subscribe([weak](bool paused) {
        if (auto self = weak.lock()) {
            self->appState.Raise(paused ? AppState::Background : AppState::Foreground);
        }
    }));
    appConnections.push_back(app.onQuit.Subscribe([weak] {
        if (auto self = weak.lock()) {
            self->OnQuit();
        }
    }));
}

double HouseAdNetwork::Random() {
    return std::uniform_real_distribution<double>(0, 1)(rng);
}

std::function<void()> HouseAdNetwork::Guard(std::function<void()> action) {
    // An absent action stays absent. The view then gets an empty function for a card without a
    // reward, not a wrapper that would throw when called.
    if (!action) {
        return nullptr;
    }
    // The view outlives the network in some runs; a late tap then does nothing.
    return [weak = weak_from_this(), action = std::move(action)] {
        // The actions capture a bare `this`, so the lock has to keep the network alive for the
        // whole call.
        if (auto self = weak.lock()) {
            action();
        }
    };
}

// Queues an event so that callers are not called back from inside their own request. Events are
// delivered in the order they were posted.
void HouseAdNetwork::Post(std::function<void()> event) {
    posted.push_back(std::move(event));
}

void HouseAdNetwork::DeliverPosted() {
    // The queue is swapped out first because a handler may post again, and growing the vector
    // during the loop would invalidate it. Such new events wait for the next delivery.
    std::vector<std::function<void()>> due;
    due.swap(posted);
    for (auto& event : due) {
        event();
    }
}

void HouseAdNetwork::Tick(double dt) {
    clock += dt;
    // Delivery comes before the loads advance, so a result found in this tick is heard in the next
    // one. A load begun by a handler here already counts this tick's `dt`.
    DeliverPosted();
    TickMediation(dt);
    TickAppOpen(dt);
}

// --- loading -------------------------------------------------------------------------------

void HouseAdNetwork::BeginLoad(Unit& unit) {
    unit.state = UnitState::Loading;
    unit.retrying = false;
    // With the default settings a draw of 0.5 gives 0.8 + 1.6 * 0.5 = 1.6 seconds.
    unit.wait = settings.loadSeconds + settings.loadJitterSeconds * Random();
    // The device's advert outcome (the script driver's `ads`) overrides the configured odds.
    std::string outcome = engine::WorldControls::AdOutcome();
    // Whether the load fills is settled here, though it is told only after the wait. "auto" rolls
    // against the fill rate, "no-fill" never fills, and any other outcome fills.
    unit.fills = outcome == "auto" ? Random() < settings.fillRate : outcome != "no-fill";
    unit.sprite.reset();
    unit.picture = {};
    unit.creative = -1;
    // If no creative is usable, `fills` stays true and `creative` stays -1, which `AdvanceLoad`
    // reports as its own kind of no fill.
    if (unit.fills) {
        PickCreative(unit);
    }
}

// Picks a random creative whose picture file exists and starts loading that picture. Each rejected
// pick is marked unusable for the rest of the network's life, so the loop ends after at most one
// pass per creative.
bool HouseAdNetwork::PickCreative(Unit& unit) {
    for (;;) {
        std::vector<int> usable;
        for (std::size_t i = 0; i < creatives.size(); ++i) {
            if (!unusable[i]) {
                usable.push_back(static_cast<int>(i));
            }
        }
        if (usable.empty()) {
            unit.creative = -1;
            return false;
        }
        // With 4 usable creatives a draw of 0.6 gives 2.4, so slot 2. The `min` covers a draw that
        // rounds up to 1, which would index past the end.
        int pick = usable[std::min(usable.size() - 1, std::size_t(Random() * usable.size()))];
        const HouseAdCreative& c = creatives[pick];
        auto file = engine::Resources::FileOf(c.picture, ".png");
        if (!file || !std::filesystem::exists(file.Value())) {
            engine::Log::Error("house ads: creative '" + c.id + "' skipped, its picture " +
                               c.picture + " is missing");
            unusable[pick] = true;
            continue;
        }
        unit.creative = pick;
        // Decoded on a worker thread while the load waits, so a show never decodes.
        unit.picture = engine::Resources::LoadAsync<engine::Texture>(c.picture);
        return true;
    }
}

// Returns true once the load has ended, either way: an empty `error` means loaded, a text means
// failed and idle again. False means it must be called again next tick. It writes `error` only on
// failure, so callers pass it in empty.
bool HouseAdNetwork::AdvanceLoad(Unit& unit, double dt, std::string& error) {
    unit.wait -= dt;
    if (unit.wait > 0) {
        return false;
    }
    if (!unit.fills || unit.creative < 0) {
        error = unit.fills ? "no fill (no creative left)" : "no fill";
        unit.state = UnitState::Idle;
        return true;
    }
    // The wait is over but the picture is not; a slow decode simply lengthens the load.
    if (!unit.picture.IsDone()) {
        return false;
    }
    const auto& result = unit.picture.Get();
    if (!result) {
        engine::Log::Error("house ads: creative '" + creatives[unit.creative].id +
                           "' skipped, its picture did not load: " + result.Error());
        // A picture that exists but does not decode costs only this creative. The wait is already
        // spent, so the replacement is held up by nothing but its own picture.
        unusable[unit.creative] = true;
        if (!PickCreative(unit)) {
            error = "no fill (no creative left)";
            unit.state = UnitState::Idle;
            return true;
        }
        return false;
    }
    unit.sprite = engine::Sprite::Create(result.Value(), 100);
    unit.picture = {};
    unit.state = UnitState::Loaded;
    // Both the stale check and the app-open shelf life count from this moment.
    unit.loadedAt = clock;
    return true;
}

void HouseAdNetwork::ExpireStale(Unit& unit) {
    // Only a loaded unit can go stale, so an advert already on screen is not taken away.
    if (unit.state != UnitState::Loaded || clock - unit.loadedAt < settings.expireSeconds) {
        return;
    }
    engine::Log::Info(std::string("house ads: a loaded ") + unit.format + " went stale");
    unit.state = UnitState::Idle;
    unit.sprite.reset();
    // Units are told apart by address. An expired interstitial waits for the game to ask again,
    // while a rewarded one starts its next load by itself.
    if (&unit == &interstitial) {
        Post([this] {
            if (listener) {
                listener->OnInterstitialLoadFailed("expired");
            }
        });
    } else if (&unit == &rewarded) {
        Post([this] {
            if (listener) {
                listener->OnRewardedUnavailable();
            }
        });
        BeginLoad(rewarded);
    }
}

void HouseAdNetwork::TickMediation(double dt) {
    std::string error;
    if (interstitial.state == UnitState::Loading && AdvanceLoad(interstitial, dt, error)) {
        // Copied now, because the unit may hold another creative by the time the event is
        // delivered.
        AdInfo info = InfoOf(interstitial);
        Post([this, error, info] {
            if (!listener) {
                return;
            }
            if (error.empty()) {
                listener->OnInterstitialReady(info);
            } else {
                listener->OnInterstitialLoadFailed(error);
            }
        });
    }
    // The three units share this string, so one unit's failure must be wiped before the next is
    // advanced.
    error.clear();
    if (rewarded.state == UnitState::Loading && AdvanceLoad(rewarded, dt, error)) {
        if (error.empty()) {
            rewarded.failures = 0;
            AdInfo info = InfoOf(rewarded);
            Post([this, info] {
                if (listener) {
                    listener->OnRewardedAvailable(info);
                }
            });
        } else {
            // The service loads rewarded adverts by itself, backing off after each failure.
            rewarded.failures++;
            rewarded.retrying = true;
            // The waits are 2, 4, 8, 16, 32 and then 64 seconds from the sixth failure in a row
            // onward; a success resets the count.
            rewarded.wait = std::min(REWARDED_RETRY_CAP, std::pow(2.0, rewarded.failures));
        }
    } else if (rewarded.state == UnitState::Idle && rewarded.retrying && initialised) {
        // After a failure the idle unit reuses `wait` as its back-off countdown.
        rewarded.wait -= dt;
        if (rewarded.wait <= 0) {
            BeginLoad(rewarded);
        }
    }
    error.clear();
    if (banner.state == UnitState::Loading && AdvanceLoad(banner, dt, error)) {
        AdInfo info = InfoOf(banner);
        // A new banner may earn one impression; this must be reset before `ShowBannerNow` below
        // reads it.
        bannerCounted = false;
        Post([this, error, info] {
            if (!listener) {
                return;
            }
            if (error.empty()) {
                listener->OnBannerLoaded(info);
            } else {
                listener->OnBannerLoadFailed(error);
            }
        });
        // Covers a banner that was asked for while it was still loading.
        if (error.empty() && bannerWanted) {
            ShowBannerNow();
        }
    }
    // The banner is not aged, so once loaded it stays loaded.
    ExpireStale(interstitial);
    ExpireStale(rewarded);
}

void HouseAdNetwork::TickAppOpen(double dt) {
    for (std::size_t i = 0; i < appOpenLoads.size();) {
        std::string error;
        if (!AdvanceLoad(appOpenLoads[i].unit, dt, error)) {
            // The index moves on only when nothing was erased, since an erase shifts the next load
            // into this slot.
            ++i;
            continue;
        }
        AppOpenLoad load = std::move(appOpenLoads[i]);
        appOpenLoads.erase(appOpenLoads.begin() + static_cast<std::ptrdiff_t>(i));
        std::shared_ptr<AppOpenAd> ad;
        if (error.empty()) {
            // The advert takes over the unit with its sprite and load time, so its shelf life runs
            // from the end of the load.
            ad = std::make_shared<HouseAppOpenAd>(weak_from_this(), std::move(load.unit));
        }
        auto done = std::move(load.done);
        // A failed load hands over a null advert together with the error.
        Post([done, ad, error] { done(ad, error); });
    }
}

// --- the mediation service -----------------------------------------------------------------

void HouseAdNetwork::Init(const std::string&) {
    // The rewarded back-off in `TickMediation` counts down only once this is set.
    initialised = true;
    Post([this] {
        if (listener) {
            listener->OnInitCompleted();
        }
    });
    interstitial.wait = INIT_SECONDS;
    // Rewarded adverts load without being asked; interstitials and banners wait for their load
    // calls.
    BeginLoad(rewarded);
}

void HouseAdNetwork::LoadInterstitial() {
    // A call while the unit is loading, loaded or showing does nothing, so repeated requests
    // cannot restart a load.
    if (interstitial.state == UnitState::Idle) {
        BeginLoad(interstitial);
    }
}

bool HouseAdNetwork::IsInterstitialReady() const {
    return interstitial.state == UnitState::Loaded;
}

bool HouseAdNetwork::IsRewardedAvailable() const {
    return rewarded.state == UnitState::Loaded;
}

AdInfo HouseAdNetwork::InfoOf(const Unit& unit) const {
    AdInfo info;
    info.adNetwork = NETWORK_NAME;
    info.adUnit = unit.format;
    // Without a creative the instance fields keep their defaults.
    if (unit.creative >= 0) {
        info.instanceName = creatives[unit.creative].id;
        info.instanceId = std::string(unit.format) + ":" + creatives[unit.creative].id;
    }
    return info;
}

void HouseAdNetwork::Impression(const Unit& unit, double low, double high) {
    ++impressions;
    // The value is drawn evenly from the range: 0.004 to 0.02 with a draw of 0.5 gives 0.012.
    ImpressionData data{InfoOf(unit), low + (high - low) * Random()};
    Post([this, data] {
        if (listener) {
            listener->OnImpressionData(data);
        }
    });
}

// Returns true with the reason in `error` when a card cannot go up. A false result also means
// there is a view, which `ShowCard` relies on. The odds are rolled only for the "auto" outcome.
bool HouseAdNetwork::FailsToShow(const char* format, std::string& error) {
    if (!view) {
        error = "no advert view";
    } else if (view->IsFullScreenUp()) {
        error = "another advert is on screen";
    } else if (std::string outcome = engine::WorldControls::AdOutcome();
               outcome == "fail-show" ||
               (outcome == "auto" && Random() < settings.showFailureRate)) {
        error = "the creative failed to open";
    } else {
        return false;
    }
    engine::Log::Warning(std::string("house ads: ") + format + " show failed: " + error);
    return true;
}

// Needs a loaded unit, whose creative index is valid, and a view; `FailsToShow` must have returned
// false first.
void HouseAdNetwork::ShowCard(Unit& unit, HouseAdKind kind, std::function<void()> onClick,
                              std::function<void()> onReward, std::function<void()> onClose) {
    HouseAdShowing showing;
    showing.kind = kind;
    showing.creative = creatives[unit.creative];
    showing.picture = unit.sprite;
    showing.closeAfterSeconds =
        kind == HouseAdKind::AppOpen ? APP_OPEN_CLOSE_SECONDS : settings.interstitialCloseSeconds;
    showing.rewardSeconds = settings.rewardedSeconds;
    showing.onClick = Guard(std::move(onClick));
    showing.onReward = Guard(std::move(onReward));
    showing.onClose = Guard(std::move(onClose));
    view->ShowFullScreen(std::move(showing));
}

void HouseAdNetwork::ShowInterstitial() {
    std::string error;
    // Taken before the state changes, so that each later event describes the advert that was asked
    // for.
    AdInfo info = InfoOf(interstitial);
    if (interstitial.state != UnitState::Loaded) {
        error = "not ready";
    } else if (settings.stuck) {
        // In this state the unit is neither ready nor open to a new load, and no close will come
        // to end it.
        interstitial.state = UnitState::Showing; // asked, and never heard of again
        return;
    }
    // "not ready" skips `FailsToShow`, which could otherwise overwrite the reason.
    if (!error.empty() || FailsToShow("interstitial", error)) {
        interstitial.state = UnitState::Idle;
        Post([this, error, info] {
            if (listener) {
                listener->OnInterstitialShowFailed(error, info);
            }
        });
        return;
    }
    interstitial.state = UnitState::Showing;
    auto onClick = [this, info] {
        ++clicks;
        engine::Log::Info("house ads: interstitial clicked: " + info.instanceName);
        Post([this, info] {
            if (listener) {
                listener->OnInterstitialClicked(info);
            }
        });
    };
    auto onClose = [this, info] {
        // Idle is set before the close is announced, so the listener can ask for the next load
        // from inside its close handler.
        interstitial.state = UnitState::Idle;
        Post([this, info] {
            if (listener) {
                listener->OnInterstitialClosed(info);
            }
        });
    };
    ShowCard(interstitial, HouseAdKind::Interstitial, onClick, nullptr, onClose);
    // Queued ahead of the impression below, so the listener hears of the opening first.
    Post([this, info] {
        if (listener) {
            listener->OnInterstitialOpened(info);
            listener->OnInterstitialShowSucceeded(info);
        }
    });
    Impression(interstitial, 0.004, 0.02);
}

void HouseAdNetwork::ShowRewarded() {
    std::string error;
    AdInfo info = InfoOf(rewarded);
    if (rewarded.state != UnitState::Loaded) {
        error = "not available";
    } else if (settings.stuck) {
        // As with a stuck interstitial, no event follows; the automatic reload does not start
        // either, since it hangs on a close or a failure.
        rewarded.state = UnitState::Showing;
        return;
    }
    if (!error.empty() || FailsToShow("rewarded", error)) {
        // A failed show uses up the loaded advert and starts the next load. When none was loaded,
        // the load or back-off under way is left alone.
        if (rewarded.state == UnitState::Loaded) {
            BeginLoad(rewarded);
        }
        Post([this, error, info] {
            if (listener) {
                listener->OnRewardedShowFailed(error, info);
            }
        });
        return;
    }
    rewarded.state = UnitState::Showing;
    auto onClick = [this, info] {
        ++clicks;
        Post([this, info] {
            if (listener) {
                listener->OnRewardedClicked(info);
            }
        });
    };
    // The reward is an event of its own: a close without it tells the listener that nothing was
    // earned.
    auto onReward = [this, info] {
        Post([this, info] {
            if (listener) {
                listener->OnRewardedRewarded(info);
            }
        });
    };
    auto onClose = [this, info] {
        // The next load starts at once, so the rewarded advert already counts as unavailable when
        // the listener hears of the close. `info` was copied earlier because this clears the
        // unit's creative.
        BeginLoad(rewarded);
        Post([this, info] {
            if (listener) {
                listener->OnRewardedClosed(info);
                listener->OnRewardedUnavailable();
            }
        });
    };
    ShowCard(rewarded, HouseAdKind::Rewarded, onClick, onReward, onClose);
    Post([this, info] {
        if (listener) {
            listener->OnRewardedOpened(info);
        }
    });
    Impression(rewarded, 0.01, 0.05);
}

void HouseAdNetwork::LoadBanner() {
    if (banner.state == UnitState::Idle) {
        BeginLoad(banner);
    }
}

void HouseAdNetwork::DisplayBanner() {
    // Remembered even when nothing is loaded yet; `TickMediation` then shows the banner when its
    // load ends. This call does not start a load itself.
    bannerWanted = true;
    if (banner.state == UnitState::Loaded) {
        ShowBannerNow();
    }
}

void HouseAdNetwork::ShowBannerNow() {
    if (!view) {
        // Without a view nothing is shown or counted, and the loaded banner waits for a later
        // `DisplayBanner`.
        return;
    }
    AdInfo info = InfoOf(banner);
    view->ShowBanner(creatives[banner.creative], banner.sprite, Guard([this, info] {
                         ++clicks;
                         engine::Log::Info("house ads: banner clicked: " + info.instanceName);
                         Post([this, info] {
                             if (listener) {
                                 listener->OnBannerClicked(info);
                                 listener->OnBannerLeftApplication(info);
                             }
                         });
                     }));
    if (!bannerCounted) {
        bannerCounted = true; // one impression per loaded banner
        Impression(banner, 0.0002, 0.001);
    }
}

void HouseAdNetwork::HideBanner() {
    // Cleared even without a view, so a load that ends later does not bring the banner up.
    bannerWanted = false;
    if (view) {
        view->HideBanner();
    }
}

// Only logs; app-open subscribers get their state from the app events wired in `AttachView`.
void HouseAdNetwork::SetAppPaused(bool paused) {
    engine::Log::Info(std::string("house ads: app ") + (paused ? "paused" : "resumed"));
}

// --- app-open adverts ------------------------------------------------------------------------

void HouseAdNetwork::Initialize(std::function<void()> done) {
    Post(std::move(done));
}

void HouseAdNetwork::LoadAppOpenAd(const std::string&, LoadDone done) {
    // Each call gets its own unit, so several app-open loads can run side by side, unlike the
    // single unit of the other formats.
    AppOpenLoad load{Unit{"app_open"}, std::move(done)};
    BeginLoad(load.unit);
    appOpenLoads.push_back(std::move(load));
}

engine::Connection HouseAdNetwork::SubscribeAppState(std::function<void(AppState)> handler) {
    return appState.Subscribe(std::move(handler));
}

void HouseAdNetwork::ShowAppOpen(const std::shared_ptr<HouseAppOpenAd>& ad) {
    // Queued events and card callbacks hold the advert weakly: once its holder lets go of it, its
    // remaining events are dropped.
    std::weak_ptr<HouseAppOpenAd> weak = ad;
    std::string error;
    // Covers an advert that was shown before, destroyed, or past its shelf life.
    if (!ad->CanShowAd()) {
        error = "the advert cannot be shown";
    } else if (settings.stuck) {
        // Marked as shown although nothing opens, so a second attempt is refused.
        ad->shown = true;
        return;
    }
    if (!error.empty() || FailsToShow("app-open", error)) {
        Post([weak, error] {
            if (auto a = weak.lock()) {
                a->Raise(a->onAdFullScreenContentFailed, error);
            }
        });
        // `shown` is not set on this path, so an advert that merely failed to open can be tried
        // again within its shelf life.
        return;
    }
    ad->shown = true;
    ++impressions;
    // The amount lies between 0.005 and 0.025 dollars, in millionths: a draw of 0.5 gives about
    // 15000.
    auto micros = static_cast<std::int64_t>((0.005 + 0.02 * Random()) * 1e6);
    auto onClick = [this, weak] {
        ++clicks;
        Post([weak] {
            if (auto a = weak.lock()) {
                a->Raise(a->onAdClicked);
            }
        });
    };
    auto onClose = [this, weak] {
        Post([weak] {
            if (auto a = weak.lock()) {
                a->Raise(a->onAdFullScreenContentClosed);
            }
        });
    };
    ShowCard(ad->unit, HouseAdKind::AppOpen, onClick, nullptr, onClose);
    // One queued event raises all three, which fixes their order: opened, impression, paid. Each
    // checks the destroyed flag again, so destroying the advert in the first silences the others.
    Post([weak, micros] {
        if (auto a = weak.lock()) {
            a->Raise(a->onAdFullScreenContentOpened);
            a->Raise(a->onAdImpressionRecorded);
            a->Raise(a->onAdPaid, micros, std::string("USD"));
        }
    });
}

void HouseAdNetwork::OnQuit() {
    // The window is closing during an advert: it ends as a close (a rewarded one unearned),
    // told at once, since no frame will follow.
    if (view && view->IsFullScreenUp()) {
        view->CloseFullScreen();
    }
    // A single pass: whatever the handlers post during it stays in the queue.
    DeliverPosted();
}

} // namespace sdk
