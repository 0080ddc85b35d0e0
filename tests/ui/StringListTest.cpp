// String lists: objects stay at their positions through Put, Assign copies texts with
// their objects, bad indexes raise.
#include <gtest/gtest.h>

#include "surface/core/StringList.h"

namespace {

TEST(StringList, PutReplacesTheTextAndKeepsTheObjectOfThePosition) {
  TObject x, y;
  TStringList list;
  list.AddObject("a", &x);
  list.AddObject("b", &y);
  list.Put(0, list.Get(1));
  list.Put(1, "a");
  EXPECT_EQ(list[0], "b");
  EXPECT_EQ(list.Objects(0), &x);
  EXPECT_EQ(list[1], "a");
  EXPECT_EQ(list.Objects(1), &y);
  list.Exchange(0, 1);  // exchange moves the objects with the texts
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list.Objects(0), &y);
}

TEST(StringList, AssignClearsAndCopiesTextsWithObjectsInOrder) {
  TObject x, y;
  TStringList from, to;
  from.AddObject("one", &x);
  from.AddObject("two", &y);
  to.Add("old");
  int changes = 0;
  to.OnChange = [&](TObject*) { ++changes; };
  to.Assign(from);
  ASSERT_EQ(to.Count(), 2);
  EXPECT_EQ(to[0], "one");
  EXPECT_EQ(to.Objects(1), &y);
  EXPECT_EQ(changes, 1);  // one report for the whole copy
  to.Assign(to);
  EXPECT_EQ(to.Count(), 2);
}

TEST(StringList, BadIndexesRaise) {
  TStringList list;
  list.Add("a");
  EXPECT_THROW(list.Get(1), EStringListError);
  EXPECT_THROW(list.Get(-1), EStringListError);
  EXPECT_THROW(list.Delete(1), EStringListError);
  EXPECT_THROW(list.Insert(3, "x"), EStringListError);
  EXPECT_THROW(list.Put(-1, "x"), EStringListError);
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
  TStringList list;
  list.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3], "d");
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(list.IndexOf("C"), 2);
  EXPECT_EQ(list.IndexOf("e"), -1);
}

}  // namespace
