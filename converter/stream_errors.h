// Errors of the converter's file streams. They are raised by TFileStream and
// pass through the conversions uncaught; only the main routine catches them,
// reports "<kind>: <message>" on standard error and ends with status 217.
#pragma once

#include <stdexcept>
#include <string>

namespace bmpico {

class EStreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // The error kind's name as it appears in the report, e.g. "EFOpenError".
  virtual const char* Kind() const noexcept = 0;
};

// The input cannot be opened: missing, unreadable, a directory or locked.
class EFOpenError final : public EStreamError {
public:
  using EStreamError::EStreamError;
  const char* Kind() const noexcept override { return "EFOpenError"; }
};

// The output cannot be created: no permission, a directory or locked.
class EFCreateError final : public EStreamError {
public:
  using EStreamError::EStreamError;
  const char* Kind() const noexcept override { return "EFCreateError"; }
};

// A read returned fewer bytes than asked.
class EReadError final : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
  const char* Kind() const noexcept override { return "EReadError"; }
};

// A write stored fewer bytes than asked.
class EWriteError final : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
  const char* Kind() const noexcept override { return "EWriteError"; }
};

}  // namespace bmpico
