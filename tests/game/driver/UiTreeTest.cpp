/*
 * Checks how a captured UI tree answers for names: which paths a name matches, and which entries
 * count as visible, interactable or tappable. The first test needs only a static function. The
 * second starts the fixture's session, changes two objects and only then captures, so that the
 * entries reflect the changes.
 */
#include "game/driver/UiTree.h"

#include "tests/game/driver/DriverFixture.h"

namespace drivertest {
namespace {

TEST(UiTreePath, NamesMatchWholeTrailingSegments) {
    struct Case {
        const char* path;
        const char* name;
        bool matches;
    } cases[] = {
        {"Canvas/Popup/btn_close", "btn_close", true},
        {"Canvas/Popup/btn_close", "Popup/btn_close", true},
        {"Canvas/Popup/btn_close", "Canvas/Popup/btn_close", true},
        {"Canvas/Popup/btn_close", "close", false},
        {"Canvas/Popup/btn_close", "Popup", false},
        {"Canvas/Popup/btn_close", "", false},
        {"btn_close", "btn_close", true},
    };
    // A name has to cover whole segments up to the end of the path: "close" ends "btn_close" but
    // is only part of a segment, "Popup" is whole but not last, and an empty name matches nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(game::UiTree::PathEndsWith(c.path, c.name), c.matches)
            << c.path << " / " << c.name;
    }
}

TEST_F(DriverTest, TheTreeTellsVisibleFromHiddenInactiveAndOffScreen) {
    ASSERT_TRUE(session->Start());
    // Moves the text out of view but leaves it active, so position alone accounts for its being
    // invisible.
    engine::GameObject::Find("txt_progress")
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition = {2000, 0};
    engine::GameObject::Find("btn_quit")->SetActive(false);
    game::UiTree tree = game::UiTree::Capture();
    // Takes the first match. With no match it fails under the name asked for and gives a default
    // entry, so front() is not called on an empty list.
    auto entry = [&](const char* name) {
        auto all = tree.Matching(name);
        EXPECT_FALSE(all.empty()) << name;
        return all.empty() ? game::UiEntry{} : *all.front();
    };
    EXPECT_TRUE(entry("Canvas/btn_play").visible);
    EXPECT_TRUE(entry("Canvas/btn_play").interactable);
    EXPECT_TRUE(entry("Panel").visible) << "a container shows what its children show";
    EXPECT_FALSE(entry("Panel").interactable);
    EXPECT_FALSE(entry("btn_hidden").visible) << "a transparent group hides its children";
    EXPECT_FALSE(entry("txt_progress").visible) << "off screen";
    EXPECT_EQ(entry("txt_progress").text, "Level 7");
    game::UiEntry quit = entry("btn_quit");
    EXPECT_FALSE(quit.activeSelf);
    EXPECT_FALSE(quit.visible);
    // The inactive button is still listed in the tree, as the entry above shows, but is not
    // offered for a tap.
    EXPECT_EQ(tree.FirstTappable("btn_quit"), nullptr);
    // The first tappable of two is the first in hierarchy order.
    ASSERT_NE(tree.FirstTappable("btn_play"), nullptr);
    EXPECT_EQ(tree.FirstTappable("btn_play")->path, "Canvas/btn_play");
}

} // namespace
} // namespace drivertest
