#include "platform/base/SlotArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nw::test {
namespace {

struct ItemTag;
using Items = SlotArray<std::string, ItemTag>;
using ItemHandle = Handle<ItemTag>;

TEST(SlotArrayTest, HandlesGoStaleWhenErasedAndReusedSlotsGetNewGenerations) {
    Items items;
    EXPECT_EQ(items.Get(ItemHandle{}), nullptr);
    EXPECT_FALSE(ItemHandle{}.IsSet());

    const ItemHandle a = items.Insert("a");
    const ItemHandle b = items.Insert("b");
    ASSERT_TRUE(a.IsSet());
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(*items.Get(a), "a");
    EXPECT_EQ(items.GetLiveCount(), 2);

    // Every insert and erase moves the change count (a remembered answer of Get may hold
    // only while it stays); lookups and a refused erase leave it.
    const std::uint64_t changes = items.GetChangeCount();
    EXPECT_TRUE(items.Erase(a));
    EXPECT_EQ(items.GetChangeCount(), changes + 1);
    EXPECT_FALSE(items.Erase(a));
    EXPECT_EQ(items.Get(a), nullptr);
    EXPECT_EQ(items.GetLiveCount(), 1);
    EXPECT_EQ(items.GetChangeCount(), changes + 1);

    // The freed slot is reused, but the old handle still names nothing.
    const ItemHandle c = items.Insert("c");
    EXPECT_EQ(items.GetChangeCount(), changes + 2);
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(items.Get(a), nullptr);
    EXPECT_EQ(*items.Get(c), "c");
    EXPECT_EQ(items.Get(ItemHandle{99, 1}), nullptr);
}

TEST(SlotArrayTest, ValuesStayPutAndErasingDestroysThemAtOnce) {
    SlotArray<std::shared_ptr<int>, ItemTag> table;
    auto shared = std::make_shared<int>(5);
    const ItemHandle first = table.Insert(shared);
    const std::shared_ptr<int>* address = table.Get(first);
    for (int i = 0; i < 1000; ++i) table.Insert(nullptr);
    EXPECT_EQ(table.Get(first), address);
    EXPECT_EQ(table.HandleOf(address), first);

    EXPECT_EQ(shared.use_count(), 2);
    table.Erase(first);
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_FALSE(table.HandleOf(address).IsSet());
}

TEST(SlotArrayTest, ForEachVisitsLiveValuesInSlotOrder) {
    Items items;
    const ItemHandle a = items.Insert("a");
    items.Insert("b");
    const ItemHandle c = items.Insert("c");
    items.Erase(a);
    items.Insert("d");  // reuses the slot of a
    items.Erase(c);
    std::string seen;
    items.ForEach([&](const std::string& s) { seen += s; });
    EXPECT_EQ(seen, "db");
}

}  // namespace
}  // namespace nw::test
