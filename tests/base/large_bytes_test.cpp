/*
 * Checks the large byte array, the view that compares it with other containers, and the streams
 * that read bytes from memory and from disk. The tests fill their larger buffers with computed
 * patterns and compare the contents, so a shifted or lost byte shows. Sizes are built around
 * HugePageBytes and the file stream's window, to land on both sides of those limits.
 */
#include "base/large_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

TEST(LargeBytes, LargeArraysLieOnHugePagesAndKeepTheirBytes) {
  const size_t sizes[] = {0, 1, 4095, HugePageBytes - 1, HugePageBytes, HugePageBytes + 1, 3 * HugePageBytes + 7};
  for (const size_t size : sizes) {
    TLargeBytes bytes(size);
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats; index 37 holds
    // 259 - 256 = 3.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    if (size >= HugePageBytes) EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data()) % HugePageBytes, 0u) << size;
    // Growing past a huge page moves every byte.
    bytes.resize(size + HugePageBytes, 0xAB);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], static_cast<uint8_t>(i * 7)) << size << " at " << i;
    EXPECT_EQ(bytes[size], 0xAB);
  }
}

TEST(LargeBytes, ViewsCompareByContent) {
  const std::vector<uint8_t> a = {1, 2, 3};
  const TLargeBytes b = {1, 2, 3};
  const std::string c = "\x01\x02\x04";
  EXPECT_TRUE(TBytesView(a) == TBytesView(b));
  EXPECT_TRUE(TBytesView(a) != TBytesView(c));
  EXPECT_TRUE(TBytesView(a) != TBytesView(a.data(), 2));
  // A default view equals an empty one at a real address: with no bytes, the pointer does not
  // count.
  EXPECT_TRUE(TBytesView() == TBytesView(a.data(), 0));
}

TEST(ViewStream, ReadsLikeAMemoryStream) {
  const std::vector<uint8_t> bytes = {10, 11, 12, 13, 14};
  struct Case {
    int64_t Position;
    size_t Count;
    std::vector<uint8_t> Read;
  };
  const Case cases[] = {
      {0, 5, {10, 11, 12, 13, 14}}, {1, 2, {11, 12}}, {3, 10, {13, 14}}, {5, 1, {}}, {50, 1, {}}, {0, 0, {}},
  };
  for (const Case& c : cases) {
    TViewStream in(bytes);
    in.SetPosition(c.Position);
    std::vector<uint8_t> got(c.Count);
    got.resize(in.Read(got.data(), c.Count));
    EXPECT_EQ(got, c.Read) << c.Position << "+" << c.Count;
    // The position moves by the bytes delivered, not by those asked for: from 3, asking for 10
    // gives 2 and ends at 5, while from 50 it stays at 50.
    EXPECT_EQ(in.Position(), c.Position + static_cast<int64_t>(c.Read.size()));
  }
  TViewStream in(bytes);
  EXPECT_EQ(in.Size(), 5);
  EXPECT_EQ(in.Write(bytes.data(), 1), 0u);
  EXPECT_THROW(in.SetPosition(-1), EReadError);
  in.SetPosition(4);
  // One byte is left at position 4. ReadBuffer raises where Read would return a short count.
  uint8_t two[2];
  EXPECT_THROW(in.ReadBuffer(two, 2), EReadError);
}

TEST(FileStream, ReadsLargeBytesExactly) {
  testing::TTempDir dir;
  const std::string path = dir.File("big");
  std::vector<uint8_t> content(HugePageBytes + TFileStream::WindowSize + 3);
  // 251 is prime, so a block misplaced by a power of two does not match the pattern by chance.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i % 251);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  TFileStream file(path, TFileStream::Mode::OpenRead);
  // A first small read fills the stream's window; the rest comes past it.
  uint8_t first[16];
  file.ReadBuffer(first, sizeof first);
  file.SetPosition(0);
  const TLargeBytes whole = file.ReadLargeBytes(content.size());
  EXPECT_TRUE(TBytesView(whole) == TBytesView(content));
  file.SetPosition(1);
  EXPECT_THROW(file.ReadLargeBytes(content.size()), EReadError);
  // A position past the end is accepted, yet even a read of 0 bytes from there raises.
  file.SetPosition(static_cast<int64_t>(content.size()) + 1);
  EXPECT_THROW(file.ReadLargeBytes(0), EReadError);
}

}  // namespace
}  // namespace tandor
