/*
 * Checks that strings stay with their objects through reordering, that bad indexes raise, and that
 * streams, file opening and path helpers behave at their limits.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"

namespace {

struct Tagged : TObject {
    explicit Tagged(int v) : V(v) {}
    int V;
};

TEST(StringLists, KeepStringsWithTheirObjects) {
    TStringList l;
    Tagged a(1), b(2), c(3);
    l.Add("a", &a);
    l.Add("", &b);
    l.Insert(0, "c", &c);
    // The order was c, a, "" after the insert at 0; swapping the ends gives "", a, c, and the
    // objects must follow.
    l.Exchange(0, 2);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Strings(0), "");
    EXPECT_EQ(static_cast<Tagged*>(l.Objects(0))->V, 2);
    EXPECT_EQ(static_cast<Tagged*>(l.Objects(2))->V, 3);
    l.Delete(0);
    EXPECT_EQ(l.Strings(0), "a");
    EXPECT_EQ(l.IndexOf("c"), 1);
    // Two items are left, so -1 and 2 are the nearest indexes outside the valid range.
    for (int bad : {-1, 2}) {
        EXPECT_THROW(l.Strings(bad), EStringListError) << bad;
        EXPECT_THROW(l.Delete(bad), EStringListError) << bad;
    }
    // With two items, 2 would still append; 3 is the first index Insert refuses.
    EXPECT_THROW(l.Insert(3, "x"), EStringListError);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    l.SetText("one\r\ntwo\nthree");
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Strings(1), "two");
}

TEST(Streams, ReadExactlyOrRaise) {
    TMemoryStream m;
    uint32_t v = 0x00013F25;
    m.WriteBuffer(&v, 4);
    // Writing left the position at 4, so reading back needs the rewind.
    m.SetPosition(0);
    uint32_t back = 0;
    m.ReadBuffer(&back, 4);
    EXPECT_EQ(back, v);
    EXPECT_EQ(m.Remaining(), 0);
    EXPECT_THROW(m.ReadBuffer(&back, 1), EReadError) << "reading past the end raises";
    EXPECT_THROW(TFileStream("/nonexistent/q.qst", fmOpenRead), EInOutError);
    EXPECT_THROW(TFileStream("/tmp", fmOpenRead), EInOutError) << "a folder is not a file";
    EXPECT_EQ(ExtractFileExt("/a.b/c.Jpeg"), ".Jpeg");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFilePath("/x/y/z.htm"), "/x/y/");
}

}  // namespace
