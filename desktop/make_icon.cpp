// make_icon: draws the toolkit's icon (an arrow pointer with a pencil on a
// rounded tile) and writes it as an RGBA PNG of one size, or as SVG. Run at
// build time for every size of the hicolor theme, so that no artwork is kept
// as files: the one drawing below is the icon's only source.
//
// Usage: make_icon SIZE OUT.png
//        make_icon svg OUT.svg
#include "base/file_io.h"
#include "document/picture.h"
#include "document/formats/png_codec.h"
#include "base/streams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int MinSize = 16;
constexpr int MaxSize = 1024;
// Samples per pixel along each axis: edges are smoothed by averaging.
constexpr int SamplesPerAxis = 6;
// Width and height the SVG states (it scales freely).
constexpr int SvgSize = 256;

struct TPoint {
  double X, Y;
};
TPoint operator+(TPoint A, TPoint B) { return {A.X + B.X, A.Y + B.Y}; }
TPoint operator-(TPoint A, TPoint B) { return {A.X - B.X, A.Y - B.Y}; }
TPoint operator*(double K, TPoint A) { return {K * A.X, K * A.Y}; }
double Dot(TPoint A, TPoint B) { return A.X * B.X + A.Y * B.Y; }

// Colour components 0..1.
struct TColour {
  double R, G, B;
};
constexpr TColour Hex(std::uint32_t Rgb) {
  return {((Rgb >> 16) & 0xFF) / 255.0, ((Rgb >> 8) & 0xFF) / 255.0, (Rgb & 0xFF) / 255.0};
}

// A closed polygon, or (with no points) a rounded square.
struct TOutline {
  std::vector<TPoint> Points;
  TPoint Centre{};
  double HalfSide = 0, Radius = 0;
};

// One shape painted over what lies below: its inside in a colour (or a
// vertical gradient from Top at y = 0 to Bottom at y = 1), a band of
// EdgeWidth centred on its outline in Edge, all at Opacity. This is also
// exactly an SVG fill with a stroke, so both outputs show the same picture.
struct TLayer {
  TOutline Shape;
  TColour Top, Bottom;
  TColour Edge;
  double EdgeWidth;
  double Opacity = 1;
  TPoint Offset{};
};

