/*
 * Checks the cover shown around an advert: opening it shows one container and hides the banner,
 * closing it restores the banner's earlier state, and regained focus closes it after a delay. The
 * fixture puts a real mediation manager over a scripted SDK, so banner calls can be counted. The
 * last test follows the cover's picture from a worker's decode to the image.
 */
#include "game/entry/AdLoading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/config/GameTypes.h"
#include "sdk/mediation/AdCover.h"
#include "sdk/mediation/MediationManager.h"
#include "tests/sdk/ScriptedAdSdks.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::AdLoading;
using sdk::MediationManager;

namespace {

class AdLoadingTest : public ::testing::Test {
protected:
    AdLoadingTest() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        manager = &MediationManager::Create(service);
        manager->Init();
        manager->OnInitCompleted(); // the banner unit is set up, hidden
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        cover = AdLoading::Create();
        // Static, so a value left by an earlier test in the same process would otherwise carry
        // over.
        AdLoading::lastShowAdsBanner = false;
    }
    ~AdLoadingTest() override {
        // The cover's hooks are global; clearing them keeps a later test from reaching this
        // fixture's cover.
        sdk::AdCover::Install(nullptr, nullptr);
        engine::Resources::ClearCache();
    }

    // Counts active containers. A slot may be null, so it is tested before use and adds 0.
    int ShownVariants() const {
        int n = 0;
        for (auto& c : cover->containers) {
            n += c && c->activeSelf();
        }
        return n;
    }

    // Declared first, so it exists before the constructor body builds objects and is destroyed
    // after the other members.
    testsupport::TestApp app;
    std::shared_ptr<testsupport::ScriptedMediationSdk> service =
        std::make_shared<testsupport::ScriptedMediationSdk>();
    MediationManager* manager = nullptr;
    AdLoading* cover = nullptr;
};

TEST_F(AdLoadingTest, CoverHidesTheBannerAndGivesItBack) {
    manager->ShowBanner(true);
    sdk::AdCover::Open(); // as the SDK layer opens it
    EXPECT_TRUE(cover->isShowingAdloading);
    EXPECT_EQ(ShownVariants(), 1);
    // The last container is not the one picked here.
    EXPECT_TRUE(cover->containers.back() && !cover->containers.back()->activeSelf());
    EXPECT_FALSE(manager->IsShowBanner());
    sdk::AdCover::Close();
    EXPECT_EQ(ShownVariants(), 0);
    EXPECT_TRUE(manager->IsShowBanner());
    EXPECT_FALSE(cover->isShowingAdloading);

    // Hidden before: hidden after. A close without an open changes nothing.
    manager->ShowBanner(false);
    AdLoading::Open();
    AdLoading::Close();
    EXPECT_FALSE(manager->IsShowBanner());
    // The SDK's display count would rise if the extra close showed the banner again, even if
    // IsShowBanner() ended up the same.
    int displays = service->bannerDisplays;
    AdLoading::Close();
    EXPECT_EQ(service->bannerDisplays, displays);
    EXPECT_FALSE(cover->isShowingAdloading);
}

TEST_F(AdLoadingTest, RegainingFocusClosesTheCoverInRealTime) {
    AdLoading::Open();
    // With game time frozen, only a timer that runs on real time can close the cover.
    engine::Time::SetTimeScale(0);
    engine::AppEvents::Current().SetFocused(false);
    engine::AppEvents::Current().SetFocused(true);
    // Stops 0.05 s short of the limit; the next 0.1 s goes 0.05 s past it.
    app.Advance(AdLoading::FOCUS_CLOSE_SECONDS - 0.05);
    EXPECT_TRUE(cover->isShowingAdloading);
    app.Advance(0.1);
    EXPECT_FALSE(cover->isShowingAdloading);
    EXPECT_EQ(ShownVariants(), 0);
}

} // namespace

TEST_F(AdLoadingTest, TheArtDecodesOnAWorkerAndShowsOnceThere) {
    std::vector<engine::Image*> art;
    for (auto& c : cover->containers) {
        if (engine::Transform* picture = c ? c->transform().Find("Art") : nullptr) {
            art.push_back(picture->gameObject().GetComponent<engine::Image>());
        }
    }
    // Containers that are null or have no "Art" child were skipped; two pictures must remain.
    ASSERT_EQ(art.size(), 2u);
    // Building the cover decoded nothing: the art is hidden until its picture has arrived.
    EXPECT_EQ(engine::Resources::Cached<engine::Texture>("Sprites/UI/loading_bg"), nullptr);
    for (engine::Image* image : art) {
        EXPECT_FALSE(image->enabled());
        EXPECT_EQ(image->sprite, nullptr);
    }
    // Steps frames until both images have a sprite, since the decode ends on a worker and not at a
    // fixed frame.
    ASSERT_TRUE(app.StepUntilWorkersDone([&] {
        return std::all_of(art.begin(), art.end(), [](auto* i) { return i->sprite != nullptr; });
    }));
    for (engine::Image* image : art) {
        EXPECT_TRUE(image->enabled());
        EXPECT_GT(image->sprite->texture()->width(), 0);
    }
}
