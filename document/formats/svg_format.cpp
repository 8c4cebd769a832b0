#include "document/formats/svg_format.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

#include "document/reading.h"

namespace tandor {

namespace {

// rsvg-convert renders at 96 dpi unless told otherwise (rsvg-convert(1)).
constexpr double SvgDpi = 96;
// UTF-8's byte order mark, as a string: StartsWith measures it with strlen.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// "#RRGGBB"
constexpr size_t HashColorLength = 7;

// A GError's message, the error freed.
std::string TakeMessage(GError* Error) {
  std::string message = Error != nullptr && Error->message != nullptr ? Error->message : "unknown librsvg error";
  if (Error != nullptr) g_error_free(Error);
  return message;
}

// libxml2, which librsvg parses with, sets itself up at its first parse,
// which is not safe to run on two threads at once (libxml2's xmlInitParser):
// the process's first parse, of an empty image, runs alone; every later
// parse then runs at once with the others.
void SetUpParserOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const char empty[] = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(empty), sizeof empty - 1, &error);
    if (handle != nullptr) g_object_unref(handle);
    if (error != nullptr) g_error_free(error);
  });
}

bool IsNameChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) != 0 || C == '_' || C == '-' || C == '.' || C == ':';
}

// Why Text must not reach librsvg, or "" when it may. librsvg 2.54 ends the
// whole process (a Rust panic, "assertion failed: h >= 0.0" in its
// text.rs) on text whose font size freetype refuses, and a font size can
// come from an attribute, a style, a class or a transform; cursors are
// drawn with paths, so text is refused rather than measured. An element
// can also come from an entity's value, so entities whose values hold
// markup (or a character reference that may spell it), and parameter
// entities, are refused too.
std::string UnrenderedContent(const std::string& Text) {
  for (size_t at = Text.find('<'); at != std::string::npos; at = Text.find('<', at + 1)) {
    size_t name = at + 1;
    if (name < Text.size() && Text[name] == '/') ++name;
    size_t end = name;
    while (end < Text.size() && IsNameChar(Text[end])) ++end;
    const std::string element = Text.substr(name, end - name);
    const size_t colon = element.rfind(':');
    if ((colon == std::string::npos ? element : element.substr(colon + 1)) == "text")
      return "holds text, which is not drawn: librsvg 2.54 ends the process on some text; convert it to paths";
  }
  for (size_t at = Text.find("<!ENTITY"); at != std::string::npos; at = Text.find("<!ENTITY", at + 1)) {
    size_t open = Text.find_first_of("\"'%>", at);
    if (open == std::string::npos || Text[open] == '>') continue;
    if (Text[open] == '%') return "declares a parameter entity, which is not read";
    const size_t close = Text.find(Text[open], open + 1);
    const std::string value = Text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (value.find('<') != std::string::npos || value.find("&#") != std::string::npos)
      return "declares an entity that holds markup, which is not read";
  }
  return "";
}

bool StartsWith(const uint8_t* Bytes, size_t Size, const char* Start) {
  const size_t length = std::strlen(Start);
  return Size >= length && std::memcmp(Bytes, Start, length) == 0;
}

bool MatchesAt(const std::string& Text, size_t At, const std::string& Match) {
  if (Match.empty() || Text.size() - At < Match.size()) return false;
  for (size_t i = 0; i < Match.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(Text[At + i])) != std::tolower(static_cast<unsigned char>(Match[i])))
      return false;
  return true;
}

struct TCairoSurfaceDeleter {
  void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
struct TCairoDeleter {
  void operator()(cairo_t* Context) const { cairo_destroy(Context); }
};

}  // namespace

bool LooksLikeSvg(const uint8_t* Bytes, size_t Size) {
  if (StartsWith(Bytes, Size, ByteOrderMark)) {
    Bytes += sizeof ByteOrderMark - 1;
    Size -= sizeof ByteOrderMark - 1;
  }
  while (Size > 0 && (*Bytes == ' ' || *Bytes == '\t' || *Bytes == '\r' || *Bytes == '\n')) {
    ++Bytes;
    --Size;
  }
  return StartsWith(Bytes, Size, "<svg") || StartsWith(Bytes, Size, "<?xml") ||
         StartsWith(Bytes, Size, "<!DOCTYPE svg");
}

std::string HashColor(const std::string& Color) {
  const bool hex = Color.size() == HashColorLength - 1 &&
                   std::all_of(Color.begin(), Color.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  return hex ? "#" + Color : Color;
}

std::string SwapColors(const std::string& Text, const std::vector<TColorSwap>& Colors) {
  std::vector<TColorSwap> swaps;
  for (const TColorSwap& color : Colors) swaps.push_back(TColorSwap{HashColor(color.Match), HashColor(color.Replace)});
  std::string swapped;
  swapped.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    const auto swap =
        std::find_if(swaps.begin(), swaps.end(), [&](const TColorSwap& S) { return MatchesAt(Text, at, S.Match); });
    if (swap == swaps.end()) {
      swapped += Text[at++];
    } else {
      swapped += swap->Replace;
      at += swap->Match.size();
    }
  }
  return swapped;
}

