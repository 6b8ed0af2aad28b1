#include "game/main/CameraFraming.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Vec2;
using engine::Vec3;
using game::CameraFraming;

namespace {

Bounds Map(float cx, float cy, float ex, float ey) {
    return {{cx, cy, 0}, {ex, ey, 0}};
}

} // namespace

TEST(CameraFramingTest, BarsOfTwentyAndTenPercentFitAThirtyFourUnitMapAtSizeTwenty) {
    float size = CameraFraming::FramedSize(34, 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(size, 20);
    Vec2 zoom = CameraFraming::ZoomRange(size, 5);
    EXPECT_FLOAT_EQ(zoom.x, 4);
    EXPECT_FLOAT_EQ(zoom.y, 20);
}

TEST(CameraFramingTest, BoundsPutTheMapEdgesOnTheScreenEdgesAndTheBars) {
    // Map 40 x 34 centred on the origin, size 10, aspect 0.5: half width visible 5.
    Bounds b = CameraFraming::Bounds(10, 0.5f, Map(0, 0, 20, 17), 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(b.Min().x, -15);
    EXPECT_FLOAT_EQ(b.Max().x, 15);
    EXPECT_FLOAT_EQ(b.Min().y, -17 + 10 - 1); // bottom edge on the bottom bar
    EXPECT_FLOAT_EQ(b.Max().y, 17 - 10 + 2);  // top edge under the top bar
    EXPECT_FLOAT_EQ(b.extents.z, 0);
}

TEST(CameraFramingTest, FullyZoomedOutOnAFittingMapTheCameraCannotMoveVertically) {
    float size = CameraFraming::FramedSize(34, 0.2f, 0.1f);
    Bounds b = CameraFraming::Bounds(size, 0.5625f, Map(0, 0, 30, 17), 0.2f, 0.1f);
    EXPECT_NEAR(b.Min().y, b.Max().y, 1e-5);
    Vec3 up = CameraFraming::Clamp(b, {0, 50, -10}, -10);
    Vec3 down = CameraFraming::Clamp(b, {0, -50, -10}, -10);
    EXPECT_NEAR(up.y, down.y, 1e-5);
    EXPECT_FLOAT_EQ(up.z, -10);
}

TEST(CameraFramingTest, NarrowAndShortMapsPinTheCamera) {
    // Narrower than the screen: x pinned at 0. Shorter than the space between the bars: y pinned
    // at the upper end, the map's top edge under the top bar.
    Bounds b = CameraFraming::Bounds(20, 1, Map(0, 0, 5, 4), 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(b.Min().x, 0);
    EXPECT_FLOAT_EQ(b.Max().x, 0);
    EXPECT_FLOAT_EQ(b.Max().y, 4 - 20 + 4);
    EXPECT_FLOAT_EQ(b.Min().y, b.Max().y);
}

TEST(CameraFramingTest, TheHorizontalRangeAlwaysHoldsZero) {
    // A map entirely right of the origin still lets the camera sit at x = 0.
    Bounds b = CameraFraming::Bounds(2, 1, Map(50, 0, 10, 10), 0, 0);
    EXPECT_FLOAT_EQ(b.Min().x, 0);
    EXPECT_FLOAT_EQ(b.Max().x, 58);
}

TEST(CameraFramingTest, ClampRaisesToTheLowerEndOrLowersToTheUpperEnd) {
    Bounds b = Map(0, 0, 3, 2);
    EXPECT_EQ(CameraFraming::Clamp(b, {-9, 9, 5}, 1), Vec3(-3, 2, 1));
    EXPECT_EQ(CameraFraming::Clamp(b, {1, -1, 5}, 1), Vec3(1, -1, 1));
}

TEST(CameraFramingTest, PanSpeedShrinksAsThePlayerZoomsIn) {
    Vec2 zoom{4, 20};
    EXPECT_FLOAT_EQ(CameraFraming::Scale(zoom, 20), 1);
    EXPECT_FLOAT_EQ(CameraFraming::Scale(zoom, 5), 4);
    EXPECT_FLOAT_EQ(CameraFraming::Scale(zoom, 0), 1) << "no camera size yet";
    EXPECT_FLOAT_EQ(CameraFraming::PanUnitsPerPixel(1), 0.025f);
    EXPECT_FLOAT_EQ(CameraFraming::PanUnitsPerPixel(4), 0.00625f);
}

TEST(CameraFramingTest, PinchUpdatesScaleTheSizeWithinTheZoomRange) {
    Vec2 zoom{4, 20};
    EXPECT_TRUE(CameraFraming::IsPinchNoise(1.0005f));
    EXPECT_FALSE(CameraFraming::IsPinchNoise(1.5f));
    EXPECT_FLOAT_EQ(CameraFraming::PinchedSize(12, 1.5f, zoom), 6);
    EXPECT_FLOAT_EQ(CameraFraming::PinchedSize(6, 1.5f, zoom), 4) << "clamped at the smallest";
    EXPECT_FLOAT_EQ(CameraFraming::PinchedSize(16, 0.5f, zoom), 20) << "clamped at the largest";
}
