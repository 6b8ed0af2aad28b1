// Every layout under content/UI builds without a logged problem (unknown components or
// properties, missing pictures or fonts, references its controllers cannot bind), and keeps
// its buttons and texts inside the window at a narrow phone, the default and a wide window.
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/GameTypes.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

std::vector<std::string> LayoutPaths() {
    std::vector<std::string> paths;
    fs::path dir = fs::path(CATSEEK_CONTENT_DIR) / "UI";
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() == ".json") {
            fs::path relative = fs::relative(entry.path(), CATSEEK_CONTENT_DIR);
            paths.push_back(relative.replace_extension().generic_string());
        }
    }
    return paths;
}

// Inactive parts (popups, "inactive" looks) are activated so their set-up runs as well.
void ActivateAll(GameObject& object) {
    object.SetActive(true);
    for (int i = 0; i < object.transform().childCount(); ++i) {
        ActivateAll(object.transform().GetChild(i)->gameObject());
    }
}

std::string Outside(GameObject& root, int width, int height) {
    std::string out;
    auto check = [&](engine::Component& c) {
        auto* rect = c.gameObject().GetComponent<engine::RectTransform>();
        if (!rect || !c.gameObject().activeInHierarchy()) {
            return;
        }
        engine::Rect r = rect->ScreenRect();
        constexpr float SLACK = 1;
        if (r.x < -SLACK || r.y < -SLACK || r.XMax() > width + SLACK ||
            r.y + r.height > height + SLACK) {
            out += " " + c.gameObject().name();
        }
    };
    for (auto* b : root.GetComponentsInChildren<engine::Button>()) {
        check(*b);
    }
    for (auto* t : root.GetComponentsInChildren<engine::Text>()) {
        check(*t);
    }
    return out;
}

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Screen::SetSize(540, 960);
    }
    testsupport::TestApp app;
};

TEST_F(LayoutsTest, EveryLayoutBuildsAndBindsWithoutProblems) {
    std::vector<std::string> paths = LayoutPaths();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        testsupport::CapturedLog log;
        GameObject* root = engine::Layout::Instantiate(path);
        ASSERT_NE(root, nullptr) << path;
        ActivateAll(*root);
        app.StepFrames(2);
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << path << ": " << line.text;
        }
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(LayoutsTest, ButtonsAndTextsStayInsideTheWindow) {
    for (const std::string& path : LayoutPaths()) {
        for (auto [w, h] : {std::pair{360, 900}, {540, 960}, {900, 600}, {1080, 2400}}) {
            engine::Screen::SetSize(w, h);
            GameObject* root = engine::Layout::Instantiate(path);
            ASSERT_NE(root, nullptr) << path;
            app.StepFrames(2);
            // A layout without a canvas is a part (a list row) placed by its screen's code.
            if (root->GetComponent<engine::Canvas>()) {
                EXPECT_EQ(Outside(*root, w, h), "") << path << " at " << w << "x" << h;
            }
            GameObject::DestroyImmediate(root);
        }
    }
}

} // namespace
