// Thumbnails of cursor files for file managers (the freedesktop thumbnailer
// protocol: the desktop runs `tandor-thumbnailer INPUT OUTPUT SIZE`): the
// picture of a Windows cursor or icon, the frame an animated cursor shows
// first, or an Xcursor file's image, no larger than the size asked.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "document/picture.h"

namespace tandor {

class TStream;

namespace thumb {

// The largest size a desktop may ask for: the Xcursor side limit, so that
// no picture the readers accept is ever larger.
constexpr int32_t MaxThumbnailSize = 0x7fff;

// SIZE as given on the command line: decimal digits only, 1 to
// MaxThumbnailSize; EInputRefused otherwise.
int32_t ParseThumbnailSize(const std::string& Text);

// The picture a file manager shows for the cursor file In, told by its
// content (Xcursor, RIFF 'ACON', else a .cur/.ico directory) and chosen by
// the thumbnail reader of that row of document/formats' table. Of the
// images of the cursor (for an .ani, of the frame its first step shows;
// for an Xcursor file, of the first image of each nominal size) the largest
// whose size (nominal size; for Windows entries the longer side) is at most
// Size, the one with more bits per pixel on a tie; when all are larger, the
// smallest. XOR pixels are shown as the live pointer shows them
// (XorReplacement). A picture larger than Size is scaled down to fit,
// keeping its aspect. EInputRefused (or the document's reading errors) when
// the file cannot be read.
TPicture ThumbnailOf(TStream& In, int32_t Size);

// ThumbnailOf in its two steps: the picture chosen for Size, then that
// picture scaled down to fit Size, keeping its aspect (the longer side
// becomes Size, each side rounded to the nearest pixel, at least 1); a
// picture that fits is kept as it is (thumbnails are never blown up).
TPicture ChosenPicture(TStream& In, int32_t Size);
TPicture FitInto(TPicture Picture, int32_t Size);

// The whole program: Arguments are INPUT OUTPUT SIZE (or --help, --version).
// Writes the thumbnail as PNG to OUTPUT: into it when it is an empty
// regular file of the user (the desktop may hold it open to read the PNG
// back), else replacing it whole or not at all. On any failure writes one
// line to Err, leaves no new OUTPUT behind (an empty one stays empty) and
// returns FailedStatus.
constexpr int SucceededStatus = 0;
constexpr int FailedStatus = 1;
int RunThumbnailer(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err);

}  // namespace thumb
}  // namespace tandor
