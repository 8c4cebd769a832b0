// hyprcursor's files (hyprwm/hyprcursor docs/MAKING_THEMES.md): a theme's
// manifest, a shape's meta, and the shape file (.hlc) that holds the meta
// and the images in a zip; each written and read, and a shape made of the
// cursor model and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor.h"
#include "document/cursor_recipe.h"
#include "document/formats/config_format.h"
#include "document/reading.h"

namespace tandor {

// hyprcursor reads either syntax: hyprlang "key = value" lines with '#'
// comments, or TOML with every key under [General].
enum class THyprSyntax { Hyprlang, Toml };

constexpr const char* HyprManifestFile = "manifest.hl";
constexpr const char* HyprManifestTomlFile = "manifest.toml";
constexpr const char* HyprMetaFile = "meta.hl";
constexpr const char* HyprMetaTomlFile = "meta.toml";
// The shape files' extension and the folder a written theme keeps them in.
constexpr const char* HyprShapeExtension = ".hlc";
constexpr const char* HyprCursorsFolder = "hyprcursors";

// Largest side of a shape's image read or written: far above any size a
// desktop asks for (clickgen's largest is 96, twice that at scale 2).
constexpr int32_t MaxHyprSide = 1024;
// A shape read holds at most this many entries (14 sizes of a 60-frame
// animation are 840) and this many bytes, each entry and in all, so that a
// zip that declares more (a zip bomb) is refused before anything is inflated.
constexpr int64_t MaxHyprEntries = 4096;
constexpr int64_t MaxHyprEntryBytes = 16 << 20;
constexpr int64_t MaxHyprShapeBytes = 64 << 20;
// Decoded pixels of one shape in all: 128 MiB of RGBA.
constexpr int64_t MaxHyprShapePixels = 32 << 20;

struct THyprManifest {
  std::string Name;
  std::string Description;
  std::string Version;
  std::string Author;
  std::string CursorsDirectory;
};

// resize_algorithm: bilinear, nearest, none (the closest size as it is;
// not "None", which Xlib defines as a macro).
enum class TResizeAlgorithm { Bilinear, Nearest, NoResize };

// One define_size: an image of Size pixels (0 for an SVG, which has none);
// several of one size are the frames of an animation, DelayMs each (0: a
// still shape, which writes no delay).
struct THyprSize {
  int32_t Size = 0;
  std::string File;
  uint32_t DelayMs = 0;
  friend bool operator==(const THyprSize& A, const THyprSize& B) {
    return A.Size == B.Size && A.File == B.File && A.DelayMs == B.DelayMs;
  }
};

struct THyprMeta {
  TResizeAlgorithm Resize = TResizeAlgorithm::Bilinear;
  // The hotspot as a fraction of the side: at size S its pixel is
  // round(S x Hot), as libhyprcursor places it.
  double HotX = 0;
  double HotY = 0;
  std::vector<std::string> Overrides;  // the other names the shape answers to
  std::vector<THyprSize> Sizes;        // in the file's order
};

// A shape: its meta and the files the meta names, each once, in the order
// the meta first names them. MetaSyntax is the meta file's.
struct THyprShape {
  THyprMeta Meta;
  THyprSyntax MetaSyntax = THyprSyntax::Hyprlang;
  std::vector<TNamedBytes> Files;
};

// Why Name cannot be a file of a shape or a theme's cursors directory, or
// "": empty, "." or "..", holding '/', '\', a control character, or longer
// than 255 bytes. Nothing read from outside leaves its folder.
std::string HyprNameProblem(const std::string& Name);

std::string WriteHyprManifest(const THyprManifest& Manifest, THyprSyntax Syntax);
// EInputRefused naming the line (or TOML's own message) when Text is not
// one: a line without '=', an empty key, a value TOML cannot hold.
THyprManifest ReadHyprManifest(const std::string& Text, THyprSyntax Syntax);

std::string WriteHyprMeta(const THyprMeta& Meta, THyprSyntax Syntax);
// EInputRefused naming the line when a value is not of its key: a resize
// algorithm not bilinear, nearest or none; a hotspot not in 0..1; a
// define_size without size and file, a size above MaxHyprSide, a file name
// with a HyprNameProblem, a delay that is not a number of ms, an override
// with a HyprNameProblem (a name becomes a file's). Unknown keys
// (nominal_size, ...) are skipped.
THyprMeta ReadHyprMeta(const std::string& Text, THyprSyntax Syntax);

// The .hlc zip of Shape: its meta (named after MetaSyntax) first, then its
// files in order, each deflated, with one fixed time and the same
// attributes, so that the same shape always gives the same bytes.
std::vector<uint8_t> WriteHyprShape(const THyprShape& Shape);
// The shape of the .hlc zip Bytes. EInputRefused naming the entry for a
// zip libzip refuses, more than MaxHyprEntries entries, an entry above
// MaxHyprEntryBytes (or all above MaxHyprShapeBytes), an encrypted one, one
// whose name has a HyprNameProblem or comes twice, no meta.hl or meta.toml,
// a meta that does not read, or a define_size naming a file it lacks.
// Entries the meta does not name are dropped.
THyprShape ReadHyprShape(const uint8_t* Bytes, size_t Size);
// The meta alone, every entry checked as ReadHyprShape checks it but only
// the meta inflated: what a theme's reader needs of each shape.
THyprMeta ReadHyprShapeMeta(const uint8_t* Bytes, size_t Size);

// Starts with a zip's local file header whose entry, where its name is
// within Size, is a meta (meta.hl, meta.toml) or an image (.png, .svg): told
// as a shape, whose reader then wants a meta in it (the zip's directory is
// at its end, past what a sniff sees).
bool LooksLikeShape(const uint8_t* Bytes, size_t Size);
constexpr size_t ZipSignatureBytes = 4;

// The hotspot fraction written for the pixel hotspots Hot[i] at sides
// Sides[i]: the shortest decimal H in 0..1 with InsidePicture(round(S x H), S)
// equal to each of them, so that every size reads back its own pixel;
// when no fraction serves them all, the one of the largest side (Exact
// false). Text is H as written.
struct THotspotFraction {
  double Value = 0;
  std::string Text;
  bool Exact = true;
};
THotspotFraction HotspotFraction(const std::vector<int32_t>& Sides, const std::vector<int32_t>& Hot);

// The shape of Cursor named Name (its files "NAME_SIZE_FRAME.png"), with
// Overrides as its other names: every frame at every size any frame has
// (CompleteSizes), each image made square at its longer side (transparent
// rows or columns added right and below) and declared at that side, one
// define_size per size and step, delays only when animated (a 0 ms delay
// written as 1, noted). resize_algorithm bilinear.
THyprShape HyprShapeOfCursor(TCursor Cursor, const std::string& Name, const std::vector<std::string>& Overrides,
                             TNotes& Notes);

// A shape of SVG frames (texts as written, colours already swapped) on a
// Canvas-pixel side with the hotspot HotX, HotY there: "NAME_FRAME.svg",
// define_size = 0 for each (an SVG has no size, as hyprcursor's maintainers
// answer its users), delays only when there are several frames;
// resize_algorithm none, since the SVG renders at any size. The hotspot
// fraction gives at every side what ScaledHotspot gives an X size.
THyprShape HyprShapeOfSvgFrames(const std::vector<std::string>& Frames, double HotX, double HotY, double Canvas,
                                uint32_t DelayMs, const std::string& Name, const std::vector<std::string>& Overrides);

// The shape a recipe draws: its SVG frames themselves, colours swapped
// (each parsed once, so that one librsvg refuses is refused naming it), the
// canvas the recipe's or the first frame's width; with any PNG frame, the
// cursor RenderForX draws (HyprShapeOfCursor). EInputRefused naming the frame.
THyprShape HyprShapeOfRecipe(const TCursorRecipe& Recipe, const std::string& Name,
                             const std::vector<std::string>& Overrides, TNotes& Notes);

// True when the shape's images are SVG (the meta's sizes are 0).
bool IsSvgShape(const THyprShape& Shape);

// The cursor of a shape: of PNG images, the frames of each size in order,
// their delays the steps' (of the first size); of SVG images, each frame
// rendered at DefaultXSizes (cursor_sizes.h). The hotspot at each size is
// round(S x H). Sizes above Target.LargestSide are left out, noted; sizes
// whose frame counts differ, an image that is not square of its size, and
// SVG and PNG mixed are refused naming the file.
TCursor CursorOfHyprShape(const THyprShape& Shape, const TFormatHolds& Target, TNotes& Notes);

// The format table's reader: the whole stream, at most MaxHyprShapeBytes.
TCursor ReadHyprCursor(TStream& In, const TFormatHolds& Target, TNotes& Notes);
// The format table's listing (--list): one line per define_size, in the
// meta's order, the sides its PNG declares (0 for an SVG), KIND "PNG" or "SVG".
std::vector<TListedImage> HyprListing(TStream& In, TNotes& Notes);
// The format table's writer: HyprShapeOfCursor named "cursor", no overrides.
std::vector<uint8_t> WriteHyprCursor(TCursor Cursor, TNotes& Notes);

}  // namespace tandor
