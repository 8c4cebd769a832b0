/*
 * Builds the texts of file and stream errors, and turns a caught error into one English line for a
 * command-line program. The constructors fix the French what() text when the error is made, with
 * file names passed through Printable, while Cause() is put together from the stored facts only
 * when asked for. CommandLineText finds the kind by dynamic_cast and, for the kinds it knows,
 * replaces what() by its own wording joined to the cause.
 */
#include "errors.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "printable.h"

namespace tandor {

namespace {

std::string SystemText(int Errno) { return std::strerror(Errno); }

std::string LinkRefusal(const std::string& Link, const std::string& Folder) {
  return "the link " + Printable(Link) + " belongs to another user of the shared folder " + Printable(Folder) +
         "; it is not followed";
}

}  // namespace

std::string EFileError::Cause() const {
  if (FErrno == 0) return "not a regular file";
  // The files are opened with a non-blocking lock (flock): this is its
  // refusal, for which the system's text says nothing useful.
  if (FErrno == EWOULDBLOCK) return "the file is in use by another program";
  return SystemText(FErrno);
}

EFOpenError::EFOpenError(const std::string& FileName, int Errno)
    : EFileError("Ne peut ouvrir le fichier " + Printable(FileName), FileName, Errno) {}

EFCreateError::EFCreateError(const std::string& FileName, int Errno)
    : EFileError("Ne peut créer le fichier " + Printable(FileName), FileName, Errno) {}

// The error number is 0 because no system call failed; the override of Cause() gives FReason, so
// the base class's text for 0 is not used.
ELinkRefusedError::ELinkRefusedError(const std::string& FileName, const std::string& Link, const std::string& Folder)
    : EFCreateError(FileName, 0), FReason(LinkRefusal(Link, Folder)) {}

EReadError::EReadError() : Exception("Erreur de lecture du flux") {}

EReadError::EReadError(int64_t Offset, uint64_t Wanted, int64_t End) : EReadError() {
  FOffset = Offset;
  FWanted = Wanted;
  FEnd = End;
}

std::string EReadError::Place() const {
  // Without an offset nothing is told, even if the other two numbers were set.
  if (FOffset == Unknown) return std::string();
  std::string text = std::to_string(FWanted) + " bytes wanted at byte " + std::to_string(FOffset);
  if (FEnd != Unknown) text += ", past the end at byte " + std::to_string(FEnd);
  return text;
}

std::string EReadError::Cause() const {
  if (FEntryNumber == 0) return Place();
  const std::string place = Place();
  // Entry 3 with no known place gives just "entry 3", without a dangling colon.
  return "entry " + std::to_string(FEntryNumber) + (place.empty() ? "" : ": " + place);
}

EWriteError::EWriteError(int Errno) : Exception("Erreur d'écriture dans le flux"), FErrno(Errno) {}

EWriteError::EWriteError(const std::string& Message, int Errno) : Exception(Message), FErrno(Errno) {}

std::string EWriteError::Cause() const { return FErrno != 0 ? SystemText(FErrno) : std::string(); }

ESaveCopyKeptError::ESaveCopyKeptError(const std::string& CopyName, int Errno)
    : EWriteError("Erreur d'écriture dans le flux. L'ancien contenu du fichier est gardé dans " + Printable(CopyName),
                  Errno),
      FCopyName(CopyName) {}

std::string CommandLineText(const std::exception& Error) {
  const auto withCause = [](std::string Text, const std::string& Cause) {
    return Cause.empty() ? Text : Text + ": " + Cause;
  };
  if (const auto* e = dynamic_cast<const EFOpenError*>(&Error)) return withCause("cannot be read", e->Cause());
  // Also takes ELinkRefusedError, whose virtual Cause() supplies the link's story.
  if (const auto* e = dynamic_cast<const EFCreateError*>(&Error)) return withCause("cannot be created", e->Cause());
  // Place() is used here, not Cause(), which would name the entry a second time.
  if (const auto* e = dynamic_cast<const EReadError*>(&Error))
    return withCause(
        e->EntryNumber() > 0 ? "entry " + std::to_string(e->EntryNumber()) + " is cut short" : "is cut short",
        e->Place());
  // Must be tested before EWriteError: the cast to that base would succeed too, and the name of
  // the kept copy would be lost.
  if (const auto* e = dynamic_cast<const ESaveCopyKeptError*>(&Error))
    return withCause("cannot be written whole", e->Cause()) + "; its old contents are kept in " +
           Printable(e->CopyName());
  if (const auto* e = dynamic_cast<const EWriteError*>(&Error)) return withCause("cannot be written", e->Cause());
  if (dynamic_cast<const std::bad_alloc*>(&Error) != nullptr) return "needs more memory than there is";
  return Error.what();
}

}  // namespace tandor
