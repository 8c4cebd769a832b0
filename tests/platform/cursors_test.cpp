// Pointers made from plain images, and the current pointer (the images of
// entries: tests/render/pointer_image_test.cpp).
#include <gtest/gtest.h>

#include "platform/cursors.h"
#include "platform/headless.h"

namespace tandor {
namespace {

// A small opaque image with its hotspot at (HotX, HotY).
TCursorImage SolidImage(int HotX, int HotY) {
  TCursorImage image;
  image.Width = image.Height = 4;
  image.HotX = HotX;
  image.HotY = HotY;
  // Four bytes for each of the 4 by 4 pixels; 255 in every byte makes the alpha full as well.
  image.Rgba.assign(4 * 4 * 4, 255);
  return image;
}

// Each test makes its own TCursors on this backend. The backend is a fixture member, so it
// outlives those local objects.
class Cursors : public ::testing::Test {
protected:
  THeadlessBackend Backend;
};

TEST_F(Cursors, CreatedCursorKeepsItsImage) {
  TCursors cursors(Backend);
  const HCURSOR made = cursors.CreateCursor(SolidImage(2, 3));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Width, 4);
  EXPECT_EQ(made->HotY, 3);
  // The image passed to CreateCursor was a temporary and is gone by now, so the cursor must hold
  // its own pixels.
  EXPECT_EQ(made->Rgba, SolidImage(2, 3).Rgba);
}

TEST_F(Cursors, PreviewCycleShowsAndRestoresThePointer) {
  TCursors cursors(Backend);
  EXPECT_EQ(cursors.Current(), cursors.DefaultCursor());
  const HCURSOR preview = cursors.CreateCursor(SolidImage(1, 2));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->HotX, 1);
  // SetCursor returns the cursor it replaces. The caller keeps that handle, as it is what restores
  // the pointer afterwards.
  const HCURSOR old = cursors.SetCursor(preview);
  EXPECT_EQ(old, cursors.DefaultCursor());
  EXPECT_EQ(Backend.Pointer, preview);
  EXPECT_EQ(cursors.SetCursor(old), preview);
  EXPECT_EQ(Backend.Pointer, nullptr);  // the window system's own pointer
  EXPECT_TRUE(cursors.DestroyCursor(preview));
  // A handle can be destroyed once. A second attempt, a null handle and the default cursor are all
  // answered with false.
  EXPECT_FALSE(cursors.DestroyCursor(preview));
  EXPECT_FALSE(cursors.DestroyCursor(nullptr));
  EXPECT_FALSE(cursors.DestroyCursor(cursors.DefaultCursor()));
}

TEST_F(Cursors, NoCursorShowsNoPointerAtAll) {
  TCursors cursors(Backend);
  // Null is a real choice, different from the default cursor: it sends the blank image to the
  // backend, whereas a null Backend.Pointer stands for the system's own pointer.
  EXPECT_EQ(cursors.SetCursor(nullptr), cursors.DefaultCursor());
  EXPECT_EQ(cursors.Current(), nullptr);
  ASSERT_EQ(Backend.Pointer, &cursors.BlankImage());
  // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on, and zero there makes the pixel
  // fully transparent.
  for (size_t i = 3; i < Backend.Pointer->Rgba.size(); i += 4) ASSERT_EQ(Backend.Pointer->Rgba[i], 0);
  EXPECT_EQ(cursors.SetCursor(cursors.DefaultCursor()), nullptr);
  EXPECT_EQ(Backend.Pointer, nullptr);
}

TEST_F(Cursors, DestroyingTheCurrentCursorFallsBackToTheDefault) {
  TCursors cursors(Backend);
  const HCURSOR preview = cursors.CreateCursor(SolidImage(0, 0));
  ASSERT_NE(preview, nullptr);
  cursors.SetCursor(preview);
  // The preview is still current, so the backend has to be moved off its image as part of this
  // call; otherwise it would keep pointing at a destroyed one.
  EXPECT_TRUE(cursors.DestroyCursor(preview));
  EXPECT_EQ(cursors.Current(), cursors.DefaultCursor());
  EXPECT_EQ(Backend.Pointer, nullptr);
  cursors.SetCursor(preview);  // a stale handle shows no pointer, never the freed image
  EXPECT_EQ(Backend.Pointer, &cursors.BlankImage());
}

}  // namespace
}  // namespace tandor
