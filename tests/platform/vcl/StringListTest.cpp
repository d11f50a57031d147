// The string list: texts with objects in order, found ignoring case unless asked otherwise.
#include "platform/vcl/StringList.h"

#include <gtest/gtest.h>

TEST(StringList, KeepsTextsWithTheirObjectsInOrder)
{
    int first = 0;
    TStringList list;
    EXPECT_EQ(list.AddObject(u"b"_qs, &first), 0);
    EXPECT_EQ(list.Add(u"a"_qs), 1);
    EXPECT_EQ(list.Strings(0), u"b"_qs);
    EXPECT_EQ(list.Objects(0), &first);
    EXPECT_EQ(list.Objects(1), nullptr);

    TStringList copy;
    copy.Assign(list);
    list.Delete(0);
    list.Delete(5);   // outside the list: nothing
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Objects(0), &first);
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list;
    list.Add(u"Abc"_qs);
    list.Add(u"ｘ"_qs);
    EXPECT_EQ(list.IndexOf(u"aBC"_qs), 0);
    EXPECT_EQ(list.IndexOf(u"Ｘ"_qs), 1);   // full-width letters too
    EXPECT_EQ(list.IndexOf(u"ab"_qs), -1);
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf(u"aBC"_qs), -1);
    EXPECT_EQ(list.IndexOf(u"Abc"_qs), 0);
}