struct TSvgImage::TState {
  RsvgHandle* Handle = nullptr;
  // librsvg's handle is no object for two threads at once.
  mutable std::mutex RenderLock;
  ~TState() {
    if (Handle != nullptr) g_object_unref(Handle);
  }
};

TSvgImage::TSvgImage(const std::vector<uint8_t>& Bytes, const std::vector<TColorSwap>& Colors)
    : FState(std::make_unique<TState>()) {
  if (Bytes.size() > static_cast<uint64_t>(MaxSvgFileBytes))
    throw EInputRefused("is an SVG file of " + std::to_string(Bytes.size()) + " bytes; at most " +
                        std::to_string(MaxSvgFileBytes) + " are read");
  const std::string text = SwapColors(std::string(Bytes.begin(), Bytes.end()), Colors);
  const std::string problem = UnrenderedContent(text);
  if (!problem.empty()) throw EInputRefused(problem);
  GError* error = nullptr;
  SetUpParserOnce();
  // No base file: librsvg (2.54) then resolves no reference to another
  // file at all; with one, it would read any file under the SVG's folder.
  // No RSVG_HANDLE_FLAG_UNLIMITED: libxml2 keeps its limits on entity
  // expansion and depth.
  FState->Handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (FState->Handle == nullptr) throw EInputRefused("is not an SVG image librsvg reads: " + TakeMessage(error));
  rsvg_handle_set_dpi(FState->Handle, SvgDpi);
}

TSvgImage::~TSvgImage() = default;

double TSvgImage::NaturalWidth() const {
  const std::lock_guard<std::mutex> lock(FState->RenderLock);
  double width = 0;
  double height = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(FState->Handle, &width, &height) && std::isfinite(width) && width > 0)
    return width;
  gboolean hasWidth = FALSE;
  gboolean hasHeight = FALSE;
  gboolean hasViewBox = FALSE;
  RsvgLength widthLength{};
  RsvgLength heightLength{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(FState->Handle, &hasWidth, &widthLength, &hasHeight, &heightLength, &hasViewBox,
                                       &viewBox);
  return hasViewBox && std::isfinite(viewBox.width) && viewBox.width > 0 ? viewBox.width : 0;
}

TPicture TSvgImage::Render(int32_t Side) const {
  if (Side < 1 || Side > MaxSvgSide)
    throw EInputRefused("cannot be rendered at " + std::to_string(Side) + " pixels; sizes run from 1 to " +
                        std::to_string(MaxSvgSide));
  const std::unique_ptr<cairo_surface_t, TCairoSurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw EInputRefused(std::string("cannot be rendered: ") + cairo_status_to_string(cairo_surface_status(surface.get())));
  const std::unique_ptr<cairo_t, TCairoDeleter> context(cairo_create(surface.get()));
  {
    const std::lock_guard<std::mutex> lock(FState->RenderLock);
    // A document with a size in pixels is scaled from that size, as
    // rsvg-convert scales it; one without (percentages, a viewBox only) is
    // fitted to the viewport by its viewBox.
    double width = 0;
    double height = 0;
    RsvgRectangle viewport{0, 0, static_cast<double>(Side), static_cast<double>(Side)};
    if (rsvg_handle_get_intrinsic_size_in_pixels(FState->Handle, &width, &height) && std::isfinite(width) &&
        std::isfinite(height) && width > 0 && height > 0) {
      const double scale = Side / std::max(width, height);
      cairo_translate(context.get(), (Side - width * scale) / 2, (Side - height * scale) / 2);
      cairo_scale(context.get(), scale, scale);
      viewport = RsvgRectangle{0, 0, width, height};
    }
    GError* error = nullptr;
    if (!rsvg_handle_render_document(FState->Handle, context.get(), &viewport, &error))
      throw EInputRefused("cannot be rendered: " + TakeMessage(error));
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  TPicture picture(Side, Side);
  for (int32_t y = 0; y < Side; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < Side; ++x) {
      // Cairo's ARGB32 is premultiplied, in native byte order; straight
      // channels rounded as cairo rounds them writing a PNG.
      const uint32_t pixel = row[x];
      const uint32_t alpha = pixel >> 24;
      if (alpha == 0) continue;
      const auto straight = [alpha](uint32_t Channel) {
        return static_cast<uint8_t>((Channel * 255 + alpha / 2) / alpha);
      };
      picture.At(x, y) = TRgba{straight((pixel >> 16) & 0xFF), straight((pixel >> 8) & 0xFF), straight(pixel & 0xFF),
                               static_cast<uint8_t>(alpha)};
    }
  }
  return picture;
}

}  // namespace tandor