// Signed distance from P to a shape: negative inside (even-odd rule).
double SignedDistance(const TOutline& Shape, TPoint P) {
  if (Shape.Points.empty()) {
    const double Qx = std::abs(P.X - Shape.Centre.X) - Shape.HalfSide + Shape.Radius;
    const double Qy = std::abs(P.Y - Shape.Centre.Y) - Shape.HalfSide + Shape.Radius;
    const double Outside = std::hypot(std::max(Qx, 0.0), std::max(Qy, 0.0));
    return Outside + std::min(std::max(Qx, Qy), 0.0) - Shape.Radius;
  }
  double Nearest = 1e9;
  bool Inside = false;
  const std::vector<TPoint>& Polygon = Shape.Points;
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

// The drawing in unit coordinates (0..1 both ways, y down), back to front.
std::vector<TLayer> IconLayers() {
  constexpr double Stroke = 0.03;  // outline width, about 1 px at 32 px
  const TColour Ink = Hex(0x1F2430);
  std::vector<TLayer> Layers;
  auto Solid = [&](std::vector<TPoint> Points, std::uint32_t Fill) {
    Layers.push_back({{std::move(Points)}, Hex(Fill), Hex(Fill), Ink, Stroke});
  };

  // The tile, lighter at the top, with a darker rim.
  Layers.push_back({{{}, {0.5, 0.5}, 0.43, 0.15}, Hex(0x4E94DC), Hex(0x2A5C96), Hex(0x1E4677), 0.02});

  // The classic arrow pointer on a grid 19 units high, white with a black
  // outline, over its own soft shadow.
  constexpr TPoint ArrowOrigin = {0.17, 0.12};
  constexpr double ArrowUnit = 0.031;
  const std::array<TPoint, 7> ArrowGrid = {
      {{0, 0}, {0, 17}, {4.2, 13}, {7, 19.2}, {9.6, 18.1}, {6.9, 12.1}, {12.2, 12.1}}};
  std::vector<TPoint> Arrow;
  for (TPoint P : ArrowGrid) Arrow.push_back(ArrowOrigin + ArrowUnit * P);
  const TColour Black = Hex(0x000000);
  Layers.push_back({{Arrow}, Black, Black, Black, Stroke, 0.35, {0.02, 0.025}});
  Layers.push_back({{Arrow}, Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x111111), Stroke});

  // The pencil along the diagonal, its point on the arrow: t runs from the
  // point to the eraser, s across.
  constexpr TPoint Tip = {0.47, 0.53}, Tail = {0.86, 0.90};
  constexpr double Width = 0.15, ConeLength = 0.13, LeadLength = 0.045;
  const TPoint Along = Tail - Tip;
  const double Length = std::sqrt(Dot(Along, Along));
  const TPoint U = (1.0 / Length) * Along;
  const TPoint V = {-U.Y, U.X};
  auto At = [&](double T, double S) { return Tip + T * U + S * V; };
  const double Half = Width / 2, Third = Width / 6, LeadHalf = Half * LeadLength / ConeLength;
  const double Body = ConeLength, Ferrule = Length - 0.11, Eraser = Length - 0.065;
  Solid({At(0, 0), At(Body, -Half), At(Body, Half)}, 0xEBC79A);  // wood
  Solid({At(0, 0), At(LeadLength, -LeadHalf), At(LeadLength, LeadHalf)}, 0x333333);
  Solid({At(Body, -Half), At(Ferrule, -Half), At(Ferrule, -Third), At(Body, -Third)}, 0xD9A21B);
  Solid({At(Body, -Third), At(Ferrule, -Third), At(Ferrule, Third), At(Body, Third)}, 0xF5C430);
  Solid({At(Body, Third), At(Ferrule, Third), At(Ferrule, Half), At(Body, Half)}, 0xFBDD72);
  Solid({At(Ferrule, -Half), At(Eraser, -Half), At(Eraser, Half), At(Ferrule, Half)}, 0xB8BEC7);
  Solid({At(Eraser, -Half), At(Length, -Half), At(Length, Half), At(Eraser, Half)}, 0xE98A9B);
  return Layers;
}

struct TPremultiplied {
  double R = 0, G = 0, B = 0, A = 0;
};

// Paints Colour at Alpha over Below.
TPremultiplied Over(TColour Colour, double Alpha, TPremultiplied Below) {
  const double Keep = 1 - Alpha;
  return {Colour.R * Alpha + Below.R * Keep, Colour.G * Alpha + Below.G * Keep, Colour.B * Alpha + Below.B * Keep,
          Alpha + Below.A * Keep};
}

TPremultiplied ColourAt(const std::vector<TLayer>& Layers, TPoint P) {
  TPremultiplied Out;
  for (const TLayer& Layer : Layers) {
    const double Distance = SignedDistance(Layer.Shape, P - Layer.Offset);
    if (Distance >= Layer.EdgeWidth / 2) continue;
    TColour Colour = Layer.Edge;
    if (Distance < -Layer.EdgeWidth / 2) {
      const double K = std::clamp(P.Y, 0.0, 1.0);
      Colour = {Layer.Top.R + (Layer.Bottom.R - Layer.Top.R) * K, Layer.Top.G + (Layer.Bottom.G - Layer.Top.G) * K,
                Layer.Top.B + (Layer.Bottom.B - Layer.Top.B) * K};
    }
    Out = Over(Colour, Layer.Opacity, Out);
  }
  return Out;
}

// Renders the icon at Size x Size pixels.
tandor::TPicture Render(int Size) {
  const std::vector<TLayer> Layers = IconLayers();
  tandor::TPicture Picture(Size, Size);
  constexpr int Samples = SamplesPerAxis * SamplesPerAxis;
  auto Byte = [](double V) { return static_cast<std::uint8_t>(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) {
      TPremultiplied Sum;
      for (int Sy = 0; Sy < SamplesPerAxis; ++Sy)
        for (int Sx = 0; Sx < SamplesPerAxis; ++Sx) {
          const TPoint P = {(X + (Sx + 0.5) / SamplesPerAxis) / Size, (Y + (Sy + 0.5) / SamplesPerAxis) / Size};
          const TPremultiplied C = ColourAt(Layers, P);
          Sum = {Sum.R + C.R, Sum.G + C.G, Sum.B + C.B, Sum.A + C.A};
        }
      // Straight colour from the premultiplied sums.
      Picture.At(X, Y) = Sum.A > 0 ? tandor::TRgba{Byte(Sum.R / Sum.A), Byte(Sum.G / Sum.A), Byte(Sum.B / Sum.A),
                                                   Byte(Sum.A / Samples)}
                                   : tandor::TRgba{};
    }
  return Picture;
}

std::string SvgColour(TColour C) {
  char Text[8];
  auto Byte = [](double V) { return static_cast<unsigned>(std::lround(std::clamp(V, 0.0, 1.0) * 255)); };
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Byte(C.R), Byte(C.G), Byte(C.B));
  return Text;
}

