/*
 * Checks the stored form of the cat collection and its rules for unlocked cats and new marks.
 * Records pass through Prefs under one key, with Load filling the shared instance and Save writing
 * it back.
 */
#include "tests/game/data/RecordFixture.h"

using engine::Prefs;
using game::CatCollectionData;

namespace {

class CatCollectionDataTest : public recordtest::RecordFixture {};

} // namespace

TEST_F(CatCollectionDataTest, TheDocumentedExampleRoundTripsByteForByte) {
    const std::string stored =
        "{\"showNotifyCollectionCat\":true,\"notifyCatId\":[3],\"normalCatId\":[1,2,3],"
        "\"legendCatId\":[]}";
    Prefs::SetString("cat_collection_data", stored);
    CatCollectionData::Load();
    ASSERT_TRUE(CatCollectionData::Instance());
    EXPECT_TRUE(CatCollectionData::Instance()->IsUnlock(2, false));
    // With the key deleted, the text compared below can only come from Save.
    Prefs::Delete("cat_collection_data");
    CatCollectionData::Save();
    EXPECT_EQ(Prefs::GetString("cat_collection_data"), stored);
    EXPECT_EQ(CatCollectionData().ToJson(),
              "{\"showNotifyCollectionCat\":false,\"notifyCatId\":[],\"normalCatId\":[],"
              "\"legendCatId\":[]}");
}

TEST_F(CatCollectionDataTest, UnlocksAreUniquePerKindAndNewMarksCount) {
    CatCollectionData data;
    data.UnlockCat(5, false);
    data.UnlockCat(5, false);
    EXPECT_EQ(data.normalCatId, std::vector<int>{5});
    // Normal and legendary cats have separate lists, so id 5 can be in both.
    data.UnlockCat(5, true);
    EXPECT_EQ(data.legendCatId, std::vector<int>{5});
    EXPECT_TRUE(data.IsUnlock(5, true));
    EXPECT_TRUE(data.IsUnlock(5, false));
    EXPECT_FALSE(data.IsUnlock(6, false));
    EXPECT_EQ(data.NumCatNormalUnlocked(), 1);
    EXPECT_EQ(data.NumCatLegendUnlocked(), 1);

    // Two marks need two removals; a third removal finds nothing and does no harm.
    data.NotifyCat(5);
    data.NotifyCat(5);
    data.RemoveNotifyCatId(5);
    EXPECT_TRUE(data.IsShouldNotifyCat(5));
    data.RemoveNotifyCatId(5);
    data.RemoveNotifyCatId(5);
    EXPECT_FALSE(data.IsShouldNotifyCat(5));
}

TEST_F(CatCollectionDataTest, NoStoredCollectionGivesNoInstance) {
    CatCollectionData::Load();
    EXPECT_EQ(CatCollectionData::Instance(), nullptr);
    // With no instance, Save must not create a default record.
    CatCollectionData::Save();
    EXPECT_FALSE(Prefs::Has("cat_collection_data"));
}
