// The text helpers xcurconv uses for file names and install.inf lines: their
// home is base/ (ASCII case rules in base/text.h, BaseName in
// base/path_names.h).
#pragma once

#include "base/path_names.h"
#include "base/text.h"
