/*
 * Checks a block store that pages to a swap file, and a growing two-dimensional array of numbers.
 * The store hands out a handle per block, which is the block's byte offset: a four-byte length
 * word lies there, followed by the data. The tests fill the store past what it keeps in memory,
 * then read blocks back by handle and compare them with the texts put in. Several sizes are chosen
 * so that a block falls exactly on a page boundary.
 */
#include "foundation/TSLtabArray2DCL.h"
#include "foundation/TSMemoryCL.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ReadBlock(TSMemoryCL& store, uint32_t handle)
{
    TSMemUnitCL unit;
    if (!store.GetMPtr(handle, unit))
        return "<none>";
    return std::string(unit.Data(), static_cast<size_t>(unit.Length()));
}

// Steps of 7 run through all 26 letters before repeating, so a shifted or torn block shows up.
// Text(3, 0) is "AHO" and Text(3, 1) is "NUB".
std::string Text(size_t length, int seed)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('A' + (i * 7 + static_cast<size_t>(seed) * 13) % 26);
    return text;
}

TEST(TSMemoryCL, NewStoreStartsAfterTheDummyBlock)
{
    TSMemoryCL store;
    EXPECT_EQ(store.Top(), 8u);
    TSMemUnitCL unit;
    EXPECT_FALSE(store.GetMPtr(0, unit));
    // The length of 4 includes the terminating zero, which is stored like any other byte. The
    // block takes 4 + 4 bytes from offset 8, so Top moves to 16.
    EXPECT_EQ(store.GetMem(4, "abc"), 8u);
    EXPECT_EQ(store.Top(), 16u);
    EXPECT_EQ(ReadBlock(store, 8), std::string("abc", 4));
}

TEST(TSMemoryCL, PagesBeyondMemoryGoToTheSwapFileAndComeBack)
{
    TSMemoryCL store;
    // Asking for the name makes the file exist even though nothing has been paged out yet, hence
    // the size of 0.
    const QFileInfo file(QString::fromStdString(store.FileName()));
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_EQ(file.size(), 0);

    std::vector<std::pair<uint32_t, std::string>> blocks;
    for (int i = 0; store.Top() < 5 * TSBinaryFileCL::PageSize; ++i) {
        const std::string text = Text(100 + static_cast<size_t>(i % 50), i);
        blocks.emplace_back(store.GetMem(static_cast<unsigned>(text.size()), text.data()), text);
    }
    // Reads in order of allocation, so the oldest pages, pushed out while filling, have to come
    // back from the file.
    for (const auto& [handle, text] : blocks)
        ASSERT_EQ(ReadBlock(store, handle), text) << handle;

    // Whole pages only.
    const qint64 size = QFileInfo(file.filePath()).size();
    EXPECT_GT(size, 0);
    EXPECT_EQ(size % TSBinaryFileCL::PageSize, 0);
}

TEST(TSMemoryCL, BlocksAcrossPageBoundariesAndLongerThanTwoPagesReadBackWhole)
{
    TSMemoryCL store;
    // A text that starts 10 bytes before the first page boundary.
    const std::string filler = Text(TSBinaryFileCL::PageSize - 10 - 8 - 4 - 4, 1);
    // The dummy block's 8 bytes, a length word of 4 and PageSize - 26 bytes of text put Top at
    // PageSize - 14. The next length word ends at PageSize - 10, so 10 bytes of its text lie on
    // the first page and 290 on the second.
    const uint32_t fillerHandle = store.GetMem(static_cast<unsigned>(filler.size()), filler.data());
    const std::string straddling = Text(300, 2);
    const uint32_t straddlingHandle = store.GetMem(static_cast<unsigned>(straddling.size()), straddling.data());
    ASSERT_EQ(straddlingHandle + 4, static_cast<uint32_t>(TSBinaryFileCL::PageSize - 10));

    // A length word cut by a page boundary, then a text of five pages, then paging pressure.
    const std::string small = Text(TSBinaryFileCL::PageSize * 2 - 2 - store.Top() - 4, 3);
    store.GetMem(static_cast<unsigned>(small.size()), small.data());
    // The block before it ended at 2 * PageSize - 2, so two bytes of this length word lie on one
    // page and two on the next.
    const uint32_t cutHandle = store.GetMem(5, "1234");
    ASSERT_EQ(cutHandle % TSBinaryFileCL::PageSize, static_cast<uint32_t>(TSBinaryFileCL::PageSize - 2));
    const std::string huge = Text(5 * TSBinaryFileCL::PageSize + 123, 4);
    const uint32_t hugeHandle = store.GetMem(static_cast<unsigned>(huge.size()), huge.data());
    for (int i = 0; i < 10; ++i) {
        const std::string more = Text(TSBinaryFileCL::PageSize / 2, 5 + i);
        store.GetMem(static_cast<unsigned>(more.size()), more.data());
    }

    // The long block is read first and again last: loading its pages may push out others, and
    // reading the short blocks may push out its own.
    EXPECT_EQ(ReadBlock(store, hugeHandle), huge);
    EXPECT_EQ(ReadBlock(store, fillerHandle), filler);
    EXPECT_EQ(ReadBlock(store, straddlingHandle), straddling);
    EXPECT_EQ(ReadBlock(store, cutHandle), std::string("1234", 5));
    EXPECT_EQ(ReadBlock(store, hugeHandle), huge);
}

