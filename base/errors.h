// Error kinds of files and streams: opening, creating, reading, writing.
// Nothing here catches them: they travel to whoever called (in the editor,
// the application's error box).
#pragma once

#include <stdexcept>
#include <string>

namespace tandor {

// Base of every error the project's libraries raise; what() is the message shown.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened for reading: "Ne peut ouvrir le fichier %s".
class EFOpenError : public Exception {
public:
  explicit EFOpenError(const std::string& FileName);
};

// A file could not be created: "Ne peut créer le fichier %s".
class EFCreateError : public Exception {
public:
  explicit EFCreateError(const std::string& FileName);

protected:
  EFCreateError(const std::string& FileName, const std::string& Reason);
};

// A symbolic link on the way to the file FileName is not followed: it lies
// in a shared (sticky, world-writable) folder and belongs neither to the
// user nor to the folder's owner. "Ne peut créer le fichier %s: <reason>",
// the reason naming the link.
class ELinkRefusedError : public EFCreateError {
public:
  ELinkRefusedError(const std::string& FileName, const std::string& Link, const std::string& Folder);
  // "the link L belongs to another user of the shared folder F; it is not
  // followed", names escaped.
  const std::string& Reason() const { return FReason; }

private:
  std::string FReason;
};

// A read yielded fewer bytes than demanded: "Erreur de lecture du flux".
class EReadError : public Exception {
public:
  EReadError();
};

// A write took fewer bytes than given: "Erreur d'écriture dans le flux".
class EWriteError : public Exception {
public:
  EWriteError();

protected:
  explicit EWriteError(const std::string& Message);
};

// A file rewritten in place could not be written whole; its old bytes are
// kept in a copy, which the message names: "Erreur d'écriture dans le flux.
// L'ancien contenu du fichier est gardé dans %s".
class ESaveCopyKeptError : public EWriteError {
public:
  explicit ESaveCopyKeptError(const std::string& CopyName);
  const std::string& CopyName() const { return FCopyName; }

private:
  std::string FCopyName;
};

}  // namespace tandor
