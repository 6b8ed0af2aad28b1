/*
 * Checks a JSON writer and reader for flat records. The writer is chained from member to member
 * and its text is compared with what the JSON library produces for the same values. The reader
 * fills variables from a parsed object, leaves them alone when a member is missing or unusable,
 * and collects the problems for the caller.
 */
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>
#include <limits>

using engine::JsonFormatError;
using engine::JsonReader;
using engine::JsonWriter;
using engine::OrderedIntSet;

TEST(JsonWriter, WritesWhatTheJsonLibraryDumpsInWriteOrder) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    // The ordered variant keeps members in the order they were added; the library's default type
    // sorts them by name.
    nlohmann::ordered_json expected;
    expected["z"] = -7;
    expected["a"] = true;
    expected["big"] = big;
    expected["small"] = small;
    expected["empty"] = std::vector<int>{};
    expected["list"] = std::vector<int>{3, -1, 0};
    expected["off"] = false;
    std::string written = JsonWriter()
                              .Write("z", -7)
                              .Write("a", true)
                              .Write("big", big)
                              .Write("small", small)
                              .Write("empty", std::vector<int>{})
                              .Write("list", OrderedIntSet{3, -1, 0})
                              .Write("off", false)
                              .Finish();
    EXPECT_EQ(written, expected.dump());
    EXPECT_EQ(JsonWriter().Finish(), "{}");
}

TEST(JsonReader, MissingMembersKeepTheirValueAndWrongTypesAreNotedByName) {
    auto object = JsonReader::ParseObject("{\"n\":4,\"set\":[2,1,2],\"bad\":\"4\"}");
    JsonReader reader(object);
    int n = 0;
    int absent = 9;
    OrderedIntSet set;
    reader.Read("n", n);
    reader.Read("absent", absent);
    reader.Read("set", set);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(absent, 9);
    // The repeated 2 is dropped and the order of first appearance is kept, not sorted.
    EXPECT_EQ(set.Values(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(reader.Problems().empty());
    // A number inside quotes is not converted. Unlike the absent member above, this is noted as a
    // problem.
    reader.Read("bad", n);
    EXPECT_EQ(n, 4) << "a failed read leaves the field alone";
    ASSERT_EQ(reader.Problems().size(), 1u);
    EXPECT_EQ(reader.Problems()[0], "member \"bad\" is not an integer");

    auto edges = JsonReader::ParseObject(
        "{\"max\":2147483647,\"over\":2147483648,\"huge\":18446744073709551615}");
    JsonReader edgeReader(edges);
    edgeReader.Read("max", n);
    EXPECT_EQ(n, 2147483647);
    // One more than an int can hold: it is refused, not wrapped to a negative number.
    edgeReader.Read("over", n);
    EXPECT_EQ(n, 2147483647);
    std::int64_t wide = 0;
    // This is the largest unsigned 64-bit value, too big even for the signed 64-bit target.
    edgeReader.Read("huge", wide);
    EXPECT_EQ(wide, 0);
    EXPECT_EQ(edgeReader.Problems(), (std::vector<std::string>{"member \"over\" is out of range",
                                                               "member \"huge\" is out of range"}));
    // Without an object at the top there are no members to read, so this throws instead of noting
    // a problem.
    EXPECT_THROW(JsonReader::ParseObject("[1]"), JsonFormatError);
}
