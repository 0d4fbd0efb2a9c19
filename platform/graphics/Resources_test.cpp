/*
 * Checks resource lookup against a small embedded table, both directly and through TBitmap's
 * resource loaders. The fixture registers the table before each test and removes it afterwards, so
 * no test depends on another's registrations.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Graphics.h"
#include "Resources.h"

extern const TResourceTable TestResources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResources(TestResources); }
    void TearDown() override { UnregisterResources(TestResources); }
};

TEST_F(ResourcesTest, FoundByNameAndByNumber) {
    const TResourceEntry& byName = FindResource("TESTPAT");
    ASSERT_GT(byName.Size, 54u);
    EXPECT_EQ(std::memcmp(byName.Data, "BM", 2), 0);
    // Number 7 is stored as "#7" and should give a resource of the same size as TESTPAT.
    const TResourceEntry& byId = FindResource(7);
    EXPECT_EQ(byId.Size, byName.Size);
    EXPECT_TRUE(HasResource("TESTPAT"));
    TBitmap b;
    b.LoadFromResourceID(7);
    ASSERT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Palette.size(), 16u) << "the colour table comes with it";
    // The pattern is a blue diagonal; the white pixel beside it shows that the bitmap isn't simply
    // all blue.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.Canvas()->Pixel(i, i), clBlue) << i;
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), clWhite);
}

TEST_F(ResourcesTest, UnknownNamesRaise) {
    EXPECT_THROW(FindResource("NOSUCH"), EResNotFound);
    EXPECT_THROW(FindResource(8), EResNotFound);
    EXPECT_THROW(FindResource("7"), EResNotFound) << "a number is not the name of the same digits";
    TBitmap b(3, 3);
    EXPECT_THROW(b.LoadFromResourceName("NOSUCH"), EResNotFound);
    // The failed load must leave the 3 x 3 bitmap's width alone.
    EXPECT_EQ(b.Width(), 3);
    UnregisterResources(TestResources);
    EXPECT_THROW(FindResource("TESTPAT"), EResNotFound);
    // Restores the state SetUp made, so TearDown has its table to remove.
    RegisterResources(TestResources);
}

}  // namespace
