// Scaling a picture to other sizes, for the nominal sizes a cursor is asked
// for.
#pragma once

#include <cstdint>

#include "document/picture.h"

namespace tandor {

// How a picture is scaled. Both rules repeat pixels when enlarging by a
// whole factor and take the area-weighted average of the source pixels a
// target pixel covers for any other factor, in premultiplied space so that
// transparent pixels lend no colour (a transparent pixel beside an opaque
// red one leaves it red, half covered). They differ in whole factors down:
// - Crisp takes the source pixel under each target pixel's centre, so that
//   pixel art keeps its hard edges (xcurconv's sizes of a theme);
// - Averaged averages the covered pixels as for any other factor, so that
//   a thin line is kept, lighter (the editor's new sizes of an entry).
// Enlarging by a factor that is not whole spreads each source pixel over
// the target pixels it covers, area-weighted: edges stay sharp within a
// pixel, with no bilinear blur.
enum class TScaleRule { Crisp, Averaged };

// Picture scaled to NewWidth x NewHeight (each at least 1) by Rule. XOR
// flags are dropped (resolve them first).
TPicture ScalePicture(const TPicture& Picture, int32_t NewWidth, int32_t NewHeight,
                      TScaleRule Rule = TScaleRule::Crisp);

}  // namespace tandor
