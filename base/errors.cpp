/*
 * Composes each error's message once, at construction, passing file names through Printable before
 * they enter what(); the reason or copy name is also stored where a caller may need it alone.
 */
#include "errors.h"

#include "printable.h"

namespace tandor {

EFOpenError::EFOpenError(const std::string& FileName) : Exception("Ne peut ouvrir le fichier " + Printable(FileName)) {}

EFCreateError::EFCreateError(const std::string& FileName)
    : Exception("Ne peut créer le fichier " + Printable(FileName)) {}

EFCreateError::EFCreateError(const std::string& FileName, const std::string& Reason)
    : Exception("Ne peut créer le fichier " + Printable(FileName) + ": " + Reason) {}

namespace {
std::string LinkRefusal(const std::string& Link, const std::string& Folder) {
  return "the link " + Printable(Link) + " belongs to another user of the shared folder " + Printable(Folder) +
         "; it is not followed";
}
}  // namespace

// The reason is built twice: the base puts it behind the file name in what(), while FReason keeps
// it without that prefix.
ELinkRefusedError::ELinkRefusedError(const std::string& FileName, const std::string& Link, const std::string& Folder)
    : EFCreateError(FileName, LinkRefusal(Link, Folder)), FReason(LinkRefusal(Link, Folder)) {}

EReadError::EReadError() : Exception("Erreur de lecture du flux") {}

EWriteError::EWriteError() : Exception("Erreur d'écriture dans le flux") {}

EWriteError::EWriteError(const std::string& Message) : Exception(Message) {}

// FCopyName holds the name as given, not its Printable form, so it still works as a path.
ESaveCopyKeptError::ESaveCopyKeptError(const std::string& CopyName)
    : EWriteError("Erreur d'écriture dans le flux. L'ancien contenu du fichier est gardé dans " + Printable(CopyName)),
      FCopyName(CopyName) {}

}  // namespace tandor
