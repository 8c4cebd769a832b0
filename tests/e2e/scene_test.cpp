// The FLTK window shows the drawn controls from a scene composed region by
// region; it must equal the headless rendering of the whole client area
// after every kind of change, when only the changed region is composed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/fltk/scene.h"
#include "platform/form.h"
#include "platform/headless.h"

namespace tandor {
namespace {

class SceneTest : public ::testing::Test {
protected:
  SceneTest() : FApplication(FBackend, {"scene_test"}, "/scene_test") {
    FForm = FApplication.CreateForm<TForm>();
    FForm->ClientWidth = 120;
    FForm->ClientHeight = 90;
    FForm->Color = TColor{200, 210, 220};
    // Two circles sharing a column, the later one on top.
    FLower = Circle(8, 40, 17, TColor{128, 128, 0}, clWhite);
    FUpper = Circle(24, 40, 17, TColor{128, 128, 128}, clBlack);
    // An image whose bitmap is smaller than the control on one side and
    // larger on the other.
    FImage = FForm->Add<TImage>("Image");
    FImage->SetBounds(50, 10, 40, 20);
    FImage->Bitmap.SetSize(30, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) FImage->Bitmap.SetPixel(x, y, TColor{uint8_t(x * 8), uint8_t(y * 8), 77});
    FBox = FForm->Add<TPaintBox>("Box");
    FBox->SetBounds(40, 60, 70, 12);
    FBox->OnPaint = [this](TObject*) {
      TCanvas& canvas = FBox->Canvas();
      canvas.Brush.Color = clWhite;
      canvas.FillRect({0, 0, FBox->Width(), FBox->Height()});
      canvas.Pen.Color = clBlack;
      canvas.Brush.Color = clBlack;
      canvas.Polygon({{FMark - 4, 1}, {FMark + 4, 1}, {FMark, 5}});
    };
    // A button: a window-system widget, drawn by neither.
    FForm->Add<TButton>("Button")->SetBounds(4, 4, 20, 20);
    FForm->ProcessPaints();
  }

  TShape* Circle(int Left, int Top, int Size, TColor Fill, TColor Outline) {
    auto* shape = FForm->Add<TShape>("Shape");
    shape->SetBounds(Left, Top, Size, Size);
    shape->Shape = TShapeType::stCircle;
    shape->Brush.Color = Fill;
    shape->Pen.Color = Outline;
    return shape;
  }

  // The scene must show what RenderTo shows wherever no widget lies.
  void ExpectSceneIsRendering(const TScene& Scene) {
    TBitmap rendering(FForm->ClientWidth, FForm->ClientHeight);
    FForm->RenderTo(rendering);
    int differing = 0;
    for (int y = 0; y < rendering.Height(); ++y)
      for (int x = 0; x < rendering.Width(); ++x) {
        if (x < 24 && y < 24) continue;  // the button
        differing += Scene.Pixel(x, y) != rendering.Pixel(x, y);
      }
    EXPECT_EQ(differing, 0);
  }

  static TRect Bounds(const TControl& C) { return BoundsOf(C); }

  THeadlessBackend FBackend;
  TApplication FApplication;
  TForm* FForm = nullptr;
  TShape* FLower = nullptr;
  TShape* FUpper = nullptr;
  TImage* FImage = nullptr;
  TPaintBox* FBox = nullptr;
  int FMark = 10;
};

TEST_F(SceneTest, ComposedWholeEqualsTheRendering) {
  TScene scene(*FForm);
  ExpectSceneIsRendering(scene);
  EXPECT_EQ(scene.Pixel(100, 5), FForm->Color);  // bare form
}

TEST_F(SceneTest, RecomposingOnlyTheChangedAreaKeepsItExact) {
  TScene scene(*FForm);

  // A pixel painted on the image: only the pixel is composed.
  FImage->Bitmap.TakeDamage();
  FImage->Bitmap.Canvas().SetPixel(3, 4, TColor{1, 2, 3});
  const TRect painted = FImage->Bitmap.TakeDamage();
  scene.Compose({painted.Left + 50, painted.Top + 10, painted.Right + 50, painted.Bottom + 10});
  ExpectSceneIsRendering(scene);

  // The lower circle changes: the shared column must still show the upper one.
  FLower->SetPenColor(TColor{255, 0, 0});
  scene.Compose(Bounds(*FLower));
  ExpectSceneIsRendering(scene);

  // A control moves: its old and new places are composed.
  const TRect before = Bounds(*FBox);
  FBox->SetBounds(30, 64, 80, 10);
  FForm->ProcessPaints();
  scene.Compose(before);
  scene.Compose(Bounds(*FBox));
  ExpectSceneIsRendering(scene);

  // The paint box paints anew (the mark moves).
  FMark = 50;
  FBox->Repaint();
  scene.Compose(Bounds(*FBox));
  ExpectSceneIsRendering(scene);
}

// A scrolled image shows its bitmap from the scroll point, on the screen as
// in the rendering, also near the bitmap's far edges.
TEST_F(SceneTest, ScrolledImageShowsFromItsScrollPoint) {
  TScene scene(*FForm);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 7}, {0, 12}, {25, 29}}) {
    FImage->SetScroll(x, y);
    scene.Compose(Bounds(*FImage));
    ExpectSceneIsRendering(scene);
    EXPECT_EQ(scene.Pixel(50, 10), FImage->Bitmap.Pixel(x, y));
  }
}

TEST_F(SceneTest, AreasOutsideTheClientAreaAreIgnored) {
  TScene scene(*FForm);
  scene.Compose({-50, -50, 500, 500});
  scene.Compose({200, 200, 100, 100});  // empty
  ExpectSceneIsRendering(scene);
}

}  // namespace
}  // namespace tandor
