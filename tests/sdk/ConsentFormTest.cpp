/*
 * Opens the consent form from the content directory, taps its buttons by object name and checks
 * the answer given to the callback; a separate test covers the stored text of an answer. SetUp
 * opens one form for each fixture test, and the callback collects answers in a vector, so a double
 * answer would show. A tap is followed by a frame step before the answer is checked. Renaming an
 * object in the layout breaks the taps.
 */
#include "sdk/ui/ConsentForm.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/LayoutBinder.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/RegisterKitComponents.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace sdk;
using engine::GameObject;

namespace {

class ConsentFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The components and the content root must be in place before Open, which builds the form
        // from them.
        kit::RegisterKitComponents();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        ASSERT_TRUE(ConsentForm::Open([this](ConsentAnswer a) { answers.push_back(a); }));
        app.StepFrames(2);
        ASSERT_NE(ConsentForm::Showing(), nullptr);
    }
    void TearDown() override { engine::Resources::ClearCache(); }

    // A failed ASSERT in here leaves only this helper, so the calling test carries on with its
    // next line.
    void Tap(const char* name) {
        GameObject* object = engine::LayoutBinder::Find(ConsentForm::Showing()->gameObject(), name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name;
        ASSERT_TRUE(object->GetComponent<kit::KitButton>()->Tap()) << name;
    }

    testsupport::TestApp app;
    testsupport::CapturedLog log;
    std::vector<ConsentAnswer> answers;
};

TEST_F(ConsentFormTest, AgreeAndDoNotAgreeAnswerOnceAndCloseTheForm) {
    for (const char* button : {"btn_agree", "btn_disagree"}) {
        SCOPED_TRACE(button);
        // The first round uses the form from SetUp. Answering closes it, so the second round has
        // to open its own.
        if (!ConsentForm::Showing()) {
            ASSERT_TRUE(ConsentForm::Open([this](ConsentAnswer a) { answers.push_back(a); }));
            app.StepFrames(2);
        }
        answers.clear();
        Tap(button);
        app.StepFrames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].AllowsAds(), std::string(button) == "btn_agree");
        EXPECT_EQ(ConsentForm::Showing(), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ConsentFormTest, ManageOptionsSavesThePurposesSwitchedOn) {
    Tap("btn_manage");
    // One tap switches a purpose on, so the toggles start off; personalised is never tapped and is
    // therefore expected false.
    Tap("toggle_storage");
    Tap("toggle_measurement");
    Tap("btn_save");
    app.StepFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].choice, ConsentAnswer::Choice::Custom);
    EXPECT_TRUE(answers[0].storage);
    EXPECT_FALSE(answers[0].personalised);
    EXPECT_TRUE(answers[0].measurement);
    EXPECT_TRUE(answers[0].AllowsAds());
}

TEST(ConsentAnswerTest, StoredTextsRoundTripAndStrangeOnesAreUnknown) {
    // Only the middle of the three purposes is on, which is not enough for AllowsAds, unlike the
    // storage and measurement pair above.
    ConsentAnswer custom{ConsentAnswer::Choice::Custom, false, true, false};
    auto back = ConsentAnswer::Parse(custom.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->choice, ConsentAnswer::Choice::Custom);
    EXPECT_FALSE(back->AllowsAds());
    // Refused in turn: empty text, a bare word that is not JSON, an object without fields, an
    // unknown choice, and a number where a boolean belongs. The last two are otherwise complete,
    // so a single bad field is enough.
    for (const char* text : {"", "agree", "{}", R"({"choice":"maybe","storage":true,
        "personalised":true,"measurement":true})",
                             R"({"choice":"agree","storage":1,
        "personalised":true,"measurement":true})"}) {
        EXPECT_FALSE(ConsentAnswer::Parse(text)) << text;
    }
}

} // namespace
