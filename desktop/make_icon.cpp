// make_icon: draws the toolkit's icon (an arrow pointer with a pencil on a
// rounded tile) at one size and writes it as an RGBA PNG. Run at build time
// for every size of the hicolor theme, so that no artwork is kept as files.
//
// Usage: make_icon SIZE OUT.png
#include "document/file_io.h"
#include "document/picture.h"
#include "document/png_codec.h"
#include "document/streams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int MinSize = 16;
constexpr int MaxSize = 1024;
// Samples per pixel along each axis: edges are smoothed by averaging.
constexpr int SamplesPerAxis = 6;

struct TPoint {
  double X, Y;
};
TPoint operator+(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TPoint operator-(TPoint A, TPoint B) { return {A.X - B.X, A.Y - B.Y}; }
TPoint operator*(double K, TPoint A) { return {K * A.X, K * A.Y}; }
double Dot(TPoint A, TPoint B) { return A.X * B.X + A.Y * B.Y; }

// Colour with alpha, components 0..1, not premultiplied.
struct TColour {
  double R, G, B, A;
};
constexpr TColour Hex(std::uint32_t Rgb, double Alpha = 1.0) {
  return {((Rgb >> 16) & 0xFF) / 255.0, ((Rgb >> 8) & 0xFF) / 255.0, (Rgb & 0xFF) / 255.0, Alpha};
}

using TPolygon = std::vector<TPoint>;

// Signed distance from P to a closed polygon: negative inside (even-odd rule).
double SignedDistance(const TPolygon& Polygon, TPoint P) {
  double Nearest = 1e9;
  bool Inside = false;
  for (std::size_t I = 0, J = Polygon.size() - 1; I < Polygon.size(); J = I++) {
    const TPoint A = Polygon[J], B = Polygon[I];
    const TPoint Edge = B - A;
    const double T = std::clamp(Dot(P - A, Edge) / Dot(Edge, Edge), 0.0, 1.0);
    const TPoint Off = P - (A + T * Edge);
    Nearest = std::min(Nearest, std::sqrt(Dot(Off, Off)));
    if ((A.Y > P.Y) != (B.Y > P.Y) && P.X < A.X + (P.Y - A.Y) / (B.Y - A.Y) * Edge.X) Inside = !Inside;
  }
  return Inside ? -Nearest : Nearest;
}

// Signed distance to a rounded square centred at Centre.
double RoundedSquareDistance(TPoint P, TPoint Centre, double HalfSide, double Radius) {
  const double Qx = std::abs(P.X - Centre.X) - HalfSide + Radius;
  const double Qy = std::abs(P.Y - Centre.Y) - HalfSide + Radius;
  const double Outside = std::hypot(std::max(Qx, 0.0), std::max(Qy, 0.0));
  return Outside + std::min(std::max(Qx, Qy), 0.0) - Radius;
}

// The picture in unit coordinates (0..1 both ways, y down). Everything is a
// shape with a signed distance, painted back to front.
class TIconScene {
public:
  TIconScene() {
    // The classic arrow pointer, drawn on a grid of 19 units high.
    const std::array<TPoint, 7> Arrow = {{{0, 0}, {0, 17}, {4.2, 13}, {7, 19.2}, {9.6, 18.1}, {6.9, 12.1}, {12.2, 12.1}}};
    for (TPoint P : Arrow) FArrow.push_back(ArrowOrigin + ArrowUnit * P);

    // The pencil lies along the diagonal, its point towards the arrow.
    const TPoint Along = PencilTail - PencilTip;
    const double Length = std::sqrt(Dot(Along, Along));
    const TPoint U = (1.0 / Length) * Along;
    const TPoint V = {-U.Y, U.X};
    const double Half = PencilWidth / 2;
    auto At = [&](double T, double S) { return PencilTip + T * U + S * V; };
    const double BodyStart = ConeLength, FerruleStart = Length - 0.11, EraserStart = Length - 0.065;
    FPencilOutline = {At(0, 0), At(BodyStart, -Half), At(Length, -Half), At(Length, Half), At(BodyStart, Half)};
    FWood = {At(0, 0), At(BodyStart, -Half), At(BodyStart, Half)};
    const double LeadHalf = Half * LeadLength / ConeLength;
    FLead = {At(0, 0), At(LeadLength, -LeadHalf), At(LeadLength, LeadHalf)};
    const double Third = PencilWidth / 6;
    FFaces[0] = {At(BodyStart, -Half), At(FerruleStart, -Half), At(FerruleStart, -Third), At(BodyStart, -Third)};
    FFaces[1] = {At(BodyStart, -Third), At(FerruleStart, -Third), At(FerruleStart, Third), At(BodyStart, Third)};
    FFaces[2] = {At(BodyStart, Third), At(FerruleStart, Third), At(FerruleStart, Half), At(BodyStart, Half)};
    FFerrule = {At(FerruleStart, -Half), At(EraserStart, -Half), At(EraserStart, Half), At(FerruleStart, Half)};
    FEraser = {At(EraserStart, -Half), At(Length, -Half), At(Length, Half), At(EraserStart, Half)};
  }

  // The colour at one point, alpha included.
  TColour At(TPoint P) const {
    TColour Out = {0, 0, 0, 0};
    const double Tile = RoundedSquareDistance(P, {0.5, 0.5}, 0.44, 0.16);
    if (Tile < 0) {
      // A soft vertical gradient, with a darker rim.
      const double K = std::clamp((P.Y - 0.06) / 0.88, 0.0, 1.0);
      const TColour Top = Hex(0x4A8FD6), Bottom = Hex(0x2A5E9A);
      Out = {Top.R + (Bottom.R - Top.R) * K, Top.G + (Bottom.G - Top.G) * K, Top.B + (Bottom.B - Top.B) * K, 1};
      if (Tile > -RimWidth) Out = Hex(0x1E4677);
    }
    if (SignedDistance(FArrow, P - ShadowOffset) < Stroke / 2) Out = Over(Hex(0x000000, 0.35), Out);
    const double Arrow = SignedDistance(FArrow, P);
    if (Arrow < Stroke / 2) Out = Hex(0x111111);
    if (Arrow < -Stroke / 2) Out = Hex(0xFFFFFF);
    if (SignedDistance(FPencilOutline, P) < Stroke / 2) Out = Hex(0x1F2430);
    if (Inside(FWood, P)) Out = Hex(0xEBC79A);
    if (Inside(FLead, P)) Out = Hex(0x333333);
    const std::array<TColour, 3> FaceColours = {Hex(0xD9A21B), Hex(0xF5C430), Hex(0xFBDD72)};
    for (std::size_t I = 0; I < FFaces.size(); ++I)
      if (Inside(FFaces[I], P)) Out = FaceColours[I];
    if (Inside(FFerrule, P)) Out = Hex(0xB8BEC7);
    if (Inside(FEraser, P)) Out = Hex(0xE98A9B);
    return Out;
  }

private:
  static bool Inside(const TPolygon& Polygon, TPoint P) { return SignedDistance(Polygon, P) < -Stroke / 2; }

  // Source over destination, both not premultiplied.
  static TColour Over(TColour Src, TColour Dst) {
    const double A = Src.A + Dst.A * (1 - Src.A);
    if (A <= 0) return {0, 0, 0, 0};
    auto Mix = [&](double S, double D) { return (S * Src.A + D * Dst.A * (1 - Src.A)) / A; };
    return {Mix(Src.R, Dst.R), Mix(Src.G, Dst.G), Mix(Src.B, Dst.B), A};
  }

  static constexpr double Stroke = 0.03;  // outline width, about 1 px at 32 px
  static constexpr double RimWidth = 0.02;
  static constexpr TPoint ArrowOrigin = {0.17, 0.12};
  static constexpr double ArrowUnit = 0.031;
  static constexpr TPoint ShadowOffset = {0.02, 0.025};
  static constexpr TPoint PencilTip = {0.47, 0.53};
  static constexpr TPoint PencilTail = {0.86, 0.90};
  static constexpr double PencilWidth = 0.15;
  static constexpr double ConeLength = 0.13;
  static constexpr double LeadLength = 0.045;

  TPolygon FArrow, FPencilOutline, FWood, FLead, FFerrule, FEraser;
  std::array<TPolygon, 3> FFaces;
};

// Renders the icon at Size x Size pixels.
tandor::TPicture Render(int Size) {
  const TIconScene Scene;
  tandor::TPicture Picture(Size, Size);
  constexpr int Samples = SamplesPerAxis * SamplesPerAxis;
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) {
      // Premultiplied sums, so that transparent samples add no colour.
      double R = 0, G = 0, B = 0, A = 0;
      for (int Sy = 0; Sy < SamplesPerAxis; ++Sy)
        for (int Sx = 0; Sx < SamplesPerAxis; ++Sx) {
          const TPoint P = {(X + (Sx + 0.5) / SamplesPerAxis) / Size, (Y + (Sy + 0.5) / SamplesPerAxis) / Size};
          const TColour C = Scene.At(P);
          R += C.R * C.A;
          G += C.G * C.A;
          B += C.B * C.A;
          A += C.A;
        }
      auto Byte = [](double V) { return static_cast<std::uint8_t>(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
      Picture.At(X, Y) = A > 0 ? tandor::TRgba{Byte(R / A), Byte(G / A), Byte(B / A), Byte(A / Samples)}
                               : tandor::TRgba{};
    }
  return Picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icon SIZE OUT.png\n";
    return 2;
  }
  try {
    const int Size = std::stoi(argv[1]);
    if (Size < MinSize || Size > MaxSize) throw std::out_of_range("size out of range");
    const std::vector<std::uint8_t> Png = tandor::EncodePng(Render(Size));
    tandor::ReplaceFileAtomically(argv[2], [&](tandor::TStream& Out) { Out.WriteBuffer(Png.data(), Png.size()); });
    return 0;
  } catch (const std::exception& Error) {
    std::cerr << "make_icon: " << Error.what() << "\n";
    return 1;
  }
}
