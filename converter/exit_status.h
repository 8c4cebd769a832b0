// Exit statuses of bmpico.
#pragma once

namespace bmpico {

constexpr int ConvertedStatus = 0;      // a conversion was written
constexpr int AnsweredStatus = 0;       // --help or --version was shown
constexpr int RefusedStatus = 1;        // the input was refused with a message
constexpr int UsageStatus = 2;          // not exactly one argument
constexpr int StreamErrorStatus = 217;  // a file operation failed

}  // namespace bmpico
