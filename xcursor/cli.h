// The command line of xcurconv: options, the batch of files, the exit
// status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tandor::xcur {

constexpr int SuccessStatus = 0;  // every input converted
constexpr int RefusedStatus = 1;  // some input refused (one line each); the others converted
constexpr int UsageStatus = 2;    // wrong usage

// Runs xcurconv with Args (without the program name).
int RunXcurconv(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

std::string HelpText();
std::string VersionText();

}  // namespace tandor::xcur