TEST(TSMemoryCL, ClearStartsOverAndKeepsTheFile)
{
    TSMemoryCL store;
    for (int i = 0; i < 1000; ++i)
        store.GetMem(6, "value");
    // Each block takes 4 + 6 bytes with no padding between blocks, so handles need not be
    // multiples of 4.
    EXPECT_EQ(store.Top(), 8u + 1000u * 10u);
    const std::string name = store.FileName();
    store.Clear();
    EXPECT_EQ(store.Top(), 8u);
    EXPECT_EQ(store.FileName(), name);
    EXPECT_EQ(store.GetMem(3, "ab"), 8u);
}

TEST(TSMemoryCL, EachStoreHasItsOwnSwapFileRemovedWithIt)
{
    std::string firstName;
    {
        TSMemoryCL first;
        TSMemoryCL second; // made in the same second
        firstName = first.FileName();
        EXPECT_NE(first.FileName(), second.FileName());
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(second.FileName())));
        EXPECT_TRUE(QFileInfo(QString::fromStdString(firstName)).fileName().endsWith(".TMP"));
        // Eight characters and ".TMP" make 12.
        EXPECT_EQ(QFileInfo(QString::fromStdString(firstName)).fileName().size(), 12);
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(firstName)));
    // Holds only if the temporary folder has no .TMP files from elsewhere, since the whole folder
    // is listed.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"*.TMP"}, QDir::Files).isEmpty());
}

TEST(TSMemoryCL, AStoreWithinItsMemoryMakesNoFileUntilItPages)
{
    const auto swapFiles = [] { return QDir(QDir::tempPath()).entryList({"*.TMP"}, QDir::Files); };
    TSMemoryCL store;
    std::vector<std::pair<uint32_t, std::string>> blocks;
    for (int i = 0; store.Top() < 3 * TSBinaryFileCL::PageSize; ++i) {
        const std::string text = Text(200, i);
        blocks.emplace_back(store.GetMem(static_cast<unsigned>(text.size()), text.data()), text);
    }
    // Three pages still fit in memory. FileName is not called in this test, because that call
    // alone would create the file.
    EXPECT_TRUE(swapFiles().isEmpty());
    for (int i = 0; store.Top() < 6 * TSBinaryFileCL::PageSize; ++i) {
        const std::string text = Text(300, 1000 + i);
        blocks.emplace_back(store.GetMem(static_cast<unsigned>(text.size()), text.data()), text);
    }
    EXPECT_EQ(swapFiles().size(), 1);
    for (const auto& [handle, text] : blocks)
        ASSERT_EQ(ReadBlock(store, handle), text) << handle;
}

TEST(TSLtabArray2DCLTest, GrowsByBlocksAndSwapsRowsThroughTheMap)
{
    TSLtabArray2DCL cells;
    EXPECT_EQ(cells.Get(0, 0), 0u);
    cells.Set(250, 3, 77);
    // Space grows in whole blocks, but the row and column counts follow the highest index set plus
    // one: 250 gives 251 and 3 gives 4. Reading outside these counts gives 0.
    EXPECT_EQ(cells.GetRowBlocks(), 3u);
    EXPECT_EQ(cells.GetColBlocks(), 1u);
    EXPECT_EQ(cells.GetRowNum(), 251u);
    EXPECT_EQ(cells.GetColNum(), 4u);
    EXPECT_EQ(cells.Get(250, 3), 77u);
    EXPECT_EQ(cells.Get(251, 3), 0u); // beyond the row count
    EXPECT_EQ(cells.Get(250, 4), 0u); // beyond the column count

    cells.Set(5, 150, 9); // a new column of blocks keeps the old blocks in place
    EXPECT_EQ(cells.GetColBlocks(), 2u);
    EXPECT_EQ(cells.Get(250, 3), 77u);
    EXPECT_EQ(cells.Get(5, 150), 9u);

    cells.Set(7, 0, 1);
    cells.Set(7, 150, 2);
    // The swap covers every block of columns: 77 moves to row 7, while 1 and 2, from columns 0 and
    // 150, move to row 250. Cells never set move as 0.
    cells.SwapRow(7, 250);
    EXPECT_EQ(cells.Get(7, 3), 77u);
    EXPECT_EQ(cells.Get(7, 0), 0u);
    EXPECT_EQ(cells.Get(250, 0), 1u);
    EXPECT_EQ(cells.Get(250, 150), 2u);

    cells.Clear();
    EXPECT_EQ(cells.GetRowNum(), 0u);
    EXPECT_EQ(cells.Get(7, 3), 0u);
}

} // namespace