std::string SvgNumber(double V) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.4g", V * SvgSize);
  return Text;
}

// The same layers as SVG elements, one per layer.
std::string Svg() {
  const std::string Side = std::to_string(SvgSize);
  std::string Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Side + "\" height=\"" + Side + "\" viewBox=\"0 0 " + Side + " " + Side + "\">\n";
  int Gradients = 0;
  for (const TLayer& Layer : IconLayers()) {
    std::string Fill = SvgColour(Layer.Top);
    if (SvgColour(Layer.Top) != SvgColour(Layer.Bottom)) {
      const std::string Id = "g" + std::to_string(++Gradients);
      Out += "<defs><linearGradient id=\"" + Id +
             "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"" + Side +
             "\"><stop offset=\"0\" stop-color=\"" + SvgColour(Layer.Top) + "\"/><stop offset=\"1\" stop-color=\"" +
             SvgColour(Layer.Bottom) + "\"/></linearGradient></defs>\n";
      Fill = "url(#" + Id + ")";
    }
    const std::string Paint = "fill=\"" + Fill + "\" stroke=\"" + SvgColour(Layer.Edge) + "\" stroke-width=\"" +
                              SvgNumber(Layer.EdgeWidth) + "\" stroke-linejoin=\"round\"";
    std::string Attributes = Paint;
    if (Layer.Opacity < 1) Attributes += " opacity=\"" + std::to_string(Layer.Opacity).substr(0, 4) + "\"";
    if (Layer.Offset.X != 0 || Layer.Offset.Y != 0)
      Attributes += " transform=\"translate(" + SvgNumber(Layer.Offset.X) + " " + SvgNumber(Layer.Offset.Y) + ")\"";
    const TOutline& Shape = Layer.Shape;
    if (Shape.Points.empty()) {
      Out += "<rect x=\"" + SvgNumber(Shape.Centre.X - Shape.HalfSide) + "\" y=\"" +
             SvgNumber(Shape.Centre.Y - Shape.HalfSide) + "\" width=\"" + SvgNumber(2 * Shape.HalfSide) +
             "\" height=\"" + SvgNumber(2 * Shape.HalfSide) + "\" rx=\"" + SvgNumber(Shape.Radius) + "\" " +
             Attributes + "/>\n";
    } else {
      Out += "<polygon points=\"";
      for (std::size_t I = 0; I < Shape.Points.size(); ++I)
        Out += (I ? " " : "") + SvgNumber(Shape.Points[I].X) + "," + SvgNumber(Shape.Points[I].Y);
      Out += "\" " + Attributes + "/>\n";
    }
  }
  return Out + "</svg>\n";
}

void WriteFile(const std::string& Path, const void* Bytes, std::size_t Size) {
  tandor::ReplaceFileAtomically(Path, [&](tandor::TStream& Out) { Out.WriteBuffer(Bytes, Size); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icon SIZE OUT.png | make_icon svg OUT.svg\n";
    return 2;
  }
  try {
    if (std::string(argv[1]) == "svg") {
      const std::string Text = Svg();
      WriteFile(argv[2], Text.data(), Text.size());
      return 0;
    }
    const int Size = std::stoi(argv[1]);
    if (Size < MinSize || Size > MaxSize) throw std::out_of_range("size out of range");
    const std::vector<std::uint8_t> Png = tandor::EncodePng(Render(Size));
    WriteFile(argv[2], Png.data(), Png.size());
    return 0;
  } catch (const std::exception& Error) {
    std::cerr << "make_icon: " << Error.what() << "\n";
    return 1;
  }
}
