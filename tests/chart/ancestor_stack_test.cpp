// The ancestor stack: its 255 places, the refused 256th push, last in first
// out.
#include "chart/ancestor_stack.h"

#include <gtest/gtest.h>

namespace {

// The defaults let a test that only cares about order or count name the subject alone.
StackEntry Entry(uint16_t subject, int16_t child_year = 0, int32_t number = 0) {
  StackEntry entry;
  entry.Subject = SubjectNumber{subject};
  entry.ChildYear = child_year;
  entry.AhnentafelNumber = number;
  return entry;
}

TEST(AncestorStackTest, HoldsTwoHundredFiftyFiveEntriesAndRefusesMore) {
  AncestorStack stack;
  EXPECT_TRUE(StackEmpty(stack));
  // Each entry carries its own position as subject, so a later pop tells which push it came from.
  for (int i = 1; i <= 255; ++i) ASSERT_TRUE(PushAncestor(stack, Entry(i))) << i;
  EXPECT_EQ(stack.count, 255);
  // 999 is outside 1 to 255, so a refused entry that overwrote the top would show in the next pop.
  EXPECT_FALSE(PushAncestor(stack, Entry(999)));
  EXPECT_EQ(stack.count, 255);
  // The refused push changed nothing: the top is still the 255th entry.
  EXPECT_EQ(PopAncestor(stack).Subject.value, 255);
  // The pop left 254 entries, so one more fits: a refusal does not close the stack for good.
  EXPECT_TRUE(PushAncestor(stack, Entry(1000)));
  EXPECT_EQ(PopAncestor(stack).Subject.value, 1000);
}

TEST(AncestorStackTest, EntriesComeOffInReverseOrderWithAllTheirFields) {
  AncestorStack stack;
  ASSERT_TRUE(PushAncestor(stack, Entry(7, -1850, 1)));
  ASSERT_TRUE(PushAncestor(stack, Entry(0, 1900, 2147483647)));  // an unrecorded parent
  // 65535 and 32767 are the largest values of their 16-bit fields; narrower storage would change
  // them.
  ASSERT_TRUE(PushAncestor(stack, Entry(65535, 32767, -5)));
  StackEntry c = PopAncestor(stack);
  EXPECT_EQ(c.Subject.value, 65535);
  EXPECT_EQ(c.ChildYear, 32767);
  EXPECT_EQ(c.AhnentafelNumber, -5);
  StackEntry b = PopAncestor(stack);
  EXPECT_EQ(b.Subject.value, 0);
  EXPECT_EQ(b.ChildYear, 1900);
  EXPECT_EQ(b.AhnentafelNumber, 2147483647);
  EXPECT_FALSE(StackEmpty(stack));
  StackEntry a = PopAncestor(stack);
  EXPECT_EQ(a.Subject.value, 7);
  EXPECT_EQ(a.ChildYear, -1850);
  EXPECT_EQ(a.AhnentafelNumber, 1);
  EXPECT_TRUE(StackEmpty(stack));
}

}  // namespace
