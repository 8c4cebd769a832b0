// Error kinds of files and streams: opening, creating, reading, writing.
// Each carries the facts of what failed (the file, the system's error
// number, the place of a short read); what() is the editor's described
// text, and the two edges word the rest: the editor adds Cause() on a
// second line (platform/application.h), the command-line programs say it
// all in English (CommandLineText). Nothing here catches them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tandor {

// Base of every error the project's libraries raise; what() is the message shown.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // Why it failed, in English ("Permission denied"), for the line after
  // what(); empty when what() says all.
  virtual std::string Cause() const { return std::string(); }
};

// A file that could not be opened or created: its name and the system's
// error number (0 when no call of the system failed).
class EFileError : public Exception {
public:
  EFileError(const std::string& Message, const std::string& FileName, int Errno)
      : Exception(Message), FFileName(FileName), FErrno(Errno) {}
  const std::string& FileName() const { return FFileName; }
  int Errno() const { return FErrno; }
  // The system's text for Errno; "not a regular file" for 0.
  std::string Cause() const override;

private:
  std::string FFileName;
  int FErrno;
};

// A file could not be opened for reading: "Ne peut ouvrir le fichier %s".
// Errno 0: the name is no regular file (a device, a FIFO).
class EFOpenError : public EFileError {
public:
  EFOpenError(const std::string& FileName, int Errno);
};

// A file could not be created: "Ne peut créer le fichier %s".
class EFCreateError : public EFileError {
public:
  EFCreateError(const std::string& FileName, int Errno);
};

// A symbolic link on the way to the file FileName is not followed: it lies
// in a shared (sticky, world-writable) folder and belongs neither to the
// user nor to the folder's owner. The cause names the link.
class ELinkRefusedError : public EFCreateError {
public:
  ELinkRefusedError(const std::string& FileName, const std::string& Link, const std::string& Folder);
  // "the link L belongs to another user of the shared folder F; it is not
  // followed", names escaped.
  const std::string& Reason() const { return FReason; }
  std::string Cause() const override { return FReason; }

private:
  std::string FReason;
};

// A read yielded fewer bytes than demanded: "Erreur de lecture du flux".
// Where known, the read's Offset, the bytes it Wanted and the stream's End;
// the document adds the entry being read (numbered from 1).
class EReadError : public Exception {
public:
  static constexpr int64_t Unknown = -1;
  EReadError();
  EReadError(int64_t Offset, uint64_t Wanted, int64_t End);
  int64_t Offset() const { return FOffset; }
  uint64_t Wanted() const { return FWanted; }
  int64_t End() const { return FEnd; }
  int EntryNumber() const { return FEntryNumber; }
  void SetEntryNumber(int Number) { FEntryNumber = Number; }
  // "4168 bytes wanted at byte 18000, past the end at byte 20000", as much
  // as is known; empty when nothing is.
  std::string Place() const;
  // "entry 3: " and Place(), as much as is known.
  std::string Cause() const override;

private:
  int64_t FOffset = Unknown;
  uint64_t FWanted = 0;
  int64_t FEnd = Unknown;
  int FEntryNumber = 0;
};

// A write took fewer bytes than given: "Erreur d'écriture dans le flux",
// with the system's error number (0: none reported).
class EWriteError : public Exception {
public:
  explicit EWriteError(int Errno = 0);
  int Errno() const { return FErrno; }
  std::string Cause() const override;

protected:
  EWriteError(const std::string& Message, int Errno);

private:
  int FErrno;
};

// A file rewritten in place could not be written whole; its old bytes are
// kept in a copy, which the message names: "Erreur d'écriture dans le flux.
// L'ancien contenu du fichier est gardé dans %s".
class ESaveCopyKeptError : public EWriteError {
public:
  ESaveCopyKeptError(const std::string& CopyName, int Errno);
  const std::string& CopyName() const { return FCopyName; }

private:
  std::string FCopyName;
};

// The whole of an error for a command-line program, in English, to follow
// "program: FILE: ": "cannot be read: No such file or directory", "entry 3
// is cut short: 4168 bytes wanted at byte 18000, past the end at byte
// 20000". Texts of other kinds (already English) as they are.
std::string CommandLineText(const std::exception& Error);

}  // namespace tandor
